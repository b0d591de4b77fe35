#pragma once

#include <jni.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "JavaDevice.h"
#include "Picture.h"
#include "Trace.h"
#include "base/Clock.h"
#include "base/Geometry.h"
#include "runtime/FrameDriver.h"

namespace engine {
class AudioOutput;
class Node;
class Scene;
class View;
struct AudioRecord;
struct JavaCallRecord;
struct LogLine;
}  // namespace engine

namespace host {

struct SessionOptions {
    engine::Size frameSize{640, 960};
    // Seeds the random generators once the game has launched (it seeds them from the clock).
    std::optional<unsigned> seed;
    std::string outDir = "out/run";
    // The Java side's storage and the game's own folder. Empty: <out>/storage and
    // <out>/writable, emptied at the start of each run; folders given here are kept as they are.
    std::string storageDir;
    std::string writableDir;
    std::string assetDir;     // empty: the build's asset folder
    // A PNG of every screen reached (<out>/screens/NN-Class.png) and the contact sheet road.png.
    bool screenPictures = true;
    // One line per screen when it is left: time, class, frame-time median and worst.
    std::ostream* report = nullptr;
    // The game's native start hook; empty: the program's own android_app_init, found by name as
    // the device's start-up finds it.
    std::function<void(JNIEnv*, jobject)> appInit;
    // Where the game's clock starts; it then moves with game time only, so runs repeat.
    engine::WallTime wallStart{1767225600, 0};
    // Opens the sound device as the game starts; null from it means silence. Empty (the
    // headless runs): nothing is heard and no device is opened. The trace is the same either way.
    std::function<std::unique_ptr<engine::AudioOutput>()> soundOutput;
    // The device's Java classes on a real Java VM (with its JNI checks) instead of the
    // simulated Java side.
    bool realJavaVm = false;
};

// The game running on this machine: the engine, the Java side (simulated, or on a real Java VM)
// and the game, started as on a device, plus what the host keeps of the run — the trace, the
// screens reached with a picture of each, and the events a script can check.
//
// One session at a time (the engine is process-wide). A session that ends, or a process that
// the game ends, still writes its trace, the last screen's picture and the contact sheet.
class Session : private FrameDriver::Observer {
public:
    struct ScreenVisit {
        int number = 0;
        std::string name;
        double entered = 0;
        std::vector<double> frameSeconds;  // update and draw of each frame on this screen
        Picture frame;                     // the frame kept for its picture
        bool cleanFrame = false;           // kept while no transition ran
        bool pictureWritten = false;
        std::string picturePath;
    };

    explicit Session(SessionOptions options);
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Sets up the engine, hands the Java side's objects over, calls the native start hook and
    // lets the application finish launching, then runs the first frame. False with a reason
    // when the game cannot start.
    bool start(std::string& error);
    bool isStarted() const { return _started; }
    // What `start` does first: the last run's pictures go, and the default folders of the game
    // and its Java side are emptied, as on a newly installed device. A benchmark does it before
    // it starts its clock: deleting the last run's photos is the disk's time, not the launch's.
    static void startAfresh(const SessionOptions& options);

    const SessionOptions& options() const { return _options; }
    FrameDriver& driver() { return _driver; }
    JavaDevice& java() { return *_java; }
    engine::View* view() const { return _view; }
    double gameTime() const { return _driver.gameSeconds(); }

    void step(int frames = 1) { _driver.step(frames); }
    void advance(double seconds) { _driver.advance(seconds); }

    engine::Scene* runningScene() const;
    // The class of the screen a person sees now (see frontScreen); "" when there is none.
    std::string screenName() const;

    void enterBackground();
    void enterForeground();

    // The Java side reports, from its own thread, a picture chosen in the album or taken with
    // the camera. A relative path names a file of the asset pack.
    void reportAlbumChoice(const std::string& path);
    void reportCameraPicture(const std::string& path);
    // From now on the method (class in slash form) is missing on the Java side; false with a
    // reason when the Java side cannot take it away.
    bool setJavaMethodMissing(const std::string& className, const std::string& method, std::string& error);
    // "fill", "nofill", "fail" (with `detail` as the error) or "open" for `seconds`.
    bool setAdAnswer(const std::string& kind, const std::string& mode, const std::string& detail, double seconds,
                     std::string& error);

    // Starts a new window for the checks below.
    void mark();
    bool loggedSinceMark(const std::string& text) const;
    bool soundSinceMark(const std::string& path) const;
    bool javaCalledSinceMark(const std::string& className, const std::string& method);

    std::string storageDir() const { return _storageDir; }
    std::string writableDir() const { return _writableDir; }
    // A path relative to the output folder (absolute paths stay as they are).
    std::string outPath(const std::string& name) const;

    // PNG of the current frame / the scene tree as JSON, at outPath(name).
    bool saveShot(const std::string& name);
    bool saveDump(const std::string& name);
    void traceLine(const char* kind, const std::string& text);

    // Writes what is still pending: the current screen's picture and report line, the contact
    // sheet and the list of pictures the game saved. Safe to call more than once.
    void finish();

    const std::vector<ScreenVisit>& road() const { return _road; }

private:
    void beforeFrame() override;
    void afterFrame(double updateDrawSeconds) override;

    void onLog(const engine::LogLine& line);
    void onSound(const engine::AudioRecord& record);
    void drainJava();
    void followScreen(double frameSeconds);
    void followDevice();
    void leaveScreen();
    void writePicture(ScreenVisit& visit);
    void teardown();
    static void finishAtExit();

    SessionOptions _options;
    std::string _outDir, _storageDir, _writableDir, _assetDir;
    engine::FakeClock _clock;
    FrameDriver _driver{_clock};
    Trace _trace;
    std::unique_ptr<JavaDevice> _java;
    engine::View* _view = nullptr;
    int _logSink = -1;
    bool _started = false;
    bool _finished = false;
    std::vector<std::string> _testPhotos;
    size_t _nextPhoto = 0;

    // What the checks look at; events come from any thread.
    mutable std::mutex _eventsMutex;
    std::vector<std::string> _logs;
    std::vector<std::string> _sounds;
    std::vector<std::pair<std::string, std::string>> _javaCalls;
    size_t _logMark = 0, _soundMark = 0, _javaMark = 0;
    std::mutex _drainMutex;
    std::atomic<double> _now{0};

    // The accelerometer as last traced: on, and its interval.
    bool _accelerometerOn = false;
    double _accelerometerInterval = 0;
    // The screen being shown: which node, and the visit it belongs to.
    const engine::Node* _screenNode = nullptr;
    unsigned _screenArrival = 0;
    std::vector<ScreenVisit> _road;
    std::vector<SheetEntry> _sheet;
};

}  // namespace host
