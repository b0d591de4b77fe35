#pragma once

#include "Session.h"

namespace host {

// The game in a desktop window, the frame scaled to fit the screen. The mouse is the finger;
// holding Shift or Ctrl adds a second finger mirrored about the window's centre (to pinch and
// turn); Escape or Backspace is the back key; the arrow keys tilt the device; F12 saves a
// screenshot of the window into the output folder. Minimising the window sends the game to the
// background. With `quitAfter` ≥ 0 the window saves its picture (window.png) after that many
// seconds of game time and closes. Returns the exit code.
int playInWindow(SessionOptions options, double quitAfter = -1);

}  // namespace host
