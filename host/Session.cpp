/*
 * Runs one game inside the host process and records what it does. Starting a session points the
 * engine's shared objects at its own folders, clock and listeners, brings up a Java device and
 * launches the application. From then on the frame driver calls back around each frame, which
 * delivers due Java events, collects Java calls and follows the screen on show. Logs, sounds and
 * Java calls go to the trace and to lists that the expectations search from the last mark.
 * Finishing writes the closing pictures and report, and teardown gives the shared objects back, so
 * only one session can be active at a time.
 */
#include "Session.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/Log.h"
#include "base/Random.h"
#include "director/Application.h"
#include "director/Device.h"
#include "director/Director.h"
#include "director/TransitionScene.h"
#include "director/View.h"
#include "event/EventDispatcher.h"
#include "java/JavaSide.h"
#include "java/JniHelper.h"
#include "platform/AudioEngine.h"
#include "platform/AudioOutput.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "render/FontRenderer.h"
#include "render/RenderTarget.h"
#include "render/TextureCache.h"
#include "runtime/SceneQuery.h"
#include "runtime/TreeDump.h"
#include "scene/Scene.h"

#ifndef FROTHY_ASSET_DIR
// Fallback when the build defines no folder. Being relative, it is resolved against the working
// directory when the session is constructed.
#define FROTHY_ASSET_DIR "assets"
#endif

namespace fs = std::filesystem;
using namespace engine;

namespace host {

namespace {

// A screen's picture is taken once it has been on for this long (its entrance animations
// have played), or when it is left before that.
constexpr double kSettleSeconds = 1.0;

// The session that holds the engine's process-wide objects. It is set in start once the folders
// and the trace are ready and cleared in teardown, so it also covers a start that failed half way.
Session* s_active = nullptr;

// Works on the text alone and needs no existing file: "/a/b/../c" becomes "/a/c". If the working
// directory cannot be read, the path comes back as given.
std::string absolute(const std::string& path) {
    std::error_code error;
    fs::path p = fs::absolute(path, error);
    return error ? path : p.lexically_normal().string();
}

// "/tmp/store//" becomes "/tmp/store", while the root "/" keeps its only slash.
std::string withoutSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// One trace line per audio event, such as "effect pop.ogg id 3 loop" or "music volume 0.50".
std::string soundText(const AudioRecord& r) {
    char buffer[64];
    using K = AudioRecord::Kind;
    switch (r.kind) {
    case K::PlayEffect:
        return "effect " + r.path + " id " + std::to_string(r.id) + (r.loop ? " loop" : "");
    case K::StopEffect: return "stop effect id " + std::to_string(r.id);
    case K::StopAllEffects: return "stop all effects";
    case K::EffectsVolume:
        std::snprintf(buffer, sizeof buffer, "effects volume %.2f", r.volume);
        return buffer;
    case K::PlayMusic: return "music " + r.path + (r.loop ? " loop" : "");
    case K::StopMusic: return "stop music";
    case K::PauseMusic: return "pause music";
    case K::ResumeMusic: return "resume music";
    case K::MusicVolume:
        std::snprintf(buffer, sizeof buffer, "music volume %.2f", r.volume);
        return buffer;
    }
    // Reached only by a kind that the switch does not list.
    return toString(r.kind);
}

// Calls into native code are shown without their class. The first argument follows a blank and the
// later ones a comma, as in "com/x/Y show a, b".
std::string javaText(const JavaCallRecord& r) {
    std::string out = r.toNative ? r.method : r.className + " " + r.method;
    for (size_t i = 0; i < r.args.size(); ++i) out += (i == 0 ? " " : ", ") + r.args[i];
    return out;
}

// Scripts may write a class as com.x.Y, while the records hold the JNI form com/x/Y. A name that
// already has slashes passes unchanged.
std::string slashed(std::string className) {
    std::replace(className.begin(), className.end(), '.', '/');
    return className;
}

// The pictures the camera delivers, one after the other: the asset pack's test photos.
std::vector<std::string> findTestPhotos(const std::string& assetDir) {
    std::vector<std::string> photos;
    std::error_code error;
    // With the error code overload, a missing folder yields no entries, so a pack without test
    // photos gives an empty list. The extensions are compared as written, so ".JPG" is not picked
    // up.
    for (const auto& entry : fs::directory_iterator(fs::path(assetDir) / "testphotos", error)) {
        std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".jpg" || ext == ".jpeg" || ext == ".png"))
            photos.push_back(entry.path().string());
    }
    // The file system lists entries in no fixed order; sorting makes the camera deliver the same
    // sequence on each run.
    std::sort(photos.begin(), photos.end());
    return photos;
}

// Takes a copy, so the caller's frame times keep their order. {3, 1, 2} gives 2, {1, 2, 3, 4}
// gives 2.5, and an empty list gives 0.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string safeFileName(const std::string& name) {
    std::string out;
    // The cast matters because isalnum is undefined for negative values, which the bytes of
    // non-ASCII text can be. "My Screen:2" becomes "My_Screen_2".
    for (char c : name) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '_';
    return out.empty() ? "screen" : out;
}

}  // namespace

// Only works out the folders; nothing on disk changes before start. _outDir has to come first,
// since the default storage and writable folders lie below it. Absolute paths keep their meaning
// if the working directory changes later.
Session::Session(SessionOptions options) : _options(std::move(options)), _clock(_options.wallStart) {
    _outDir = absolute(_options.outDir);
    _storageDir = absolute(_options.storageDir.empty() ? _outDir + "/storage" : _options.storageDir);
    _writableDir = absolute(_options.writableDir.empty() ? _outDir + "/writable" : _options.writableDir);
    _assetDir = absolute(_options.assetDir.empty() ? FROTHY_ASSET_DIR : _options.assetDir);
}

// finish needs the engine, the view and the trace, so it runs before they are taken down.
Session::~Session() {
    finish();
    teardown();
}

// Clears what an earlier run left in the output folder. Errors are ignored because the files often
// do not exist.
void Session::startAfresh(const SessionOptions& options) {
    const std::string outDir = absolute(options.outDir);
    std::error_code ignored;
    fs::remove_all(outDir + "/screens", ignored);
    fs::remove(outDir + "/road.png", ignored);
    fs::remove(outDir + "/failed.png", ignored);
    fs::remove(outDir + "/failed.json", ignored);
    // Storage and writable folders that the caller named are kept, so saved games can carry over
    // from run to run. Only the default ones are emptied.
    if (options.storageDir.empty()) fs::remove_all(outDir + "/storage", ignored);
    if (options.writableDir.empty()) fs::remove_all(outDir + "/writable", ignored);
}

// Gives false with a reason in `error`. Steps that fail after s_active is set leave their work in
// place, and teardown clears it when the session is destroyed. A second call on a started session
// changes nothing.
bool Session::start(std::string& error) {
    if (_started) return true;
    if (s_active) {
        error = "another game session is running";
        return false;
    }
    startAfresh(_options);
    // Follows startAfresh, which may just have removed two of these folders.
    for (const std::string& dir : {_outDir, _storageDir, _writableDir}) {
        std::error_code e;
        fs::create_directories(dir, e);
        if (e) {
            error = "cannot make the folder " + dir + ": " + e.message();
            return false;
        }
    }
    if (!fs::is_directory(_assetDir)) {
        error = "the asset folder " + _assetDir + " does not exist (build the assets first)";
        return false;
    }
    if (!_trace.open(_outDir + "/trace.txt")) {
        error = "cannot write " + _outDir + "/trace.txt";
        return false;
    }
    s_active = this;

    // The log goes to the trace; on the terminal it would drown the report.
    setLogEcho(false);
    _logSink = addLogSink([this](const LogLine& line) { onLog(line); });
    // Set before the launch, so the game takes its time from this session's clock from its first
    // line on.
    setClock(&_clock);
    _now = 0;

    // Dropping the old instances keeps paths, settings and sounds of an earlier session in this
    // process out of this one.
    FileUtils::destroyInstance();
    FileUtils::getInstance()->setSearchPaths({_assetDir});
    FileUtils::getInstance()->setWritablePath(_writableDir);
    UserDefault::destroyInstance();
    AudioEngine::destroyInstance();
    AudioEngine::getInstance()->setListener([this](const AudioRecord& record) { onSound(record); });
    if (_options.soundOutput) AudioEngine::getInstance()->setOutput(_options.soundOutput());
    UserDefault::setReadObserver([this](const std::string& key, const std::string& value, bool stored) {
        traceLine("store", "read " + key + " " + value + (stored ? "" : " (default)"));
    });

    // The device's start-up makes the view with the screen's size before the game launches.
    Director* director = Director::getInstance();
    director->reset();
    _view = View::create("Frothy Mix");
    // The session's own reference keeps the view alive through the director's reset in teardown,
    // which releases it afterwards.
    _view->retain();
    _view->setFrameSize(_options.frameSize);
    director->setOpenGLView(_view);

    JavaDevice::Settings settings;
    settings.storagePath = withoutSlash(_storageDir);
    settings.multiTouch = [this](bool on) {
        Director::getInstance()->getEventDispatcher()->setMultipleTouchEnabled(on);
        traceLine("device", on ? "multi-touch on" : "multi-touch off");
    };
    // Only noted in the trace; the frames go on until the script or the caller ends them.
    settings.endSession = [this] { traceLine("app", "the Java side ends the session"); };
    if (_options.realJavaVm) {
        _java = makeRealVmDevice(std::move(settings), error);
        if (!_java) {
            error = "no real Java VM: " + error;
            return false;
        }
    } else {
        _java = makeSimulatedDevice(std::move(settings));
    }
    // The start hook and the game reach Java through JniHelper, so it gets the machine before
    // either runs.
    JniHelper::setJavaVM(_java->javaVM());
    _testPhotos = findTestPhotos(_assetDir);
    if (!_testPhotos.empty()) _java->setCameraPicture(_testPhotos.front());
    if (!_java->start(error)) return false;
    // Calls made while the device started are written before the launch line.
    drainJava();

    std::function<void(JNIEnv*, jobject)> appInit = _options.appInit;
    if (!appInit) {
        // Looks the entry point up by name in the running program, so the host builds without the
        // game. A caller that supplies appInit skips the lookup.
        void* symbol = dlsym(RTLD_DEFAULT, "android_app_init");
        if (!symbol) {
            error = "the program has no android_app_init: the game is not linked in";
            return false;
        }
        auto hook = reinterpret_cast<void (*)(JNIEnv*, jobject)>(symbol);
        appInit = [hook](JNIEnv* env, jobject thiz) { hook(env, thiz); };
    }
    // The hook is expected to create the application, which is checked right after it.
    _java->callStartHook(appInit);
    Application* app = Application::getInstance();
    if (!app) {
        error = "android_app_init made no application";
        return false;
    }
    traceLine("app", "launching");
    if (!app->run()) {
        error = "the application did not finish launching";
        return false;
    }
    // Comes after the launch, so a seed the game sets for itself while launching is replaced, and
    // before the first frame, so that frame already draws from the chosen sequence.
    if (_options.seed) seedRandom(*_options.seed);
    drainJava();
    followDevice();
    // From here each step calls beforeFrame and afterFrame. Setting it earlier would let them run
    // on a launch that is only half done.
    _driver.setObserver(this);
    _started = true;

    // Everything the end of the process needs exists by now, so it is torn down after the
    // handler has run.
    FontRenderer::getInstance();
    static bool registered = false;
    // Registered once per process, however many sessions follow; the handler finds the current one
    // through s_active.
    if (!registered) {
        registered = true;
        std::atexit(finishAtExit);
    }
    // The first frame follows the launch at once: the first scene enters in it.
    _driver.step();
    return true;
}

// Covers a process that ends through exit while a session is open, so the last picture and the
// road are still written.
void Session::finishAtExit() {
    if (s_active) s_active->finish();
}

// Also runs for a session that never started or failed on the way, so each step copes with parts
// that were not made.
void Session::teardown() {
    _driver.setObserver(nullptr);
    if (_logSink >= 0) removeLogSink(_logSink);
    _logSink = -1;
    Director* director = Director::getInstance();
    // A session that was refused because another one is active must leave the shared engine
    // objects alone.
    if (s_active == this) {
        // The scenes go first, while audio and Java still exist for whatever the nodes do as they
        // leave.
        director->reset();
        if (AudioEngine* audio = AudioEngine::getInstance()) audio->setListener({});
        AudioEngine::destroyInstance();
        // The game keeps its application until the process ends; a session in a test ends sooner.
        delete Application::getInstance();
        if (_java) {
            _java->stop();
            _java->leaveEngineThread();
        }
        JniHelper::setJavaVM(nullptr);
        TextureCache::getInstance()->removeAllTextures();
        UserDefault::setReadObserver({});
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
        // The clock is a member of this session, so the engine must let go of it before the
        // session is gone.
        setClock(nullptr);
        setLogEcho(true);
        s_active = nullptr;
    }
    _java.reset();
    safeRelease(_view);
    // Closed last, because the device's callbacks can write to the trace until the device is gone.
    _trace.close();
}

Scene* Session::runningScene() const { return Director::getInstance()->getRunningScene(); }

// An empty string means that no screen is on show.
std::string Session::screenName() const {
    Node* screen = frontScreen(runningScene());
    return screen ? screen->getClassName() : std::string();
}

void Session::beforeFrame() {
    // Trace lines take their time from _now, so everything written until the next frame carries
    // the same stamp.
    _now = _driver.gameSeconds();
    // What the Java side has due by now reaches the game before the frame, as it would on its
    // own thread.
    _java->advance(_driver.gameSeconds());
}

// Java calls are collected first, so those made during the frame stand in the trace before the
// screen change they belong with.
void Session::afterFrame(double updateDrawSeconds) {
    drainJava();
    followDevice();
    followScreen(updateDrawSeconds);
}

void Session::followDevice() {
    bool on = Device::isAccelerometerEnabled();
    double interval = Device::getAccelerometerInterval();
    // Writes a line only on a change. While the sensor is off, a new interval alone counts as
    // none, since no readings arrive.
    if (on == _accelerometerOn && (!on || interval == _accelerometerInterval)) return;
    _accelerometerOn = on;
    _accelerometerInterval = interval;
    char text[64];
    if (on) std::snprintf(text, sizeof text, "accelerometer on, a reading every %.3f s", interval);
    else std::snprintf(text, sizeof text, "accelerometer off");
    traceLine("device", text);
}

void Session::traceLine(const char* kind, const std::string& text) { _trace.write(_now, kind, text); }

void Session::onLog(const LogLine& line) {
    // Java calls made before this line are written first, so the trace keeps their order.
    drainJava();
    std::string text = line.tag.empty() ? line.text : "[" + line.tag + "] " + line.text;
    {
        // The lock covers only the list. drainJava takes the same mutex, which is not recursive,
        // so it has to be called before this block.
        std::lock_guard<std::mutex> lock(_eventsMutex);
        _logs.push_back(text);
    }
    traceLine("log", text);
}

void Session::onSound(const AudioRecord& record) {
    drainJava();
    // Only starts of effects and music count as a sound for the expectations; stops, pauses and
    // volume changes go to the trace alone.
    if (record.kind == AudioRecord::Kind::PlayEffect || record.kind == AudioRecord::Kind::PlayMusic) {
        std::lock_guard<std::mutex> lock(_eventsMutex);
        _sounds.push_back(record.path);
    }
    traceLine("sound", soundText(record));
}

// _drainMutex is held for the whole loop, so two drains cannot mix their lines. _eventsMutex is
// taken inside it for each record, so a caller must not hold that one already.
void Session::drainJava() {
    std::lock_guard<std::mutex> drain(_drainMutex);
    if (!_java) return;
    for (const JavaCallRecord& record : _java->takeCalls()) {
        // Only calls from the game to Java are searched by the expectations; calls into native
        // code are just traced.
        if (!record.toNative) {
            std::lock_guard<std::mutex> lock(_eventsMutex);
            _javaCalls.emplace_back(record.className, record.method);
        }
        traceLine(record.toNative ? "native" : "java", javaText(record));
        // Each picture taken is the next test photo of the pack.
        if (!record.toNative && record.className == JavaCamera::kClassName && record.method == "capture" &&
            _testPhotos.size() > 1) {
            // With three photos the index runs 0, 1, 2 and back to 0. The first photo was set in
            // start, so the step here prepares the following capture.
            _nextPhoto = (_nextPhoto + 1) % _testPhotos.size();
            _java->setCameraPicture(_testPhotos[_nextPhoto]);
        }
    }
}

// Opens a visit when the front screen changes and adds the frame's time to the current visit. The
// frame in which a screen appears counts for that screen.
void Session::followScreen(double frameSeconds) {
    Scene* running = runningScene();
    Node* screen = frontScreen(running);
    // A node added later has a later arrival, so a new screen at a freed screen's address is
    // still seen as new.
    unsigned arrival = screen ? screen->getOrderOfArrival() : 0;
    if (screen != _screenNode || arrival != _screenArrival) {
        // Closes the old visit first, because leaveScreen works on the last entry of _road.
        leaveScreen();
        _screenNode = screen;
        _screenArrival = arrival;
        if (screen) {
            ScreenVisit visit;
            visit.number = static_cast<int>(_road.size()) + 1;
            visit.name = screen->getClassName();
            visit.entered = _driver.gameSeconds();
            _road.push_back(std::move(visit));
            traceLine("screen", _road.back().name);
        }
    }
    if (!screen || _road.empty()) return;
    ScreenVisit& visit = _road.back();
    visit.frameSeconds.push_back(frameSeconds);
    if (!_options.screenPictures || visit.pictureWritten) return;
    // A clean frame shows the screen by itself: no transition is running and the director is
    // animating.
    bool clean = !dynamic_cast<TransitionScene*>(running) && Director::getInstance()->isAnimating();
    // Until a clean frame comes, each frame replaces the kept one, so a screen left early still
    // has a picture. After the first clean frame only clean ones replace it, so a later transition
    // does not spoil it.
    if (clean || !visit.cleanFrame) {
        visit.frame = Picture::capture(_view ? _view->getRenderTarget() : nullptr);
        visit.cleanFrame = visit.cleanFrame || clean;
    }
    // A screen entered at 3.2 s is written at the first clean frame from 4.2 s on.
    if (clean && _driver.gameSeconds() - visit.entered >= kSettleSeconds) writePicture(visit);
}

// Visit 3 of GameScene becomes screens/03-GameScene.png, captioned with its number, name and entry
// time. Does nothing when the picture is already written or no frame was kept, so a visit appears
// on the sheet at most once.
void Session::writePicture(ScreenVisit& visit) {
    if (visit.pictureWritten || visit.frame.empty()) return;
    char name[32];
    std::snprintf(name, sizeof name, "%02d-", visit.number);
    visit.picturePath = _outDir + "/screens/" + name + safeFileName(visit.name) + ".png";
    visit.frame.savePng(visit.picturePath);
    char caption[96];
    std::snprintf(caption, sizeof caption, "%d. %s  %.1f s", visit.number, visit.name.c_str(), visit.entered);
    _sheet.push_back({thumbnailOf(visit.frame, 240), caption});
    // Frees the full-size pixels, which are no longer needed once the file and the thumbnail
    // exist.
    visit.frame = Picture();
    visit.pictureWritten = true;
}

// Closes the current visit with its picture and its report line. Clearing _screenNode makes a
// second call do nothing. The node may be freed by now, so its name comes from the visit and not
// from the pointer.
void Session::leaveScreen() {
    if (_road.empty() || !_screenNode) return;
    ScreenVisit& visit = _road.back();
    if (_options.screenPictures) writePicture(visit);
    if (_options.report) {
        char line[160];
        // Frame times are kept in seconds and shown in milliseconds: 0.0042 prints as 4.20.
        std::snprintf(line, sizeof line, "%9.3f s  %-24s frames %5zu  median %6.2f ms  worst %6.2f ms", visit.entered,
                      visit.name.c_str(), visit.frameSeconds.size(), median(visit.frameSeconds) * 1000,
                      visit.frameSeconds.empty()
                          ? 0.0
                          : *std::max_element(visit.frameSeconds.begin(), visit.frameSeconds.end()) * 1000);
        *_options.report << line << std::endl;
    }
    _screenNode = nullptr;
}

void Session::finish() {
    // Runs once, and not at all for a session that did not start. The engine stays up afterwards;
    // taking it down is left to teardown.
    if (_finished || !_started) return;
    _finished = true;
    drainJava();
    leaveScreen();
    if (_options.screenPictures && !_sheet.empty()) contactSheet(_sheet).savePng(_outDir + "/road.png");
    if (_options.report) {
        std::vector<std::string> saved;
        for (const std::string& dir : {_writableDir, _storageDir}) {
            std::error_code error;
            // increment reports trouble through `error` where ++ would throw, so a folder that
            // cannot be read ends the walk with the files found so far.
            for (auto it = fs::recursive_directory_iterator(dir, error); !error && it != fs::recursive_directory_iterator();
                 it.increment(error)) {
                std::string ext = it->path().extension().string();
                if (it->is_regular_file() && (ext == ".png" || ext == ".jpg" || ext == ".jpeg"))
                    saved.push_back(it->path().string());
            }
        }
        std::sort(saved.begin(), saved.end());
        for (const std::string& path : saved) *_options.report << "  saved by the game: " << path << std::endl;
        if (!_sheet.empty()) *_options.report << "  road: " << _outDir << "/road.png" << std::endl;
    }
}

void Session::enterBackground() {
    // The order matters: the game gets its touch cancels while still in front, then its background
    // call, and the effects are held last.
    traceLine("app", "background");
    // The device takes back every finger that is down as the game goes: each gets its cancel.
    Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
    // The device holds the effects while the game is away; the game pauses its music itself.
    AudioEngine::getInstance()->setSuspended(true);
}

void Session::enterForeground() {
    traceLine("app", "foreground");
    // Effects are released before the game is told, so a sound it plays on its return is not held
    // back.
    AudioEngine::getInstance()->setSuspended(false);
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

namespace {

// A relative name that the engine finds in its search paths means that asset; anything else is
// taken as a file relative to the working directory. Whether that file exists is not checked here.
std::string assetOrFile(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isAbsolutePath(path) && files->isFileExist(path)) return files->fullPathForFilename(path);
    return absolute(path);
}

}  // namespace

void Session::reportAlbumChoice(const std::string& path) {
    _java->reportAlbumChoice(assetOrFile(path));
    // Game time does not move. Advancing the device to the present moment delivers an answer that
    // is already due without waiting for the next frame.
    _java->advance(_driver.gameSeconds());
    drainJava();
}

// Takes the same way as an album choice and leaves the rotation of test photos where it was.
void Session::reportCameraPicture(const std::string& path) {
    _java->reportCameraPicture(assetOrFile(path));
    _java->advance(_driver.gameSeconds());
    drainJava();
}

bool Session::setJavaMethodMissing(const std::string& className, const std::string& method, std::string& error) {
    return _java->setMethodMissing(slashed(className), method, error);
}

// Both words are checked before the device is told, so a refused call leaves the earlier answer in
// force. `detail` is used only by "fail" and `seconds` only by "open".
bool Session::setAdAnswer(const std::string& kind, const std::string& mode, const std::string& detail,
                          double seconds, std::string& error) {
    std::optional<JavaAdKind> adKind = JavaAds::kindNamed(kind);
    if (!adKind) {
        error = "unknown ad kind \"" + kind + "\"";
        return false;
    }
    JavaAdAnswer answer;
    if (mode == "fill") answer = JavaAdAnswer::fill();
    else if (mode == "nofill") answer = JavaAdAnswer::noFill();
    else if (mode == "fail") answer = JavaAdAnswer::fail(detail);
    else if (mode == "open") answer = JavaAdAnswer::open(seconds);
    else {
        error = "unknown answer \"" + mode + "\"";
        return false;
    }
    _java->setAdAnswer(*adKind, answer);
    return true;
}

void Session::mark() {
    // Java calls still waiting in the device happened before the mark and must be counted there;
    // otherwise a later expectation would find them.
    drainJava();
    std::lock_guard<std::mutex> lock(_eventsMutex);
    // A mark is the length of the list: with five lines logged it is 5, and the next search starts
    // at index 5. The lists only grow, so a mark stays within them.
    _logMark = _logs.size();
    _soundMark = _sounds.size();
    _javaMark = _javaCalls.size();
}

// True when `text` occurs anywhere within a single line; with a tag, the line searched includes
// the "[tag] " in front.
bool Session::loggedSinceMark(const std::string& text) const {
    std::lock_guard<std::mutex> lock(_eventsMutex);
    return std::any_of(_logs.begin() + _logMark, _logs.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

bool Session::soundSinceMark(const std::string& path) const {
    std::lock_guard<std::mutex> lock(_eventsMutex);
    return std::find(_sounds.begin() + _soundMark, _sounds.end(), path) != _sounds.end();
}

bool Session::javaCalledSinceMark(const std::string& className, const std::string& method) {
    // Collects the waiting calls before locking, because drainJava locks _eventsMutex itself and
    // would block on it here.
    drainJava();
    std::string wanted = slashed(className);
    std::lock_guard<std::mutex> lock(_eventsMutex);
    return std::any_of(_javaCalls.begin() + _javaMark, _javaCalls.end(),
                       [&](const auto& call) { return call.first == wanted && call.second == method; });
}

// A name with a leading slash is used as it is, and any other lands below the output folder.
std::string Session::outPath(const std::string& name) const {
    if (!name.empty() && name.front() == '/') return name;
    return _outDir + "/" + name;
}

// Saves what the render target holds now, without running or drawing another frame.
bool Session::saveShot(const std::string& name) {
    return Picture::capture(_view ? _view->getRenderTarget() : nullptr).savePng(outPath(name));
}

bool Session::saveDump(const std::string& name) {
    std::string path = outPath(name);
    std::error_code error;
    fs::path parent = fs::path(path).parent_path();
    // Lets a script write to a folder that does not exist yet, such as trees/menu.json. An error
    // here is not examined, because opening the file then fails and the result tells it.
    if (!parent.empty()) fs::create_directories(parent, error);
    Scene* running = runningScene();
    // Without a running scene the file holds the JSON value null, and the call still succeeds.
    nlohmann::json tree = running ? dumpTree(running) : nlohmann::json();
    std::ofstream out(path);
    out << tree.dump(2) << '\n';
    return static_cast<bool>(out);
}

}  // namespace host
