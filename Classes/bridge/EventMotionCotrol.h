#pragma once

// The Java side's drawing view decides whether two-finger touches reach the game.
class EventMotionCotrol {
public:
    static void setMultTouch(bool on);
};
