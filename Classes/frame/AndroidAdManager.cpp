/*
 * Carries ad requests to one Java object and its reports back to a delegate. Requests go through
 * callJava, which begins, invokes and ends a bridge call on the calling thread. Reports enter
 * through the exported natives and pass through report, which queues them for the engine thread.
 * The Java side must have called nativeInit before a request has an object to reach.
 */
#include "frame/AndroidAdManager.h"

#include <functional>
#include <mutex>
#include <string>

#include "base/Log.h"
#include "director/Director.h"
#include "director/Scheduler.h"
#include "frame/QkAdsDelegate.h"
#include "java/JniHelper.h"

using namespace engine;

namespace {

// The Java side hands its object over on its own thread while the engine thread may ask for
// the manager too.
std::mutex s_instanceMutex;
AndroidAdManager* s_instance = nullptr;

// Runs one call of the Java object's method, or logs the failure.
template <class Invoke>
void callJava(const char* operation, const char* signature, Invoke invoke) {
    // getInstance makes a manager if there is none, so a request made before nativeInit ends in
    // the log line below and not in a null pointer.
    JavaBridgeObject::Call call = AndroidAdManager::getInstance()->object().begin(operation, signature);
    if (!call) {
        logPrint(LogPriority::Error, "from jni", "AndroidAdManager::%s() failed!", operation);
        return;
    }
    invoke(call);
    call.end();
}

// The delegate changes the game's state, so reports from the Java thread are handed to the
// engine thread; the delegate is looked up there, so one set or cleared meanwhile counts.
void report(std::function<void(QkAdsDelegate*)> event) {
    Director::getInstance()->getScheduler()->performFunctionInEngineThread([event = std::move(event)] {
        // With no delegate set when the queued function runs, the event is dropped.
        if (QkAdsDelegate* delegate = AndroidAdManager::getInstance()->getAdDelegate()) event(delegate);
    });
}

}  // namespace

AndroidAdManager* AndroidAdManager::getInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (!s_instance) s_instance = new AndroidAdManager();
    return s_instance;
}

void AndroidAdManager::destroy() {
    AndroidAdManager* gone = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_instanceMutex);
        // The pointer is taken out under the lock and the rest is done after its release, so a
        // getInstance call meanwhile gives a new manager. Pointers handed out earlier are dead
        // after this.
        gone = s_instance;
        s_instance = nullptr;
    }
    if (!gone) return;
    if (JNIEnv* env = JniHelper::getEnv()) gone->_object.drop(env);
    delete gone;
}

void AndroidAdManager::requestAds() {
    callJava("requestAds", "()V", [](JavaBridgeObject::Call& c) { c.env->CallVoidMethod(c.object, c.methodID); });
}

void AndroidAdManager::removeAds() {
    callJava("removeAds", "()V", [](JavaBridgeObject::Call& c) { c.env->CallVoidMethod(c.object, c.methodID); });
}

void AndroidAdManager::requestInterstitialAds() {
    callJava("requestInterstitialAds", "()V",
             [](JavaBridgeObject::Call& c) { c.env->CallVoidMethod(c.object, c.methodID); });
}

void AndroidAdManager::requestInterstitialAds(int type) {
    // The signature picks the Java overload: "()V" is the request without a type, "(I)V" the one
    // with it. The argument travels as a C vararg, so it is cast to the JNI type the signature
    // names.
    callJava("requestInterstitialAds", "(I)V", [type](JavaBridgeObject::Call& c) {
        c.env->CallVoidMethod(c.object, c.methodID, static_cast<jint>(type));
    });
}

void AndroidAdManager::setAdsVisibility(bool visible) {
    callJava("setAdsVisibility", "(Z)V", [visible](JavaBridgeObject::Call& c) {
        c.env->CallVoidMethod(c.object, c.methodID, static_cast<jboolean>(visible ? JNI_TRUE : JNI_FALSE));
    });
}

// Builds the symbol name by which the Java runtime finds a native: nativeInit becomes
// Java_com_common_android_jni_AndroidAdManager_nativeInit. Package and class are spelled into it,
// so renaming the Java class means changing this and kClassName.
#define ANDROID_AD_NATIVE(name) Java_com_common_android_jni_AndroidAdManager_##name

extern "C" JNIEXPORT void JNICALL ANDROID_AD_NATIVE(nativeInit)(JNIEnv* env, jobject thiz) {
    AndroidAdManager::getInstance()->object().hold(env, thiz);
}

extern "C" JNIEXPORT void JNICALL ANDROID_AD_NATIVE(nativeDestroy)(JNIEnv* env, jobject) {
    // The Java object alone is let go; the manager and its delegate stay, and requests end in the
    // log until nativeInit runs again.
    AndroidAdManager::getInstance()->object().drop(env);
}

extern "C" JNIEXPORT void JNICALL ANDROID_AD_NATIVE(nativeOnBannerLoaded)(JNIEnv*, jobject) {
    report([](QkAdsDelegate* d) { d->onBannerLoaded(); });
}

extern "C" JNIEXPORT void JNICALL ANDROID_AD_NATIVE(nativeOnBannerFailed)(JNIEnv* env, jobject, jstring error) {
    // The text is taken out here, because the jstring lives only for this call and env belongs to
    // this thread, while the inner lambda runs later on the engine thread.
    report([text = JavaBridgeObject::text(env, error)](QkAdsDelegate* d) { d->onBannerFailed(text); });
}

extern "C" JNIEXPORT void JNICALL ANDROID_AD_NATIVE(nativeOnInterstitialLoaded)(JNIEnv*, jobject) {
    report([](QkAdsDelegate* d) { d->onInterstitialLoaded(); });
}

extern "C" JNIEXPORT void JNICALL ANDROID_AD_NATIVE(nativeOnInterstitialFailed)(JNIEnv* env, jobject,
                                                                                 jstring error) {
    report([text = JavaBridgeObject::text(env, error)](QkAdsDelegate* d) { d->onInterstitialFailed(text); });
}

extern "C" JNIEXPORT void JNICALL ANDROID_AD_NATIVE(nativeOnInterstitialShown)(JNIEnv*, jobject) {
    report([](QkAdsDelegate* d) { d->onInterstitialShown(); });
}

extern "C" JNIEXPORT void JNICALL ANDROID_AD_NATIVE(nativeOnInterstitialDismissed)(JNIEnv*, jobject) {
    report([](QkAdsDelegate* d) { d->onInterstitialDismissed(); });
}
