#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/SceneQuery.h"

namespace host {

// One command of a script, checked when the script is read so that a typo on the last line
// fails before a minute of play.
struct Command {
    enum class Kind {
        Size, Seed, Start,
        Wait, Until,
        Tap, Hold, Drag, Down, Move, Up, Cancel,
        Back, Tilt, Background, Foreground,
        JavaAlbum, JavaCamera, JavaMissing, Ads,
        Mark,
        ExpectScreen, ExpectNode, ExpectNo, ExpectLog, ExpectSound, ExpectJava, ExpectFile,
        ExpectNoLog, ExpectNoSound, ExpectNoJava,
        Shot, Dump,
    };

    Kind kind = Kind::Start;
    int line = 0;
    std::string text;              // as written, comment and outer blanks removed
    std::vector<double> numbers;   // the numeric arguments in the order written
    std::optional<NodeQuery> query;
    // Where a finger aims on a node: the centre of what it shows, moved by (dx, dy) points.
    struct Aim {
        double dx = 0, dy = 0;
    };
    Aim aim;                          // on `query`
    std::optional<NodeQuery> target;  // drag QUERY QUERY S: the node the drag ends on
    Aim targetAim;
    std::string first, second;     // class / path / text / ad kind / file name, as the kind needs
    std::string detail;            // ads KIND fail TEXT: the failure text
    int finger = 0;                // raw touches: the finger number (1 is the first finger)

    // "line 7: tap text=Play: what failed"
    std::string failure(const std::string& what) const;
};

// Splits a line into words: blanks separate, double quotes group (key="a b" is one word
// key=a b; \" and \\ escape inside quotes), # outside quotes starts a comment. False with a
// reason for an unterminated quote.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error);

// Reads a whole script. Every line that cannot be read adds "line N: TEXT: reason" to `errors`;
// the commands are only meaningful when `errors` stays empty.
std::vector<Command> parseScript(const std::string& source, std::vector<std::string>& errors);

}  // namespace host
