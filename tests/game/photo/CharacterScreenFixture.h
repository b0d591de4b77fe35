#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bridge/AlumnAdapter.h"
#include "bridge/CameraHelper.h"
#include "bridge/MainThreadCall.h"
#include "event/EventDispatcher.h"
#include "frame/GameData.h"
#include "frame/MyDialog.h"
#include "frame/MyGameScene.h"
#include "java/JavaSide.h"
#include "java/JniHelper.h"
#include "photo/AdjustLayer.h"
#include "photo/ContorlLayer.h"
#include "photo/PeopleLayer.h"
#include "render/Image.h"
#include "scene/ClippingNode.h"
#include "scene/Scene.h"
#include "support/GameFixture.h"
#include "widgets/MultiSprite.h"

namespace phototest {

// The first node below `root` (depth first, root included) of type T that `match` accepts.
template <class T, class Match>
T* find(engine::Node* root, const Match& match) {
    if (!root) return nullptr;
    if (auto* node = dynamic_cast<T*>(root); node && match(node)) return node;
    for (engine::Node* child : root->getChildren())
        if (T* found = find<T>(child, match)) return found;
    return nullptr;
}
template <class T>
T* find(engine::Node* root) {
    return find<T>(root, [](T*) { return true; });
}

// The world point at the centre of what the node shows.
inline engine::Vec2 centreOf(engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// The character screen on the tall test frame (design area 88 points up) with the simulated
// Java side behind the camera and album bridges, the three characters registered and the order
// the home screen leaves (1, 2, 3).
class CharacterScreen : public gametest::MakingFixture {
protected:
    void SetUp() override {
        java = std::make_unique<engine::JavaSide>();
        engine::JniHelper::setJavaVM(java->javaVM());
        SingleTon<MainThreadCall>::getInstance()->scheduleDrain();
        h.step();  // whatever an earlier test left in the queue goes to nobody
        GameData::setPeopleIndex({1, 2, 3});
        GameData::ajustPeopleIndex = 1;
        GameData::adjustSprite.clear();
    }
    void TearDown() override {
        GameControl::getInstance()->reset();
        GameData::adjustSprite.clear();
        CameraHelper::getInstance()->setCaptureCall(nullptr);
        AlumnAdapter::getInstance()->albumCallback = nullptr;
        java->vm().detachCurrentThread();
        engine::JniHelper::setJavaVM(nullptr);
    }

    // The host on stage in its scene, with its picker.
    void openScreen() {
        host = ContorlLayer::create();
        ASSERT_NE(host, nullptr);
        picker = host->getPeopleLayer();
        ASSERT_NE(picker, nullptr);
        scene = MyGameScene::create(host);
        GameControl::getInstance()->setNextScene(scene);
        GameControl::getInstance()->change(false, false);
        h.step(2);
    }

    // Another scene replaces the character screen, which leaves the stage and is freed.
    void leaveScreen() {
        h.run(engine::Scene::create());
        GameControl::getInstance()->reset();
        host = nullptr;
        picker = nullptr;
        scene = nullptr;
    }

    // A PNG of w × h pixels in the test's folder; as "myHead%d.png" it is a character's face.
    std::string writePicture(const std::string& name, int w, int ht) {
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * ht * 4, 200);
        engine::Image image;
        EXPECT_TRUE(image.initWithRawData(rgba.data(), w, ht));
        const std::string path = folder.path() + "/" + name;
        EXPECT_TRUE(image.saveToFile(path));
        return path;
    }
    // What the Java side has due reaches the game, then one frame runs.
    void javaThenFrame() {
        java->advance(javaSeconds += engine::test::Harness::kFrameSeconds);
        h.step();
    }
    // The photo handed to the face fitting: still in GameData, or already in the fitting popup.
    MultiSprite* handedPhoto() {
        if (!GameData::adjustSprite.empty()) return dynamic_cast<MultiSprite*>(GameData::adjustSprite[0].get());
        return find<MultiSprite>(host);
    }
    // Whether the fitting popup is open on the host (once the asking popup has gone).
    bool fittingOpened() { return find<AdjustLayer>(host) != nullptr; }
    MyDialog* dialog() { return find<MyDialog>(h.runningScene()); }

    std::unique_ptr<engine::JavaSide> java;
    double javaSeconds = 0;
    ContorlLayer* host = nullptr;
    PeopleLayer* picker = nullptr;
    BaseScene* scene = nullptr;
};

}  // namespace phototest
