#include "armature/Armature.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "armature/ArmatureDataManager.h"
#include "armature/Bone.h"
#include "base/Log.h"

namespace engine {

namespace {

// The union of the pictures shown, mapped by `armatureToSpace`; nothing when none is shown.
std::optional<Rect> shownPictures(const std::vector<RefPtr<Bone>>& bones, const AffineTransform& armatureToSpace) {
    std::optional<Rect> box;
    for (const auto& bone : bones) {
        Node* display = bone->getDisplayRenderNode();
        if (!display || !display->isVisible() || !bone->isShownWithAncestors()) continue;
        const Size& size = display->getContentSize();
        if (size.width <= 0 && size.height <= 0) continue;
        AffineTransform toSpace =
            armatureToSpace.concat(bone->getNodeToParentTransform()).concat(display->getNodeToParentTransform());
        Rect rect = toSpace.applyToRect(Rect(Vec2::ZERO(), size));
        box = box ? box->unionWithRect(rect) : rect;
    }
    return box;
}

}  // namespace

Armature* Armature::create(const std::string& name) { return createInstance<Armature>(name); }

Armature::Armature() : _animation(std::make_unique<ArmatureAnimation>(this)) {}

Armature::~Armature() {
    // A bone someone still holds must not reach back into the freed skeleton.
    for (const auto& bone : _bones) {
        bone->_armature = nullptr;
        bone->_parentBone = nullptr;
        bone->_childBones.clear();
    }
}

bool Armature::init(const std::string& name) {
    if (!Node::init()) return false;
    _data = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!_data) {
        log("armature \"%s\" is not registered", name.c_str());
        return false;
    }
    const auto& boneData = _data->bones;
    for (const BoneData& data : boneData) {
        Bone* bone = Bone::create(data, this);
        if (!bone) return false;
        if (data.parent >= 0) {
            Bone* parent = _bones[static_cast<size_t>(data.parent)].get();
            bone->_parentBone = parent;
            parent->_childBones.push_back(bone);
        }
        _bones.emplace_back(bone);
    }
    // Bones draw by their z, equal z in file order; as children they take the rank of that order,
    // which is never negative, so every bone is asked for touches before the armature itself.
    std::vector<size_t> order(boneData.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return boneData[a].z < boneData[b].z; });
    for (size_t rank = 0; rank < order.size(); ++rank) addChild(_bones[order[rank]].get(), static_cast<int>(rank));

    // The rest pose decides the content box and where the origin lies in it.
    _skeletonToNode = AffineTransform::identity();
    updateBoneTransforms();
    Rect rest = shownPictures(_bones, AffineTransform::identity()).value_or(Rect());
    _skeletonToNode = AffineTransform::translation(-rest.getMinX(), -rest.getMinY());
    setContentSize(rest.size);
    setAnchorPoint(Vec2(rest.size.width > 0 ? -rest.getMinX() / rest.size.width : 0,
                        rest.size.height > 0 ? -rest.getMinY() / rest.size.height : 0));
    updateBoneTransforms();
    return true;
}

const std::string& Armature::getArmatureName() const {
    static const std::string none;
    return _data ? _data->name : none;
}

Bone* Armature::getBone(const std::string& name) const {
    for (const auto& bone : _bones) {
        if (bone->getName() == name) return bone.get();
    }
    return nullptr;
}

Rect Armature::getBoundingBox() const {
    AffineTransform toParent = getNodeToParentTransform();
    if (auto box = shownPictures(_bones, toParent)) return *box;
    return Rect(toParent.apply(_skeletonToNode.apply(Vec2::ZERO())), Size());
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void Armature::update(float dt) {
    _animation->update(dt);
    updateBoneTransforms();
}

void Armature::visit(Renderer* renderer, const AffineTransform& parentToTarget) {
    // The game may have moved or scaled a bone since the last frame; the bones below follow it.
    updateBoneTransforms();
    Node::visit(renderer, parentToTarget);
}

void Armature::updateBoneTransforms() {
    for (const auto& bone : _bones) bone->updateTransform(_skeletonToNode);
}

}  // namespace engine
