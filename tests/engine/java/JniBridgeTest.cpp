/*
 * Drives the simulated Java VM through JniHelper and raw JNI calls, checking lookups, strings,
 * references, pending errors and logging. The fixture gives JniHelper the VM first and then
 * fetches the env of the test's own thread, which the lookups share. One test starts and stops the
 * Java side to follow an object from the init native's local reference to a global one and on to
 * its deletion. The misuse cases run in child processes, because each is expected to abort with a
 * message naming the mistake.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "base/Log.h"
#include "java/AndroidLog.h"
#include "java/JavaCall.h"
#include "java/JavaSide.h"
#include "java/JniHelper.h"
#include "support/TestFolder.h"

using namespace engine;

namespace {

class JniBridge : public ::testing::Test {
protected:
    void SetUp() override {
        setLogEcho(false);
        JniHelper::setJavaVM(java.javaVM());
        // Has to come after setJavaVM, which tells JniHelper which VM to ask.
        env = JniHelper::getEnv();
        ASSERT_NE(env, nullptr);
    }

    JavaSide java;
    JNIEnv* env = nullptr;
};

}  // namespace

TEST_F(JniBridge, FoundStaticMethodIsCalledAndLogged) {
    JniMethodInfo info;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, "com/common/camera/CameraInterface", "openCamera", "()V"));
    EXPECT_EQ(info.env, env);
    info.env->CallStaticVoidMethod(info.classID, info.methodID);
    info.env->DeleteLocalRef(info.classID);
    // The call has taken effect by the time it returns; no game time needs to pass, unlike for a
    // picture report.
    EXPECT_TRUE(java.camera().isOpen());

    bool hooked = false;
    java.glView().setMultiTouchHook([&](bool on) { hooked = on; });
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, "com/common/jdview/Jd_glView", "setMultTouch", "(Z)V"));
    info.env->CallStaticVoidMethod(info.classID, info.methodID, JNI_TRUE);
    EXPECT_TRUE(hooked);
    EXPECT_TRUE(java.glView().isMultiTouchOn());
    // Entries stand in call order as class, method and signature, followed by the argument values
    // if there are any. The failed or successful lookups themselves leave no entry.
    EXPECT_EQ(java.callLog().texts(), (std::vector<std::string>{"com/common/camera/CameraInterface.openCamera()V",
                                                                "com/common/jdview/Jd_glView.setMultTouch(Z)V true"}));
}

TEST_F(JniBridge, MissingMethodLookupFailsClearedAndCallsNothing) {
    java.camera().javaClass().setMethodMissing("capture");
    java.album().javaClass().setMissing();
    struct Case {
        const char* className;
        const char* method;
        const char* signature;
    } cases[] = {
        {"com/common/camera/CameraInterface", "capture", "()V"},       // made missing
        {"com/common/alumn/AlumnAdapter", "openAlumn", "()V"},         // whole class missing
        {"com/common/camera/CameraInterface", "openCamera", "(Z)V"},   // wrong signature
        {"com.common.camera.CameraInterface", "openCamera", "()V"},    // dotted class name
        {"com/common/camera/Nowhere", "openCamera", "()V"},
        {"com/common/android/jni/VbSystemFunction", "getSdCardPath", "()Ljava/lang/String;"},  // not static
    };
    // The cases share one env, so a lookup that left its error pending would spoil the next one:
    // FindClass aborts while an error is pending.
    for (const Case& c : cases) {
        JniMethodInfo info;
        EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, c.className, c.method, c.signature)) << c.className << c.method;
        EXPECT_FALSE(env->ExceptionCheck()) << c.method;
        EXPECT_EQ(info.methodID, nullptr);
    }
    EXPECT_EQ(java.callLog().size(), 0u);
    // In cases such as the wrong signature the class is found before the method lookup fails, so
    // the helper must also drop the class reference it took. A count of 0 after all the cases
    // shows that none was left behind.
    EXPECT_EQ(java.vm().localRefCount(env), 0u);
}

TEST_F(JniBridge, PendingErrorIsReportedUntilCleared) {
    jclass camera = env->FindClass("com/common/camera/CameraInterface");
    EXPECT_EQ(env->GetStaticMethodID(camera, "zoom", "()V"), nullptr);
    ASSERT_TRUE(env->ExceptionCheck());
    // Fetched before the clear, since afterwards there is no pending error to ask for. The
    // reference itself outlives the clear and is still used to read the class name.
    jthrowable error = env->ExceptionOccurred();
    env->ExceptionClear();
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(java.vm().classOf(error)->name(), "java/lang/NoSuchMethodError");
    EXPECT_EQ(env->FindClass("com/common/Nothing"), nullptr);
    jthrowable missingClass = env->ExceptionOccurred();
    env->ExceptionClear();
    EXPECT_EQ(java.vm().classOf(missingClass)->name(), "java/lang/NoClassDefFoundError");
}

TEST_F(JniBridge, StringsCrossBothWays) {
    // Lengths are counted in two ways: UTF-16 units and bytes of modified UTF-8. The five Chinese
    // characters after "jni:" take one unit but three bytes each, giving 4 + 5 = 9 units and 4 +
    // 15 = 19 bytes. For the mango it is 6 + 2 + 1 = 9 units and 6 + 6 + 1 = 13 bytes.
    struct Case {
        std::string text;
        jsize utf16Length;
        jsize modifiedLength;
    } cases[] = {
        {"", 0, 0},
        {"/sdcard/FrothyMix/shareBgCache.png", 34, 34},
        {"jni:此函数存在", 9, 19},
        {"mango \xF0\x9F\xA5\xAD!", 9, 13},  // outside the basic plane: two units, six bytes
        {std::string("a\0b", 3), 3, 4},     // NUL travels as two bytes
    };
    for (const Case& c : cases) {
        jstring s = JniHelper::string2jstring(c.text);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(env->GetStringLength(s), c.utf16Length) << c.text;
        EXPECT_EQ(env->GetStringUTFLength(s), c.modifiedLength) << c.text;
        // Comparing whole std::string values, not C strings, is what lets the text with a NUL
        // inside be checked past the NUL.
        EXPECT_EQ(JniHelper::jstring2string(s), c.text);
        EXPECT_EQ(java.vm().stringValue(s), c.text);
        env->DeleteLocalRef(s);
    }
    // Plain UTF-8 from the engine comes back byte for byte through the raw calls too.
    jstring s = env->NewStringUTF("jni:此函数不存在");
    const char* chars = env->GetStringUTFChars(s, nullptr);
    EXPECT_STREQ(chars, "jni:此函数不存在");
    // The VM counts character buffers handed out by GetStringUTFChars until they are given back,
    // which is how a forgotten release shows.
    EXPECT_EQ(java.vm().unreleasedStringChars(), 1u);
    env->ReleaseStringUTFChars(s, chars);
    EXPECT_EQ(java.vm().unreleasedStringChars(), 0u);
    // Null is accepted in both directions: a null jstring reads as empty text, and null text makes
    // no string.
    EXPECT_EQ(JniHelper::jstring2string(nullptr), "");
    EXPECT_EQ(env->NewStringUTF(nullptr), nullptr);
}

namespace {

jobject g_bridge = nullptr;
// Keeps the raw local reference beyond its native on purpose; a misuse case below uses it to
// provoke the abort.
jobject g_bridgeLocal = nullptr;
JavaVM* g_loadedVm = nullptr;

void systemInit(JNIEnv* env, jobject thiz) {
    g_bridgeLocal = thiz;
    // thiz is valid only until this native returns, so a global reference is needed to call the
    // object later. It must be deleted again, which systemDestroy does.
    g_bridge = env->NewGlobalRef(thiz);
}

void systemDestroy(JNIEnv* env, jobject) {
    env->DeleteGlobalRef(g_bridge);
    g_bridge = nullptr;
}

jint onLoad(JavaVM* vm, void*) {
    g_loadedVm = vm;
    // JNI_OnLoad has to answer with the JNI version the library needs.
    return JNI_VERSION_1_6;
}

}  // namespace

TEST_F(JniBridge, HandedOverObjectAnswersThroughItsGlobalRef) {
    namespace fs = std::filesystem;
    test::TestFolder storageFolder;
    const fs::path storage = storageFolder.path();
    java.systemFunction().setStoragePath(storage.string());
    java.systemFunction().setTablet(true);
    java.systemFunction().setDensityScale(1.5f);
    java.vm().registerNative(JavaSystemFunction::kInitNative, reinterpret_cast<void*>(&systemInit));
    java.vm().registerNative(JavaSystemFunction::kDestroyNative, reinterpret_cast<void*>(&systemDestroy));
    java.vm().registerNative("JNI_OnLoad", reinterpret_cast<void*>(&onLoad));
    // Taken before the start so that the checks compare against it and do not depend on how many
    // globals the VM holds for itself.
    size_t globalsBefore = java.vm().globalRefCount();

    // Brings about both JNI_OnLoad and the init native before it returns, so the natives must be
    // registered and the device values set by now.
    java.start();
    EXPECT_EQ(g_loadedVm, java.javaVM());
    ASSERT_NE(g_bridge, nullptr);
    EXPECT_EQ(java.vm().globalRefCount(), globalsBefore + 1);

    JniMethodInfo info;
    ASSERT_TRUE(JniHelper::getMethodInfo(info, g_bridge, "getSdCardPath", "()Ljava/lang/String;"));
    // The returned string is a new local reference owned by the caller, hence the delete after
    // reading it.
    auto path = static_cast<jstring>(info.env->CallObjectMethod(g_bridge, info.methodID));
    EXPECT_EQ(JniHelper::jstring2string(path), storage.string());
    info.env->DeleteLocalRef(path);
    info.env->DeleteLocalRef(info.classID);

    // This lookup goes by class name where the one before took the class from the object; both
    // give a method ID that works on the same object.
    ASSERT_TRUE(JniHelper::getMethodInfo(info, "com/common/android/jni/VbSystemFunction", "isTabletAvailable", "()Z"));
    EXPECT_TRUE(info.env->CallBooleanMethod(g_bridge, info.methodID));
    ASSERT_TRUE(JniHelper::getMethodInfo(info, g_bridge, "densityScale", "()F"));
    EXPECT_FLOAT_EQ(info.env->CallFloatMethod(g_bridge, info.methodID), 1.5f);

    fs::path picture = storage / "shareBgCache.png";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // mail is sent.
    std::ofstream(picture) << "picture";
    ASSERT_TRUE(JniHelper::getMethodInfo(info, g_bridge, "sendEmailAndFilePic",
                                         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"));
    jstring subject = JniHelper::string2jstring("My drink");
    jstring body = JniHelper::string2jstring("Look \xF0\x9F\x8D\xB9");
    jstring file = JniHelper::string2jstring(picture.string());
    info.env->CallVoidMethod(g_bridge, info.methodID, subject, body, file);
    // Changes the original after the call. The copy in the outbox must still read "picture", which
    // holds only if the file was copied during the call and not merely remembered by path.
    std::ofstream(picture) << "overwritten after sending";
    auto emails = java.systemFunction().emails();
    ASSERT_EQ(emails.size(), 1u);
    EXPECT_EQ(emails[0].subject, "My drink");
    EXPECT_EQ(emails[0].body, "Look \xF0\x9F\x8D\xB9");
    EXPECT_EQ(emails[0].file, picture.string());
    EXPECT_EQ(emails[0].copy, (storage / "outbox" / "shareBgCache.png").string());
    std::ifstream copied(emails[0].copy);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), "picture");
    EXPECT_EQ(java.callLog().texts().back(),
              "com/common/android/jni/VbSystemFunction.sendEmailAndFilePic"
              "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V \"My drink\", \"Look \xF0\x9F\x8D\xB9\", \"" +
                  picture.string() + "\"");

    // Runs the destroy native, which deletes the global reference and brings the count back to
    // where it began.
    java.stop();
    EXPECT_EQ(g_bridge, nullptr);
    EXPECT_EQ(java.vm().globalRefCount(), globalsBefore);
}

TEST(AndroidLog, GoesToTheTaggedLogAtItsPriority) {
    setLogEcho(false);
    LogCapture capture;
    __android_log_print(ANDROID_LOG_DEBUG, "main", "android_app_init");
    __android_log_print(ANDROID_LOG_ERROR, "from jni", "JNI: %s method not exit!", "open");
    EXPECT_TRUE(capture.containsTagged("main", LogPriority::Debug, "android_app_init"));
    EXPECT_TRUE(capture.containsTagged("from jni", LogPriority::Error, "JNI: open method not exit!"));
}

TEST(JniBridgeMisuse, AbortsNamingWhatWentWrong) {
    // The threadsafe style starts the test binary afresh for each death check instead of only
    // forking, which matters because a Java side brings a thread of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setLogEcho(false);
    struct Case {
        const char* what;
        std::function<void(JavaSide&, JNIEnv*)> misuse;
        // Matched as a regular expression against what the dying process prints, so parentheses
        // are escaped and ".*" stands for the varying reference.
        const char* message;
    } cases[] = {
        {"an unimplemented slot", [](JavaSide&, JNIEnv* env) { env->GetVersion(); },
         "JNI function GetVersion is not implemented by the simulated Java VM"},
        {"an unimplemented variadic slot", [](JavaSide&, JNIEnv* env) { env->functions->NewObject(env, nullptr, nullptr, 1, 2); },
         "JNI function NewObject is not implemented"},
        {"a call with an error pending",
         [](JavaSide&, JNIEnv* env) {
             // Finds no such class and leaves the error pending, which the second lookup then
             // trips over.
             env->FindClass("com/common/Nothing");
             env->FindClass("com/common/camera/CameraInterface");
         },
         "FindClass called while java/lang/NoClassDefFoundError is pending"},
        {"a deleted global ref",
         [](JavaSide& java, JNIEnv* env) {
             jobject global = env->NewGlobalRef(java.systemFunction().object());
             env->DeleteGlobalRef(global);
             env->GetObjectClass(global);
         },
         "GetObjectClass: .* is not a live reference"},
        {"a local ref kept past its native's frame",
         [](JavaSide& java, JNIEnv* env) {
             // systemInit stores its thiz in g_bridgeLocal. The native has returned once start()
             // is done, and its local references ended with it.
             java.vm().registerNative(JavaSystemFunction::kInitNative, reinterpret_cast<void*>(&systemInit));
             java.start();
             env->GetObjectClass(g_bridgeLocal);
         },
         "is not a live reference"},
        {"a local ref of another thread",
         [](JavaSide& java, JNIEnv* env) {
             jobject mine = env->NewLocalRef(java.systemFunction().object());
             // The closure runs on the Java thread with that thread's own env, so only the
             // reference is foreign here. The last case turns this round and carries the env
             // across.
             java.schedule(0, [mine](JNIEnv* javaEnv) { javaEnv->GetObjectClass(mine); });
             java.advance(0);
         },
         "local reference .* belongs to another thread"},
        {"the wrong call family",
         [](JavaSide& java, JNIEnv* env) {
             jclass ads = env->FindClass(JavaAds::className(JavaAdKind::Interstitial));
             jmethodID show = env->GetMethodID(ads, "show", "()Z");
             // show returns a boolean, so the void family does not fit. The message names
             // CallVoidMethodV because the C++ wrapper passes its variadic arguments on to that
             // slot.
             env->CallVoidMethod(java.ads(JavaAdKind::Interstitial).object(), show);
         },
         "CallVoidMethodV used with com/common/android/ads/jni/InterstitialAdsJni.show\\(\\)Z"},
        {"an env of another thread",
         [](JavaSide& java, JNIEnv* env) {
             java.schedule(0, [env](JNIEnv*) { env->FindClass("java/lang/String"); });
             java.advance(0);
         },
         "FindClass: the env was used on a thread it does not belong to"},
    };
    // The Java side is built inside the death statement, so it lives in the child process and each
    // case starts from a fresh VM.
    for (const Case& c : cases) {
        EXPECT_DEATH(
            {
                JavaSide java;
                JniHelper::setJavaVM(java.javaVM());
                c.misuse(java, JniHelper::getEnv());
            },
            c.message)
            << c.what;
    }
}
