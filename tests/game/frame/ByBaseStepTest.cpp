/*
 * Drives a screen built from a JSON layout with simulated taps and checks where each named button
 * leads: a scene change, a log line, a dialog or the screen's own touchEnd. LayoutScreen supplies
 * the layout and records the names that touchEnd receives, while the fixture taps a widget by name
 * at its centre. A screen has to be put on stage, normally with startWith, before its buttons
 * answer. Scenes, sounds and log lines live in shared objects, so a test that loops over cases
 * clears them first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "frame/AdsLoadingScene.h"
#include "frame/ByBaseStep.h"
#include "frame/HomeLayer.h"
#include "frame/MyDialog.h"
#include "ui/Helper.h"
#include "ui/LayoutReader.h"
#include "widgets/EventSprite.h"

using namespace engine;
using namespace flowtest;

namespace {

constexpr const char* kNextSound = "sound/new/next.mp3";

// Navigation buttons at the top level and nested two panels deep, a button of the screen's
// own, and a touchable picture that is no button.
constexpr const char* kLayout = R"({
  "version": 1, "designSize": [640, 960],
  "root": {"kind": "panel", "name": "root", "size": [640, 960], "children": [
    {"kind": "button", "name": "public_btn_next", "position": [540, 80], "normal": "guiRes/studio_ui/popup/popup_btn_ok.png"},
    {"kind": "button", "name": "public_btn_back", "position": [100, 80], "normal": "guiRes/studio_ui/popup/popup_btn_ok.png"},
    {"kind": "button", "name": "shop_btn", "position": [320, 80], "normal": "guiRes/studio_ui/popup/popup_btn_ok.png"},
    {"kind": "image", "name": "deco", "position": [320, 480], "touchEnabled": true, "picture": "guiRes/studio_ui/popup/popup_btn_ok.png"},
    {"kind": "panel", "name": "outer", "position": [0, 700], "size": [640, 260], "children": [
      {"kind": "panel", "name": "inner", "position": [400, 20], "size": [240, 200], "children": [
        {"kind": "button", "name": "public_btn_home", "position": [120, 100], "normal": "guiRes/studio_ui/popup/popup_btn_ok.png"}
      ]}
    ]}
  ]}
})";

// Sets layoutRoot in init, before the screen enters a scene, so the buttons are already in place
// when the base class wires them on entry.
class LayoutScreen : public ByBaseStep {
public:
    bool init() override {
        if (!ByBaseStep::init()) return false;
        layoutRoot = ui::LayoutReader::widgetFromJsonString(kLayout, "test-layout.json");
        // A layout that cannot be read fails init, which makeScreen then reports, instead of a
        // null child being added.
        if (!layoutRoot) return false;
        addChild(layoutRoot);
        return true;
    }
    // Receives the buttons that have no navigation role: of the four in the layout, a tap on
    // shop_btn is the one that arrives here.
    void touchEnd(ui::Widget* widget) override { touched.push_back(widget->getName()); }

    // The search goes down through nested panels, so public_btn_home is found inside "outer" and
    // "inner".
    ui::Widget* widget(const std::string& name) { return ui::Helper::seekWidgetByName(layoutRoot, name); }
    bool locked() const { return buttonsLocked; }

    std::vector<std::string> touched;
};

class ByBaseStepTest : public FlowFixture {
protected:
    // Uses EXPECT_NE because a fatal gtest assertion cannot be used in a function that returns a
    // value.
    LayoutScreen* makeScreen() {
        LayoutScreen* screen = createInstance<LayoutScreen>();
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    void tapWidget(LayoutScreen* screen, const std::string& name) { h.tap(centreOf(screen->widget(name))); }
};

TEST_F(ByBaseStepTest, LayoutButtonsLeadToTheirOperationsByName) {
    // What one tap must cause. A null logged means the log is not checked; changes means the
    // queued scene has become the current one.
    struct Case {
        const char* button;
        bool sound;
        const char* logged;
        bool changes;
        bool touchEnd;
        bool dialog;
    };
    const Case cases[] = {
        {"public_btn_next", true, nullptr, true, false, false},
        {"public_btn_back", true, "preScene is null or curentScene", false, false, false},
        {"public_btn_home", false, nullptr, false, false, true},  // nested two panels deep
        {"shop_btn", false, nullptr, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Without these three resets, a scene, sound or log line from the previous case could
        // satisfy or spoil the checks of this one.
        control->reset();
        AudioEngine::getInstance()->clearTrace();
        h.log().clear();
        LayoutScreen* screen = makeScreen();
        startWith(screen);
        // Gives the "next" button a scene to change to. For the other buttons it must stay queued,
        // which the comparison with the current scene shows.
        BaseScene* queued = BaseScene::create(nullptr);
        control->setNextScene(queued);

        tapWidget(screen, c.button);
        // An exact count, so a button that fired twice would fail as well as one that stayed
        // silent.
        EXPECT_EQ(effectsPlayed(kNextSound), c.sound ? 1u : 0u);
        if (c.logged) {
            EXPECT_TRUE(h.log().contains(c.logged));
        }
        EXPECT_EQ(control->isChanging(), c.changes);
        EXPECT_EQ(control->getCurentScene() == queued, c.changes);
        EXPECT_EQ(screen->touched, c.touchEnd ? std::vector<std::string>{c.button} : std::vector<std::string>{});
        EXPECT_EQ(dialog() != nullptr, c.dialog);
        if (c.dialog) {
            EXPECT_TRUE(showsText(dialog(), "Are you sure you want to start over?"));
        }
        // Lets the accepted change run to its end, so the next case does not begin in the middle
        // of a fade.
        if (c.changes) finishFade(queued);
    }
}

TEST_F(ByBaseStepTest, OnlyALiftInsideTheButtonCounts) {
    LayoutScreen* screen = makeScreen();
    startWith(screen);
    Vec2 on = centreOf(screen->widget("shop_btn"));
    // 220 units above shop_btn's position of (320, 80), so the finger is well off the button when
    // it lifts.
    Vec2 away(320, 300);
    h.touchDown(0, on);
    h.step();
    h.touchMove(0, away);
    h.step();
    h.touchUp(0, away);
    h.touchDown(0, on);
    h.step();
    // The finger is still on the button here, so this gesture must be refused for being cancelled,
    // not for where it ended.
    h.touchCancel(0);
    EXPECT_TRUE(screen->touched.empty());
    h.tap(on);
    // The single entry comes from the plain tap; the two gestures before it left nothing behind.
    EXPECT_EQ(screen->touched, std::vector<std::string>{"shop_btn"});
}

TEST_F(ByBaseStepTest, ButtonsAreDeadOutsideTheTimeTheScreenIsOnStage) {
    LayoutScreen* notEntered = makeScreen();
    // Calling touchBtn directly goes around touch dispatch, so the screen's own lock has to refuse
    // the event.
    notEntered->touchBtn(notEntered->widget("shop_btn"), ui::Widget::TouchEventType::ENDED);
    EXPECT_TRUE(notEntered->touched.empty());

    LayoutScreen* oldScreen = makeScreen();
    // The change below lets go of the old scene, yet the old screen is still read after the fade.
    // This reference keeps it alive until the release at the end.
    oldScreen->retain();
    startWith(oldScreen);
    EXPECT_FALSE(oldScreen->locked());
    int decoTouches = 0;
    oldScreen->widget("deco")->addTouchEventListener([&](Ref*, ui::Widget::TouchEventType type) {
        if (type == ui::Widget::TouchEventType::ENDED) ++decoTouches;
    });
    tapWidget(oldScreen, "deco");  // a picture keeps its own handler while on stage
    EXPECT_EQ(decoTouches, 1);
    EXPECT_TRUE(oldScreen->touched.empty());

    LayoutScreen* newScreen = makeScreen();
    BaseScene* next = MyGameScene::create(newScreen);
    control->setNextScene(next);
    control->change(false, true);
    h.step(2);
    // Even with input forced on during the fade, neither screen answers: the old one has
    // locked its buttons and cleared every listener of its layout, the new one is not wired yet.
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    EXPECT_TRUE(oldScreen->locked());
    tapWidget(oldScreen, "shop_btn");
    tapWidget(oldScreen, "deco");
    oldScreen->touchBtn(oldScreen->widget("shop_btn"), ui::Widget::TouchEventType::ENDED);
    // The fade turns at 0.25 s, so by now the new scene is visible but its entrance has not
    // finished, and its buttons must still be locked.
    h.advance(0.3);  // the new scene shows in the second half
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    tapWidget(newScreen, "shop_btn");
    EXPECT_TRUE(oldScreen->touched.empty());
    EXPECT_EQ(decoTouches, 1);
    EXPECT_TRUE(newScreen->touched.empty());
    EXPECT_TRUE(newScreen->locked());

    finishFade(next);
    tapWidget(newScreen, "shop_btn");
    EXPECT_EQ(newScreen->touched, std::vector<std::string>{"shop_btn"});
    oldScreen->release();
}

TEST_F(ByBaseStepTest, HomeAsksThenCoversWithACrossPromotionAdThenFadesHome) {
    LayoutScreen* screen = makeScreen();
    BaseScene* running = startWith(screen);
    tapWidget(screen, "public_btn_home");
    answer(1);  // no: nothing happens
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(findNode<AdsLoadingScene>(running), nullptr);

    tapWidget(screen, "public_btn_home");
    answer(0);
    // The cover is already there because answer runs 0.3 s of frames after the tap, enough for the
    // dialog to close and report.
    AdsLoadingScene* cover = findNode<AdsLoadingScene>(running);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getParent(), running);
    EXPECT_EQ(cover->getAdType(), kTypeCrosspromoAds);
    EXPECT_TRUE(h.log().contains("loadAd"));
    // Choosing yes does not change the scene at once; the running scene stays current while the
    // cover is up.
    EXPECT_EQ(control->getCurentScene(), running);

    h.advance(5.1);  // no ad comes: the cover waits five whole seconds
    BaseScene* home = control->getCurentScene();  // then a new home screen in a plain scene
    ASSERT_NE(home, running);
    EXPECT_EQ(dynamic_cast<MyGameScene*>(home), nullptr);
    EXPECT_NE(findNode<HomeLayer>(home), nullptr);
    // The change home has only begun at this point, so its fade is run out before the test ends.
    finishFade(home);
}

}  // namespace
