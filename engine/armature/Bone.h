#pragma once

#include <string>
#include <vector>

#include "armature/ArmatureData.h"
#include "base/Ref.h"
#include "scene/Node.h"

namespace engine {

class Armature;
class Sprite;
class SpriteFrame;

// One bone of an armature. Every bone is a direct child of its armature node, drawn (and asked
// for touches) in the order of the bones' z, so a listener on a bone is asked before one on the
// armature. The skeleton's parent/child structure is kept beside the node tree: a bone's
// transform is its parent bone's, then its animated pose, then its own node position, rotation
// and scale (which the game may set: scaling a bone scales its picture and the bones below it).
// A hidden bone hides the bones below it too.
//
// The bone shows one picture of its display list, drawn centred on the bone's origin, or nothing
// (display index -1).
class Bone : public Node {
public:
    // Used by the armature.
    static Bone* create(const BoneData& data, Armature* armature);
    using Node::init;
    bool init(const BoneData& data, Armature* armature);

    Armature* getArmature() const { return _armature; }
    Bone* getParentBone() const { return _parentBone; }
    // The bones whose parent this bone is, in file order.
    const std::vector<Bone*>& getChildrenBone() const { return _childBones; }

    // --- displays
    // Shows display `index` of the list, or nothing for -1; an index outside the list is
    // logged and ignored. With `force`, the movements' display keys leave the bone alone from
    // now on (until a change without force), so the game's choice sticks.
    void changeDisplayWithIndex(int index, bool force);
    int getDisplayIndex() const { return _displayIndex; }
    size_t getDisplayCount() const { return _displays.size(); }
    bool isDisplayForced() const { return _forcedDisplay; }
    // The node that draws the shown display (a Sprite), nullptr while nothing is shown.
    Node* getDisplayRenderNode() const;
    // True when a picture is shown.
    bool isSpriteDisplay() const;
    // Puts the frame's picture, at its size, on the shown display; the change stays with that
    // display when others are shown in between. nullptr leaves it empty (nothing drawn, size 0).
    void setDisplayFrame(SpriteFrame* frame);

    void visit(Renderer* renderer, const AffineTransform& parentToTarget) override;
    // False when the bone or a bone above it is hidden.
    bool isShownWithAncestors() const;

    // --- driven by the armature
    const BoneData& getBoneData() const { return _data; }
    void setAnimationOffset(const BoneOffset& offset) { _offset = offset; }
    const BoneOffset& getAnimationOffset() const { return _offset; }
    // A movement's display key: ignored while the display is forced.
    void changeDisplayFromMovement(int index);
    // Recomputes the bone's place in the armature from its parent bone's (already current).
    void updateTransform(const AffineTransform& skeletonToArmature);

    Bone() = default;
    ~Bone() override;

private:
    friend class Armature;
    void showDisplay(int index);

    BoneData _data;
    Armature* _armature = nullptr;
    Bone* _parentBone = nullptr;
    std::vector<Bone*> _childBones;
    std::vector<RefPtr<Sprite>> _displays;
    int _displayIndex = -1;
    bool _forcedDisplay = false;
    BoneOffset _offset;
};

}  // namespace engine
