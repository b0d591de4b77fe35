/*
 * Plays scripted fingers on a layout of buttons and compares what was heard, as one string, with
 * what each case expects. The floor behind the layout records a touch that no button took, so
 * "floor began" proves that the touch was let through. Two tables feed the parameterised tests,
 * one of finger paths and one of ways to make a button dead; the remaining tests cover the pressed
 * look, listeners and callbacks that change the layout under their own feet.
 */
#include <functional>

#include "UiTestSupport.h"

namespace uitest {
namespace {

using namespace engine::ui;

// A screen's layout over a play area (the floor): a panel holding the button "ok" (world rect
// 200..300 × 220..280), and two overlapping buttons, "front" drawn above "back".
class ButtonTouch : public UiTest {
public:
    // The button sits at (150, 150) in a box whose corner is at (100, 100), which gives the centre
    // (250, 250) in kOk. "front" spans x 510 to 610 and "back" 530 to 630, so x 550 hits both and
    // x 620 only "back". The plain node "holder" lets tests hide or detach the layout from above.
    void SetUp() override {
        UiTest::SetUp();
        picture("btn.png", 100, 60, {0, 255, 0, 255});
        picture("btn_on.png", 100, 60, {0, 0, 255, 255});
        picture("btn_off.png", 100, 60, {90, 90, 90, 255});
        root = load(R"({"version": 1, "root": {"kind": "panel", "name": "root", "size": [640, 960],
            "touchEnabled": true, "children": [
          {"kind": "panel", "name": "box", "position": [100, 100], "size": [300, 300], "touchEnabled": true,
           "children": [{"kind": "button", "name": "ok", "tag": 5, "position": [150, 150], "normal": "btn.png",
                         "pressed": "btn_on.png", "disabled": "btn_off.png", "pressedZoom": true}]},
          {"kind": "button", "name": "front", "position": [560, 100], "normal": "btn.png", "z": 2},
          {"kind": "button", "name": "back", "position": [580, 100], "normal": "btn.png", "z": 1}]}})");
        ASSERT_NE(root, nullptr);
        holder = engine::Node::create();
        scene->addChild(holder, 3);
        holder->addChild(root);
        ok = dynamic_cast<Button*>(find(root, "ok"));
        ASSERT_NE(ok, nullptr);
        for (const char* name : {"ok", "front", "back"}) record(find(root, name));
        harness.step();  // from here on only the scene holds the layout
    }

    void tap(Vec2 at) {
        harness.touchDown(0, at);
        harness.touchUp(0, at);
    }

    static constexpr Vec2 kOk{250, 250};
    Widget* root = nullptr;
    engine::Node* holder = nullptr;
    Button* ok = nullptr;
};

// For 'c' the point is ignored, as a cancel carries no position.
struct Step {
    char what;  // 'd' down, 'm' move, 'u' up, 'c' cancel
    Vec2 at;
};

struct Path {
    const char* name;
    std::vector<Step> steps;
    const char* heard;
};

// GoogleTest finds this by argument type and shows the case's name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const Path& c, std::ostream* os) { *os << c.name; }

class ButtonPaths : public ButtonTouch, public ::testing::WithParamInterface<Path> {};

TEST_P(ButtonPaths, ReportWhatTheFingerDid) {
    for (const Step& s : GetParam().steps) {
        switch (s.what) {
            case 'd': harness.touchDown(0, s.at); break;
            case 'm': harness.touchMove(0, s.at); break;
            case 'u': harness.touchUp(0, s.at); break;
            case 'c': harness.touchCancel(0); break;
        }
    }
    EXPECT_EQ(takeHeard(), GetParam().heard);
}

// The edge case uses two opposite corners of the button, so the border counts as inside. A finger
// belongs to whoever took its first touch: sliding off and back still ends on the button, while
// one that starts beside it stays the floor's, which records only the beginning. GoogleTest builds
// test names from these names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonPaths,
    ::testing::Values(
        Path{"TapInside", {{'d', {250, 250}}, {'u', {250, 250}}}, "ok began, ok ended"},
        Path{"TapOnTheEdge", {{'d', {200, 220}}, {'u', {300, 280}}}, "ok began, ok ended"},
        Path{"ReleasedOutside", {{'d', {250, 250}}, {'m', {350, 250}}, {'u', {350, 250}}},
             "ok began, ok moved, ok canceled"},
        Path{"OutAndBackIn", {{'d', {250, 250}}, {'m', {350, 250}}, {'m', {260, 250}}, {'u', {260, 250}}},
             "ok began, ok moved, ok moved, ok ended"},
        Path{"Cancelled", {{'d', {250, 250}}, {'c', {}}}, "ok began, ok canceled"},
        Path{"StartedOutsideSlidesIn", {{'d', {150, 250}}, {'m', {250, 250}}, {'u', {250, 250}}}, "floor began"},
        Path{"OverlapTheFrontOneTakesIt", {{'d', {550, 100}}, {'u', {550, 100}}}, "front began, front ended"},
        Path{"BackOneOutsideTheFront", {{'d', {620, 100}}, {'u', {620, 100}}}, "back began, back ended"}),
    [](const auto& info) { return std::string(info.param.name); });

// One function both kills and revives the button. It takes the fixture as an argument because the
// table is built before any fixture exists, and it reaches the fixture's members from outside,
// which is why they are public.
struct Dead {
    const char* name;
    std::function<void(ButtonTouch&, bool dead)> set;
};

void PrintTo(const Dead& c, std::ostream* os) { *os << c.name; }

class DeadButton : public ButtonTouch, public ::testing::WithParamInterface<Dead> {};

// A dead button neither reports nor swallows: the touch goes on to the play area behind.
TEST_P(DeadButton, LetsTheTouchThroughUntilItIsLiveAgain) {
    GetParam().set(*this, true);
    tap(kOk);
    EXPECT_EQ(takeHeard(), "floor began");
    GetParam().set(*this, false);
    tap(kOk);
    EXPECT_EQ(takeHeard(), "ok began, ok ended");
}

// The hidden cases climb from the button to a plain node that is no widget, so visibility has to
// count along the whole parent chain.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeadButton,
    ::testing::Values(
        Dead{"HiddenItself", [](ButtonTouch& t, bool dead) { t.ok->setVisible(!dead); }},
        Dead{"HiddenPanelAbove", [](ButtonTouch& t, bool dead) { find(t.root, "box")->setVisible(!dead); }},
        Dead{"HiddenRoot", [](ButtonTouch& t, bool dead) { t.root->setVisible(!dead); }},
        Dead{"HiddenPlainNodeAboveTheLayout", [](ButtonTouch& t, bool dead) { t.holder->setVisible(!dead); }},
        Dead{"Disabled", [](ButtonTouch& t, bool dead) { t.ok->setEnabled(!dead); }},
        Dead{"TouchOff", [](ButtonTouch& t, bool dead) { t.ok->setTouchEnabled(!dead); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTouch, PanelsLetTouchesThroughWhateverTheFileSays) {
    // SetUp's layout asks for touch on both panels, yet they are loaded with it off.
    EXPECT_FALSE(root->isTouchEnabled());
    EXPECT_FALSE(find(root, "box")->isTouchEnabled());
    tap({120, 120});  // on the panel "box", beside the button
    tap({20, 900});   // on the root only
    EXPECT_EQ(takeHeard(), "floor began, floor began");
}

TEST_F(ButtonTouch, ShowsItsPressedLookOnlyWhileTheFingerIsOverIt) {
    EXPECT_EQ(ok->getCurrentFile(), "btn.png");
    harness.touchDown(0, kOk);
    EXPECT_TRUE(ok->isHighlighted());
    EXPECT_EQ(ok->getCurrentFile(), "btn_on.png");
    // The zoom scale is left at its default here, which adds a tenth to the picture's size.
    EXPECT_FLOAT_EQ(ok->getPictureScale(), 1.1f);
    EXPECT_FLOAT_EQ(ok->getScale(), 1.0f);  // the widget's own scale is the game's to animate
    harness.touchMove(0, {350, 250});
    EXPECT_EQ(ok->getCurrentFile(), "btn.png");
    EXPECT_FLOAT_EQ(ok->getPictureScale(), 1.0f);
    harness.touchMove(0, kOk);
    EXPECT_FLOAT_EQ(ok->getPictureScale(), 1.1f);
    harness.touchUp(0, kOk);
    EXPECT_FALSE(ok->isHighlighted());
    EXPECT_FLOAT_EQ(ok->getPictureScale(), 1.0f);

    // This turns off only the growth; the pressed picture still appears.
    ok->setPressedActionEnabled(false);
    harness.touchDown(0, kOk);
    EXPECT_FLOAT_EQ(ok->getPictureScale(), 1.0f);
    EXPECT_EQ(ok->getCurrentFile(), "btn_on.png");
    // Held while its screen leaves: it does not come back pressed.
    engine::RefPtr<Widget> keep(root);
    // Without the reference in keep this could free the whole layout, since only the scene holds
    // it after SetUp, and ok would dangle.
    root->removeFromParent();
    EXPECT_FALSE(ok->isHighlighted());
    harness.touchUp(0, kOk);

    ok->setEnabled(false);
    EXPECT_EQ(ok->getCurrentFile(), "btn_off.png");
}

TEST_F(ButtonTouch, RemovingTheListenersOfTheRootAndBelowSilencesEveryButton) {
    // The floor is outside root, so its listener survives and hears both taps.
    dispatcher()->removeEventListenersForTarget(root, true);
    tap(kOk);
    tap({550, 100});
    EXPECT_EQ(takeHeard(), "floor began, floor began");

    // Entering the stage again listens again, once.
    engine::RefPtr<Widget> keep(root);
    root->removeFromParent();
    holder->addChild(root);
    tap(kOk);
    EXPECT_EQ(takeHeard(), "ok began, ok ended");
    // Nothing has stripped the listeners this time, so leaving and entering alone must still yield
    // one began and one ended.
    root->removeFromParent();
    holder->addChild(root);
    tap(kOk);
    EXPECT_EQ(takeHeard(), "ok began, ok ended");
}

TEST_F(ButtonTouch, TheCallbackMayClearItselfOrTakeTheLayoutAway) {
    // Cleared (as a screen does when it leaves): the button still swallows its touches.
    ok->addTouchEventListener(nullptr);
    tap(kOk);
    EXPECT_EQ(takeHeard(), "");

    // The callback is replaced while it runs, so it records first and touches none of its captures
    // after the clearing. The release then goes unheard.
    ok->addTouchEventListener([this](engine::Ref*, Widget::TouchEventType type) {
        heard.push_back(std::string("ok ") + typeName(type));
        ok->addTouchEventListener(nullptr);
    });
    tap(kOk);
    EXPECT_EQ(takeHeard(), "ok began");

    Widget* front = find(root, "front");
    front->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
        heard.push_back(std::string("front ") + typeName(type));
        // The sender's parent is root, and no extra reference is kept, so the layout may be freed
        // once the touch is over. After this tap root, ok and front must not be used; the last tap
        // needs only a position.
        if (type == Widget::TouchEventType::ENDED) static_cast<Widget*>(sender)->getParent()->removeFromParent();
    });
    tap({550, 100});
    EXPECT_EQ(takeHeard(), "front began, front ended");
    tap({550, 100});
    EXPECT_EQ(takeHeard(), "floor began");
}

}  // namespace
}  // namespace uitest
