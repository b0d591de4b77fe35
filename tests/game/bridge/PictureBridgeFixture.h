#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/AlumnAdapter.h"
#include "bridge/CameraHelper.h"
#include "bridge/MainThreadCall.h"
#include "director/Director.h"
#include "java/JavaSide.h"
#include "java/JniHelper.h"
#include "render/Image.h"
#include "support/Harness.h"
#include "support/TestFolder.h"

// A headless engine with the simulated Java side behind it, and picture files of known sizes
// for the Java side to report.
class PictureBridge : public ::testing::Test {
protected:
    void SetUp() override {
        java = std::make_unique<engine::JavaSide>();
        engine::JniHelper::setJavaVM(java->javaVM());
        // Whatever an earlier test left in the queue goes to nobody.
        SingleTon<MainThreadCall>::getInstance()->scheduleDrain();
        h.step();
    }
    void TearDown() override {
        CameraHelper::getInstance()->setCaptureCall(nullptr);
        AlumnAdapter::getInstance()->albumCallback = nullptr;
        java->vm().detachCurrentThread();
        engine::JniHelper::setJavaVM(nullptr);
    }

    // A PNG of w × h pixels in the test's folder.
    std::string picture(const std::string& name, int w, int h) {
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 200);
        engine::Image image;
        image.initWithRawData(rgba.data(), w, h);
        std::string path = folder.path() + "/" + name;
        EXPECT_TRUE(image.saveToFile(path));
        return path;
    }
    // What the Java side has due reaches the game, then one frame runs.
    void javaThenFrame() {
        java->advance(seconds += engine::test::Harness::kFrameSeconds);
        h.step();
    }

    engine::test::Harness h;
    engine::test::TestFolder folder;
    std::unique_ptr<engine::JavaSide> java;
    double seconds = 0;
};
