/*
 * Opens dialogs over a screen layer and follows them from opening through idle and closing to the
 * report, with taps, back keys and frames supplied by the harness. A choice starts the closing,
 * the panel shrinks, and one frame later the dialog leaves the stage and calls back, which fills
 * the fixture's Report. Tests that tap a button first wait 0.2 s, because taps are ignored while
 * the panel grows; the back key works at once. The remaining tests cover the order in which owners
 * are asked for the back key and how the dimming layer swallows touches.
 */
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "event/EventListenerTouchOneByOne.h"
#include "frame/EventLayer.h"
#include "frame/KeyBackEvent.h"
#include "frame/MyDialog.h"
#include "render/TextureCache.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "widgets/EventSprite.h"
#include "widgets/ScaleButton.h"

using namespace engine;
using servicestest::ServicesTest;

namespace {

// What the dialog's callback delivered. The -2 values match neither a button (0 or 1) nor the
// dialog's tag, so a field that was not filled in stands out.
struct Report {
    int calls = 0;
    int tag = -2;
    int button = -2;
    bool offStage = false;
    bool closing = false;
};

// A running scene with one screen layer in it, the way a play screen stands.
class DialogTest : public ServicesTest {
protected:
    // The base class is built before this body runs, so the harness is ready to use here.
    DialogTest() {
        scene = Scene::create();
        screen = Layer::create();
        scene->addChild(screen);
        harness.run(scene);
    }

    // Puts a dialog on the scene, in front of the screen layer, with its callback wired to the
    // report. The one-button form is chosen by an empty last argument.
    MyDialog* open(bool twoButtons = true) {
        MyDialog* dialog = twoButtons ? MyDialog::create("Do you want to start over with a new game?",
                                                         "ui02_btn_yes.png", "ui02_btn_no.png")
                                      : MyDialog::create("No camera", "ui02_btn_ok.png", "");
        EXPECT_NE(dialog, nullptr);
        // The tag comes back through the callback, and it also lets a test check that the scene no
        // longer holds the dialog.
        dialog->setTag(77);
        dialog->dialogCallback = [this](MyDialog* d, int tag, int button) {
            ++report.calls;
            report.tag = tag;
            report.button = button;
            // Reading the dialog here is what the kept reference makes safe.
            report.offStage = d->getParent() == nullptr && !d->isRunning();
            // True when the dialog still says Closing at the time of the report and remembers the
            // same button that it passes to the callback.
            report.closing = d->getState() == MyDialog::State::Closing && d->getPressedButton() == button;
        };
        scene->addChild(dialog);
        return dialog;
    }

    // Converts through the panel's present scale, so during the opening it gives the button's
    // place on the partly grown panel.
    static Vec2 buttonPoint(MyDialog* dialog, int tag) {
        Node* button = dialog->getPanel()->getChildByTag(tag);
        EXPECT_NE(button, nullptr);
        return dialog->getPanel()->convertToWorldSpace(button->getPosition());
    }

    // Steps until the panel has shrunk away; returns the frames that took.
    int stepUntilShrunk(MyDialog* dialog) {
        int frames = 0;
        // The limit of 60 frames makes a dialog that never shrinks fail the checks that follow
        // instead of hanging the test.
        while (dialog->getPanel()->getScale() > 0 && frames < 60) {
            harness.step();
            ++frames;
        }
        return frames;
    }

    Scene* scene = nullptr;
    Layer* screen = nullptr;
    Report report;
};

}  // namespace

TEST_F(DialogTest, EachButtonClosesTheDialogWhichLeavesBeforeItReports) {
    for (int button : {MyDialog::kButtonYes, MyDialog::kButtonNo}) {
        // Each round starts from an empty report, so the count of one call belongs to this dialog.
        report = Report{};
        MyDialog* dialog = open();
        EXPECT_EQ(dialog->getLocalZOrder(), 9999);
        // The panel starts at nothing and grows to full size, which makes a scale of 0 mean both
        // "just opened" and "shrunk away".
        EXPECT_EQ(dialog->getPanel()->getScale(), 0);
        harness.advance(0.2);
        ASSERT_EQ(dialog->getState(), MyDialog::State::Idle);
        EXPECT_FLOAT_EQ(dialog->getPanel()->getScale(), 1);

        harness.tap(buttonPoint(dialog, button));
        EXPECT_EQ(dialog->getState(), MyDialog::State::Closing);
        int frames = stepUntilShrunk(dialog);
        // 0.15 s at 60 frames a second is 9 frames, plus one for the action's first step at time
        // zero: 10, with one frame allowed either way.
        EXPECT_NEAR(frames, 0.15 * 60 + 1, 1);
        // Shrunk, still on stage: it leaves and reports on the next frame.
        EXPECT_EQ(report.calls, 0);
        EXPECT_EQ(dialog->getParent(), scene);
        harness.step();
        EXPECT_EQ(report.calls, 1);
        EXPECT_EQ(report.tag, 77);
        EXPECT_EQ(report.button, button);
        EXPECT_TRUE(report.offStage);
        EXPECT_TRUE(report.closing);
        // Further frames must not repeat the report.
        harness.step(5);
        EXPECT_EQ(report.calls, 1);
        EXPECT_EQ(scene->getChildByTag(77), nullptr);
    }
}

TEST_F(DialogTest, WithoutANoImageThereIsOneOkButton) {
    MyDialog* dialog = open(false);
    Sprite* panel = dialog->getPanel();
    EXPECT_EQ(panel->getPosition(), Vec2(320, 480));
    // The single OK button has tag 0, the same as yes in the two-button form, so a tap on it is
    // reported as 0.
    auto* ok = dynamic_cast<ScaleButton*>(panel->getChildByTag(0));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(panel->getChildByTag(1), nullptr);
    EXPECT_EQ(ok->getPosition(), Vec2(panel->getContentSize().width / 2, 80));
    EXPECT_NE(ok->getDescriptionPicture().find("popup_btn_ok.png"), std::string::npos);
    // Ends up as the last label among the panel's children.
    Label* text = nullptr;
    for (Node* child : panel->getChildren())
        if (auto* label = dynamic_cast<Label*>(child)) text = label;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "No camera");
    // The text sits 45 units above the middle of the panel, leaving room for the button row at
    // height 80.
    EXPECT_EQ(text->getPosition(),
              Vec2(panel->getContentSize().width / 2, panel->getContentSize().height / 2 + 45));

    harness.advance(0.2);
    harness.tap(buttonPoint(dialog, 0));
    stepUntilShrunk(dialog);
    harness.step();
    EXPECT_EQ(report.calls, 1);
    EXPECT_EQ(report.button, 0);
}

TEST_F(DialogTest, TheImageArgumentsOnlyChooseBetweenOneAndTwoButtons) {
    struct Button {
        int tag;
        const char* picture;
        float dx;  // from the middle of the panel
    };
    struct Case {
        const char* yes;
        const char* no;
        std::vector<Button> buttons;
    };
    // The second row passes names unrelated to any button picture and still expects the yes and no
    // pictures. What counts is whether the last argument is empty, as in the third row.
    const Case cases[] = {
        {"ui02_btn_yes.png", "ui02_btn_no.png", {{0, "popup_btn_yes.png", 90}, {1, "popup_btn_no.png", -90}}},
        {"anything.png", "x", {{0, "popup_btn_yes.png", 90}, {1, "popup_btn_no.png", -90}}},
        {"ui02_btn_yes.png", "", {{0, "popup_btn_ok.png", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.yes) + " / " + c.no);
        // The dialog is never put on stage here: its buttons exist as soon as create returns.
        MyDialog* dialog = MyDialog::create("Sure?", c.yes, c.no);
        ASSERT_NE(dialog, nullptr);
        Sprite* panel = dialog->getPanel();
        size_t buttons = 0;
        // The comparison is evaluated before the addition, so each child that is a ScaleButton
        // adds 1 and the text label adds 0.
        for (Node* child : panel->getChildren()) buttons += dynamic_cast<ScaleButton*>(child) != nullptr;
        EXPECT_EQ(buttons, c.buttons.size());
        for (const Button& b : c.buttons) {
            auto* button = dynamic_cast<ScaleButton*>(panel->getChildByTag(b.tag));
            ASSERT_NE(button, nullptr);
            EXPECT_NE(button->getDescriptionPicture().find(b.picture), std::string::npos) << b.picture;
            // Yes stands 90 units right of the middle and no 90 units left; a lone button has an
            // offset of 0.
            EXPECT_EQ(button->getPosition(), Vec2(panel->getContentSize().width / 2 + b.dx, 80));
        }
    }
}

TEST_F(DialogTest, TapsDuringTheOpeningDoNothingAndNeverReachTheScreen) {
    Texture2D* texture = TextureCache::getInstance()->addImage("ui02_btn_yes.png");
    EventSprite* behind = EventSprite::createWithTex(texture);
    int reached = 0;
    // The comma expression counts the touch and then returns true to claim it.
    behind->beganCallback = [&](EventSprite*, int, Touch*) { return ++reached, true; };
    screen->addChild(behind);

    MyDialog* dialog = open();
    harness.step(3);  // most of the way grown: the tap lands on the yes button as it is now
    harness.tap(buttonPoint(dialog, 0));
    // Accepts any state but Closing, since what matters is that the tap did not count as a choice.
    EXPECT_NE(dialog->getState(), MyDialog::State::Closing);
    harness.advance(0.3);
    EXPECT_EQ(dialog->getState(), MyDialog::State::Idle);
    EXPECT_EQ(report.calls, 0);

    // The dialog is idle and still open, so this second tap checks that it keeps touches from the
    // screen after the opening too.
    behind->setPosition(Vec2(100, 100));
    harness.tap(Vec2(100, 100));
    EXPECT_EQ(reached, 0);
}

// Unlike a tap, the back key is accepted while the panel is still growing, and it counts as no.
TEST_F(DialogTest, TheBackKeyClosesAsNoAlsoDuringTheOpening) {
    MyDialog* dialog = open();
    harness.step(3);
    // Makes sure that three frames have not finished the opening; otherwise the key would be
    // tested in the wrong state.
    ASSERT_EQ(dialog->getState(), MyDialog::State::Opening);
    harness.backKey();
    EXPECT_EQ(dialog->getState(), MyDialog::State::Closing);
    EXPECT_EQ(dialog->getPressedButton(), MyDialog::kButtonNo);
    // The flag tells whether some owner consumed the last back key.
    EXPECT_TRUE(KeyBackEvent::onBackFalag);
    stepUntilShrunk(dialog);
    // The opening's own end never brings the dialog back to idle.
    EXPECT_EQ(dialog->getState(), MyDialog::State::Closing);
    harness.step();
    EXPECT_EQ(report.calls, 1);
    EXPECT_EQ(report.button, MyDialog::kButtonNo);
}

TEST_F(DialogTest, TheBackKeyDuringTheClosingIsSwallowedAndIgnored) {
    int screenAsked = 0;
    // This handler only counts and declines, so it shows whether a key got past the dialog without
    // affecting the outcome.
    KeyBackEvent::getInstance()->addBackEvent([&] { return ++screenAsked, false; }, screen);
    MyDialog* dialog = open();
    harness.advance(0.2);
    harness.tap(buttonPoint(dialog, MyDialog::kButtonYes));
    harness.step(2);
    harness.backKey();
    EXPECT_TRUE(KeyBackEvent::onBackFalag);
    stepUntilShrunk(dialog);
    harness.backKey();  // between the shrink and the leaving
    harness.step();
    EXPECT_EQ(report.calls, 1);
    // The choice made by the tap stands; the later back keys do not turn it into no.
    EXPECT_EQ(report.button, MyDialog::kButtonYes);
    EXPECT_EQ(screenAsked, 0);

    // Gone: the key reaches the screen again.
    harness.backKey();
    EXPECT_EQ(screenAsked, 1);
}

TEST_F(DialogTest, BackKeyAsksOwnersFrontMostFirstAndTheFirstYesWins) {
    Layer* popup = Layer::create();
    scene->addChild(popup);  // added after the screen: in front of it
    std::vector<std::string> asked;
    struct Case {
        bool popup, screen, scene;
        std::vector<std::string> expected;
    };
    // In the third row the scene would also say yes, but it is not in the expected list because
    // the screen's yes ends the asking.
    const Case cases[] = {
        {false, false, false, {"popup", "screen", "scene"}},
        {true, false, false, {"popup"}},
        {false, true, true, {"popup", "screen"}},
        {false, false, true, {"popup", "screen", "scene"}},
    };
    for (const Case& c : cases) {
        KeyBackEvent* keys = KeyBackEvent::getInstance();
        // Registered as scene, popup, screen, which is neither the expected order nor its reverse,
        // so the order of asking must come from the stage.
        keys->addBackEvent([&, c] { return asked.push_back("scene"), c.scene; }, scene);
        keys->addBackEvent([&, c] { return asked.push_back("popup"), c.popup; }, popup);
        keys->addBackEvent([&, c] { return asked.push_back("screen"), c.screen; }, screen);
        asked.clear();
        harness.backKey();
        EXPECT_EQ(asked, c.expected);
        // An owner that says yes is either reached or stopped by an earlier yes, so the flag is
        // true whenever one of the three is willing.
        EXPECT_EQ(KeyBackEvent::onBackFalag, c.popup || c.screen || c.scene);
        // Takes every handler off again, so the next round has one per owner. The key press that
        // follows must then ask nobody.
        for (Node* owner : {static_cast<Node*>(scene), static_cast<Node*>(popup), static_cast<Node*>(screen)})
            keys->removeEvent(owner);
        asked.clear();
        harness.backKey();
        EXPECT_TRUE(asked.empty());
    }

    // An owner that has left the stage is not asked.
    KeyBackEvent::getInstance()->addBackEvent([&] { return asked.push_back("popup"), true; }, popup);
    KeyBackEvent::getInstance()->addBackEvent([&] { return asked.push_back("screen"), false; }, screen);
    // Keeps the popup alive after it leaves its parent, so it is passed over for being off stage
    // and not for having been destroyed.
    RefPtr<Layer> keep(popup);
    popup->removeFromParent();
    harness.backKey();
    // The popup would have answered yes and ended the asking, so "screen" alone shows that it was
    // skipped.
    EXPECT_EQ(asked, std::vector<std::string>{"screen"});
}

TEST_F(DialogTest, AnOpenDialogTakesTheBackKeyBeforeTheScreenAndTheScene) {
    std::vector<std::string> asked;
    // The scene would accept the key if it were asked, so an empty list shows that the dialog took
    // it first.
    KeyBackEvent::getInstance()->addBackEvent([&] { return asked.push_back("scene"), true; }, scene);
    KeyBackEvent::getInstance()->addBackEvent([&] { return asked.push_back("screen"), false; }, screen);
    MyDialog* dialog = open();
    harness.advance(0.2);
    harness.backKey();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(dialog->getPressedButton(), MyDialog::kButtonNo);
    // 0.2 s is 12 frames, enough for the shrink of about 10 and for the frame in which the dialog
    // leaves and reports.
    harness.advance(0.2);
    EXPECT_EQ(report.calls, 1);
    EXPECT_EQ(report.button, MyDialog::kButtonNo);
}

TEST_F(DialogTest, TheDimmingLayerSwallowsEveryTouchWhileVisibleAndOnStage) {
    Texture2D* texture = TextureCache::getInstance()->addImage("ui02_btn_yes.png");
    EventSprite* behind = EventSprite::createWithTex(texture);
    behind->setPosition(Vec2(200, 200));
    int reached = 0;
    behind->beganCallback = [&](EventSprite*, int, Touch*) { return ++reached, true; };
    screen->addChild(behind);

    EventLayer* dim = EventLayer::create();
    EXPECT_EQ(dim->getDisplayColor(), Color4B(0, 0, 0, 125));
    // No listener exists until the layer enters the stage.
    EXPECT_EQ(dim->getTouchListener(), nullptr);
    scene->addChild(dim);
    harness.tap(Vec2(200, 200));
    EXPECT_EQ(reached, 0);

    // Hiding the layer is enough to let touches through, although it is still on stage.
    dim->setVisible(false);
    harness.tap(Vec2(200, 200));
    EXPECT_EQ(reached, 1);

    // Made visible again so that the last tap can get through only because the layer has left the
    // stage.
    dim->setVisible(true);
    RefPtr<EventLayer> keep(dim);
    dim->removeFromParent();
    // The listener object outlives the removal but is no longer registered; reading it here needs
    // the reference held above.
    EXPECT_FALSE(dim->getTouchListener()->isRegistered());
    harness.tap(Vec2(200, 200));
    EXPECT_EQ(reached, 2);
}
