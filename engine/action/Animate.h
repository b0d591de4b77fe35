#pragma once

#include <vector>

#include "action/ActionInterval.h"
#include "base/Ref.h"

namespace engine {

class Animation;
class SpriteFrame;

// Plays an animation on a sprite: the first frame at the action's first step, each following one
// when its time comes, the last one at the end. It lasts the animation's duration × its loops. A
// target that is not a sprite is left alone.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    ~Animate() override;
    Animate* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Animation* getAnimation() const { return _animation; }

    Animate() = default;

private:
    Animation* _animation = nullptr;  // retained
    std::vector<double> _frameEnds;   // seconds from the start of a loop at which each frame ends
    long _shown = -1;                 // loop × frame count + frame index last shown
    RefPtr<SpriteFrame> _originalFrame;
};

}  // namespace engine
