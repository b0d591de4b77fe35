/*
 * Covers both directions of the camera bridge. CameraHelper's calls are checked against the Java
 * call log and the traces they leave, with the Java method present and missing. In the other
 * direction, a picture path reported by the Java side waits until the engine steps, and then
 * reaches the registered callback as a texture. The files have different sizes, so a width shows
 * which picture arrived.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "PictureBridgeFixture.h"
#include "render/Texture2D.h"

using namespace engine;

namespace {

constexpr const char* kCamera = "com/common/camera/CameraInterface";

// The camera popup's side of the bridge: what it was handed, and on which thread.
struct Receiver : CaptureCallback {
    struct Got {
        int width;
        int height;
        std::thread::id thread;
    };
    std::vector<Got> got;
    // Copies out plain values, so the checks do not need the texture once the callback has
    // returned.
    void completeCapture(Texture2D* texture) override {
        got.push_back({texture->getPixelsWide(), texture->getPixelsHigh(), std::this_thread::get_id()});
    }
    void saveToAlbum(bool) override {}
};

// One row of the lookup test: the name used in the Android trace, the Java method behind it, the
// call itself, and the engine log lines expected when that method is found or missing.
struct CameraCall {
    const char* name;
    const char* method;
    std::function<void(CameraHelper*)> call;
    std::vector<std::string> foundLog;
    std::vector<std::string> missingLog;
};

// The last two rows expect the same engine lines, so close and capture are told apart by the
// Android trace and the Java call log.
std::vector<CameraCall> cameraCalls() {
    return {
        {"open", "openCamera", [](CameraHelper* c) { c->open(); },
         {"open : ", "open : jni:此函数存在"}, {"open : ", "open : jni:此函数不存在"}},
        {"swapFrontAndBackCameras", "switchCamera", [](CameraHelper* c) { c->swapFrontAndBackCameras(); },
         {"swapFrontAndBackCameras : ", "swapFrontAndBackCameras : jni:此函数存在"},
         {"swapFrontAndBackCameras : ", "swapFrontAndBackCameras : jni:此函数不存在"}},
        {"close", "closeCamera", [](CameraHelper* c) { c->close(); },
         {"--------------------->>>>>>>>>here ", "jni:此函数存在"},
         {"--------------------->>>>>>>>>here ", "jni:此函数不存在"}},
        {"capture", "capture", [](CameraHelper* c) { c->capture(); },
         {"--------------------->>>>>>>>>here ", "jni:此函数存在"},
         {"--------------------->>>>>>>>>here ", "jni:此函数不存在"}},
    };
}

using CameraBridge = PictureBridge;

}  // namespace

TEST_F(CameraBridge, EachCameraCallLooksItsMethodUpAndTracesWhetherItWasThere) {
    for (bool missing : {false, true}) {
        for (const CameraCall& c : cameraCalls()) {
            SCOPED_TRACE(std::string(c.name) + (missing ? " missing" : " present"));
            // Sets the state both ways, so a row does not depend on what the one before it left.
            java->vm().defineClass(kCamera).setMethodMissing(c.method, missing);
            java->callLog().clear();
            h.log().clear();
            c.call(CameraHelper::getInstance());
            EXPECT_EQ(java->callLog().count(kCamera, c.method), missing ? 0u : 1u);
            std::vector<std::string> engineLines;
            // Tagged lines belong to the Android log, and those starting with "Java side:" come
            // from the simulation. What remains must equal the expected lines exactly, in order
            // and number.
            for (const LogLine& line : h.log().lines())
                if (line.tag.empty() && line.text.rfind("Java side:", 0) != 0) engineLines.push_back(line.text);
            EXPECT_EQ(engineLines, missing ? c.missingLog : c.foundLog);
            // For the first row this gives "JNI: open method exit!" when the method is there, and
            // "JNI: open method not exit!" when it is not.
            std::string android = std::string("JNI: ") + c.name + (missing ? " method not exit!" : " method exit!");
            EXPECT_TRUE(h.log().containsTagged("from jni", LogPriority::Error, android));
            java->vm().defineClass(kCamera).setMethodMissing(c.method, false);
        }
    }
    // A Java side with no camera at all only logs.
    java->vm().defineClass(kCamera).setMissing();
    // A missing class leads to the same log line as a missing method.
    CameraHelper::getInstance()->open();
    EXPECT_TRUE(h.log().contains("open : jni:此函数不存在"));
}

TEST_F(CameraBridge, ATakenPictureReachesTheRegisteredCallbackOnTheEngineThreadWhateverTheFlag) {
    Receiver receiver;
    CameraHelper* camera = CameraHelper::getInstance();
    camera->open();
    camera->setCaptureCall(&receiver);
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        receiver.got.clear();
        // Name and width change with the flag (7 pixels, then 5), so neither the log lines nor the
        // texture of the first round can satisfy the checks of the second.
        std::string path = picture(flag ? "taken.png" : "other.png", flag ? 7 : 5, 3);
        java->camera().setPicture(path, flag);
        camera->capture();
        java->advance(seconds);
        // This line is already there before the engine steps, so it is written when the report
        // arrives and not when it is handled.
        EXPECT_TRUE(h.log().contains(std::string("Java_com_common_camera_CameraInterface_pictureCaptureNative ") +
                                     (flag ? "1 " : "0 ") + path));
        EXPECT_TRUE(receiver.got.empty());  // reported on the Java thread, not handled there
        h.step();
        // Stops the test if nothing came, as the next lines read the first element.
        ASSERT_EQ(receiver.got.size(), 1u);
        EXPECT_EQ(receiver.got[0].width, flag ? 7 : 5);
        EXPECT_EQ(receiver.got[0].thread, std::this_thread::get_id());
        EXPECT_TRUE(h.log().contains("captureEnd " + path));
        // A second step must not hand the same picture over again.
        h.step();
        EXPECT_EQ(receiver.got.size(), 1u);
    }
}

TEST_F(CameraBridge, APictureThatCannotBeReadOrThatNobodyWaitsForReachesNobody) {
    Receiver receiver;
    CameraHelper* camera = CameraHelper::getInstance();
    camera->open();
    camera->setCaptureCall(&receiver);
    std::string broken = folder.path() + "/broken.png";
    folder.write("broken.png", "not a picture");
    java->camera().deliverPicture(broken);
    javaThenFrame();
    EXPECT_TRUE(receiver.got.empty());
    EXPECT_TRUE(h.log().contains("captureEnd get texture from file " + broken + " failed"));

    // The popup has gone: the report is only logged.
    camera->setCaptureCall(nullptr);
    // Empties the log so that the lines checked below can only come from the second report.
    h.log().clear();
    std::string good = picture("late.png", 4, 4);
    java->camera().deliverPicture(good);
    javaThenFrame();
    EXPECT_TRUE(receiver.got.empty());
    EXPECT_TRUE(h.log().contains("captureEnd " + good));
    // The file is a valid picture, so no failure may be logged: the report ends because nobody
    // waits, not because loading went wrong.
    EXPECT_EQ(h.log().count("captureEnd get texture from file " + good + " failed"), 0u);
}

TEST_F(CameraBridge, TheUnusedOperationsAnswerAsTheCameraPopupExpects) {
    CameraHelper* camera = CameraHelper::getInstance();
    // Asked without opening the camera: it counts as enabled, and there is no captured texture to
    // return.
    EXPECT_TRUE(camera->isCameraEnable());
    EXPECT_EQ(camera->getCaptureTex(), nullptr);
    EXPECT_EQ(CameraHelper::getInstance(), camera);
}
