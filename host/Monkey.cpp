/*
 * Plays random input into games that run in forked child processes, and records how they fail.
 * Monkey splits the events over streams, each playing one game at a time: start() forks, and the
 * child runs playGame(), where a Player sends the events. The child reports lines through a pipe,
 * and its heartbeat and current event number through shared memory. In the parent, loop() reads
 * the pipes, watch() kills a game whose heartbeat stops, and ended() sorts each exit and moves the
 * stream on to a later event.
 */
#include "Monkey.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <vector>

#include "ScriptRunner.h"
#include "director/Director.h"
#include "director/View.h"
#include "event/EventDispatcher.h"
#include "platform/FileUtils.h"
#include "runtime/SceneQuery.h"
#include "scene/Scene.h"

namespace fs = std::filesystem;
using namespace engine;

namespace host {

namespace {

// What a game tells the monkey without writing: shared memory that outlives a crash.
struct Pulse {
    std::atomic<long long> beat{0};  // steady-clock nanoseconds of the last finished frame or input
    // start() sets it to one before the game's first event, so a game that dies before sending
    // anything is told apart from one that dies in that event.
    std::atomic<long> event{-1};     // the event being sent, numbered within the stream
};

// The steady clock is shared by the processes of one machine, so the parent can subtract a beat
// stored by a child from its own reading.
long long steadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A game's seed, from its stream's seed and the event it starts at, so that a stream replays
// the same way whatever ended its earlier games.
unsigned gameSeed(unsigned streamSeed, long firstEvent) {
    // The event number goes in as two 32-bit halves, so that numbers which differ only in the
    // upper half still give different seeds.
    std::seed_seq seq{streamSeed, static_cast<unsigned>(firstEvent), static_cast<unsigned>(firstEvent >> 32)};
    unsigned out = 0;
    seq.generate(&out, &out + 1);
    return out;
}

// How a game ends: its code tells the monkey why.
constexpr int kGameDone = 0;    // with "done": every event of the stream is sent
// Code 0 also comes from a game that quits by itself, and any other code may come from a failure.
// For this reason ended() wants the matching line from the pipe as well as the code.
constexpr int kGameStuck = 3;   // with "stuck ...": the game stopped changing
constexpr int kGameNoRoad = 4;  // with "noroad ...": the road to --from could not be played

// A write to a pipe may take only part of the text or be interrupted by a signal, so it goes on
// until everything is out. On any other error the rest of the line is dropped.
void say(int fd, const std::string& line) {
    std::string text = line + "\n";
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// The random player of one game.
class Player {
public:
    Player(Session& session, unsigned seed, const std::string& folder) : _s(session), _random(seed) {
        // A picture file that is not a picture, and a photo cut short.
        _garbage = folder + "/monkey-garbage.png";
        std::ofstream(_garbage, std::ios::binary) << "not a picture at all";
        _truncated = folder + "/monkey-truncated.jpg";
        std::ifstream photo(FileUtils::getInstance()->fullPathForFilename("testphotos/portrait.jpg"), std::ios::binary);
        std::string head(2048, '\0');
        photo.read(head.data(), static_cast<std::streamsize>(head.size()));
        // Only the bytes actually read are written, at most 2048. The path in _missing below is
        // just a name; no file is made for it here.
        std::ofstream(_truncated, std::ios::binary).write(head.data(), photo.gcount());
        _missing = folder + "/no-such-picture.jpg";
    }

    // One random event, and a few frames after it.
    void send() {
        // Done anew for each event, because the last one may have changed the screen. The gestures
        // aim at these rectangles even if the nodes move or go away while the gesture runs.
        collectTargets();
        struct Choice {
            int weight;
            void (Player::*play)();
        };
        // The weights are relative and add up to 90, so tapTarget gets 30 of 90 events, a third. A
        // new kind of event needs only a new entry, but changing the table changes what a given
        // seed plays.
        static const Choice kMix[] = {
            {30, &Player::tapTarget}, {6, &Player::tapAnywhere}, {16, &Player::dragTarget},
            {8, &Player::holdTarget}, {5, &Player::twoFingers},  {2, &Player::cancelledTouch},
            {3, &Player::backKey},    {5, &Player::tilt},        {8, &Player::idle},
            {1, &Player::background}, {2, &Player::albumReport}, {2, &Player::cameraReport},
            {2, &Player::adAnswer},
        };
        int total = 0;
        for (const Choice& c : kMix) total += c.weight;
        int pick = between(0, total - 1);
        // Walks the table, taking off each weight passed. A pick of 40 becomes 10 after tapTarget
        // and 4 after tapAnywhere, which is below 16, so dragTarget plays.
        for (const Choice& c : kMix) {
            if (pick < c.weight) {
                (this->*c.play)();
                break;
            }
            pick -= c.weight;
        }
        _s.step(between(1, 6));
    }

private:
    // Both ends can come up, which is why callers pass the size minus one for an index. In real()
    // the high end is excluded.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }
    double real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(_random); }
    bool chance(double p) { return real(0, 1) < p; }

    Rect screen() const {
        View* view = Director::getInstance()->getOpenGLView();
        return view ? view->getVisibleRect() : Rect(0, 0, 640, 960);
    }

    // What a finger can reach on the screen now: the visible nodes with a touch listener (the
    // buttons, the draggable sprites, the list items), each by the part of it on the screen.
    void collectTargets() {
        _targets.clear();
        Scene* running = _s.runningScene();
        if (!running) return;
        EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
        Rect shown = screen();
        forEachInDrawingOrder(running, [&](Node* node, bool visible) {
            if (!visible || !dispatcher->hasTouchListener(node)) return;
            Rect box = visibleWorldBounds(node);
            // Cuts the node's box to the screen: a box from x 600 to 700 on a screen 640 wide
            // leaves 600 to 640. Targets with less than one unit left in either direction are
            // skipped.
            float x0 = std::max(box.getMinX(), shown.getMinX()), x1 = std::min(box.getMaxX(), shown.getMaxX());
            float y0 = std::max(box.getMinY(), shown.getMinY()), y1 = std::min(box.getMaxY(), shown.getMaxY());
            if (x1 - x0 >= 1 && y1 - y0 >= 1) _targets.emplace_back(x0, y0, x1 - x0, y1 - y0);
        });
    }

    Vec2 anywhere() {
        Rect shown = screen();
        return Vec2(float(real(shown.getMinX(), shown.getMaxX())), float(real(shown.getMinY(), shown.getMaxY())));
    }
    // Near the middle of a target (pictures that take touches only on their opaque pixels are
    // solid there), or anywhere when the screen has none.
    Vec2 onTarget() {
        if (_targets.empty()) return anywhere();
        const Rect& box = _targets[static_cast<size_t>(between(0, int(_targets.size()) - 1))];
        // Up to 30% of the size away from the middle, so within the central 60%. A box from x 200
        // to 300 is hit between 220 and 280.
        return Vec2(box.getMidX() + float(real(-0.3, 0.3)) * box.size.width,
                    box.getMidY() + float(real(-0.3, 0.3)) * box.size.height);
    }

    FrameDriver& driver() { return _s.driver(); }

    void tapTarget() { tapAt(onTarget()); }
    void tapAnywhere() { tapAt(anywhere()); }
    void tapAt(Vec2 at) {
        driver().touchDown(0, at);
        // The finger stays down for at least one frame, so the game runs with it pressed before
        // the release arrives.
        _s.step(between(1, 3));
        driver().touchUp(0, at);
    }

    // From a target to anywhere, to another target or a little way off, in a straight line.
    void dragTarget() {
        Vec2 from = onTarget();
        // 40% of the drags end on a target, which may be the one they started on. Half of the
        // rest, 30%, end anywhere, and the last 30% end up to 150 units away along each axis.
        Vec2 to = chance(0.4)   ? onTarget()
                  : chance(0.5) ? anywhere()
                                : from + Vec2(float(real(-150, 150)), float(real(-150, 150)));
        int frames = between(4, 40);
        driver().touchDown(0, from);
        // One move for each frame, evenly spaced. With 4 frames the finger is at 25%, 50%, 75% and
        // 100% of the way, so it has reached the end before it is lifted.
        for (int i = 1; i <= frames; ++i) {
            _s.step();
            driver().touchMove(0, from + (to - from) * (float(i) / frames));
        }
        // Now and then the finger rests before it lifts, which gives the game a release without
        // fresh movement.
        if (chance(0.3)) _s.step(between(1, 30));
        driver().touchUp(0, to);
    }

    // Down for up to a few seconds, with a tremble now and then.
    void holdTarget() {
        Vec2 at = onTarget();
        int frames = between(15, 240);
        driver().touchDown(0, at);
        for (int i = 0; i < frames; ++i) {
            _s.step();
            // The first tremble comes in the 20th frame, so a hold of 15 frames has none and one
            // of 240 has twelve. Each offset is from the original point, so the finger does not
            // drift away.
            if (i % 20 == 19) driver().touchMove(0, at + Vec2(float(real(-3, 3)), float(real(-3, 3))));
        }
        driver().touchUp(0, at);
    }

    // Two fingers around a target: pinch, spread and turn, lifted in either order.
    void twoFingers() {
        Vec2 centre = onTarget();
        float angle = float(real(0, 6.2832)), radius = float(real(20, 200));
        float endAngle = angle + float(real(-1.5, 1.5)), endRadius = float(real(10, 250));
        // The sign puts the fingers on opposite sides of the centre. Around (300, 400) with angle
        // 0 and radius 100, finger 0 is at (400, 400) and finger 1 at (200, 400).
        auto finger = [&](float a, float r, int sign) {
            return centre + Vec2(std::cos(a), std::sin(a)) * (r * float(sign));
        };
        driver().touchDown(0, finger(angle, radius, 1));
        if (chance(0.5)) _s.step();
        driver().touchDown(1, finger(angle, radius, -1));
        int frames = between(3, 30);
        for (int i = 1; i <= frames; ++i) {
            // Angle and radius change together from start to end, so one gesture both turns and
            // pinches or spreads.
            float t = float(i) / frames;
            float a = angle + (endAngle - angle) * t, r = radius + (endRadius - radius) * t;
            _s.step();
            driver().touchMove(0, finger(a, r, 1));
            driver().touchMove(1, finger(a, r, -1));
        }
        // Either finger may lift first. Finger 0 goes with sign 1 and finger 1 with sign -1, so
        // each is lifted where its last move left it.
        int first = between(0, 1);
        driver().touchUp(first, finger(endAngle, endRadius, first == 0 ? 1 : -1));
        if (chance(0.5)) _s.step();
        driver().touchUp(1 - first, finger(endAngle, endRadius, first == 0 ? -1 : 1));
    }

    // A touch the device takes back (a system gesture).
    void cancelledTouch() {
        Vec2 at = onTarget();
        driver().touchDown(0, at);
        _s.step(between(1, 10));
        // Moved before it is taken back, so the cancel can also meet a drag that has already
        // begun.
        driver().touchMove(0, at + Vec2(float(real(-40, 40)), float(real(-40, 40))));
        driver().touchCancel(0);
    }

    void backKey() { driver().backKey(); }

    void tilt() {
        if (chance(0.3)) driver().tilt(0, 0, -1);
        else driver().tilt(real(-1, 1), real(-1, 1), real(-1, 1));
    }

    // One idle in five may last up to 400 frames; the others stop at 90.
    void idle() { _s.step(between(6, chance(0.2) ? 400 : 90)); }

    // Away and back; sometimes with a finger still down as the game goes.
    void background() {
        if (chance(0.4)) {
            driver().touchDown(0, onTarget());
            _s.step();
        }
        _s.enterBackground();
        _s.step(between(1, 120));
        _s.enterForeground();
    }

    std::string reportedPath() {
        static const char* kPhotos[] = {"testphotos/landscape.jpg", "testphotos/landscape.png",
                                        "testphotos/portrait.jpg", "testphotos/portrait.png"};
        // Half of the reports name a bad file, one sixth for each kind. The other half is shared
        // by the four real photos, one eighth each.
        switch (between(0, 5)) {
        case 0: return _missing;
        case 1: return _garbage;
        case 2: return _truncated;
        default: return kPhotos[between(0, 3)];
        }
    }
    void albumReport() { _s.reportAlbumChoice(reportedPath()); }
    void cameraReport() { _s.reportCameraPicture(reportedPath()); }

    void adAnswer() {
        static const char* kKinds[] = {"banner", "rect", "interstitial", "crosspromo", "rewarded", "native"};
        static const char* kModes[] = {"fill", "nofill", "fail", "open"};
        // Filled by the call but not looked at: an answer that cannot be set is no finding.
        std::string error;
        _s.setAdAnswer(kKinds[between(0, 5)], kModes[between(0, 3)], "no network", real(0.2, 8), error);
    }

    Session& _s;
    std::mt19937_64 _random;
    std::vector<Rect> _targets;
    std::string _garbage, _truncated, _missing;
};

// What a person would see change: the visible nodes, where they are and what they show.
size_t sceneSignature(Scene* running) {
    // Without a scene the signature is 0, so a game that stays without one can also count as
    // stuck.
    if (!running) return 0;
    size_t hash = 1469598103934665603ull;
    // Each value is mixed into the result so far, so the order matters: the same nodes drawn in
    // another order give another signature.
    auto mix = [&](size_t v) { hash = (hash ^ v) * 1099511628211ull; };
    std::hash<std::string> text;
    forEachInDrawingOrder(running, [&](Node* node, bool visible) {
        if (!visible) return;
        Rect box = worldBox(node);
        mix(text(node->getClassName()));
        // Rounded to half units, so that tiny jitter does not pass for a change: 10.1 and 10.2
        // both become 20, while 10.4 becomes 21.
        for (float v : {box.origin.x, box.origin.y, box.size.width, box.size.height, node->getRotation()})
            mix(static_cast<size_t>(static_cast<long long>(std::lround(v * 2))));
        mix(node->getOpacity());
        mix(text(node->getDescriptionPicture()));
        mix(text(node->getDescriptionText()));
    });
    return hash;
}

// Screens that wait on purpose: nothing moves there while the game waits for an answer.
bool waitsOnPurpose(const std::string& screen) { return screen == "AdsLoadingScene"; }

// Plays the demo road until `screen` shows. "" when it did.
std::string playRoadTo(ScriptRunner& runner, const std::string& script, const std::string& screen,
                       const std::function<void()>& started) {
    std::ifstream in(script);
    if (!in) return "cannot read the road " + script;
    std::stringstream source;
    source << in.rdbuf();
    std::vector<std::string> problems;
    std::vector<Command> commands = parseScript(source.str(), problems);
    if (!problems.empty()) return problems.front();
    bool hooked = false;
    // The commands run one at a time, so the road can stop at the first one after which the wanted
    // screen shows. The rest of the script is not played.
    for (const Command& command : commands) {
        if (!runner.run({command})) return runner.failure();
        Session* session = runner.session();
        // The session exists only once a command has made it, so the hook is set after that
        // command, and only once.
        if (session && !hooked) {
            started();
            hooked = true;
        }
        if (session && session->screenName() == screen) return "";
    }
    return "the road never shows " + screen;
}

// One game in the child process: the stream's events from `first` on. Returns the exit code.
int playGame(const MonkeyOptions& options, const std::string& from, unsigned streamSeed, long first, long last,
             const std::string& folder, Pulse* pulse, int fd) {
    // A copy, because each game writes to its stream's own folder and has its own seed.
    SessionOptions sessionOptions = options.session;
    sessionOptions.outDir = folder;
    sessionOptions.storageDir.clear();
    sessionOptions.writableDir.clear();
    sessionOptions.screenPictures = false;
    sessionOptions.report = nullptr;
    sessionOptions.seed = gameSeed(streamSeed, first);
    ScriptRunner runner(sessionOptions);
    auto hook = [&] {
        // One event can run for hundreds of frames. The beat is renewed from the step timer as
        // well, so a long event is not taken for a hang.
        runner.session()->driver().setStepTimer(
            [pulse](FrameDriver::Step, double) { pulse->beat.store(steadyNow()); });
    };
    pulse->beat.store(steadyNow());
    if (from.empty()) {
        std::vector<std::string> unused;
        if (!runner.run(parseScript("start", unused))) {
            say(fd, "noroad " + runner.failure());
            return kGameNoRoad;
        }
        hook();
    } else if (std::string why = playRoadTo(runner, options.roadScript, from, hook); !why.empty()) {
        say(fd, "noroad " + why);
        return kGameNoRoad;
    }
    Session& s = *runner.session();
    // Derived from the same seed as the session but altered, so that the player and the game do
    // not draw from the same seed.
    Player player(s, gameSeed(streamSeed, first) ^ 0x9e3779b9u, folder);

    // The road to the first screen is not the monkey's: its visits start with the screen it finds.
    size_t reported = s.road().empty() ? 0 : s.road().size() - 1;
    auto reportScreens = [&] {
        for (; reported < s.road().size(); ++reported) say(fd, "screen " + s.road()[reported].name);
    };
    reportScreens();
    size_t signature = sceneSignature(s.runningScene());
    size_t visits = s.road().size();
    double lastChange = s.gameTime();
    for (long event = first; event < last; ++event) {
        // Stored before the event is sent, so that a crash inside send() is put down to this
        // event.
        pulse->event.store(event);
        pulse->beat.store(steadyNow());
        player.send();
        reportScreens();
        size_t now = sceneSignature(s.runningScene());
        std::string screen = s.screenName();
        // The number of visits counts too, since one event may leave a screen and come back to a
        // picture that looks the same. A screen that waits on purpose restarts the clock, so its
        // waiting time is not held against the next screen.
        if (now != signature || s.road().size() != visits || waitsOnPurpose(screen)) {
            signature = now;
            visits = s.road().size();
            lastChange = s.gameTime();
        } else if (s.gameTime() - lastChange >= options.stuckSeconds) {
            // The limit is in game time, so a slow machine does not make a game look stuck. It is
            // checked between events, after at least one more input has failed to change anything.
            char line[160];
            std::snprintf(line, sizeof line, "stuck on %s: no visible change for %.0f s of game time",
                          screen.empty() ? "no screen" : screen.c_str(), s.gameTime() - lastChange);
            // Saved under the names that record() copies from the stream's folder.
            s.saveDump("stuck.json");
            s.saveShot("stuck.png");
            say(fd, line);
            return kGameStuck;
        }
    }
    // Tells a finished stream from a game that quit by itself, since both exit with code 0.
    say(fd, "done");
    return kGameDone;
}

struct Finding {
    // Compared as text in record() and summary(), so the spelling must be the same in all these
    // places.
    std::string kind;  // crash, sanitizer report, hang, stuck
    std::string text;
};

// One stream of events, played by one game after another.
struct Stream {
    int number = 0;
    unsigned seed = 0;
    long events = 0;
    // Moves past the event that ended the last game, so that event is not sent again.
    long next = 0;  // the first event of the next game
    std::string from;  // the screen each game starts from; "" for start-up
    std::string folder;
    Pulse* pulse = nullptr;
    // -1 while no game runs; loop() then starts one unless the stream is done.
    pid_t pid = -1;
    int fd = -1;
    std::string pending;  // a line not yet complete
    std::string screen;   // the last screen the game reported
    std::string stuck, noRoad;
    // done belongs to the whole stream, while sawDone and hangReported are about the current game
    // and are reset by start().
    bool done = false, sawDone = false, hangReported = false;
    int games = 0, gameEnds = 0;
};

std::string readTail(const std::string& path, size_t bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // With 5000 bytes in the file and 1500 wanted, reading starts at 3500, possibly in the middle
    // of a line. A shorter file is read whole.
    std::streamoff from = size > std::streamoff(bytes) ? size - std::streamoff(bytes) : 0;
    in.seekg(from);
    std::string text(static_cast<size_t>(size - from), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

// The first line of a sanitizer's report in the game's standard error, or "".
std::string sanitizerLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // Lines from the undefined-behaviour checker say "runtime error:" without naming a
        // sanitizer, so both texts are looked for.
        if (line.find("Sanitizer") != std::string::npos || line.find("runtime error:") != std::string::npos)
            return line;
    }
    return {};
}

class Monkey {
public:
    Monkey(const MonkeyOptions& options, std::ostream& out) : _o(options), _out(out) {}

    // Returns 0 without findings, 1 with findings, and 2 when the games could not be run at all.
    int run() {
        fs::path base = fs::absolute(_o.session.outDir);
        std::error_code error;
        // Findings are numbered from 1 in each run, so those of an earlier run would get mixed up
        // with the new ones.
        fs::remove_all(base / "findings", error);
        fs::create_directories(base / "findings", error);
        int count = std::max(1, _o.streams);
        // The streams take the starting screens in turn.
        std::vector<std::string> froms;
        std::stringstream list(_o.from);
        // An empty list yields no item, and the line below then adds start-up. With "start,A" and
        // three streams, the games begin at start-up, A and start-up again.
        for (std::string item; std::getline(list, item, ',');) froms.push_back(item == "start" ? "" : item);
        if (froms.empty()) froms.push_back("");
        // Mapped before the first fork and shared, so that what a child stores here is seen by the
        // parent.
        _pulses = static_cast<Pulse*>(mmap(nullptr, sizeof(Pulse) * size_t(count), PROT_READ | PROT_WRITE,
                                           MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        if (_pulses == MAP_FAILED) {
            _out << "monkey: cannot share memory with the games: " << std::strerror(errno) << std::endl;
            return 2;
        }
        for (int i = 0; i < count; ++i) {
            Stream stream;
            stream.number = i;
            // Neighbouring seeds, so that a stream of a larger run can be replayed as the only
            // stream of another run by giving its seed.
            stream.seed = _o.seed + unsigned(i);
            // The remainder goes to the first streams: 10 events in 3 streams make 4, 3 and 3.
            stream.events = _o.events / count + (i < _o.events % count ? 1 : 0);
            stream.from = froms[size_t(i) % froms.size()];
            stream.folder = (base / ("stream-" + std::to_string(i))).string();
            // Constructs the atomics in the shared memory. The stream keeps just a pointer, so
            // moving it into the vector leaves the pulse where the child will write.
            stream.pulse = new (&_pulses[i]) Pulse;
            // With fewer events than streams, the last streams have nothing to play and no game is
            // started for them.
            stream.done = stream.events == 0;
            fs::create_directories(stream.folder, error);
            _streams.push_back(std::move(stream));
        }
        _out << "monkey: " << _o.events << " events in " << count << (count == 1 ? " stream" : " streams")
             << " (seed " << _o.seed;
        if (count > 1) _out << " to " << _o.seed + unsigned(count - 1);
        _out << ")" << (_o.from.empty() ? "" : ", the games from " + _o.from) << ", out " << base.string()
             << std::endl;
        auto started = std::chrono::steady_clock::now();
        int result = loop();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        munmap(_pulses, sizeof(Pulse) * size_t(count));
        if (result != 0) return result;
        summary(took.count());
        return _findings.empty() ? 0 : 1;
    }

private:
    // Each round starts the games that are due, waits at most 100 ms for output, and then looks at
    // each running game. The time limit matters because a hung game writes nothing that would end
    // the wait.
    int loop() {
        for (;;) {
            bool anyLeft = false;
            for (Stream& s : _streams) {
                if (s.done) continue;
                anyLeft = true;
                if (s.pid < 0 && !start(s)) return 2;
            }
            if (!anyLeft) return 0;
            std::vector<pollfd> polls;
            for (Stream& s : _streams)
                if (s.fd >= 0) polls.push_back({s.fd, POLLIN, 0});
            ::poll(polls.data(), polls.size(), 100);
            for (Stream& s : _streams) {
                if (s.pid < 0) continue;
                readLines(s);
                int status = 0;
                pid_t r = ::waitpid(s.pid, &status, WNOHANG);
                if (r == s.pid) {
                    // The game may have written its last lines between the read above and its
                    // exit. Without this second read, ended() could miss a "done" or "stuck" line
                    // and misjudge the exit.
                    readLines(s);
                    if (!ended(s, status)) return 2;
                    continue;
                }
                watch(s);
            }
        }
    }

    bool start(Stream& s) {
        s.sawDone = false;
        s.hangReported = false;
        s.stuck.clear();
        s.pulse->event.store(s.next - 1);
        // Restarted here, or the old beat of the last game could make the new one look hung before
        // it has run a frame.
        s.pulse->beat.store(steadyNow());
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) {
            _out << "monkey: no pipe: " << std::strerror(errno) << std::endl;
            return false;
        }
        // The child gets a copy of the unwritten buffers; anything left in them would be printed
        // twice.
        _out.flush();
        std::fflush(nullptr);
        pid_t pid = ::fork();
        if (pid < 0) {
            _out << "monkey: cannot start a game: " << std::strerror(errno) << std::endl;
            return false;
        }
        if (pid == 0) {
            ::close(pipeEnds[0]);
            // The game's own output goes to its folder; the monkey's terminal stays readable.
            int err = ::open((s.folder + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) {
                ::dup2(err, STDERR_FILENO);
                ::dup2(err, STDOUT_FILENO);
                ::close(err);
            }
            // The child leaves through std::exit below and must not return from here, or it would
            // go on running the parent's loop.
            int code = playGame(_o, s.from, s.seed, s.next, s.events, s.folder, s.pulse, pipeEnds[1]);
            std::fflush(nullptr);
            std::exit(code);
        }
        ::close(pipeEnds[1]);
        ::fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
        s.pid = pid;
        s.fd = pipeEnds[0];
        ++s.games;
        return true;
    }

    // What the game has written so far; once it has ended, everything it wrote.
    void readLines(Stream& s) {
        char buffer[4096];
        for (;;) {
            // The pipe does not block: a read gives -1 when there is nothing now and 0 once the
            // game has closed its end. Both end the loop.
            ssize_t n = ::read(s.fd, buffer, sizeof buffer);
            if (n > 0) {
                s.pending.append(buffer, size_t(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            break;
        }
        size_t newline;
        // Only complete lines are used. If "screen A" arrives without its newline, it waits in
        // pending until the rest comes.
        while ((newline = s.pending.find('\n')) != std::string::npos) {
            std::string line = s.pending.substr(0, newline);
            s.pending.erase(0, newline + 1);
            if (line.rfind("screen ", 0) == 0) {
                s.screen = line.substr(7);
                ++_visits[s.screen];
            } else if (line == "done") {
                s.sawDone = true;
            } else if (line.rfind("stuck ", 0) == 0) {
                s.stuck = line;
            } else if (line.rfind("noroad ", 0) == 0) {
                s.noRoad = line.substr(7);
            }
        }
    }

    // A frame that does not come back is a hang: the game is ended and the next one starts.
    void watch(Stream& s) {
        // The killed game may still be there in the next round, until waitpid reports it; the hang
        // must not be recorded twice.
        if (s.hangReported) return;
        double quiet = double(steadyNow() - s.pulse->beat.load()) / 1e9;
        if (quiet < _o.hangSeconds) return;
        char text[96];
        std::snprintf(text, sizeof text, "no frame came back for %.1f s", quiet);
        record(s, "hang", text, s.pulse->event.load());
        s.hangReported = true;
        ::kill(s.pid, SIGKILL);
    }

    // Sorts one exit, and the order of the tests matters. A hang comes first, as the kill would
    // otherwise read as a crash, and a sanitizer's report comes before the plain exit code, as it
    // says more. Returns false only when the road could not be played, because further games would
    // fail on it too.
    bool ended(Stream& s, int status) {
        ::close(s.fd);
        s.fd = -1;
        s.pid = -1;
        long event = s.pulse->event.load();
        std::string errors = s.folder + "/stderr.txt";
        if (!s.noRoad.empty()) {
            _out << "monkey: the games cannot start: " << s.noRoad << std::endl;
            return false;
        }
        if (s.hangReported) {
            // reported when it was seen
        } else if (WIFEXITED(status) && WEXITSTATUS(status) == kGameDone && s.sawDone) {
            s.done = true;
            return true;
        } else if (WIFEXITED(status) && WEXITSTATUS(status) == kGameStuck && !s.stuck.empty()) {
            // Drops the leading "stuck ", since the kind already says it.
            record(s, "stuck", s.stuck.substr(6), event);
        } else if (std::string line = sanitizerLine(errors); !line.empty()) {
            record(s, "sanitizer report", line, event);
        } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            // The game ended itself: the exit dialog's yes. The next game goes on.
            ++s.gameEnds;
        } else {
            std::string how = WIFSIGNALED(status) ? std::string("killed by signal ") + strsignal(WTERMSIG(status))
                                                  : "exit code " + std::to_string(WEXITSTATUS(status));
            record(s, "crash", how, event);
        }
        // A game that ended before its first event (on the road to its screen) still moves the
        // stream on, so that one fault there cannot end every game of the stream.
        s.next = std::max(s.next + 1, event + 1);
        // A game that began at event 40 and died in event 57 leaves next at 58. One that died on
        // its road has event 39 and leaves next at 41. The stream is over once no event remains.
        s.done = s.next >= s.events;
        return true;
    }

    void record(Stream& s, const std::string& kind, const std::string& text, long event) {
        int number = int(_findings.size()) + 1;
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "%02d-", number);
        fs::path keep = fs::absolute(_o.session.outDir) / "findings" / prefix;
        // The third finding, if a hang, is kept under names that begin with "03-hang". The
        // sanitizer kind is shortened to keep a space out of the file names.
        std::string name = keep.string() + (kind == "sanitizer report" ? "sanitizer" : kind);
        // Passed to the copies so that a file the game did not write is skipped and does not
        // throw.
        std::error_code error;
        fs::copy_file(s.folder + "/stderr.txt", name + "-stderr.txt", fs::copy_options::overwrite_existing, error);
        fs::copy_file(s.folder + "/trace.txt", name + "-trace.txt", fs::copy_options::overwrite_existing, error);
        for (const char* extra : {"stuck.json", "stuck.png"})
            if (kind == "stuck")
                fs::copy_file(s.folder + "/" + extra, name + "-" + extra, fs::copy_options::overwrite_existing, error);
        // Events are numbered from 0, so the replay command asks for one more than the event's
        // number: 58 events to reach event 57.
        std::ostringstream line;
        line << kind << " at seed " << s.seed << " event " << event << " on "
             << (s.screen.empty() ? "no screen" : s.screen) << ": " << text << " (replay: frothymix monkey --seed "
             << s.seed << " --events " << event + 1 << (s.from.empty() ? "" : " --from " + s.from) << "; kept "
             << name << "-*)";
        _findings.push_back({kind, line.str()});
        _out << "finding " << number << ": " << line.str() << std::endl;
        std::string tail = readTail(s.folder + "/stderr.txt", 1500);
        // A stuck game has its dump and picture kept, so the end of its output is not printed.
        if (!tail.empty() && kind != "stuck") _out << tail << (tail.back() == '\n' ? "" : "\n");
    }

    void summary(double seconds) {
        long sent = 0;
        int games = 0, gameEnds = 0;
        for (const Stream& s : _streams) {
            sent += s.events;
            games += s.games;
            gameEnds += s.gameEnds;
        }
        _out << "events sent: " << sent << " in " << games << (games == 1 ? " game" : " games") << " ("
             << gameEnds << " ended by the player through the exit dialog), " << std::lround(seconds) << " s"
             << std::endl;
        std::vector<std::pair<std::string, long>> screens(_visits.begin(), _visits.end());
        // Most visited first, and screens with equal counts by name, so that the list has a fixed
        // order.
        std::sort(screens.begin(), screens.end(), [](const auto& a, const auto& b) {
            return a.second != b.second ? a.second > b.second : a.first < b.first;
        });
        _out << "screens visited: " << screens.size() << std::endl;
        for (const auto& [name, count] : screens) {
            char line[96];
            std::snprintf(line, sizeof line, "  %8ld  %s", count, name.c_str());
            _out << line << std::endl;
        }
        std::map<std::string, int> byKind;
        for (const Finding& f : _findings) ++byKind[f.kind];
        // Looking up a kind that was not found adds it with 0, so all four counts are printed.
        _out << "findings: " << byKind["crash"] << " crashes, " << byKind["sanitizer report"] << " sanitizer reports, "
             << byKind["hang"] << " hangs, " << byKind["stuck"] << " stuck" << std::endl;
        for (const Finding& f : _findings) _out << "  " << f.text << std::endl;
    }

    // A reference, so the options must outlive the object. runMonkey() keeps to this, as its
    // Monkey lives only for the one call.
    const MonkeyOptions& _o;
    std::ostream& _out;
    Pulse* _pulses = nullptr;
    std::vector<Stream> _streams;
    std::map<std::string, long> _visits;
    std::vector<Finding> _findings;
};

}  // namespace

int runMonkey(const MonkeyOptions& options, std::ostream& out) { return Monkey(options, out).run(); }

}  // namespace host
