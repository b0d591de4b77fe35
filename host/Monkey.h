#pragma once

#include <ostream>
#include <string>

#include "Session.h"

namespace host {

struct MonkeyOptions {
    // Events to send in all, shared out between the streams.
    long events = 10000;
    // The first stream's seed; stream J plays with seed + J.
    unsigned seed = 1;
    // Games played side by side, each a process of its own.
    int streams = 1;
    // A screen class of the demo road: every game first plays the road until that screen shows.
    // A list "A,B,..." gives the streams their screens in turn ("start" for start-up).
    std::string from;
    std::string roadScript;
    // A frame that has not returned after this long (wall time) is a hang.
    double hangSeconds = 5;
    // No screen change and no visible change of the scene tree for this long (game time) while
    // input is being sent is a stuck game.
    double stuckSeconds = 60;
    // The out folder holds a folder per stream (the game's trace and folders, its standard error)
    // and findings/ with what each finding left.
    SessionOptions session;
};

// Plays random events against the game: touches weighted towards what the current screen can
// take, the back key, tilts, background and foreground, the Java side's album and camera reports
// and ad answers. Every game runs in a child process, watched from this one, so a crash, a
// sanitizer report, a hang or the game ending itself (the exit dialog's yes) ends only that game:
// the next one starts at the following event. Findings are reported on `out` as they happen with
// the stream's seed and the event number; at the end come the events sent, the screens visited
// and the findings. Returns 0 when nothing was found, 1 when something was, 2 when the games
// could not be played at all.
int runMonkey(const MonkeyOptions& options, std::ostream& out);

}  // namespace host
