/*
 * Plays the commands of a parsed script one by one against a game session. runScriptFile reads and
 * parses the file, then run hands each command to execute, which sets options, starts the session
 * on demand and passes finger commands to touch or rawTouchAt. Success travels as an empty string
 * through these helpers, and other text is the reason a command failed. The first such reason ends
 * the run and is kept in _failure, which outlives the session. Options can change only until the
 * session exists, because the session is built from them.
 */
#include "ScriptRunner.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "director/Director.h"
#include "runtime/SceneQuery.h"
#include "scene/Scene.h"

using namespace engine;

namespace host {

namespace {

// Script fingers are numbered from 1; the device numbers its pointers from 0.
int touchId(int finger) { return finger - 1; }

// Names the node that broke an `expect no`, for example "Button name=play tag=3 at (120, 48)". The
// name and the tag are left out when unset, and the position is the centre of the visible box
// rounded to whole points.
std::string describeNode(const Node* node) {
    Rect box = visibleWorldBounds(node);
    char where[96];
    std::snprintf(where, sizeof where, " at (%.0f, %.0f)", box.getMidX(), box.getMidY());
    std::string out = node->getClassName();
    if (!node->getName().empty()) out += " name=" + node->getName();
    if (node->getTag() != Node::INVALID_TAG) out += " tag=" + std::to_string(node->getTag());
    return out + where;
}

// A stream drops trailing zeros, so 2.5 gives "2.5 s", where std::to_string would give "2.500000".
std::string seconds(double s) {
    std::ostringstream out;
    out << s << " s";
    return out.str();
}

}  // namespace

ScriptRunner::ScriptRunner(SessionOptions options) : _options(std::move(options)) {}

ScriptRunner::~ScriptRunner() { finish(); }

// Can be called again without effect, since the pointer is null after the first call. The session
// writes its closing output first and is destroyed after that.
void ScriptRunner::finish() {
    if (_session) _session->finish();
    _session.reset();
}

// Does nothing once a session object exists. A start that fails leaves the object in place but not
// started, which is why run asks isStarted before it writes to the trace.
std::string ScriptRunner::ensureStarted() {
    if (_session) return "";
    _session = std::make_unique<Session>(_options);
    std::string error;
    if (!_session->start(error)) return "the game did not start: " + error;
    return "";
}

// Leaves the session open on success and on failure, so a caller can still look at the game until
// finish.
bool ScriptRunner::run(const std::vector<Command>& commands) {
    for (const Command& command : commands) {
        std::string what = execute(command);
        if (what.empty()) continue;
        _failure = command.failure(what);
        // A command can fail with no game to picture, such as a start that did not succeed, and
        // then the message is all there is.
        if (_session && _session->isStarted()) {
            _session->traceLine("failed", _failure);
            _session->saveShot("failed.png");
            _session->saveDump("failed.json");
        }
        return false;
    }
    return true;
}

// Needs a started session. The node is looked up anew on each call, so the point follows a node
// that has moved. A node centred at (100, 50) with an aim of (10, -5) gives (110, 45). When
// nothing matches, `point` stays as it was.
bool ScriptRunner::aimAt(const NodeQuery& query, const Command::Aim& aim, Vec2& point, std::string& error) {
    Node* node = findFrontMost(_session->runningScene(), query);
    if (!node) {
        error = "no visible node matches " + query.describe();
        return false;
    }
    point = visibleWorldBounds(node).getCenter() + Vec2(float(aim.dx), float(aim.dy));
    return true;
}

// Expects a query and one of the kinds down, move or up, as execute ensures; the last branch takes
// whatever is not down or move as up.
std::string ScriptRunner::rawTouchAt(const Command& c) {
    Vec2 at;
    std::string error;
    if (!aimAt(*c.query, c.aim, at, error)) return error;
    FrameDriver& driver = _session->driver();
    const int id = touchId(c.finger);
    if (c.kind == Command::Kind::Down) driver.touchDown(id, at);
    else if (c.kind == Command::Kind::Move) driver.touchMove(id, at);
    else driver.touchUp(id, at);
    return "";
}

// Plays the gestures that press and lift in one command, with finger 1. `next` makes both ways of
// writing the start read alike: numbers {100, 200, 1.5} put the hold time at index 2, while a
// query with {1.5} puts it at index 0.
std::string ScriptRunner::touch(const Command& c) {
    FrameDriver& driver = _session->driver();
    Vec2 from;
    size_t next = 0;  // the first number after the start point
    if (c.query) {
        std::string error;
        if (!aimAt(*c.query, c.aim, from, error)) return error;
    } else {
        from = Vec2(float(c.numbers[0]), float(c.numbers[1]));
        next = 2;
    }
    const int id = touchId(1);
    switch (c.kind) {
    case Command::Kind::Tap:
        driver.tap(id, from);
        break;
    case Command::Kind::Hold:
        driver.touchDown(id, from);
        // The game runs its frames here with the finger down, so it can notice a long press before
        // the release.
        driver.advance(c.numbers[next]);
        driver.touchUp(id, from);
        break;
    case Command::Kind::Drag: {
        Vec2 to;
        // The duration follows the end point. Numbers {10, 20, 110, 20, 0.5} have the end at 2 and
        // 3 and the time at 4; when a node is the end, no coordinates are written for it and the
        // time moves back to `next`.
        size_t time = next + 2;
        if (c.target) {
            // The node aimed at is looked for when the finger comes down.
            std::string error;
            if (!aimAt(*c.target, c.targetAim, to, error)) return error;
            time = next;
        } else {
            to = Vec2(float(c.numbers[next]), float(c.numbers[next + 1]));
        }
        // At least one frame, so that even a drag of no length in time sends a move between down
        // and up.
        int frames = std::max(1, FrameDriver::framesFor(c.numbers[time]));
        driver.touchDown(id, from);
        for (int i = 1; i <= frames; ++i) {
            driver.step();
            // Counting from 1 puts the last move on the end point: over four frames from x 0 to x
            // 100 the finger passes 25, 50, 75 and 100.
            driver.touchMove(id, from + (to - from) * (float(i) / frames));
        }
        driver.touchUp(id, to);
        break;
    }
    default:
        break;
    }
    return "";
}

// Works in two passes. Size, seed and start are settled before a session is needed; whatever gets
// past the first switch starts the game if necessary and can rely on _session below.
std::string ScriptRunner::execute(const Command& c) {
    using K = Command::Kind;
    switch (c.kind) {
    case K::Size:
        if (_session) return "the frame size is set before the game starts";
        _options.frameSize = Size(float(c.numbers[0]), float(c.numbers[1]));
        return "";
    case K::Seed:
        if (_session) return "the seed is set before the game starts";
        // The cast drops a fraction, so 7.9 seeds with 7.
        _options.seed = static_cast<unsigned>(c.numbers[0]);
        return "";
    case K::Start:
        if (_session) return "the game has started already";
        return ensureStarted();
    default:
        break;
    }
    if (std::string error = ensureStarted(); !error.empty()) return error;
    Session& s = *_session;
    FrameDriver& driver = s.driver();
    // Written before the command acts, so the events it causes follow it in the trace.
    s.traceLine("script", "line " + std::to_string(c.line) + ": " + c.text);
    switch (c.kind) {
    case K::Wait:
        s.advance(c.numbers[0]);
        return "";
    case K::Until: {
        int limit = FrameDriver::framesFor(c.numbers[0]);
        // Looks before the first step and again after the last one: with a limit of 3 frames there
        // are four looks and three steps. A node that is already visible costs no game time.
        for (int i = 0;; ++i) {
            if (findFrontMost(s.runningScene(), *c.query)) return "";
            if (i >= limit) break;
            s.step();
        }
        return "no visible node matches " + c.query->describe() + " after " + seconds(c.numbers[0]) +
               " (the screen is " + (s.screenName().empty() ? "empty" : s.screenName()) + ")";
    }
    case K::Tap:
    case K::Hold:
    case K::Drag:
        return touch(c);
    case K::Down:
        if (c.query) return rawTouchAt(c);
        driver.touchDown(touchId(c.finger), Vec2(float(c.numbers[0]), float(c.numbers[1])));
        return "";
    case K::Move:
        if (c.query) return rawTouchAt(c);
        driver.touchMove(touchId(c.finger), Vec2(float(c.numbers[0]), float(c.numbers[1])));
        return "";
    case K::Up:
        if (c.query) return rawTouchAt(c);
        driver.touchUp(touchId(c.finger), Vec2(float(c.numbers[0]), float(c.numbers[1])));
        return "";
    case K::Cancel:
        driver.touchCancel(touchId(c.finger));
        return "";
    case K::Back:
        driver.backKey();
        return "";
    case K::Tilt:
        driver.tilt(c.numbers[0], c.numbers[1], c.numbers[2]);
        return "";
    case K::Background:
        s.enterBackground();
        return "";
    case K::Foreground:
        s.enterForeground();
        return "";
    case K::JavaAlbum:
        s.reportAlbumChoice(c.first);
        return "";
    case K::JavaCamera:
        s.reportCameraPicture(c.first);
        return "";
    case K::JavaMissing: {
        std::string error;
        return s.setJavaMethodMissing(c.first, c.second, error) ? "" : error;
    }
    case K::Ads: {
        std::string error;
        // The Boolean result is not needed, because setAdAnswer fills `error` whenever it refuses
        // and leaves it empty otherwise.
        s.setAdAnswer(c.first, c.second, c.detail, c.numbers.empty() ? 0 : c.numbers[0], error);
        return error;
    }
    case K::Mark:
        s.mark();
        return "";
    case K::ExpectScreen: {
        std::string screen = s.screenName();
        if (screen == c.first) return "";
        return screen.empty() ? "there is no screen" : "the screen is " + screen;
    }
    case K::ExpectNode:
        if (findFrontMost(s.runningScene(), *c.query)) return "";
        return "no visible node matches " + c.query->describe();
    case K::ExpectNo:
        if (Node* node = findFrontMost(s.runningScene(), *c.query)) return "a visible node matches: " + describeNode(node);
        return "";
    // Log lines match on a part of their text, while a sound must match its whole path.
    case K::ExpectLog:
        return s.loggedSinceMark(c.first) ? "" : "no log line with \"" + c.first + "\" since the last mark";
    case K::ExpectSound:
        return s.soundSinceMark(c.first) ? "" : "no sound " + c.first + " played since the last mark";
    case K::ExpectJava:
        return s.javaCalledSinceMark(c.first, c.second) ? ""
                                                        : "no Java call " + c.first + " " + c.second + " since the last mark";
    case K::ExpectNoLog:
        return s.loggedSinceMark(c.first) ? "a log line with \"" + c.first + "\" since the last mark" : "";
    case K::ExpectNoSound:
        return s.soundSinceMark(c.first) ? "the sound " + c.first + " played since the last mark" : "";
    case K::ExpectNoJava:
        return s.javaCalledSinceMark(c.first, c.second)
                   ? "a Java call " + c.first + " " + c.second + " since the last mark"
                   : "";
    case K::ExpectFile: {
        // Any word other than "writable" selects the storage folder.
        std::string dir = c.first == "writable" ? s.writableDir() : s.storageDir();
        std::error_code error;
        // With the error code overload, a path that cannot be examined counts as no file and does
        // not throw.
        if (std::filesystem::is_regular_file(std::filesystem::path(dir) / c.second, error)) return "";
        return "no file " + c.second + " in the " + c.first + " folder " + dir;
    }
    case K::Shot:
        return s.saveShot(c.first) ? "" : "could not write " + s.outPath(c.first);
    case K::Dump:
        return s.saveDump(c.first) ? "" : "could not write " + s.outPath(c.first);
    default:
        return "";
    }
}

// Prints every parse problem and stops before a session is made, so a script with a typo never
// touches the output folder.
int runScriptFile(const std::string& path, const SessionOptions& options, std::ostream& errors) {
    std::ifstream in(path);
    if (!in) {
        errors << path << ": cannot read the script" << std::endl;
        return 1;
    }
    std::stringstream source;
    source << in.rdbuf();
    std::vector<std::string> problems;
    std::vector<Command> commands = parseScript(source.str(), problems);
    if (!problems.empty()) {
        for (const std::string& p : problems) errors << p << std::endl;
        return 1;
    }
    ScriptRunner runner(options);
    bool ok = runner.run(commands);
    // Finishing comes before the failure is printed, so the report of the last screen is out by
    // then.
    runner.finish();
    if (!ok) {
        errors << runner.failure() << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace host
