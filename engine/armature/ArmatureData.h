#pragma once

#include <string>
#include <vector>

namespace engine {

// How far a bone is moved from its rest pose: added to the rest position and rotation,
// multiplied with the rest scale. The default moves nothing.
struct BoneOffset {
    float x = 0, y = 0;
    float rotation = 0;  // degrees, clockwise
    float scaleX = 1, scaleY = 1;

    // The straight line from `from` (w = 0) to `to` (w = 1).
    static BoneOffset lerp(const BoneOffset& from, const BoneOffset& to, float w) {
        auto mix = [w](float a, float b) { return a + (b - a) * w; };
        return {mix(from.x, to.x), mix(from.y, to.y), mix(from.rotation, to.rotation), mix(from.scaleX, to.scaleX),
                mix(from.scaleY, to.scaleY)};
    }
};

// A bone's rest transform relative to its parent bone (top-level bones: the armature's origin).
struct BonePose {
    float x = 0, y = 0;
    float rotation = 0;  // degrees, clockwise
    float scaleX = 1, scaleY = 1;
};

struct BoneData {
    std::string name;
    int parent = -1;  // index of the parent bone (always an earlier one); -1 = top level
    BonePose rest;
    int z = 0;                          // drawing order among all bones, higher on top
    std::vector<std::string> displays;  // picture paths
    int displayIndex = -1;              // shown at rest; -1 = nothing
};

struct KeyFrame {
    float frame = 0;
    BoneOffset offset;
    int display = -1;  // the display switched to when the keyframe is reached (with hasDisplay)
    bool hasDisplay = false;
};

struct MovementData {
    std::string name;
    float duration = 0;  // frames of one pass, above zero
    bool loop = false;
    // One list per bone, indexed like ArmatureData::bones, ordered by frame; empty = rest pose.
    std::vector<std::vector<KeyFrame>> tracks;
};

// One skeleton file: the bones in file order (parents first) and the movements in file order.
struct ArmatureData {
    std::string name;
    float frameRate = 24;  // every time in frames is counted at this rate
    float blendFrames = 0;  // the blend time used when a movement is played with the default
    std::vector<BoneData> bones;
    std::vector<MovementData> movements;

    int boneIndex(const std::string& boneName) const {
        for (size_t i = 0; i < bones.size(); ++i) {
            if (bones[i].name == boneName) return static_cast<int>(i);
        }
        return -1;
    }
    const MovementData* findMovement(const std::string& movementName) const {
        for (const MovementData& m : movements) {
            if (m.name == movementName) return &m;
        }
        return nullptr;
    }
};

}  // namespace engine
