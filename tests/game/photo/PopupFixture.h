#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../frame/ControlTestSupport.h"
#include "armature/ArmatureDataManager.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "java/JavaSide.h"
#include "java/JniHelper.h"
#include "photo/ContorlLayer.h"
#include "render/Image.h"
#include "scene/RenderTexture.h"
#include "support/TestFolder.h"

namespace phototest {

// The character screen host on stage, with the three characters registered and a simulated Java
// side whose storage and the game's writable folder are the test's own folder. The drawing
// view's multi-touch switch drives the engine's, as on the device.
class PopupFixture : public flowtest::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        engine::FileUtils::getInstance()->setWritablePath(folder.path() + "/");
        engine::JavaSide::Settings settings;
        settings.storagePath = folder.path();
        java = std::make_unique<engine::JavaSide>(settings);
        engine::JniHelper::setJavaVM(java->javaVM());
        java->glView().setMultiTouchHook([](bool on) {
            engine::Director::getInstance()->getEventDispatcher()->setMultipleTouchEnabled(on);
        });
        java->start();
        engine::ArmatureDataManager::destroyInstance();
        for (const char* file :
             {"npc1/NewAnimation1.ExportJson", "npc2/NewAnimation2.ExportJson", "npc3/NewAnimation3.ExportJson"})
            engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
        host = ContorlLayer::create();
        ASSERT_NE(host, nullptr);
        scene = startWith(host);
        // The picker's characters run in with input off; the popups are opened after that.
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        for (int frame = 0; frame < 600 && !dispatcher->isEnabled(); ++frame) h.step();
        ASSERT_TRUE(dispatcher->isEnabled());
    }
    void TearDown() override {
        FlowFixture::TearDown();
        java->stop();
        java->vm().detachCurrentThread();
        engine::JniHelper::setJavaVM(nullptr);
        java.reset();
        engine::ArmatureDataManager::destroyInstance();
    }

    // Opens the popup on the host the way the host does it.
    template <class Popup>
    Popup* open(Popup* popup) {
        EXPECT_NE(popup, nullptr);
        if (popup) host->addChild(popup, ContorlLayer::kPopupZOrder);
        h.step();
        return popup;
    }
    // The node drawn alone into a 640 × 960 picture with its own transform; rows bottom first,
    // so pixelAt(image, x, y) reads the design point (x, y). The caller releases it.
    static engine::Image* drawn(engine::Node* node) {
        engine::RenderTexture* picture = engine::RenderTexture::create(640, 960);
        picture->begin();
        picture->visit(node);
        picture->end();
        return picture->newImage(false);
    }
    std::string file(const std::string& name) const { return folder.path(name); }

    engine::test::TestFolder folder;
    std::unique_ptr<engine::JavaSide> java;
    ContorlLayer* host = nullptr;
    BaseScene* scene = nullptr;
};

}  // namespace phototest
