/*
 * Checks when the scheduler calls back, by stepping a harness and counting frames or calls. Timers
 * and per-frame updates are registered under a target address, mostly that of a local int that
 * serves purely as an identity, and are then paused, removed or added from inside callbacks. The
 * last tests go through the director and a node, which can hold timers back as a whole.
 */
#include <gtest/gtest.h>

#include <thread>

#include "director/Director.h"
#include "director/Scheduler.h"
#include "scene/Scene.h"
#include "support/Harness.h"

namespace engine::test {
namespace {

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }

// One row of the timing table. repeat counts the ticks after the first, so 2 gives three ticks,
// and a delay replaces the interval before the first tick: 0.5 s then 0.1 s steps tick at frames
// 30, 36 and 42.
struct TickCase {
    const char* what;
    float interval;
    unsigned repeat;
    float delay;
    int frames;
    std::vector<int> tickFrames;  // frames (counted from the one after scheduling) that tick
};
// GoogleTest finds this by its name and prints the label in failure messages instead of the raw
// bytes of the struct.
void PrintTo(const TickCase& c, std::ostream* os) { *os << c.what; }

class TimerTicks : public ::testing::TestWithParam<TickCase> {};

TEST_P(TimerTicks, FirstTickComesOneIntervalOrTheDelayIn) {
    const TickCase& c = GetParam();
    Harness h;
    int target = 0;
    std::vector<int> ticks;
    // Ticks are counted relative to this frame, so frames the harness has already run do not shift
    // the expectations.
    int base = h.frames();
    scheduler()->schedule([&](float) { ticks.push_back(h.frames() - base); }, &target, c.interval, c.repeat, c.delay,
                          false, "t");
    h.step(c.frames);
    EXPECT_EQ(ticks, c.tickFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Scheduler, TimerTicks,
    ::testing::Values(TickCase{"EveryFrame", 0, Scheduler::REPEAT_FOREVER, 0, 3, {1, 2, 3}},
                      TickCase{"OnceNextFrame", 0, 0, 0, 3, {1}},
                      TickCase{"EveryTenthOfASecond", 0.1f, Scheduler::REPEAT_FOREVER, 0, 20, {6, 12, 18}},
                      TickCase{"ThreeTimesAfterADelay", 0.1f, 2, 0.5f, 60, {30, 36, 42}},
                      TickCase{"PressLongerThanTheInterval", 0.3f, Scheduler::REPEAT_FOREVER, 0, 21, {18}},
                      TickCase{"PressShorterThanTheInterval", 0.3f, Scheduler::REPEAT_FOREVER, 0, 15, {}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Scheduler, UnschedulingDiscardsTheElapsedTime) {
    Harness h;
    int target = 0, ticks = 0;
    // Each press lasts 0.25 s, 15 frames, against the 18 needed for a tick. Five presses add up to
    // 1.25 s, so any time carried over from one to the next would produce a tick.
    auto press = [&] { scheduler()->schedule([&](float) { ++ticks; }, &target, 0.3f, false, "blend"); };
    for (int i = 0; i < 5; ++i) {
        press();
        h.advance(0.25);
        scheduler()->unschedule("blend", &target);
        h.step();
    }
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(scheduler()->isScheduled("blend", &target));
}

TEST(Scheduler, CallbacksMayUnscheduleThemselvesAndScheduleOthers) {
    Harness h;
    int target = 0;
    std::vector<std::string> calls;
    scheduler()->schedule(
        [&](float) {
            calls.push_back("first");
            // The callback goes on using its captures after removing itself, so the scheduler has
            // to keep the function alive until it returns.
            scheduler()->unschedule("first", &target);
            scheduler()->schedule([&](float) { calls.push_back("added"); }, &target, 0, false, "added");
            scheduler()->unschedule("later", &target);
        },
        &target, 0, false, "first");
    scheduler()->schedule([&](float) { calls.push_back("later"); }, &target, 0, false, "later");
    // The first pass runs "first", which removes "later" before its turn; the second pass runs
    // "added".
    h.step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}))
        << "an unscheduled timer never runs again, a new one waits for the next pass";
}

TEST(Scheduler, UpdatesRunByPriorityBeforeTimersAndPauseWithTheirTarget) {
    Harness h;
    int a = 0, b = 0, c = 0;
    std::vector<std::string> calls;
    scheduler()->schedule([&](float) { calls.push_back("timer"); }, &a, 0, false, "t");
    scheduler()->scheduleUpdate(&b, 5, false, [&](float) { calls.push_back("late"); });
    scheduler()->scheduleUpdate(&c, -5, false, [&](float) { calls.push_back("early"); });
    h.step();
    // Lower priority numbers run earlier, and the timer comes last although it was registered
    // first.
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "late", "timer"}));
    calls.clear();
    scheduler()->pauseTarget(&a);
    scheduler()->pauseTarget(&c);
    h.step();
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
    scheduler()->unscheduleAllForTarget(&b);
    scheduler()->resumeTarget(&a);
    h.step();
    // The list was not cleared after the previous step, so "late" is left over from there; only
    // "timer" is new, as b is unscheduled and c still paused.
    EXPECT_EQ(calls, (std::vector<std::string>{"late", "timer"}));
}

TEST(Scheduler, PausingTheDirectorStopsTimersAndStoppingTheLoopLeavesOnlyTheEngineThreadQueue) {
    Harness h;
    int target = 0, ticks = 0, queued = 0;
    scheduler()->schedule([&](float) { ++ticks; }, &target, 0, false, "t");
    Director::getInstance()->pause();
    h.step(3);
    EXPECT_EQ(ticks, 0);
    Director::getInstance()->resume();
    Director::getInstance()->stopAnimation();
    std::thread other([&] { scheduler()->performFunctionInEngineThread([&] { ++queued; }); });
    // Joining first guarantees that the function is in the queue before the step. It then runs
    // inside that step on this thread, so a plain int is enough for the count.
    other.join();
    h.step();
    EXPECT_EQ(queued, 1) << "the queue drains while the frame loop is stopped";
    EXPECT_EQ(ticks, 0);
    Director::getInstance()->startAnimation();
    h.step();
    EXPECT_EQ(ticks, 1);
}

TEST(Scheduler, ANodeTimerIsHeldUntilTheNodeRunsAndRemovedByCleanup) {
    Harness h;
    RefPtr<Scene> scene(Scene::create());
    auto* node = Node::create();
    scene->addChild(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0.1f, "t");
    // Twelve frames would be two ticks at 0.1 s. The count of 2 after running for 0.2 s shows that
    // the waiting time was not saved up either.
    h.step(12);
    EXPECT_EQ(ticks, 0);
    h.run(scene);
    h.advance(0.2);
    EXPECT_EQ(ticks, 2);
    node->cleanup();
    EXPECT_FALSE(node->isScheduled("t"));
}

}  // namespace
}  // namespace engine::test
