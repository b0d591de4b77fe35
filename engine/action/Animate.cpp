/*
 * Turns an action's progress from 0 to 1 into the sprite frame that is due. The init method
 * tabulates when each frame ends within a loop; update looks the current time up there and sets
 * the sprite's frame only when the loop or the frame changes. The earlier frame is saved at the
 * start and put back by stop if the animation asks for it.
 */
#include "action/Animate.h"

#include <algorithm>
#include <cmath>

#include "action/Animation.h"
#include "render/SpriteFrame.h"
#include "scene/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) { return createInstance<Animate>(animation); }

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    animation->retain();
    _animation = animation;
    // A loop count of 0 plays once, here and in update.
    _duration = animation->getDuration() * float(std::max(1u, animation->getLoops()));
    double end = 0;
    for (size_t i = 0; i < animation->getFrameCount(); ++i) {
        end += double(animation->getDelayUnits(i)) * animation->getDelayPerUnit();
        _frameEnds.push_back(end);
    }
    return true;
}

Animate::~Animate() { safeRelease(_animation); }

Animate* Animate::clone() const { return withMyTag(create(_animation)); }

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No key in update is negative, so a fresh start sets its first frame.
    _shown = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    _originalFrame = sprite && _animation->getRestoreOriginalFrame() ? sprite->getSpriteFrame() : nullptr;
}

void Animate::stop() {
    // Needs _target, so it comes before the base class's stop.
    if (auto* sprite = dynamic_cast<Sprite*>(_target); sprite && _animation->getRestoreOriginalFrame())
        sprite->setSpriteFrame(_originalFrame.get());
    _originalFrame.reset();
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    const size_t count = _frameEnds.size();
    if (!sprite || count == 0) return;
    const unsigned loops = std::max(1u, _animation->getLoops());
    size_t index = count - 1;
    unsigned loop = loops - 1;
    if (t < 1) {
        const double loopLength = _frameEnds.back();
        // With three frames of 0.1 s, two loops and t = 0.75, now is 0.45, loop 1 and inLoop 0.15,
        // so index is 1 and key 4.
        const double now = double(t) * loops * loopLength;
        loop = loopLength > 0 ? std::min(loops - 1, unsigned(std::floor((now + TIME_EPSILON) / loopLength))) : 0;
        const double inLoop = now - loop * loopLength;
        index = 0;
        // A frame ends when its time is reached, give or take the frames' rounding.
        while (index + 1 < count && inLoop + TIME_EPSILON >= _frameEnds[index]) ++index;
    }
    const long key = long(loop) * long(count) + long(index);
    if (key == _shown) return;
    _shown = key;
    sprite->setSpriteFrame(_animation->getFrame(index));
}

}  // namespace engine
