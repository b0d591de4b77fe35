/*
 * Checks the touch behaviour shared by the plain event sprite and the three button kinds built on
 * it. Scripted gestures go in through the harness, the sprite decides whether to take them, and
 * its callbacks write letters into a string that is compared with the expected one: B began, M
 * moved, E ended over the sprite, O ended outside or cancelled. The parameterised tests repeat the
 * same gestures for each kind, and the others cover refusal, the listener's life on and off the
 * stage, swallowing, containment and creation. The sprites take touches only after they are on a
 * running screen, so each one is added before its gesture.
 */
#include <functional>
#include <string>
#include <vector>

#include "EventSpriteTestSupport.h"
#include "event/EventListenerTouchOneByOne.h"
#include "widgets/Button.h"
#include "widgets/ScaleButton.h"
#include "widgets/TranslantEventBtn.h"

using namespace engine;
using widgetstest::WidgetTest;

namespace {

// The sprite sits at (200, 300), 100 × 100: it covers 150..250 × 250..350.
const Vec2 kIn(200, 300), kIn2(230, 330), kOut(400, 600);

// One kind of widget under test; make returns the base type so that the same test body can drive
// all four.
struct Kind {
    const char* name;
    std::function<EventSprite*(Texture2D*)> make;
};

const Kind kKinds[] = {
    {"EventSprite", [](Texture2D* t) -> EventSprite* { return EventSprite::createWithTex(t); }},
    {"Button", [](Texture2D* t) -> EventSprite* { return Button::createWithTex(t); }},
    {"ScaleButton", [](Texture2D* t) -> EventSprite* { return ScaleButton::createWithTex(t); }},
    {"TranslantEventBtn", [](Texture2D* t) -> EventSprite* { return TranslantEventBtn::createWithTex(t); }},
};

// Lock is not a touch: it calls setLockMove on the sprite in the middle of a gesture.
enum class Op { Down, Move, Up, Cancel, Lock };
struct Step {
    Op op;
    // Not used by Cancel and Lock, which leave it empty.
    Vec2 at;
};
struct Scenario {
    const char* name;
    std::vector<Step> steps;
    std::string reports;
    // What the began callback returns; false refuses the touch after B has been reported.
    bool accept = true;
};

// A move reports M only while the finger is over the sprite, so sliding off and back gives one M
// from two moves. What counts at the end is where the finger is released, but a cancel is O even
// over the sprite. After a refused touch, neither the moves nor the release are reported. Locking
// silences the moves and leaves the release alone.
const Scenario kScenarios[] = {
    {"tap", {{Op::Down, kIn}, {Op::Up, kIn}}, "BE"},
    {"move over, release over", {{Op::Down, kIn}, {Op::Move, kIn2}, {Op::Up, kIn2}}, "BME"},
    {"slide off, release away", {{Op::Down, kIn}, {Op::Move, kOut}, {Op::Up, kOut}}, "BO"},
    {"slide off and back", {{Op::Down, kIn}, {Op::Move, kOut}, {Op::Move, kIn2}, {Op::Up, kIn2}}, "BME"},
    {"release away without moving", {{Op::Down, kIn}, {Op::Up, kOut}}, "BO"},
    {"cancelled", {{Op::Down, kIn}, {Op::Move, kIn2}, {Op::Cancel, {}}}, "BMO"},
    {"down away", {{Op::Down, kOut}, {Op::Move, kIn}, {Op::Up, kIn}}, ""},
    {"refused by the screen", {{Op::Down, kIn}, {Op::Move, kIn2}, {Op::Up, kIn2}}, "B", false},
    {"moves locked", {{Op::Down, kIn}, {Op::Lock, {}}, {Op::Move, kIn2}, {Op::Up, kIn2}}, "BE"},
};

class ReportOrderTest : public WidgetTest, public ::testing::WithParamInterface<Kind> {};

// The resting look of each kind: white, and the scale it rests at.
void expectAtRest(EventSprite* sprite, const std::string& context) {
    EXPECT_EQ(sprite->getColor(), Color3B::WHITE()) << context;
    EXPECT_FLOAT_EQ(sprite->getScale(), 1.0f) << context;
}

}  // namespace

TEST_P(ReportOrderTest, ReportsFollowTheFingerAndTheLookComesBackToRest) {
    RefPtr<Texture2D> texture = widgetstest::opaquePicture();  // held while sprites come and go
    for (const Scenario& s : kScenarios) {
        EventSprite* sprite = GetParam().make(texture);
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(Vec2(200, 300));
        sprite->setTag(5);
        std::string log;
        widgetstest::record(sprite, log, s.accept);
        int tags = 0;
        // Wraps the recorder's callback, so it must come after record(). The old callback is
        // captured by value because the assignment below replaces the one it was copied from.
        auto beganInner = sprite->beganCallback;
        sprite->beganCallback = [&, beganInner](EventSprite* from, int tag, Touch* t) {
            // Counts a report only if it names this sprite and passes on the tag of 5.
            tags += from == sprite && tag == 5;
            return beganInner(from, tag, t);
        };
        screen->addChild(sprite);
        for (const Step& step : s.steps) {
            switch (step.op) {
                case Op::Down: harness.touchDown(0, step.at); break;
                case Op::Move: harness.touchMove(0, step.at); break;
                case Op::Up: harness.touchUp(0, step.at); break;
                case Op::Cancel: harness.touchCancel(0); break;
                case Op::Lock: sprite->setLockMove(true); break;
            }
        }
        EXPECT_EQ(log, s.reports) << s.name;
        EXPECT_EQ(tags, s.reports.empty() ? 0 : 1) << s.name;
        // A lock holds for one gesture: the sprite clears it when the touch ends.
        EXPECT_FALSE(sprite->isLockMove()) << s.name;
        expectAtRest(sprite, s.name);
        // The callbacks refer to strings and counters local to this pass, so the sprite leaves
        // before those go out of scope.
        sprite->removeFromParent();
    }
}

TEST_P(ReportOrderTest, ButtonsShowTheirPressedLookOnlyWhileAFingerIsOnThem) {
    EventSprite* sprite = GetParam().make(widgetstest::opaquePicture());
    sprite->setPosition(Vec2(200, 300));
    screen->addChild(sprite);
    const std::string kind = GetParam().name;
    // The plain EventSprite matches neither flag and is expected to look the same throughout.
    const bool tints = kind == "Button" || kind == "TranslantEventBtn";
    const bool grows = kind == "ScaleButton";
    auto expectPressed = [&](bool pressed, const char* when) {
        EXPECT_EQ(sprite->getColor(), tints && pressed ? Color3B(166, 166, 166) : Color3B::WHITE()) << when;
        EXPECT_FLOAT_EQ(sprite->getScale(), grows && pressed ? 1.1f : 1.0f) << when;
    };
    harness.touchDown(0, kIn);
    expectPressed(true, "down");
    harness.touchMove(0, kOut);
    // The finger is still down here; leaving the sprite is enough to end the pressed look, and
    // coming back restores it.
    expectPressed(false, "slid off");
    harness.touchMove(0, kIn2);
    expectPressed(true, "slid back");
    harness.touchUp(0, kOut);
    expectPressed(false, "released away");

    // Held while the screen leaves: the exit start puts it back to rest.
    harness.touchDown(0, kIn);
    expectPressed(true, "down again");
    // The screen's reference goes with the removal, so this one keeps the sprite alive for the
    // check.
    RefPtr<EventSprite> keep(sprite);
    sprite->removeFromParent();
    expectPressed(false, "exit start");
}

// Screens take a dropped or tapped widget off the screen from its own report, often dropping the
// last reference to it there; the widget must not touch itself after the report.
TEST_P(ReportOrderTest, AScreenMayRemoveTheWidgetFromItsOwnReport) {
    RefPtr<Texture2D> texture = widgetstest::opaquePicture();  // held while sprites come and go
    struct Ending {
        const char* name;
        std::function<void(test::Harness&)> end;
    };
    const Ending endings[] = {
        {"released over it", [](test::Harness& h) { h.touchUp(0, kIn); }},
        {"released away", [](test::Harness& h) { h.touchUp(0, kOut); }},
        {"cancelled", [](test::Harness& h) { h.touchCancel(0); }},
    };
    for (const Ending& e : endings) {
        EventSprite* sprite = GetParam().make(texture);
        sprite->setPosition(kIn);
        auto leave = [](EventSprite* s, int, Touch*) { s->removeFromParent(); };
        sprite->endedCallback = leave;
        // Both callbacks are set because a release away and a cancel arrive at the outside one.
        sprite->endedOutsideCallback = leave;
        screen->addChild(sprite);
        harness.step();  // the screen now holds the only reference
        // Guards the point of the test: with a second reference left, the removal inside the
        // report would not destroy the sprite. After the ending the pointer must not be used, so
        // the check below asks the screen instead.
        ASSERT_EQ(sprite->getReferenceCount(), 1u) << e.name;
        harness.touchDown(0, kIn);
        e.end(harness);
        EXPECT_EQ(screen->getChildrenCount(), 0u) << e.name;
        harness.step();
    }
}

// The kind's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Widgets, ReportOrderTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetTest, HiddenAndDisabledSpritesRefuseTouches) {
    RefPtr<Texture2D> texture = widgetstest::opaquePicture();  // held while sprites come and go
    struct Case {
        const char* name;
        std::function<void(EventSprite* sprite, Node* holder)> prepare;
        std::string reports;
    };
    const Case cases[] = {
        {"hidden", [](EventSprite* s, Node*) { s->setVisible(false); }, ""},
        // Only the sprite's own visibility counts.
        {"parent hidden", [](EventSprite*, Node* holder) { holder->setVisible(false); }, "BE"},
        {"disabled", [](EventSprite* s, Node*) { s->setEnable(false); }, ""},
        {"disabled then enabled", [](EventSprite* s, Node*) { s->setEnable(false), s->setEnable(true); }, "BE"},
    };
    for (const Case& c : cases) {
        Node* holder = Node::create();
        Button* sprite = Button::createWithTex(texture);
        sprite->setPosition(kIn);
        std::string log;
        widgetstest::record(sprite, log);
        holder->addChild(sprite);
        screen->addChild(holder);
        // Applied once the sprite is on the screen, so that hiding and disabling act on a sprite
        // that could already take touches.
        c.prepare(sprite, holder);
        // Taken after prepare, because disabling a Button tints it by itself; comparing with white
        // would fail in the disabled case.
        const Color3B before = sprite->getColor();
        harness.touchDown(0, kIn);
        if (c.reports.empty()) {
            EXPECT_EQ(sprite->getColor(), before) << c.name;  // a refused touch does not tint
        }
        harness.touchUp(0, kIn);
        EXPECT_EQ(log, c.reports) << c.name;
        holder->removeFromParent();
    }
}

TEST_F(WidgetTest, TheListenerIsMadeAtTheFirstEntranceEndAndFollowsTheStage) {
    RefPtr<Texture2D> texture = widgetstest::opaquePicture();  // held while sprites come and go
    EventSprite* sprite = EventSprite::createWithTex(texture);
    sprite->setPosition(kIn);
    sprite->setSwallowTouches(true);
    sprite->setEnable(false);
    // Swallowing and the enabled state are remembered for the listener made later, but this
    // priority is not: the listener below starts with the sprite as its node.
    sprite->setTouchProtity(-5);  // nothing to move yet, and nothing kept
    std::string log;
    widgetstest::record(sprite, log);
    EXPECT_EQ(sprite->getListener(), nullptr);
    EXPECT_FALSE(sprite->isEnable());

    // Added to a screen already on stage: its entrance ends at once and it takes touches at once.
    screen->addChild(sprite);
    EventListenerTouchOneByOne* listener = sprite->getListener();
    ASSERT_NE(listener, nullptr);
    EXPECT_TRUE(listener->isRegistered());
    EXPECT_EQ(listener->getAssociatedNode(), sprite);
    EXPECT_TRUE(listener->isSwallowTouches());
    EXPECT_FALSE(sprite->isEnable());
    sprite->setEnable(true);
    harness.tap(kIn);
    EXPECT_EQ(log, "BE");

    sprite->setTouchProtity(-5);
    // A fixed priority replaces the scene-graph order, so the listener loses its node.
    EXPECT_EQ(listener->getAssociatedNode(), nullptr);
    EXPECT_EQ(listener->getFixedPriority(), -5);

    RefPtr<EventSprite> keep(sprite);
    sprite->removeFromParent();
    // Removal unregisters the listener but the sprite keeps the object, ready for the next
    // entrance.
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(sprite->getListener(), listener);

    // Every entrance end registers the same listener again, at scene-graph priority.
    screen->addChild(sprite);
    EXPECT_EQ(sprite->getListener(), listener);
    // The priority of -5 is gone after the second entrance; a screen that needs it has to set it
    // again each time the sprite comes back.
    EXPECT_EQ(listener->getAssociatedNode(), sprite);
    log.clear();
    harness.tap(kIn);
    EXPECT_EQ(log, "BE");

    // A screen built before it goes on stage: the listener waits for the entrance end.
    Scene* next = Scene::create();
    EventSprite* waiting = EventSprite::createWithTex(texture);
    next->addChild(waiting);
    EXPECT_EQ(waiting->getListener(), nullptr);
    harness.run(next);
    ASSERT_NE(waiting->getListener(), nullptr);
    EXPECT_TRUE(waiting->getListener()->isRegistered());
}

TEST_F(WidgetTest, TheFrontSpriteHidesATouchFromThoseBehindOnlyWhenItSwallows) {
    RefPtr<Texture2D> texture = widgetstest::opaquePicture();  // held while sprites come and go
    for (bool swallow : {false, true}) {
        std::string backLog, frontLog;
        EventSprite* back = EventSprite::createWithTex(texture);
        EventSprite* front = EventSprite::createWithTex(texture);
        for (EventSprite* s : {back, front}) s->setPosition(kIn);
        widgetstest::record(back, backLog);
        widgetstest::record(front, frontLog);
        front->setSwallowTouches(swallow);
        screen->addChild(back);
        // Added last, front is drawn on top and is offered the touch first.
        screen->addChild(front);
        harness.tap(kIn);
        EXPECT_EQ(frontLog, "BE") << swallow;
        EXPECT_EQ(backLog, swallow ? "" : "BE") << swallow;
        // Both leave before the next pass, or they would take its tap and write to strings that no
        // longer exist.
        back->removeFromParent();
        front->removeFromParent();
    }
}

TEST_F(WidgetTest, ContainmentFollowsPositionScaleAndRotationEdgesIncluded) {
    EventSprite* sprite = EventSprite::createWithTex(widgetstest::opaquePicture());
    sprite->setPosition(kIn);
    sprite->setScale(2);  // covers 100..300 × 200..400
    std::string log;
    widgetstest::record(sprite, log);
    screen->addChild(sprite);
    struct Case {
        Vec2 at;
        bool taken;
    };
    // The point (300, 400) is the exact top right corner and still counts as inside, while (200,
    // 199) is 1 below the bottom edge.
    for (const Case& c : {Case{{295, 300}, true}, Case{{300, 400}, true}, Case{{305, 300}, false},
                          Case{{200, 199}, false}}) {
        log.clear();
        harness.tap(c.at);
        EXPECT_EQ(log, c.taken ? "BE" : "") << c.at.x << "," << c.at.y;
    }
    // Resets both axes, so that only x is stretched next.
    sprite->setScale(1);
    sprite->setScaleX(3);
    // The sprite now covers 150..250 × 150..450. The point (200, 440) is inside only because of
    // the turn, and (290, 300) would be inside without it.
    sprite->setRotation(90);  // now 100 wide and 300 tall
    log.clear();
    harness.tap(Vec2(200, 440));
    EXPECT_EQ(log, "BE");
    log.clear();
    harness.tap(Vec2(290, 300));
    EXPECT_EQ(log, "");
}

TEST_F(WidgetTest, CreatingOperationsFailWithoutAPictureAndNoCacheStaysUncached) {
    const std::string missing = "no/such/picture.png";
    EXPECT_EQ(EventSprite::create(missing), nullptr);
    EXPECT_EQ(EventSprite::createWithNoCache(missing), nullptr);
    EXPECT_EQ(EventSprite::createWithTex(nullptr), nullptr);
    EXPECT_EQ(EventSprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Button::create(missing), nullptr);
    EXPECT_EQ(Button::createWithNoCache(missing), nullptr);
    EXPECT_EQ(ScaleButton::create(missing), nullptr);
    EXPECT_EQ(ScaleButton::createWithNoCache(missing), nullptr);
    EXPECT_EQ(TranslantEventBtn::create(missing), nullptr);
    EXPECT_EQ(TranslantEventBtn::createWithNoCache(missing), nullptr);

    TextureCache* cache = TextureCache::getInstance();
    // Empties the shared cache so that the counts below come from this test alone.
    cache->removeAllTextures();
    Button* uncached = Button::createWithNoCache("ui02_btn_no.png");
    ASSERT_NE(uncached, nullptr);
    EXPECT_EQ(cache->getTextureCount(), 0u);
    ScaleButton* cached = ScaleButton::create("ui02_btn_no.png");
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cache->getTextureCount(), 1u);
    // The same file was loaded twice: the button made without the cache has its own texture, equal
    // in size but not shared.
    EXPECT_NE(uncached->getTexture(), cached->getTexture());
    EXPECT_EQ(uncached->getContentSize(), cached->getContentSize());
}
