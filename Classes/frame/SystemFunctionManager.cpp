/*
 * Calls the Java object's methods over JNI. Each operation obtains a Call from begin, gives up
 * with its fallback value if that fails, invokes the method and finishes with call.end().
 * Operations that return a value check for a Java exception before end(), because a result
 * returned with an exception pending must not be used.
 */
#include "frame/SystemFunctionManager.h"

#include "base/Log.h"
#include "bridge/SystemFunctionJni.h"

using namespace engine;

namespace {

// Logs the failure once for all operations and still returns the empty Call, so each caller has to
// test it before touching env, object or methodID.
JavaBridgeObject::Call begin(const char* operation, const char* signature) {
    JavaBridgeObject::Call call = SystemFunctionJni::object().begin(operation, signature);
    if (!call) logPrint(LogPriority::Error, "from jni", "SystemFunctionManager::%s() failed!", operation);
    return call;
}

// Fits only Java methods without arguments or result, as the signature is fixed to "()V".
void callVoid(const char* operation) {
    if (JavaBridgeObject::Call call = begin(operation, "()V")) {
        call.env->CallVoidMethod(call.object, call.methodID);
        call.end();
    }
}

}  // namespace

SystemFunctionManager* SystemFunctionManager::getInstance() {
    static SystemFunctionManager* instance = new SystemFunctionManager();
    return instance;
}

std::string SystemFunctionManager::getSdCardPath() {
    JavaBridgeObject::Call call = begin("getSdCardPath", "()Ljava/lang/String;");
    if (!call) return {};
    auto path = static_cast<jstring>(call.env->CallObjectMethod(call.object, call.methodID));
    std::string text;
    // The exception check comes first: with one pending, the returned reference is meaningless and
    // most JNI functions may not be called. A thrown exception and a null string both leave the
    // text empty.
    if (!call.env->ExceptionCheck() && path) {
        text = JavaBridgeObject::text(call.env, path);
        call.env->DeleteLocalRef(path);
    }
    call.end();
    return text;
}

void SystemFunctionManager::sendEmailAndFilePic(const std::string& subject, const std::string& body,
                                                const std::string& filePath) {
    JavaBridgeObject::Call call =
        begin("sendEmailAndFilePic", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    if (!call) return;
    jstring texts[] = {JniHelper::string2jstring(subject), JniHelper::string2jstring(body),
                       JniHelper::string2jstring(filePath)};
    call.env->CallVoidMethod(call.object, call.methodID, texts[0], texts[1], texts[2]);
    // The environment pointer is copied out so that the string references can still be deleted
    // after the call has ended.
    JNIEnv* env = call.env;
    call.end();
    for (jstring text : texts)
        if (text) env->DeleteLocalRef(text);
}

void SystemFunctionManager::refreshDCIM(const std::string& filePath) {
    JavaBridgeObject::Call call = begin("refreshDCIM", "(Ljava/lang/String;)V");
    if (!call) return;
    jstring path = JniHelper::string2jstring(filePath);
    call.env->CallVoidMethod(call.object, call.methodID, path);
    JNIEnv* env = call.env;
    call.end();
    // Deleted by hand because a local reference otherwise lasts until the native code returns to
    // Java, and the table of them is limited.
    if (path) env->DeleteLocalRef(path);
}

void SystemFunctionManager::showMoreGame() { callVoid("showMoreGame"); }

void SystemFunctionManager::newsBlast() { callVoid("newsBlast"); }

void SystemFunctionManager::endSession() { callVoid("endSession"); }

bool SystemFunctionManager::isTabletAvailable() {
    JavaBridgeObject::Call call = begin("isTabletAvailable", "()Z");
    if (!call) return false;
    jboolean tablet = call.env->CallBooleanMethod(call.object, call.methodID);
    // Read before end(), while an exception from the call is still pending.
    bool thrown = call.env->ExceptionCheck();
    call.end();
    return !thrown && tablet != JNI_FALSE;
}

float SystemFunctionManager::densityScale() {
    JavaBridgeObject::Call call = begin("densityScale", "()F");
    if (!call) return 1.0f;
    jfloat scale = call.env->CallFloatMethod(call.object, call.methodID);
    bool thrown = call.env->ExceptionCheck();
    call.end();
    // The fallback of 1 leaves sizes multiplied by the density unchanged.
    return thrown ? 1.0f : scale;
}
