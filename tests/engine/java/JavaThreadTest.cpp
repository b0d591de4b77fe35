/*
 * Passes picture reports from the simulated Java thread to the engine thread and calls Java the
 * other way, checking that nothing is lost, reordered or run on the wrong thread. The native
 * functions copy each path into a shared inbox under its mutex, and drain() empties that inbox on
 * the engine's side. The fixture publishes the inbox through a global before it registers the
 * natives, since a plain function pointer carries no fixture with it. The tests hand over a
 * picture or call a method, advance the Java side's game time, and then look at what arrived.
 */
#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <thread>

#include "base/Log.h"
#include "director/Director.h"
#include "director/Scheduler.h"
#include "java/AndroidLog.h"
#include "java/JavaSide.h"
#include "java/JavaThread.h"
#include "java/JniHelper.h"
#include "scene/Scene.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// What the game does with a picture report: copy the path on the Java thread and queue it
// for the engine thread under a lock.
struct Inbox {
    std::mutex mutex;
    std::deque<std::string> paths;
    std::vector<std::thread::id> threads;
    std::vector<bool> flags;
};
// Points at the running test's inbox from SetUp to TearDown and is null otherwise; the natives
// dereference it unchecked.
Inbox* g_inbox = nullptr;

void albumResult(JNIEnv* env, jobject, jstring path) {
    const char* chars = env->GetStringUTFChars(path, nullptr);
    // The copy has to be made before the release, after which chars may no longer be read.
    std::string copy = chars;
    env->ReleaseStringUTFChars(path, chars);
    __android_log_print(ANDROID_LOG_DEBUG, "main", "resultPath %s", copy.c_str());
    std::lock_guard<std::mutex> lock(g_inbox->mutex);
    g_inbox->paths.push_back(copy);
    g_inbox->threads.push_back(std::this_thread::get_id());
}

void cameraResult(JNIEnv* env, jobject, jboolean flag, jstring path) {
    albumResult(env, nullptr, path);
    // albumResult has let go of the mutex by now. Calling it with the lock held would deadlock, as
    // std::mutex is not recursive.
    std::lock_guard<std::mutex> lock(g_inbox->mutex);
    g_inbox->flags.push_back(flag);
}

class JavaThreads : public ::testing::Test {
protected:
    void SetUp() override {
        setLogEcho(false);
        g_inbox = &inbox;
        java.vm().registerNative(JavaAlbum::kResultNative, reinterpret_cast<void*>(&albumResult));
        java.vm().registerNative(JavaCamera::kPictureNative, reinterpret_cast<void*>(&cameraResult));
        JniHelper::setJavaVM(java.javaVM());
    }
    void TearDown() override { g_inbox = nullptr; }

    void callStatic(const char* className, const char* method, const char* signature, bool arg = false) {
        JniMethodInfo info;
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, className, method, signature)) << method;
        info.env->CallStaticVoidMethod(info.classID, info.methodID, arg);
        info.env->DeleteLocalRef(info.classID);
    }

    std::vector<std::string> drain() {
        std::lock_guard<std::mutex> lock(inbox.mutex);
        // Copying and clearing happen under one lock, so a report pushed meanwhile waits for the
        // next drain instead of being cleared unseen.
        std::vector<std::string> out(inbox.paths.begin(), inbox.paths.end());
        inbox.paths.clear();
        return out;
    }

    // Declared before java and so destroyed after it, as members go in reverse order.
    Inbox inbox;
    JavaSide java;
};

}  // namespace

TEST_F(JavaThreads, NativeRunsOnTheJavaThreadWhileTheEngineThreadStepsFrames) {
    test::Harness harness;
    Scene* scene = Scene::create();
    harness.run(scene);
    // The game's side: every frame the engine thread takes what the Java thread queued, puts it
    // on stage, logs it and calls Java itself.
    Node* mailbox = Node::create();
    scene->addChild(mailbox);
    int frames = 0;
    std::vector<std::thread::id> engineThreads;
    Director::getInstance()->getScheduler()->scheduleUpdate(mailbox, 0, false, [&](float) {
        engineThreads.push_back(std::this_thread::get_id());
        for (const std::string& path : drain()) {
            Node* picture = Node::create();
            picture->setName(path);
            mailbox->addChild(picture);
            log("picture arrived: %s", path.c_str());
        }
        // The count goes up before the test for even: frame 1 sends false, frame 2 sends true. One
        // call a frame lets the call log be compared with frames below.
        callStatic("com/common/jdview/Jd_glView", "setMultTouch", "(Z)V", ++frames % 2 == 0);
    });

    constexpr int kReports = 300;
    for (int i = 0; i < kReports; ++i) java.album().deliverChoice("/album/" + std::to_string(i) + ".jpg");
    // Returns without waiting for the reports, so the frames stepped below overlap with the Java
    // thread's work.
    java.advanceAsync(1.0);
    while (!java.isIdle()) harness.step();
    java.waitIdle();
    harness.step();  // takes in what came with the last report

    ASSERT_EQ(mailbox->getChildrenCount(), size_t(kReports));
    for (int i = 0; i < kReports; ++i)
        EXPECT_EQ(mailbox->getChildren()[i]->getName(), "/album/" + std::to_string(i) + ".jpg");
    // Read without the lock, which is fine only because waitIdle() has returned and no native is
    // pushing.
    for (std::thread::id id : inbox.threads) EXPECT_EQ(id, java.thread().id());
    for (std::thread::id id : engineThreads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_NE(java.thread().id(), std::this_thread::get_id());
    EXPECT_EQ(java.vm().unreleasedStringChars(), 0u);
    // deliverChoice() reports a picture without going through the album's Java method.
    EXPECT_EQ(java.callLog().count(JavaAlbum::kClassName, "openAlumn"), 0u);
    EXPECT_EQ(java.callLog().count("", JavaAlbum::kResultNative), size_t(kReports));
    EXPECT_EQ(java.callLog().count("com/common/jdview/Jd_glView", "setMultTouch"), size_t(frames));
    // Both threads' lines are in the one log, each whole.
    EXPECT_TRUE(harness.log().containsTagged("main", LogPriority::Debug, "resultPath /album/299.jpg"));
    EXPECT_TRUE(harness.log().contains("picture arrived: /album/299.jpg"));
    // Each report gives one line from the native and one from the engine's update: 2 × 300 = 600.
    // The calls to setMultTouch add none.
    EXPECT_EQ(harness.log().lines().size(), size_t(2 * kReports));
}

TEST_F(JavaThreads, ReportsArriveOnlyWhenTheHostPumps) {
    java.album().setChoice("/album/beach.jpg");
    callStatic(JavaAlbum::kClassName, "openAlumn", "()V");
    EXPECT_TRUE(drain().empty());
    java.advance(0.5);
    EXPECT_EQ(drain(), std::vector<std::string>{"/album/beach.jpg"});

    // A cancelled choice reports nothing.
    java.album().setChoice("");
    callStatic(JavaAlbum::kClassName, "openAlumn", "()V");
    java.advance(1.0);
    EXPECT_TRUE(drain().empty());

    // The camera reports one picture per capture, only while it is open, with its flag.
    java.camera().setPicture("/storage/photo.jpg", false);
    callStatic(JavaCamera::kClassName, "capture", "()V");
    java.advance(1.5);
    EXPECT_TRUE(drain().empty());
    callStatic(JavaCamera::kClassName, "openCamera", "()V");
    callStatic(JavaCamera::kClassName, "capture", "()V");
    java.advance(2.0);
    EXPECT_EQ(drain(), std::vector<std::string>{"/storage/photo.jpg"});
    // One flag only: the album's report came through albumResult, which records none.
    EXPECT_EQ(inbox.flags, std::vector<bool>{false});
    EXPECT_EQ(java.callLog().texts().back(),
              "native Java_com_common_camera_CameraInterface_pictureCaptureNative(ZLjava/lang/String;)V false, "
              "\"/storage/photo.jpg\"");

    // Timed work waits for its game time (now 2 s), and time never runs back.
    std::vector<int> order;
    // Delays count from the present game time, while advance() takes an absolute one. From 2 s,
    // the delay of 3 falls due at 5 s and the delay of 1 at 3 s, so the one scheduled second runs
    // first.
    java.schedule(3, [&](JNIEnv*) { order.push_back(2); });
    java.schedule(1, [&](JNIEnv*) { order.push_back(1); });
    java.advance(2.9);
    EXPECT_TRUE(order.empty());
    java.advance(3.0);
    java.advance(1.0);
    EXPECT_EQ(order, std::vector<int>{1});
    EXPECT_DOUBLE_EQ(java.gameTime(), 3.0);
    java.advance(5.0);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(JavaThreads, MissingNativeIsLoggedNotFatal) {
    LogCapture capture;
    // Replaces the function SetUp registered under this name with null, so the report finds
    // nothing to call.
    java.vm().registerNative(JavaAlbum::kResultNative, nullptr);
    java.album().deliverChoice("/album/lost.jpg");
    java.advance(1);
    EXPECT_TRUE(capture.contains("Java side: the program has no native Java_com_common_alumn_AlumnAdapter_resultPath"));
    EXPECT_TRUE(drain().empty());
}
