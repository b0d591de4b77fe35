#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "armature/ArmatureData.h"

namespace engine {

class Armature;

enum class MovementEventType {
    START,          // a movement began (reported at the first frame after it was played)
    COMPLETE,       // a movement that does not loop reached its end and stopped on its last pose
    LOOP_COMPLETE,  // a pass of a looping movement ended; the next pass begins
};

using MovementEventCallback =
    std::function<void(Armature* armature, MovementEventType type, const std::string& movementID)>;

// Plays an armature's movements, driven by the armature's per-frame update: each frame moves
// the movement on by dt × the file's frame rate (times are in frames), sets every bone's pose
// by linear interpolation of its keyframes and switches displays at their keys.
//
// Events come from the frame update, never from inside play: a movement played now reports its
// start at the next frame, and its first pass ends `duration` frames after it was played.
class ArmatureAnimation {
public:
    static constexpr int kFileDefault = -1;

    explicit ArmatureAnimation(Armature* armature);
    ArmatureAnimation(const ArmatureAnimation&) = delete;
    ArmatureAnimation& operator=(const ArmatureAnimation&) = delete;

    // Starts the movement from its first frame. `durationTo`: frames to blend from the current
    // pose into the movement (-1 = the file's blend time; the movement's clock runs meanwhile).
    // `loop`: -1 = the file's loop flag, 0 = play once, any value above 0 = loop.
    // An unknown name is logged and changes nothing. Safe to call from the event callback.
    void play(const std::string& name, int durationTo = kFileDefault, int loop = kFileDefault);
    // The same by position in the file (0 = the first movement).
    void playWithIndex(int index, int durationTo = kFileDefault, int loop = kFileDefault);
    // Halts where it is (the pose stays); no event. The current movement becomes "".
    void stop();

    bool isPlaying() const { return _playing; }
    // The movement played last ("" when none, or after stop). A movement that completed keeps
    // its name (it still shows its last pose).
    const std::string& getCurrentMovementID() const { return _movementID; }
    // Frames into the current pass.
    float getCurrentFrame() const { return _time; }
    bool isLooping() const { return _loop; }
    size_t getMovementCount() const;

    // The one callback of the armature; setting one replaces the previous, nullptr clears it.
    // It may replace or clear itself and play another movement while it runs.
    void setMovementEventCallFunc(MovementEventCallback callback);

    // Called by the armature every frame.
    void update(float dt);

private:
    void start(const MovementData& movement, int durationTo, int loop);
    // Display keys in (from, to] of the current movement; from < 0 takes frame 0 in too.
    void applyDisplayKeys(float from, float to);
    void applyPose();
    // False when the callback played, stopped or the armature was torn down meanwhile.
    bool emit(MovementEventType type);

    Armature* _armature;
    MovementEventCallback _callback;
    const MovementData* _movement = nullptr;
    std::string _movementID;
    bool _playing = false;
    bool _loop = false;
    bool _startPending = false;
    float _time = 0;          // frames into the pass
    float _blendFrames = 0;   // of the current switch
    float _blendElapsed = 0;  // frames since the switch
    std::vector<BoneOffset> _blendFrom;
    uint64_t _generation = 0;  // changes with every play and stop
};

}  // namespace engine
