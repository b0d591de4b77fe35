/*
 * Plays small skeleton movements through a harness stepped at 60 Hz and checks which events come
 * out, at which step, and where the bones stand. An installed callback appends a line to the
 * fixture's shared `events`, and `startRecording` sets the frame its numbers count from. `play`
 * only arms a movement: START is reported by the next step, so a callback set before that step
 * still sees it. Pose checks read world coordinates, with the doll at (300, 400).
 */
#include <functional>

#include "ArmatureFixture.h"

namespace engine::test {
namespace {

using Events = std::vector<std::string>;

// One row of the event table. `frames` counts 60 Hz steps, not animation frames, and `events` must
// match in full and in order, so an extra event fails as surely as a missing one.
struct EventCase {
    const char* what;
    std::function<void(ArmatureAnimation*)> play;
    int frames;
    std::vector<std::string> events;
    bool playingAfter;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EventCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.what; }

class MovementEvents : public ArmatureTest, public ::testing::WithParamInterface<EventCase> {};

// 24 fps stepped at 60 Hz: a 12-frame pass takes 30 steps, a 6-frame pass 15.
TEST_P(MovementEvents, ComeAtTheRightFrames) {
    Armature* doll = addDoll();
    record(doll);
    startRecording();
    GetParam().play(doll->getAnimation());
    harness.step(GetParam().frames);
    EXPECT_EQ(events, GetParam().events) << GetParam().what;
    EXPECT_EQ(doll->getAnimation()->isPlaying(), GetParam().playingAfter) << GetParam().what;
}

// Step counts run to the last expected event or beyond it, to show that nothing else follows. For
// example, 46 steps of a 15-step cycle give ends at 15, 30 and 45 only.
const EventCase kEventCases[] = {
    {"the file's once: start, then complete at its end, then nothing",
     [](ArmatureAnimation* a) { a->play("once"); }, 60, {"1 START once", "30 COMPLETE once"}, false},
    {"the file's loop, played by index",
     [](ArmatureAnimation* a) { a->playWithIndex(1); }, 46,
     {"1 START cycle", "15 LOOP_COMPLETE cycle", "30 LOOP_COMPLETE cycle", "45 LOOP_COMPLETE cycle"}, true},
    {"loop argument 2 makes a once movement loop",
     [](ArmatureAnimation* a) { a->play("once", -1, 2); }, 61,
     {"1 START once", "30 LOOP_COMPLETE once", "60 LOOP_COMPLETE once"}, true},
    {"loop argument 0 plays a looping movement once",
     [](ArmatureAnimation* a) { a->play("cycle", -1, 0); }, 40, {"1 START cycle", "15 COMPLETE cycle"}, false},
    {"a blend time does not move the events",
     [](ArmatureAnimation* a) { a->play("cycle", 4); }, 15, {"1 START cycle", "15 LOOP_COMPLETE cycle"}, true},
    {"playing again restarts the movement",
     [](ArmatureAnimation* a) {
         // This movement leaves no START in the expected list: its event was still waiting for a
         // step when the second `play` replaced it.
         a->play("once");
         a->play("cycle");
     },
     15, {"1 START cycle", "15 LOOP_COMPLETE cycle"}, true},
    {"an unknown movement changes nothing", [](ArmatureAnimation* a) { a->play("none"); }, 30, {}, false},
    {"stop halts without an event",
     [](ArmatureAnimation* a) {
         // No step runs between these two calls, so the pending START is dropped as well and the
         // list stays empty.
         a->play("once");
         a->stop();
     },
     40, {}, false},
};

INSTANTIATE_TEST_SUITE_P(Armature, MovementEvents, ::testing::ValuesIn(kEventCases));

// A pass far shorter than a frame (a tiny duration, or a long frame after a pause) ends once per
// frame; the passes the frame jumps over are skipped, not counted one by one for ever.
TEST_F(ArmatureTest, AFrameLongerThanManyPassesEndsOnePass) {
    // One step advances 0.4 animation frames, which is about 4e29 passes of this duration, far too
    // many to loop over or to hold in an int.
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(writeFile("blink.json", R"({
      "version": 1, "armature": "blink", "frameRate": 24, "bones": [{"name": "b"}],
      "movements": [{"name": "tiny", "duration": 1e-30, "loop": true}]})")));
    Armature* blink = Armature::create("blink");
    ASSERT_NE(blink, nullptr);
    scene->addChild(blink);
    record(blink);
    startRecording();
    blink->getAnimation()->play("tiny");
    harness.step(3);
    EXPECT_EQ(events, (Events{"1 START tiny", "1 LOOP_COMPLETE tiny", "2 LOOP_COMPLETE tiny", "3 LOOP_COMPLETE tiny"}));
    // Both armatures write to the same `events`, so a movement still looping here would mix its
    // lines into the doll's.
    blink->getAnimation()->stop();

    Armature* doll = addDoll();
    record(doll);
    doll->getAnimation()->play("cycle");
    // Uses up the START, so that the clear below leaves only what the long update reports.
    harness.step();
    events.clear();
    // The direct call bypasses the harness, so its frame counter stays at 3 + 1 steps and the
    // event is numbered 4. Ten seconds at 24 fps are 240 frames, or 240 / 6 = 40 passes, reported
    // as one.
    doll->update(10);  // one frame of ten seconds: forty six-frame cycles
    EXPECT_EQ(events, Events{"4 LOOP_COMPLETE cycle"});
    EXPECT_TRUE(doll->getAnimation()->isPlaying());
}

TEST_F(ArmatureTest, ACompletedMovementHoldsItsLastPose) {
    Armature* doll = addDoll();
    Bone* torso = doll->getBone("torso");
    doll->getAnimation()->play("once");
    harness.step(15);  // frame 6 of 12: half way from x 0 to 24
    EXPECT_NEAR(world(torso).x, 312, 1e-3);
    // Step 45 lies 15 steps past the end, so the pose, the movement's name and its frame must all
    // outlast the COMPLETE.
    harness.step(30);
    EXPECT_NEAR(world(torso).x, 324, 1e-3);
    EXPECT_EQ(doll->getAnimation()->getCurrentMovementID(), "once");
    EXPECT_FLOAT_EQ(doll->getAnimation()->getCurrentFrame(), 12);
}

struct PoseCase {
    float frame;
    Vec2 origin;      // the head's origin, world
    float rotation;   // of the head's x axis, degrees clockwise
    float xLength;    // of the head's unit axes in world points
    float yLength;
};

// The head's keys: held at rest until frame 6, a straight line to
// (+12, −24, 90°, ×3, ×0.5) at frame 18, held after.
TEST_F(ArmatureTest, KeyframesInterpolatePositionRotationAndScale) {
    // Rest is the doll's (300, 400) plus the head's (0, 50). Frame 12 is halfway between the keys:
    // x 300 + 6, y 450 − 12, 45°, scales 1 + 2 / 2 = 2 and 1 − 0.5 / 2 = 0.75.
    const PoseCase cases[] = {
        {0, {300, 450}, 0, 1, 1},      {6, {300, 450}, 0, 1, 1},         {12, {306, 438}, 45, 2, 0.75f},
        {18, {312, 426}, 90, 3, 0.5f}, {24, {312, 426}, 90, 3, 0.5f},
    };
    Armature* doll = addDoll();
    Bone* head = doll->getBone("head");
    for (const PoseCase& c : cases) {
        // Each case starts over from frame 0, so the step count below is absolute: frame 18 takes
        // 45 steps. Frame 0 takes none and reads the pose straight after `play`.
        doll->getAnimation()->play("pose");
        harness.step(static_cast<int>(std::lround(c.frame * 2.5f)));
        Vec2 origin = world(head);
        Vec2 xAxis = world(head, {1, 0}) - origin;
        Vec2 yAxis = world(head, {0, 1}) - origin;
        EXPECT_NEAR(origin.x, c.origin.x, 1e-3) << "frame " << c.frame;
        EXPECT_NEAR(origin.y, c.origin.y, 1e-3) << "frame " << c.frame;
        // World y points up and atan2 grows counter-clockwise, so y is negated to get clockwise
        // degrees: at frame 18 the axis is (0, −3) and atan2(3, 0) gives 90.
        EXPECT_NEAR(std::atan2(-xAxis.y, xAxis.x) * 180 / M_PI, c.rotation, 1e-3) << "frame " << c.frame;
        EXPECT_NEAR(std::hypot(xAxis.x, xAxis.y), c.xLength, 1e-4) << "frame " << c.frame;
        EXPECT_NEAR(std::hypot(yAxis.x, yAxis.y), c.yLength, 1e-4) << "frame " << c.frame;
    }
    // The eye hangs on the head: (5, 5) scaled by (3, 0.5) and turned a quarter clockwise.
    Vec2 eye = world(doll->getBone("eye")) - world(head);
    // Needs the head as the last case left it, at frame 24. Scaling gives (15, 2.5), and a
    // clockwise quarter turn maps (x, y) to (y, −x), hence (2.5, −15).
    EXPECT_NEAR(eye.x, 2.5, 1e-3);
    EXPECT_NEAR(eye.y, -15, 1e-3);
}

TEST_F(ArmatureTest, SwitchingMovementsBlendsOverTheBlendTime) {
    Armature* doll = addDoll();
    Bone* torso = doll->getBone("torso");
    auto torsoRotation = [&] {
        Vec2 axis = world(torso, {1, 0}) - world(torso);
        return std::atan2(-axis.y, axis.x) * 180 / M_PI;
    };
    doll->getAnimation()->play("lean", 4);
    // A blend starts from the pose already shown, so nothing has moved yet. Both keys of the
    // movement hold 30°, which makes the angle depend on the blend alone: 30 × 2 / 4 = 15 after
    // five steps.
    EXPECT_NEAR(torsoRotation(), 0, 1e-3);
    harness.step(5);  // 2 of 4 blend frames
    EXPECT_NEAR(torsoRotation(), 15, 1e-3);
    harness.step(5);
    EXPECT_NEAR(torsoRotation(), 30, 1e-3);
    // Without a blend the new movement's pose is there at once.
    doll->getAnimation()->play("once", 0);
    // Read without a step in between. The new movement's torso keys give no rotation, so the bone
    // returns to 0.
    EXPECT_NEAR(torsoRotation(), 0, 1e-3);
}

TEST_F(ArmatureTest, CallbackSwitchesMovementsAndClearsItselfFromInside) {
    Armature* doll = addDoll();
    ArmatureAnimation* animation = doll->getAnimation();
    startRecording();
    std::string second = " (second)";
    // Built before the first callback, which captures a copy of it and can install it later.
    std::function<void(Armature*, MovementEventType, const std::string&)> secondCallback =
        [this, second](Armature* armature, MovementEventType type, const std::string& id) {
            note(type, id, second);
            if (type == MovementEventType::COMPLETE) {
                // Replaces the function that is running at this moment. The next line still reads
                // `this` and `second` from its captures, so they must survive until the call
                // returns.
                armature->getAnimation()->setMovementEventCallFunc(nullptr);
                note(type, id, second + " cleared");  // its own captures are still alive
                // No callback is installed any more, so this movement runs without adding a START
                // to the list.
                armature->getAnimation()->play("cycle");
            }
        };
    std::string first = " (first)";
    animation->setMovementEventCallFunc(
        [this, first, secondCallback](Armature* armature, MovementEventType type, const std::string& id) {
            note(type, id, first);
            if (type == MovementEventType::LOOP_COMPLETE) {
                armature->getAnimation()->setMovementEventCallFunc(secondCallback);
                // Called during step 15, so its START comes at step 16 and its end at 15 + 30 =
                // 45.
                armature->getAnimation()->play("once");
                note(type, id, first + " replaced");
            }
        });
    animation->play("cycle");

    harness.step(15);
    EXPECT_EQ(animation->getCurrentMovementID(), "once");
    EXPECT_FLOAT_EQ(animation->getCurrentFrame(), 0);  // the old pass's remainder is not carried over
    harness.step(60);
    EXPECT_EQ(events, (Events{"1 START cycle (first)", "15 LOOP_COMPLETE cycle (first)",
                               "15 LOOP_COMPLETE cycle (first) replaced", "16 START once (second)",
                               "45 COMPLETE once (second)", "45 COMPLETE once (second) cleared"}));
    EXPECT_EQ(animation->getCurrentMovementID(), "cycle");
    EXPECT_TRUE(animation->isPlaying());
}

TEST_F(ArmatureTest, CallbackMayTakeTheArmatureOffStage) {
    Armature* doll = addDoll();
    int calls = 0;
    doll->getAnimation()->setMovementEventCallFunc([&calls](Armature* armature, MovementEventType type,
                                                            const std::string&) {
        ++calls;
        // The armature leaves the scene in the middle of its own update. After the steps the test
        // looks only at `calls` and the scene, because the removal may have freed the doll.
        if (type == MovementEventType::LOOP_COMPLETE) armature->removeFromParent();
    });
    doll->getAnimation()->play("cycle");
    harness.step(40);
    // START and the first LOOP_COMPLETE at step 15; the 25 steps left add nothing.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(ArmatureTest, MovesOnlyWhileOnStage) {
    Armature* doll = addDoll();
    record(doll);
    startRecording();
    // Keeps the doll alive while no parent holds it; the matching release waits until the scene
    // has taken it back.
    doll->retain();
    doll->getAnimation()->play("cycle");
    doll->removeFromParent();
    harness.step(30);
    EXPECT_TRUE(events.empty());
    scene->addChild(doll);
    doll->release();
    harness.step(15);
    // The 30 steps off stage count in the numbers but do not advance the movement: the pending
    // START comes at 31 and the pass ends at 30 + 15 = 45.
    EXPECT_EQ(events, (Events{"31 START cycle", "45 LOOP_COMPLETE cycle"}));
}

}  // namespace
}  // namespace engine::test
