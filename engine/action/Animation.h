#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"

namespace engine {

class SpriteFrame;

// Picture frames shown one after another: each frame lasts its delay units × the delay per unit,
// and the whole runs `loops` times. Frames are retained.
class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    bool init() { return true; }
    bool initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1);
    // The whole picture of the file, through the texture cache; false (one log line) when the file
    // cannot be read.
    bool addSpriteFrameWithFile(const std::string& file, float delayUnits = 1);

    size_t getFrameCount() const { return _frames.size(); }
    SpriteFrame* getFrame(size_t index) const { return _frames[index].frame; }
    float getDelayUnits(size_t index) const { return _frames[index].delayUnits; }
    float getTotalDelayUnits() const;

    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setLoops(unsigned loops) { _loops = loops; }
    unsigned getLoops() const { return _loops; }
    // Seconds of one loop.
    float getDuration() const { return getTotalDelayUnits() * _delayPerUnit; }
    // Whether the sprite gets back the picture it had before, when the animation stops.
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }

    Animation() = default;

private:
    struct Frame {
        SpriteFrame* frame;
        float delayUnits;
    };

    std::vector<Frame> _frames;
    float _delayPerUnit = 0;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

}  // namespace engine
