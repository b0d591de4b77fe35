/*
 * Keeps a list of frames with their delays for Animate to play; both ways of adding one go through
 * addSpriteFrame, which takes the reference that the destructor gives back.
 */
#include "action/Animation.h"

#include "render/SpriteFrame.h"
#include "render/TextureCache.h"
#include "scene/Node.h"

namespace engine {

Animation* Animation::create() { return createInstance<Animation>(); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    auto* animation = new Animation;
    if (animation->initWithSpriteFrames(frames, delayPerUnit, loops)) {
        animation->autorelease();
        return animation;
    }
    delete animation;
    return nullptr;
}

bool Animation::initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    // Null frames are skipped, so fewer may be held than were passed; each lasts one delay unit.
    for (SpriteFrame* frame : frames) addSpriteFrame(frame);
    _delayPerUnit = delayPerUnit;
    _loops = loops;
    return true;
}

Animation::~Animation() {
    for (Frame& f : _frames) f.frame->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    if (!frame) return;
    frame->retain();
    _frames.push_back({frame, delayUnits});
}

bool Animation::addSpriteFrameWithFile(const std::string& file, float delayUnits) {
    SpriteFrame* frame = SpriteFrame::createWithTexture(TextureCache::getInstance()->addImage(file));
    // Without a frame the list stays as it was.
    if (!frame) return false;
    addSpriteFrame(frame, delayUnits);
    return true;
}

float Animation::getTotalDelayUnits() const {
    // Units 1, 2 and 1 give 4; at 0.1 s per unit getDuration makes that a 0.4 s loop.
    float total = 0;
    for (const Frame& f : _frames) total += f.delayUnits;
    return total;
}

}  // namespace engine
