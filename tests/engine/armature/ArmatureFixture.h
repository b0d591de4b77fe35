#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureDataManager.h"
#include "armature/Bone.h"
#include "render/Image.h"
#include "render/TextureCache.h"
#include "scene/Scene.h"
#include "support/Harness.h"
#include "support/TestFolder.h"

namespace engine::test {

// A small doll at 24 fps (2.5 stepped frames of 1/60 s per animation frame):
//   torso  (0, 0)  z 1  40×60, alternative 20×20
//   head   on torso at (0, 50)  z 2  30×30
//   eye    on head at (5, 5)    z 3  4×4
//   badge  (40, 0)  z 0  10×10
//   pivot  (0, 0)   no displays
// Movements: "once" (12 frames, plays once, torso x 0 → 24), "cycle" (6 frames, loops, torso
// shows display 1 from frame 3), "pose" (24 frames, once, head moved between frames 6 and 18),
// "lean" (12 frames, loops, torso held at rotation 30).
inline const char* kDollJson = R"({
  "version": 1, "armature": "doll", "frameRate": 24, "blendFrames": 0,
  "bones": [
    {"name": "torso", "x": 0, "y": 0, "z": 1, "displays": ["armtest/torso.png", "armtest/torso_alt.png"]},
    {"name": "head", "parent": "torso", "x": 0, "y": 50, "z": 2, "displays": ["armtest/head.png"]},
    {"name": "eye", "parent": "head", "x": 5, "y": 5, "z": 3, "displays": ["armtest/eye.png"]},
    {"name": "badge", "x": 40, "y": 0, "z": 0, "displays": ["armtest/badge.png"]},
    {"name": "pivot"}
  ],
  "movements": [
    {"name": "once", "duration": 12, "loop": false, "bones": {
      "torso": [{"frame": 0}, {"frame": 12, "x": 24}]}},
    {"name": "cycle", "duration": 6, "loop": true, "bones": {
      "torso": [{"frame": 0, "display": 0}, {"frame": 3, "display": 1}, {"frame": 6, "display": 0}]}},
    {"name": "pose", "duration": 24, "loop": false, "bones": {
      "head": [{"frame": 6}, {"frame": 18, "x": 12, "y": -24, "rotation": 90, "scaleX": 3, "scaleY": 0.5}]}},
    {"name": "lean", "duration": 12, "loop": true, "bones": {
      "torso": [{"frame": 0, "rotation": 30}, {"frame": 12, "rotation": 30}]}}
  ]
})";

inline const char* eventName(MovementEventType type) {
    switch (type) {
        case MovementEventType::START: return "START";
        case MovementEventType::COMPLETE: return "COMPLETE";
        case MovementEventType::LOOP_COMPLETE: return "LOOP_COMPLETE";
    }
    return "?";
}

// A running scene, a folder for skeleton files and the doll's pictures in the texture cache.
class ArmatureTest : public ::testing::Test {
public:
    void SetUp() override {
        ArmatureDataManager::destroyInstance();
        picture("armtest/torso.png", 40, 60);
        picture("armtest/torso_alt.png", 20, 20);
        picture("armtest/head.png", 30, 30);
        picture("armtest/eye.png", 4, 4);
        picture("armtest/badge.png", 10, 10);
        scene = Scene::create();
        harness.run(scene);
    }

    void TearDown() override {
        ArmatureDataManager::destroyInstance();
    }

    // A plain picture of that size, found by its name as if it were an asset.
    static void picture(const std::string& name, int width, int height) {
        std::vector<uint8_t> rgba(static_cast<size_t>(width * height * 4), 200);
        Image image;
        image.initWithRawData(rgba.data(), width, height);
        TextureCache::getInstance()->addImage(&image, name);
    }

    std::string writeFile(const std::string& name, const std::string& text) { return dir.write(name, text); }

    // The doll, registered, on stage at (300, 400).
    Armature* addDoll() {
        EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(writeFile("doll.json", kDollJson)));
        Armature* doll = Armature::create("doll");
        EXPECT_NE(doll, nullptr);
        if (!doll) return nullptr;
        doll->setPosition(300, 400);
        scene->addChild(doll);
        return doll;
    }

    // Records every event as "<frames since `recordFrom`> <TYPE> <movement>".
    void record(Armature* armature) {
        armature->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType type, const std::string& id) { note(type, id); });
    }
    void note(MovementEventType type, const std::string& id, const std::string& suffix = "") {
        events.push_back(std::to_string(harness.frames() - recordFrom) + " " + eventName(type) + " " + id + suffix);
    }
    void startRecording() { recordFrom = harness.frames(); }

    Harness harness;
    Scene* scene = nullptr;
    TestFolder dir;
    std::vector<std::string> events;
    int recordFrom = 0;
};

// A node's local point in world coordinates.
inline Vec2 world(const Node* node, Vec2 local = {}) { return node->convertToWorldSpace(local); }

}  // namespace engine::test
