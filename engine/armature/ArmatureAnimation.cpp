#include "armature/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>

#include "armature/Armature.h"
#include "armature/Bone.h"
#include "base/Log.h"

namespace engine {

namespace {

// The pose of one bone's keyframes at `time`: held before the first and after the last key,
// straight lines in between.
BoneOffset sample(const std::vector<KeyFrame>& keys, float time) {
    if (keys.empty()) return {};
    if (time <= keys.front().frame) return keys.front().offset;
    if (time >= keys.back().frame) return keys.back().offset;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const KeyFrame& key) { return t < key.frame; });
    const KeyFrame& b = *next;
    const KeyFrame& a = *(next - 1);
    float span = b.frame - a.frame;
    return span > 0 ? BoneOffset::lerp(a.offset, b.offset, (time - a.frame) / span) : b.offset;
}

}  // namespace

ArmatureAnimation::ArmatureAnimation(Armature* armature) : _armature(armature) {}

size_t ArmatureAnimation::getMovementCount() const {
    const ArmatureData* data = _armature->getArmatureData();
    return data ? data->movements.size() : 0;
}

void ArmatureAnimation::play(const std::string& name, int durationTo, int loop) {
    const ArmatureData* data = _armature->getArmatureData();
    const MovementData* movement = data ? data->findMovement(name) : nullptr;
    if (!movement) {
        log("armature \"%s\": no movement \"%s\"", _armature->getArmatureName().c_str(), name.c_str());
        return;
    }
    start(*movement, durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    const ArmatureData* data = _armature->getArmatureData();
    if (!data || index < 0 || index >= static_cast<int>(data->movements.size())) {
        log("armature \"%s\": no movement %d", _armature->getArmatureName().c_str(), index);
        return;
    }
    start(data->movements[static_cast<size_t>(index)], durationTo, loop);
}

void ArmatureAnimation::start(const MovementData& movement, int durationTo, int loop) {
    ++_generation;
    const auto& bones = _armature->getBones();
    _blendFrom.clear();
    for (const auto& bone : bones) _blendFrom.push_back(bone->getAnimationOffset());
    _blendFrames = durationTo < 0 ? _armature->getArmatureData()->blendFrames : static_cast<float>(durationTo);
    _blendElapsed = 0;
    _movement = &movement;
    _movementID = movement.name;
    _loop = loop < 0 ? movement.loop : loop > 0;
    _time = 0;
    _playing = true;
    _startPending = true;
    applyDisplayKeys(-1, 0);
    applyPose();
}

void ArmatureAnimation::stop() {
    ++_generation;
    _playing = false;
    _startPending = false;
    _movement = nullptr;
    _movementID.clear();
}

void ArmatureAnimation::setMovementEventCallFunc(MovementEventCallback callback) { _callback = std::move(callback); }

bool ArmatureAnimation::emit(MovementEventType type) {
    uint64_t generation = _generation;
    if (_callback) {
        // Copies: the callback may replace itself (destroying the stored one) or play another
        // movement (changing the current name) while it runs.
        MovementEventCallback callback = _callback;
        std::string movementID = _movementID;
        callback(_armature, type, movementID);
    }
    return generation == _generation;
}

void ArmatureAnimation::update(float dt) {
    if (!_playing || !_movement) return;
    if (_startPending) {
        _startPending = false;
        if (!emit(MovementEventType::START)) return;
    }
    float step = dt * _armature->getArmatureData()->frameRate;
    if (step <= 0) return;
    _blendElapsed += step;
    const float duration = _movement->duration;
    // Frames stepped at 60 Hz through a 24 fps file land a rounding error away from whole frames;
    // a pass that is that close to its end has ended.
    const float slack = duration * 1e-5f;
    float time = _time + step;
    // A frame reports at most one pass end: one that jumps over whole passes (a very high frame
    // rate, a tiny duration, a long frame after a pause) skips them, rather than looping once per
    // pass, which would never end when a pass is a rounding error of the frame.
    if (_loop && time >= 2 * duration) time = duration + std::fmod(time, duration);
    while (time >= duration - slack) {
        applyDisplayKeys(_time, duration);
        if (!_loop) {
            _time = duration;
            _playing = false;
            applyPose();
            emit(MovementEventType::COMPLETE);
            return;
        }
        time = std::max(0.0f, time - duration);
        _time = duration;
        applyPose();
        if (!emit(MovementEventType::LOOP_COMPLETE)) return;
        _time = 0;
        applyDisplayKeys(-1, 0);
    }
    applyDisplayKeys(_time, time);
    _time = time;
    applyPose();
}

void ArmatureAnimation::applyDisplayKeys(float from, float to) {
    const auto& bones = _armature->getBones();
    for (size_t i = 0; i < bones.size() && i < _movement->tracks.size(); ++i) {
        for (const KeyFrame& key : _movement->tracks[i]) {
            if (key.hasDisplay && key.frame > from && key.frame <= to) bones[i]->changeDisplayFromMovement(key.display);
        }
    }
}

void ArmatureAnimation::applyPose() {
    const auto& bones = _armature->getBones();
    float weight = _blendFrames > 0 ? std::min(1.0f, _blendElapsed / _blendFrames) : 1.0f;
    for (size_t i = 0; i < bones.size(); ++i) {
        BoneOffset target = i < _movement->tracks.size() ? sample(_movement->tracks[i], _time) : BoneOffset{};
        bones[i]->setAnimationOffset(weight < 1 ? BoneOffset::lerp(_blendFrom[i], target, weight) : target);
    }
    _armature->updateBoneTransforms();
}

}  // namespace engine
