#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Per-frame updates and keyed timers, for nodes and for plain objects (a target is any address).
//
// One pass (`update`) per frame: per-frame updates in priority order (lower first; equal
// priorities in the order they were scheduled), then timers in the order they were scheduled.
// Anything scheduled during a pass starts with the next pass, so a timer always waits one full
// interval (or its delay) measured from the pass after it was scheduled.
//
// Scheduling and unscheduling are safe from inside any callback, including a timer unscheduling
// itself; entries removed during a pass are skipped at once and discarded after it.
class Scheduler {
public:
    // Updates at this priority run before every other one and survive `unscheduleAll`; the
    // director keeps the action manager there so that actions step first in each frame.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // A per-frame update of `target`; scheduling it again replaces the callback and priority.
    void scheduleUpdate(void* target, int priority, bool paused, std::function<void(float)> callback);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(const void* target) const;

    // A timer named `key` of `target`: first tick `delay` seconds in when delay is non-zero,
    // otherwise one `interval` in; then every `interval` (0 = every frame); `repeat` ticks
    // after the first (REPEAT_FOREVER for no end). The callback gets the seconds since the
    // previous tick (since scheduling, for the first). Scheduling a key that is already
    // scheduled changes its interval, repeat and callback and keeps its elapsed time.
    // `paused` applies when the target has no paused state yet (see pauseTarget).
    void schedule(std::function<void(float)> callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(std::function<void(float)> callback, void* target, float interval, bool paused,
                  const std::string& key);
    // Removes the timer; its elapsed time is discarded, so scheduling it again starts afresh.
    void unschedule(const std::string& key, const void* target);
    // Removes the target's timers, its per-frame update and its paused state.
    void unscheduleAllForTarget(const void* target);
    // Everything except the updates at PRIORITY_SYSTEM.
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    // A paused target's updates and timers neither run nor gather time. The state is kept per
    // target until unscheduleAllForTarget, whether or not anything is scheduled.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // One pass of `dt` seconds.
    void update(float dt);

    // Queues a function for the engine thread; callable from any thread. The director runs the
    // queue at the start of every frame, also while the frame loop is stopped or paused.
    void performFunctionInEngineThread(std::function<void()> function);
    // Runs the functions queued so far; functions they queue wait for the next call.
    void runFunctionsInEngineThread();
    // Drops queued functions without running them.
    void clearFunctionsInEngineThread();

private:
    struct UpdateEntry;
    struct Timer;

    bool targetPaused(const void* target) const;
    void ensureTargetState(void* target, bool paused);
    void purge();

    std::vector<std::shared_ptr<UpdateEntry>> _updates;  // sorted by priority, then by sequence
    std::vector<std::shared_ptr<Timer>> _timers;         // in order of scheduling
    std::unordered_map<const void*, bool> _paused;
    uint64_t _pass = 0;      // number of passes started
    uint64_t _sequence = 0;  // orders equal-priority updates
    bool _updating = false;
    bool _needsPurge = false;

    std::mutex _queueMutex;
    std::vector<std::function<void()>> _queue;
};

}  // namespace engine
