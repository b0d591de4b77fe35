/*
 * Drives per-frame updates and keyed timers from one update() call per frame, and hands functions
 * from other threads to the engine thread through a mutex-guarded queue. Scheduling adds shared
 * entries to two lists; unscheduling only marks entries dead, and purge() erases them, at once
 * when no pass is running or else when the outermost pass ends. A pass walks copies of the lists,
 * so callbacks may change the originals freely. The pass counter holds new entries back until the
 * next pass, and the pause map is consulted by address before each callback.
 */
#include "director/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Frame steps are floats; a tick due at exactly one interval must not slip a frame on rounding.
constexpr double kTickTolerance = 1e-6;
}  // namespace

struct Scheduler::UpdateEntry {
    void* target;
    int priority;
    uint64_t sequence;
    uint64_t firstPass;  // the pass from which it runs
    std::function<void(float)> callback;
    bool dead = false;
};

struct Scheduler::Timer {
    void* target;
    std::string key;
    std::function<void(float)> callback;
    float interval;
    unsigned repeat;
    float delay;
    uint64_t firstPass;
    double elapsed = 0;
    unsigned ticks = 0;
    bool dead = false;

    // The delay replaces the first interval instead of adding to it: with delay 2 and interval
    // 0.5, ticks fall due at 2, 2.5 and 3 seconds.
    double nextThreshold() const { return (ticks == 0 && delay > 0) ? delay : interval; }
    // The first tick does not count as a repeat, so repeat 2 finishes at the third tick and repeat
    // 0 at the first.
    bool finished() const { return repeat != REPEAT_FOREVER && ticks > repeat; }
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// The target serves only as a map key and is never dereferenced; one without an entry counts as
// running.
bool Scheduler::targetPaused(const void* target) const {
    auto it = _paused.find(target);
    return it != _paused.end() && it->second;
}

// try_emplace leaves an existing state alone, so scheduling with paused = false does not wake a
// target that is already paused.
void Scheduler::ensureTargetState(void* target, bool paused) { _paused.try_emplace(target, paused); }

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, std::function<void(float)> callback) {
    ensureTargetState(target, paused);
    // The old entry is retired rather than overwritten, because its callback may be the one
    // running now; the pass's snapshot keeps that function intact until it returns.
    for (auto& e : _updates) {
        if (e->target == target && !e->dead) {
            e->dead = true;
            _needsPurge = true;
        }
    }
    // Scheduled during pass 7, the entry gets firstPass 8 and is skipped until then; scheduled
    // between passes 7 and 8, it runs in the very next one.
    auto entry = std::make_shared<UpdateEntry>(
        UpdateEntry{target, priority, ++_sequence, _pass + 1, std::move(callback)});
    // Keeps the list sorted on insertion. The new entry has the highest sequence so far, so it
    // lands behind those of equal priority.
    auto at = std::upper_bound(_updates.begin(), _updates.end(), entry, [](const auto& a, const auto& b) {
        return a->priority != b->priority ? a->priority < b->priority : a->sequence < b->sequence;
    });
    _updates.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto& e : _updates) {
        if (e->target == target) e->dead = true;
    }
    _needsPurge = true;
    if (!_updating) purge();
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    return std::any_of(_updates.begin(), _updates.end(),
                       [&](const auto& e) { return e->target == target && !e->dead; });
}

void Scheduler::schedule(std::function<void(float)> callback, void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    ensureTargetState(target, paused);
    interval = std::max(interval, 0.0f);
    for (auto& t : _timers) {
        if (t->target == target && t->key == key && !t->dead) {
            // Changed in place: elapsed, ticks and firstPass stay. A timer 0.8 s into its wait
            // that gets interval 0.5 is therefore due in the next pass. A new delay matters only
            // before the first tick.
            t->callback = std::move(callback);
            t->interval = interval;
            t->repeat = repeat;
            t->delay = delay;
            return;
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = interval;
    timer->repeat = repeat;
    timer->delay = std::max(delay, 0.0f);
    timer->firstPass = _pass + 1;
    _timers.push_back(std::move(timer));
}

void Scheduler::schedule(std::function<void(float)> callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0, paused, key);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (auto& t : _timers) {
        if (t->target == target && t->key == key) t->dead = true;
    }
    _needsPurge = true;
    if (!_updating) purge();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& t : _timers) {
        if (t->target == target) t->dead = true;
    }
    for (auto& e : _updates) {
        if (e->target == target) e->dead = true;
    }
    // Forgetting the pause state also means that a later object at the same address does not
    // inherit it.
    _paused.erase(target);
    _needsPurge = true;
    if (!_updating) purge();
}

void Scheduler::unscheduleAll() {
    for (auto& t : _timers) t->dead = true;
    // Pause states are kept only for targets of system updates, so a paused system update stays
    // paused while other targets start afresh.
    std::unordered_map<const void*, bool> kept;
    for (auto& e : _updates) {
        if (e->priority != PRIORITY_SYSTEM) {
            e->dead = true;
        } else if (auto it = _paused.find(e->target); it != _paused.end()) {
            kept.insert(*it);
        }
    }
    _paused.swap(kept);
    _needsPurge = true;
    if (!_updating) purge();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(_timers.begin(), _timers.end(),
                       [&](const auto& t) { return t->target == target && t->key == key && !t->dead; });
}

void Scheduler::pauseTarget(const void* target) { _paused[target] = true; }
void Scheduler::resumeTarget(const void* target) { _paused[target] = false; }
bool Scheduler::isTargetPaused(const void* target) const { return targetPaused(target); }

void Scheduler::purge() {
    // erase_if preserves the order of the survivors, so the updates stay sorted without another
    // sort.
    std::erase_if(_updates, [](const auto& e) { return e->dead; });
    std::erase_if(_timers, [](const auto& t) { return t->dead; });
    _needsPurge = false;
}

void Scheduler::update(float dt) {
    ++_pass;
    // Only the outermost call clears the flag and purges; an update() made from inside a callback
    // leaves both to it.
    bool outer = !_updating;
    _updating = true;

    // Snapshots hold the entries alive while callbacks reshape the lists.
    std::vector<std::shared_ptr<UpdateEntry>> updates = _updates;
    for (auto& e : updates) {
        if (e->dead || e->firstPass > _pass || targetPaused(e->target)) continue;
        e->callback(dt);
    }

    std::vector<std::shared_ptr<Timer>> timers = _timers;
    for (auto& t : timers) {
        if (t->dead || t->firstPass > _pass || targetPaused(t->target)) continue;
        t->elapsed += dt;
        // A long step can cover several ticks: with interval 0.5 and dt 1.2 the loop ticks twice
        // and carries 0.2 over. Both conditions are tested again each round because the callback
        // may have unscheduled or paused the target.
        while (!t->dead && !targetPaused(t->target)) {
            double threshold = t->nextThreshold();
            if (t->elapsed < threshold - kTickTolerance) break;
            float since = static_cast<float>(t->elapsed);
            // An every-frame timer is handed the time since its last tick, not the total.
            t->elapsed = threshold <= 0 ? 0 : std::max(0.0, t->elapsed - threshold);
            ++t->ticks;
            if (t->finished()) {
                // Marked before the callback runs, so that a callback scheduling the same key
                // again creates a new timer instead of altering this finished one.
                t->dead = true;
                _needsPurge = true;
            }
            // The callback may unschedule this very timer or free its target; the entry stays
            // alive in the snapshot until the pass ends.
            auto callback = t->callback;
            // Called through a copy, since rescheduling the key from inside assigns to t->callback
            // and would replace the function while it executes.
            callback(since);
            if (threshold <= 0) break;  // an every-frame timer ticks once per pass
        }
    }

    if (outer) {
        _updating = false;
        if (_needsPurge) purge();
    }
}

void Scheduler::performFunctionInEngineThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queue.push_back(std::move(function));
}

void Scheduler::runFunctionsInEngineThread() {
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        functions.swap(_queue);
    }
    // Run after the lock is released: a function that queues another would otherwise block on the
    // mutex its own thread holds.
    for (auto& f : functions) f();
}

void Scheduler::clearFunctionsInEngineThread() {
    // Declared outside the locked block so that the dropped functions are destroyed after
    // unlocking; a captured object's destructor may then use the queue.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        dropped.swap(_queue);
    }
}

}  // namespace engine
