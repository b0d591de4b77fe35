/*
 * Tests the queue that carries picture reports from the Java thread to the engine thread. A report
 * waits in the queue until the engine's scheduler drains it during a step, and then goes to the
 * album or camera callback. The cases cover reports made during a drain, many reports arriving
 * while frames run, a drain the scheduler has dropped, reports without a path, and reports that
 * come before the queue exists.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PictureBridgeFixture.h"
#include "director/Scheduler.h"
#include "render/Texture2D.h"

// Declared here so that a test can call the JNI entry points directly, with a null string for the
// path.
extern "C" void Java_com_common_alumn_AlumnAdapter_resultPath(JNIEnv*, jobject, jstring);
extern "C" void Java_com_common_camera_CameraInterface_pictureCaptureNative(JNIEnv*, jobject, jboolean, jstring);

using namespace engine;

namespace {

using PictureQueue = PictureBridge;

}  // namespace

// The drain holds no lock while a picture is handed on: the Java thread's report made inside
// the callback gets through at once (else this would never return) and waits for the next frame.
TEST_F(PictureQueue, AReportPostedWhileTheQueueDrainsIsHandledOnceOnTheNextFrame) {
    std::string later = picture("later.png", 5, 5);
    std::vector<int> frames;
    AlumnAdapter* album = AlumnAdapter::getInstance();
    album->albumCallback = [&](Texture2D*) {
        frames.push_back(h.frames());
        // Only the first call reports again; without this condition every handled report would
        // post another.
        if (frames.size() == 1) {
            java->album().deliverChoice(later);
            // Waits inside the callback until the Java thread has made its report, so the new
            // entry really arrives during the drain.
            java->advance(seconds);
        }
    };
    album->openAlumn();
    java->album().deliverChoice(picture("first.png", 3, 3));
    javaThenFrame();
    ASSERT_EQ(frames.size(), 1u);
    // One step would be enough for the second report; the other two show that it is not handled
    // again.
    h.step(3);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(PictureQueue, ReportsFromTheJavaThreadDuringFramesAreEachHandledExactlyOnce) {
    constexpr int kReports = 150;
    std::string path = picture("many.png", 2, 2);
    int handled = 0;
    AlumnAdapter* album = AlumnAdapter::getInstance();
    album->albumCallback = [&](Texture2D*) { ++handled; };
    album->openAlumn();
    // The reports fall due one millisecond apart, from 0 to 0.149 seconds. The loop below covers
    // 20 × 0.01 = 0.2 seconds, so they arrive while frames are running.
    for (int i = 0; i < kReports; ++i)
        java->schedule(i * 0.001, [this, path](JNIEnv*) { java->album().deliverChoice(path); });
    for (int i = 0; i < 20; ++i) {
        java->advanceAsync(seconds += 0.01);
        h.step();
    }
    // The loop did not wait for the Java thread, so this waiting call and one more step collect
    // whatever is left before the count.
    java->advance(seconds += 1);
    h.step();
    EXPECT_EQ(handled, kReports);
}

TEST_F(PictureQueue, ARequestPutsTheDrainBackAfterTheEngineDroppedIt) {
    MainThreadCall* queue = SingleTon<MainThreadCall>::getInstance();
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // Removes the drain while the queue object itself lives on; each request must notice that and
    // schedule it again.
    scheduler->unscheduleAll();
    ASSERT_FALSE(scheduler->isUpdateScheduled(queue));
    AlumnAdapter::getInstance()->openAlumn();
    EXPECT_TRUE(scheduler->isUpdateScheduled(queue));
    scheduler->unscheduleAll();
    CameraHelper::getInstance()->open();
    EXPECT_TRUE(scheduler->isUpdateScheduled(queue));
}

TEST_F(PictureQueue, AReportWithoutAPathIsReadAsNoFile) {
    int calls = 0;
    AlumnAdapter::getInstance()->albumCallback = [&](Texture2D*) { ++calls; };
    struct Receiver : CaptureCallback {
        int calls = 0;
        void completeCapture(Texture2D*) override { ++calls; }
        void saveToAlbum(bool) override {}
    } receiver;
    CameraHelper::getInstance()->open();
    CameraHelper::getInstance()->setCaptureCall(&receiver);
    // The entry points need an environment for the calling thread, here the test's own; the
    // fixture detaches it in TearDown.
    JNIEnv* env = java->vm().attachCurrentThread();
    Java_com_common_alumn_AlumnAdapter_resultPath(env, nullptr, nullptr);
    Java_com_common_camera_CameraInterface_pictureCaptureNative(env, nullptr, JNI_TRUE, nullptr);
    h.step();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(receiver.calls, 0);
    // The two spaces are right: the null path is read as an empty string between them.
    EXPECT_TRUE(h.log().contains("captureEnd get texture from file  failed"));
}

// Runs in a fresh process of its own, where nothing has asked for a picture yet.
TEST(PictureQueueStart, AReportBeforeAnyRequestIsDroppedAndMakesNoQueueOnTheJavaThread) {
    // This style starts the test program anew for the child, so no queue from earlier tests exists
    // there. The fixture is not used because its SetUp would create one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code, 0 when both paths were dropped and no queue was
    // made. It leaves by _Exit, which runs no destructors, so shutting down cannot change the
    // result.
    EXPECT_EXIT(
        {
            test::Harness h;
            JavaSide java;
            JniHelper::setJavaVM(java.javaVM());
            java.album().deliverChoice("/nowhere/album.png");
            java.camera().deliverPicture("/nowhere/camera.png");
            java.advance(0);
            bool dropped = MainThreadCall::existing() == nullptr &&
                           h.log().contains("=====================> no picture queue, dropped /nowhere/album.png") &&
                           h.log().contains("=====================> no picture queue, dropped /nowhere/camera.png");
            std::_Exit(dropped ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
