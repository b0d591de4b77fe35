#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "armature/ArmatureDataManager.h"
#include "director/Director.h"
#include "director/View.h"
#include "event/EventDispatcher.h"
#include "frame/AdsManager.h"
#include "frame/GameControl.h"
#include "frame/VbVisibleRect.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "render/TextureCache.h"
#include "scene/Node.h"
#include "support/Harness.h"
#include "support/TestFolder.h"

namespace gametest {

// Where a finger finds the making screens' tool button (pinned to the top edge) and the tool
// chooser's normal and special buttons while it is open, on the tall 640 × 1136 frame.
constexpr engine::Vec2 kToolButtonAt(573, 962);
constexpr engine::Vec2 kNormalToolAt(180, 568);
constexpr engine::Vec2 kSpecialToolAt(460, 568);

// The screen point of a design point.
inline engine::Vec2 real(float x, float y) { return namespaceVb::VbVisibleRect::getRealPoint(x, y); }

// Whether the node shows a picture whose path ends with `picture`.
inline bool shows(const engine::Node* node, const std::string& picture) {
    const std::string shown = node->getDescriptionPicture();
    return shown.size() >= picture.size() && shown.compare(shown.size() - picture.size(), picture.size(), picture) == 0;
}

// A making screen's surroundings on a tall 640 × 1136 frame, where the design area sits 88
// points up: the asset pack, the test's own writable folder, start-up's three characters, and
// the scene controller, ads, sound and textures reset before and after.
class MakingFixture : public ::testing::Test {
protected:
    MakingFixture() {
        engine::FileUtils::getInstance()->setSearchPaths({FROTHY_BINARY_DIR "/assets"});
        engine::FileUtils::getInstance()->setWritablePath(folder.path());
        namespaceVb::VbVisibleRect::setupVisibleRect(h.view()->getFrameSize(), engine::Size(640, 960));
        engine::AudioEngine::destroyInstance();
        AdsManager::getInstance()->reset();
        GameControl::getInstance()->reset();
        engine::ArmatureDataManager::destroyInstance();
        for (const char* file :
             {"npc1/NewAnimation1.ExportJson", "npc2/NewAnimation2.ExportJson", "npc3/NewAnimation3.ExportJson"})
            engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    }
    ~MakingFixture() override {
        GameControl::getInstance()->reset();
        AdsManager::getInstance()->reset();
        engine::ArmatureDataManager::destroyInstance();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::AudioEngine::destroyInstance();
        engine::FileUtils::destroyInstance();
        namespaceVb::VbVisibleRect::setupVisibleRect({640, 960}, {640, 960});
    }

    static bool inputOn() { return engine::Director::getInstance()->getEventDispatcher()->isEnabled(); }
    static void expectAt(const engine::Node* node, engine::Vec2 at, const char* what = "") {
        EXPECT_NEAR(node->getPositionX(), at.x, 0.01) << what;
        EXPECT_NEAR(node->getPositionY(), at.y, 0.01) << what;
    }
    size_t effectsPlayed(const std::string& path) const {
        size_t n = 0;
        for (const engine::AudioRecord& r : engine::AudioEngine::getInstance()->getTrace())
            n += r.kind == engine::AudioRecord::Kind::PlayEffect && r.path == path;
        return n;
    }

    engine::test::Harness h{engine::Size(640, 1136), engine::Size(640, 960)};
    engine::test::TestFolder folder;
};

}  // namespace gametest
