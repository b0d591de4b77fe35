/*
 * Builds one sprite for each picture of a bone, but keeps only the shown one as a child node.
 * Switches asked for by the game and by movements both end in showDisplay; a forced choice blocks
 * the movements' ones. Placement combines rest pose and animation offset and puts the result on
 * top of the parent bone's transform, so parents must be updated before their children.
 */
#include "armature/Bone.h"

#include <cmath>

#include "armature/Armature.h"
#include "base/Log.h"
#include "render/SpriteFrame.h"
#include "scene/Sprite.h"

namespace engine {

namespace {

// Position, then clockwise rotation, then scale, as a node's own transform is built.
AffineTransform poseTransform(float x, float y, float degrees, float scaleX, float scaleY) {
    double radians = static_cast<double>(degrees) * M_PI / 180.0;
    float cosR = static_cast<float>(std::cos(radians));
    float sinR = static_cast<float>(std::sin(radians));
    // At 90 degrees and scale 1 this is {0, -1, 1, 0, x, y}: the point (1, 0) goes to (0, -1) from
    // the origin, a clockwise turn with y pointing up.
    return {cosR * scaleX, -sinR * scaleX, sinR * scaleY, cosR * scaleY, x, y};
}

}  // namespace

Bone* Bone::create(const BoneData& data, Armature* armature) { return createInstance<Bone>(data, armature); }

Bone::~Bone() = default;

bool Bone::init(const BoneData& data, Armature* armature) {
    if (!Node::init()) return false;
    _data = data;
    _armature = armature;
    setName(data.name);
    for (const std::string& picture : data.displays) {
        // A picture that cannot be read (logged by the sprite) still takes its place in the
        // list, as an empty display, so that the indices keep their meaning.
        Sprite* sprite = Sprite::create(picture);
        if (!sprite) sprite = Sprite::create();
        sprite->setPosition(0, 0);
        _displays.emplace_back(sprite);
    }
    showDisplay(data.displayIndex);
    return true;
}

void Bone::changeDisplayWithIndex(int index, bool force) {
    if (index < -1 || index >= static_cast<int>(_displays.size())) {
        log("bone \"%s\": no display %d", getName().c_str(), index);
        return;
    }
    // Set even when the index is already showing, so repeating the current index without force
    // hands the display back to the movements.
    _forcedDisplay = force;
    showDisplay(index);
}

void Bone::changeDisplayFromMovement(int index) {
    if (_forcedDisplay) return;
    if (index < -1 || index >= static_cast<int>(_displays.size())) return;
    showDisplay(index);
}

void Bone::showDisplay(int index) {
    if (index == _displayIndex) return;
    // The old node is looked up through _displayIndex, so it must be removed before the index
    // changes.
    if (Node* shown = getDisplayRenderNode()) removeChild(shown, false);
    _displayIndex = index;
    if (Node* next = getDisplayRenderNode()) addChild(next);
}

Node* Bone::getDisplayRenderNode() const {
    return _displayIndex >= 0 ? _displays[static_cast<size_t>(_displayIndex)].get() : nullptr;
}

bool Bone::isSpriteDisplay() const { return getDisplayRenderNode() != nullptr; }

void Bone::setDisplayFrame(SpriteFrame* frame) {
    // With nothing shown there is no display to change, and the frame is ignored.
    if (_displayIndex < 0) return;
    Sprite* sprite = _displays[static_cast<size_t>(_displayIndex)].get();
    sprite->setSpriteFrame(frame);
    if (!frame) sprite->setContentSize(Size());
}

// Bones are siblings in the node tree, so a hidden parent bone wouldn't stop the drawing of those
// below it; the skeleton's own links are followed instead.
bool Bone::isShownWithAncestors() const {
    for (const Bone* bone = this; bone; bone = bone->_parentBone) {
        if (!bone->isVisible()) return false;
    }
    return true;
}

void Bone::visit(Renderer* renderer, const AffineTransform& parentToTarget) {
    if (!isShownWithAncestors()) return;
    Node::visit(renderer, parentToTarget);
}

void Bone::updateTransform(const AffineTransform& skeletonToArmature) {
    const BonePose& rest = _data.rest;
    // Offsets add to position and rotation but multiply scale: rest x 10 with offset 5 gives 15,
    // rest scale 2 with offset 0.5 gives 1.
    AffineTransform pose = poseTransform(rest.x + _offset.x, rest.y + _offset.y, rest.rotation + _offset.rotation,
                                         rest.scaleX * _offset.scaleX, rest.scaleY * _offset.scaleY);
    AffineTransform above = _parentBone ? _parentBone->getNodeToParentTransform() : skeletonToArmature;
    // The pose is applied first, then the transform of what lies above.
    AffineTransform placed = above.concat(pose);
    setAdditionalTransform(&placed);
}

}  // namespace engine
