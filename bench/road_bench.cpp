// The demo road timed: the game runs headless and draws every frame, as `frothymix demo` does,
// and for every screen it reaches this prints how many frames it showed, the median and worst
// frame (update and draw: the host's own timing around the frame loop) and how long the screen
// took to build before its fade, and its slowest touch or key (the step that handles one: on a
// device it delays the next frame as much).
//
// A screen's build time runs from the start of the step in which it was handed to the scene
// controller (the touch, key or frame whose code made it and asked for the change) to the end
// of the frame whose scene switch started its fade, so it includes that one frame. The first
// screen comes without a fade; its build time is the launch up to its first frame (the folders
// of the last run emptied beforehand: on a device nothing is left to delete).
//
// While the game's later screens are not built the road ends early. The game then says
// "… is not built yet" in its log; when it has said so since the last screen change, the
// road's failure is only where the game ends today and the program exits 0. Any other failure
// exits 1.
//
// Without --size or --drinks it times the road at 640 × 960 and at 1536 × 2048 (each in a
// process of its own, with a folder of its own under DIR) and then runs the demo's drink 20
// times over at 640 × 960, printing the resident memory at the start and at the end of that run.
// A timed road's frame times are drawn as a chart (one dot a frame, the screens' names along the
// top, the 16.7 ms and 8 ms lines) into the --chart file: DIR/road.png for 640 × 960,
// DIR/road-1536x2048.png for the tablet.
//
//   road_bench [--out DIR] [--script FILE] [--size W H] [--drinks N] [--chart FILE]
//   (--benchmark_* options are ignored)
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptRunner.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "director/Director.h"
#include "director/TransitionScene.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"
#include "scene/Label.h"
#include "frame/BaseScene.h"
#include "frame/GameControl.h"

#ifndef FROTHY_DEMO_SCRIPT
#define FROTHY_DEMO_SCRIPT "host/scripts/demo.txt"
#endif

using host::Command;
using host::FrameDriver;
using host::Session;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kNotBuilt = " is not built yet";

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Follows every timed step of the road: which step handed a new scene to the scene controller,
// and the frame in which that scene's fade began.
class BuildTimer {
public:
    struct Build {
        double seconds = 0;
        const char* madeIn = "";  // "launch", "input", "frame"
    };

    explicit BuildTimer(Session& session)
        : _session(session), _controllerScene(GameControl::getInstance()->getCurentScene()),
          _visitsSeen(session.road().size()) {}

    void launched(double seconds) {
        if (!_session.road().empty()) _builds[_session.road().front().number] = {seconds, "launch"};
    }

    void onStep(FrameDriver::Step step, double seconds) {
        ++_steps;
        if (step != FrameDriver::Step::Frame && !_session.road().empty()) {
            double& worst = _worstInput[_session.road().back().number];
            worst = std::max(worst, seconds);
        }
        if (_queued) _queuedSeconds += seconds;
        BaseScene* current = GameControl::getInstance()->getCurentScene();
        if (current != _controllerScene) {
            _controllerScene = current;
            if (current) {
                _queued = current;
                _queuedSeconds = seconds;
                _queuedIn = step == FrameDriver::Step::Frame ? "frame" : "input";
            }
        }
        size_t visits = _session.road().size();
        if (_queued && step == FrameDriver::Step::Frame && isComingIn(_queued)) {
            _lastChange = _steps.load();
            if (visits > _visitsSeen) _builds[_session.road().back().number] = {_queuedSeconds, _queuedIn};
            _queued = nullptr;
        }
        _visitsSeen = visits;
    }

    // Steps so far; the log's watcher notes it with each line.
    long steps() const { return _steps; }
    long lastChange() const { return _lastChange; }
    const Build* buildOf(int visitNumber) const {
        auto found = _builds.find(visitNumber);
        return found == _builds.end() ? nullptr : &found->second;
    }
    // The slowest touch or key step while that screen was showing; 0 when there was none.
    double worstInputOf(int visitNumber) const {
        auto found = _worstInput.find(visitNumber);
        return found == _worstInput.end() ? 0 : found->second;
    }

private:
    static bool isComingIn(engine::Scene* scene) {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (running == scene) return true;
        auto* fade = dynamic_cast<engine::TransitionScene*>(running);
        return fade && fade->getInScene() == scene;
    }

    Session& _session;
    BaseScene* _controllerScene;
    BaseScene* _queued = nullptr;
    double _queuedSeconds = 0;
    const char* _queuedIn = "";
    size_t _visitsSeen;
    std::atomic<long> _steps{0};
    long _lastChange = 0;
    std::map<int, Build> _builds;
    std::map<int, double> _worstInput;
};

// The game's "… is not built yet" lines, each with the step it came in (lines may come from
// the Java side's threads).
class NotBuiltWatch {
public:
    explicit NotBuiltWatch(const std::atomic<const BuildTimer*>& timer) : _timer(timer) {
        _sink = engine::addLogSink([this](const engine::LogLine& line) {
            if (line.text.find(kNotBuilt) == std::string::npos) return;
            const BuildTimer* t = _timer.load();
            std::lock_guard<std::mutex> lock(_mutex);
            _lines.push_back({line.text, t ? t->steps() : 0});
        });
    }
    ~NotBuiltWatch() { engine::removeLogSink(_sink); }

    // The lines said since the given step, oldest first.
    std::vector<std::string> since(long step) const {
        std::lock_guard<std::mutex> lock(_mutex);
        std::vector<std::string> out;
        for (const auto& [text, at] : _lines)
            if (at >= step && std::find(out.begin(), out.end(), text) == out.end()) out.push_back(text);
        return out;
    }

private:
    const std::atomic<const BuildTimer*>& _timer;
    mutable std::mutex _mutex;
    std::vector<std::pair<std::string, long>> _lines;
    int _sink = -1;
};

void printRoad(const Session& session, const BuildTimer& timer) {
    std::printf("%3s %9s  %-24s %7s %10s %10s %10s %10s\n", "#", "entered", "screen", "frames", "median ms",
                "worst ms", "input ms", "build ms");
    size_t frames = 0;
    for (const Session::ScreenVisit& visit : session.road()) {
        const std::vector<double>& f = visit.frameSeconds;
        frames += f.size();
        double worst = f.empty() ? 0 : *std::max_element(f.begin(), f.end());
        char input[16] = "-";
        if (double slowest = timer.worstInputOf(visit.number); slowest > 0)
            std::snprintf(input, sizeof input, "%.2f", slowest * 1000);
        char build[48] = "-";
        if (const BuildTimer::Build* b = timer.buildOf(visit.number))
            std::snprintf(build, sizeof build, "%10.2f (%s)", b->seconds * 1000, b->madeIn);
        std::printf("%3d %8.3fs  %-24s %7zu %10.2f %10.2f %10s %s\n", visit.number, visit.entered,
                    visit.name.c_str(), f.size(), median(f) * 1000, worst * 1000, input, build);
    }
    std::printf("%zu screens, %zu frames on screen, %.2f s of game time\n", session.road().size(), frames,
                session.gameTime());
}

int usage(const std::string& problem) {
    std::cerr << "road_bench: " << problem
              << "\nusage: road_bench [--out DIR] [--script FILE] [--size W H] [--drinks N]\n";
    return 2;
}

// Resident memory of this process, in megabytes.
double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The road's frame times as a picture, drawn with the engine's renderer: game time runs to the
// right, one dot a frame (its height the frame's time), a line at 16.7 ms (a 60 fps frame) and
// one at 8 ms, and each screen's name at the top where it was entered.
bool drawChart(const Session& session, const std::string& path, const std::string& title) {
    using namespace engine;
    constexpr int kW = 1800, kH = 640, kLeft = 60, kRight = 20, kTop = 120, kBottom = 40;
    constexpr double kMaxMs = 40;
    constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    double end = 0;
    for (const Session::ScreenVisit& v : session.road()) end = std::max(end, v.entered + v.frameSeconds.size() / 60.0);
    if (end <= 0) return false;
    RefPtr<RenderTarget> target(RenderTarget::create(kW, kH));
    if (!target) return false;
    Renderer* renderer = Renderer::getInstance();
    renderer->pushTarget(target.get());
    renderer->clear(Color4F(1, 1, 1, 1));
    const float plotH = kH - kTop - kBottom, plotW = kW - kLeft - kRight;
    auto yOf = [&](double ms) { return float(kBottom + std::min(ms, kMaxMs) / kMaxMs * plotH); };
    auto xOf = [&](double t) { return float(kLeft + t / end * plotW); };
    auto text = [&](const std::string& s, float x, float y, float size, const Color3B& colour, Vec2 anchor) {
        if (Label* label = Label::createWithTTF(s, kFont, size)) {
            label->setTextColor(Color4B(colour.r, colour.g, colour.b, 255));
            label->setAnchorPoint(anchor);
            label->setPosition(x, y);
            label->visit(renderer, AffineTransform::identity());
        }
    };
    renderer->fillRect(Rect(kLeft, kBottom, plotW, plotH), AffineTransform::identity(), Color4B(245, 245, 245, 255));
    for (double ms : {16.7, 8.0}) {
        const Color4B colour = ms > 10 ? Color4B(220, 60, 60, 255) : Color4B(230, 160, 40, 255);
        renderer->fillRect(Rect(kLeft, yOf(ms), plotW, 2), AffineTransform::identity(), colour);
        char label[16];
        std::snprintf(label, sizeof label, "%.1f ms", ms);
        text(label, kLeft - 4, yOf(ms), 13, Color3B(colour.r, colour.g, colour.b), Vec2(1, 0.5f));
    }
    int row = 0;
    for (const Session::ScreenVisit& v : session.road()) {
        const float x = xOf(v.entered);
        renderer->fillRect(Rect(x, kBottom, 1, plotH + float(12 + 22 * (row % 3))), AffineTransform::identity(),
                           Color4B(160, 160, 200, 255));
        const bool nearEnd = x > kW - 160;  // names at the right edge end at their line
        text(v.name, nearEnd ? x - 3 : x + 3, kH - kTop + 14 + 22 * (row % 3), 13, Color3B(40, 40, 120),
             Vec2(nearEnd ? 1 : 0, 0));
        ++row;
        for (size_t i = 0; i < v.frameSeconds.size(); ++i) {
            const double ms = v.frameSeconds[i] * 1000;
            const Color4B dot = ms > 16.7 ? Color4B(200, 30, 30, 255) : ms > 8 ? Color4B(220, 140, 20, 255)
                                                                                : Color4B(30, 110, 200, 255);
            renderer->fillRect(Rect(xOf(v.entered + double(i) / 60) - 1, yOf(ms) - 1, 3, 3),
                               AffineTransform::identity(), dot);
        }
    }
    text(title, kLeft, kH - 24, 16, Color3B(0, 0, 0), Vec2(0, 0.5f));
    text("game time along the road; one dot a frame (update and draw), up to 40 ms", kLeft, 18, 13,
         Color3B(80, 80, 80), Vec2(0, 0.5f));
    renderer->popTarget();
    bool saved = target->saveToFile(path);
    AutoreleasePool::getInstance()->clear();
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scriptPath = FROTHY_DEMO_SCRIPT;
    host::SessionOptions options;
    options.outDir = "out/bench";
    // Frames are drawn as always; only the host's PNG files are left out.
    options.screenPictures = false;
    bool sized = false;
    int drinks = 0;
    std::string chart;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option.rfind("--benchmark_", 0) == 0) continue;  // meant for the other benchmarks of the run
        if (option == "--out" && i + 1 < argc) options.outDir = argv[++i];
        else if (option == "--script" && i + 1 < argc) scriptPath = argv[++i];
        else if (option == "--size" && i + 2 < argc) {
            options.frameSize = engine::Size(std::stof(argv[i + 1]), std::stof(argv[i + 2]));
            i += 2;
            sized = true;
        } else if (option == "--drinks" && i + 1 < argc) drinks = std::max(1, std::stoi(argv[++i]));
        else if (option == "--chart" && i + 1 < argc) chart = argv[++i];
        else return usage("unknown option " + option);
    }
    if (!sized && drinks == 0) {
        // Each run in a process of its own, so that none inherits another's memory or caches.
        const std::string self = std::string("'") + argv[0] + "' --script '" + scriptPath + "'";
        const std::string dir = options.outDir;
        int failed = 0;
        for (const std::string& run : {" --size 640 960 --out '" + dir + "/640x960' --chart '" + dir + "/road.png'",
                                      " --size 1536 2048 --out '" + dir + "/1536x2048' --chart '" + dir +
                                          "/road-1536x2048.png'",
                                      " --drinks 20 --out '" + dir + "/drinks'"}) {
            std::fflush(stdout);
            failed |= std::system((self + run).c_str()) != 0;
        }
        return failed ? 1 : 0;
    }

    std::ifstream in(scriptPath);
    if (!in) return usage("cannot read " + scriptPath);
    std::stringstream source;
    source << in.rdbuf();
    std::vector<std::string> problems;
    std::vector<Command> commands = host::parseScript(source.str(), problems);
    for (const std::string& p : problems) std::cerr << scriptPath << ": " << p << "\n";
    if (!problems.empty()) return 1;
    if (drinks > 1) {
        // The drink runs from the first flavour picked to the flavour choice of the next drink.
        auto drink = std::find_if(commands.begin(), commands.end(),
                                  [](const Command& c) { return c.text == "tap picture=choose_strawberry.png"; });
        if (drink == commands.end()) return usage(scriptPath + " picks no strawberry flavour to repeat");
        const std::vector<Command> once(drink, commands.end());
        for (int i = 1; i < drinks; ++i) commands.insert(commands.end(), once.begin(), once.end());
    }

    std::printf("road_bench: %s, %.0f x %.0f, headless, every frame drawn%s\n", scriptPath.c_str(),
                double(options.frameSize.width), double(options.frameSize.height),
                drinks > 1 ? (", the drink " + std::to_string(drinks) + " times").c_str() : "");
    std::fflush(stdout);

    std::atomic<const BuildTimer*> timerForLog{nullptr};
    NotBuiltWatch notBuilt(timerForLog);
    host::ScriptRunner runner(options);

    // What comes before the start, then the start itself, timed as the first screen's build.
    // The last run's photos are deleted first, off the clock: that is the disk's time.
    Session::startAfresh(options);
    auto setup = std::find_if(commands.begin(), commands.end(), [](const Command& c) {
        return c.kind != Command::Kind::Size && c.kind != Command::Kind::Seed && c.kind != Command::Kind::Start;
    });
    auto launchStarted = Clock::now();
    bool ok = runner.run(std::vector<Command>(commands.begin(), setup));
    if (ok && !runner.session()) {
        Command start;
        start.text = "start";
        ok = runner.run({start});
    }
    double launch = secondsSince(launchStarted);
    Session* session = runner.session();
    if (!session || !session->isStarted()) {
        std::cerr << "road_bench: " << runner.failure() << "\n";
        return 1;
    }

    BuildTimer timer(*session);
    if (!session->road().empty()) {
        const std::vector<double>& first = session->road().front().frameSeconds;
        timer.launched(launch - (first.empty() ? 0 : first.front()));
    }
    timerForLog = &timer;
    // The resident memory each time a drink starts (the flavour choice comes in).
    std::vector<double> residentPerDrink;
    size_t visitsSeen = session->road().size();
    session->driver().setStepTimer([&](FrameDriver::Step step, double seconds) {
        timer.onStep(step, seconds);
        if (session->road().size() == visitsSeen) return;
        visitsSeen = session->road().size();
        if (drinks > 1 && session->road().back().name == "ChooseLayer") residentPerDrink.push_back(residentMegabytes());
    });
    const double residentAtStart = residentMegabytes();
    auto roadStarted = Clock::now();
    if (ok) ok = runner.run(std::vector<Command>(setup, commands.end()));
    double roadSeconds = secondsSince(roadStarted);
    session->driver().setStepTimer(nullptr);
    const double residentAtEnd = residentMegabytes();

    printRoad(*session, timer);
    std::printf("launch %.1f ms, road %.2f s of wall time\n", launch * 1000, roadSeconds);
    if (drinks > 1) {
        std::printf("resident memory: %.1f MB at the start, %.1f MB after %d drinks\n", residentAtStart, residentAtEnd,
                    drinks);
        std::printf("resident memory at each flavour choice (MB):");
        for (double mb : residentPerDrink) std::printf(" %.0f", mb);
        std::printf("\n");
    } else {
        const int w = int(options.frameSize.width), h = int(options.frameSize.height);
        if (chart.empty()) chart = options.outDir + "/frames.png";
        char title[96];
        std::snprintf(title, sizeof title, "frame times along the demo road, %d x %d", w, h);
        if (drawChart(*session, chart, title)) std::printf("chart: %s\n", chart.c_str());
    }
    int code = 0;
    if (ok) {
        std::printf("the road is complete\n");
    } else if (std::vector<std::string> unbuilt = notBuilt.since(timer.lastChange()); !unbuilt.empty()) {
        std::printf("the road ends where the game ends today:");
        for (const std::string& line : unbuilt) std::printf(" \"%s\"", line.c_str());
        std::printf("\n  %s\n", runner.failure().c_str());
    } else {
        std::printf("the road got stuck\n  %s\n", runner.failure().c_str());
        code = 1;
    }
    timerForLog = nullptr;
    runner.finish();
    return code;
}
