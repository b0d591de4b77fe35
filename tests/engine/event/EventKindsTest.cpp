/*
 * Registers touch, keyboard, acceleration and custom listeners with one dispatcher, feeds it
 * events by hand and compares what the callbacks recorded. Callbacks mostly append a short text to
 * the shared `heard` list; takeHeard() returns the texts joined by commas and empties the list, so
 * a check covers just what came since the one before. The order of the texts matters as much as
 * their presence, because it shows which listener the dispatcher reached first.
 */
#include "DispatchFixture.h"
#include "event/Acceleration.h"
#include "event/EventListenerAcceleration.h"
#include "event/EventListenerKeyboard.h"

namespace engine::test {
namespace {

using Key = EventKeyboard::KeyCode;

class EventKinds : public DispatchTest {
public:
    // One listener of each kind, all recording into `heard`.
    void listenToEverything() {
        // The second argument is the answer to "touch began": true claims the touch, which is why
        // the tap in sendOneOfEach() also yields "touch ended".
        listen(addNode(scene, "touch"), true);

        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](Key, Event*) { heard.push_back("key pressed"); };
        // Press and release get different texts, and the release tells Back from other keys, so
        // "key pressed, back released" shows that the key code came through.
        keys->onKeyReleased = [this](Key key, Event*) {
            heard.push_back(key == Key::Back ? "back released" : "key released");
        };
        dispatcher->addEventListenerWithFixedPriority(keys, 1);

        dispatcher->addEventListenerWithSceneGraphPriority(
            EventListenerAcceleration::create([this](Acceleration* a, Event*) {
                // One decimal place is kept as an integer to avoid float formatting: x = 0.5
                // becomes 0.5 * 10 = 5, heard as "tilt 5".
                heard.push_back("tilt " + std::to_string(static_cast<int>(a->x * 10)));
            }),
            addNode(scene, "cup"));

        dispatcher->addCustomEventListener("onBack", [this](EventCustom*) { heard.push_back("onBack"); });
    }

    // The expected string in the test below follows this order, so a change here has to be made
    // there too.
    void sendOneOfEach() {
        tap();
        dispatcher->dispatchKey(Key::Back, true);
        dispatcher->dispatchKey(Key::Back, false);
        dispatcher->dispatchAcceleration({0.5, 0, -1, 1.0});
        dispatcher->dispatchCustomEvent("onBack");
    }
};

TEST_F(EventKinds, TheSwitchDropsEveryKindOfEventWhileOff) {
    listenToEverything();
    dispatcher->setEnabled(false);
    sendOneOfEach();
    // The listeners stay registered while the switch is off; the second round hears them again
    // without a new registration.
    EXPECT_EQ(takeHeard(), "");

    dispatcher->setEnabled(true);  // nothing was queued
    EXPECT_EQ(takeHeard(), "");
    sendOneOfEach();
    EXPECT_EQ(takeHeard(), "touch began, touch ended, key pressed, back released, tilt 5, onBack");
}

// A touch claimed before the switch goes off may never see its end; the finger must not linger
// once it has lifted.
TEST_F(EventKinds, AFingerLiftedWhileOffLeavesNoStaleTouch) {
    auto* slider = listen(addNode(scene, "slider"), true);
    // Holds a reference to the first Touch, so that the pointer passed to hasClaimed() below still
    // names a live object after the finger has lifted.
    RefPtr<Touch> first;
    // Keeps the handler that listen() installed. The replacement calls this copy; going through
    // slider->onTouchBegan instead would make it call itself without end.
    auto began = slider->onTouchBegan;
    slider->onTouchBegan = [&, began](Touch* touch, Event* event) {
        if (!first) first = touch;
        return began(touch, event);
    };
    dispatcher->touchBegan(0, {1, 1});
    dispatcher->setEnabled(false);
    dispatcher->touchMoved(0, {2, 2});
    dispatcher->touchEnded(0, {2, 2});
    dispatcher->setEnabled(true);
    // The lift was dispatched while the switch was off. No callback ran for it, yet the finger
    // must be gone from the dispatcher's count and from the slider's claims.
    EXPECT_EQ(dispatcher->getActiveTouchCount(), 0u);
    EXPECT_FALSE(slider->hasClaimed(first.get()));
    EXPECT_EQ(takeHeard(), "slider began");

    // A new finger (even with the same id, and with multi-touch off) is a fresh touch.
    dispatcher->touchBegan(0, {5, 5});
    dispatcher->touchMoved(0, {6, 6});
    dispatcher->touchEnded(0, {6, 6});
    EXPECT_EQ(takeHeard(), "slider began, slider moved, slider ended");
}

TEST_F(EventKinds, CustomEventsGoFrontMostOwnerFirstWithTheirUserData) {
    Node* screen = addNode(scene, "screen");
    Node* dialog = addNode(scene, "dialog", 9999);
    Node* gone = Node::create();  // an owner that is not on stage
    // Just the address of this variable matters: it is passed as user data and compared inside the
    // callbacks.
    int texture = 0;
    auto owner = [&](Node* node, const std::string& name) {
        // `name` is captured by copy because the parameter refers to a temporary string that is
        // gone once owner() returns, while the callback runs later.
        auto* listener = EventListenerCustom::create("cptureEnd", [&, name](EventCustom* e) {
            heard.push_back(name + (e->getUserData() == &texture ? " got it" : " missed"));
        });
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    };
    // Registration order is scene, dialog, screen, but the expected order is dialog (z 9999),
    // screen, scene, so the node tree decides and not the order of these calls.
    owner(scene, "scene");
    owner(dialog, "dialog");
    owner(screen, "screen");
    owner(gone, "gone");
    // Listens for another event name. It must stay silent during "cptureEnd" and must survive the
    // removal of the "cptureEnd" listeners.
    dispatcher->addCustomEventListener("onBack", [&](EventCustom*) { heard.push_back("other name"); });

    dispatcher->dispatchCustomEvent("cptureEnd", &texture);
    EXPECT_EQ(takeHeard(), "dialog got it, screen got it, scene got it");

    dispatcher->removeCustomEventListeners("cptureEnd");
    dispatcher->dispatchCustomEvent("cptureEnd", &texture);
    dispatcher->dispatchCustomEvent("onBack");
    EXPECT_EQ(takeHeard(), "other name");
}

// The listener in the middle of the order stops the event: dialog is in front and has already
// heard it, screen hears it and stops it, and scene behind them is never reached.
TEST_F(EventKinds, AListenerCanStopAnEventFromGoingFurther) {
    auto consume = [&](Node* node, const std::string& name, bool stop) {
        auto* listener = EventListenerCustom::create("onBack", [&, name, stop](EventCustom* e) {
            heard.push_back(name);
            if (stop) e->stopPropagation();
        });
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    };
    consume(scene, "scene", false);
    consume(addNode(scene, "screen"), "screen", true);
    consume(addNode(scene, "dialog", 9999), "dialog", false);
    dispatcher->dispatchCustomEvent("onBack");
    EXPECT_EQ(takeHeard(), "dialog, screen");
}

TEST_F(EventKinds, TheBackKeyArrivesAsPressedThenReleased) {
    std::vector<std::pair<Key, bool>> keys;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](Key key, Event*) { keys.emplace_back(key, true); };
    listener->onKeyReleased = [&](Key key, Event*) { keys.emplace_back(key, false); };
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    harness.backKey();
    // An Escape release is added after the Back key so the checks can read from the end of the
    // list: last the Escape release, and before it the Back release that harness.backKey() caused.
    dispatcher->dispatchKey(Key::Escape, false);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back(), std::make_pair(Key::Escape, false));
    keys.pop_back();
    EXPECT_EQ(keys.back(), std::make_pair(Key::Back, false));
}

TEST_F(EventKinds, EveryEnabledAccelerationListenerOnStageGetsEachReading) {
    std::vector<std::string> got;
    auto sprite = [&](Node* node, const std::string& name) {
        auto* l = EventListenerAcceleration::create([&got, name](Acceleration* a, Event*) {
            // The values are turned into text during the callback, so nothing has to hold on to
            // the Acceleration pointer. std::to_string prints six decimals, hence "b 0.250000
            // 2.000000".
            got.push_back(name + " " + std::to_string(a->x) + " " + std::to_string(a->timestamp));
        });
        dispatcher->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    };
    sprite(addNode(scene, "a"), "a");
    sprite(addNode(scene, "b"), "b");
    // This listener is on stage but disabled and the next one is enabled but off stage; either
    // condition alone is enough to miss both readings.
    sprite(addNode(scene, "off"), "off")->setEnabled(false);
    Node* offStage = Node::create();
    sprite(offStage, "gone");

    dispatcher->dispatchAcceleration({0.25, 0.5, -1, 2.0});
    dispatcher->dispatchAcceleration({-0.5, 0, -1, 2.1});
    // b comes before a within each reading because it was added to the scene later and so lies in
    // front.
    EXPECT_EQ(got, (std::vector<std::string>{"b 0.250000 2.000000", "a 0.250000 2.000000",
                                             "b -0.500000 2.100000", "a -0.500000 2.100000"}));
}

}  // namespace
}  // namespace engine::test
