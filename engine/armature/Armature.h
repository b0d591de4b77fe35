#pragma once

#include <memory>
#include <string>
#include <vector>

#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureData.h"
#include "base/Ref.h"
#include "scene/Node.h"

namespace engine {

class Bone;

// A skeletal animation on stage: a node made from a registered armature (see
// ArmatureDataManager), holding its bones as children and playing its movements through
// getAnimation() on every frame while it is running.
//
// The armature node is positioned by the skeleton's origin: its content size is the box of the
// pictures shown in the rest pose and its anchor point is where the origin lies in that box.
// Its bounding box (in the parent's coordinates) is the union of the pictures it shows now.
// Game classes derive from it (init by name, then their own hooks).
class Armature : public Node {
public:
    // nullptr (one log line) when no registered file defines `name`.
    static Armature* create(const std::string& name);
    using Node::init;
    virtual bool init(const std::string& name);

    Armature();
    ~Armature() override;

    // The name it was made from; empty for an armature made without one.
    const std::string& getArmatureName() const;
    // Never null.
    ArmatureAnimation* getAnimation() const { return _animation.get(); }

    // nullptr when the armature has no bone of that name.
    Bone* getBone(const std::string& name) const;
    // In file order (parents before their children).
    const std::vector<RefPtr<Bone>>& getBones() const { return _bones; }
    // nullptr for an armature made without a name.
    const ArmatureData* getArmatureData() const { return _data.get(); }

    Rect getBoundingBox() const override;

    void onEnter() override;
    void onExit() override;
    // Advances the movement, then places the bones.
    void update(float dt) override;
    void visit(Renderer* renderer, const AffineTransform& parentToTarget) override;

    // Places every bone from its pose (the animation calls it after changing poses).
    void updateBoneTransforms();

private:
    std::shared_ptr<const ArmatureData> _data;
    std::vector<RefPtr<Bone>> _bones;
    std::unique_ptr<ArmatureAnimation> _animation;
    // From the skeleton's space (origin at the armature's origin) to the node's local space
    // (origin at the lower-left corner of the content box).
    AffineTransform _skeletonToNode;
};

}  // namespace engine
