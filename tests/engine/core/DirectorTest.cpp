/*
 * Checks what surrounds the director: how the view fits the 640 by 960 design into a frame, how
 * input reaches listeners, when the accelerometer reports, and how long an Application counts as
 * the current one. Each test builds a Harness before it touches the director. The input tests then
 * run a scene and tie their listeners to nodes in it, so that events travel through the dispatcher
 * as they do in the game.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "director/Application.h"
#include "director/Device.h"
#include "director/Director.h"
#include "director/View.h"
#include "event/EventCustom.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerAcceleration.h"
#include "event/EventListenerCustom.h"
#include "event/EventListenerKeyboard.h"
#include "event/EventListenerTouchOneByOne.h"
#include "event/Touch.h"
#include "render/RenderTarget.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "support/Harness.h"

namespace engine::test {
namespace {

// Looked up on each call, so that no pointer is carried over from one test's harness to the next.
Director* director() { return Director::getInstance(); }
EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

// The scale is the larger of the two frame-to-design ratios, visible is the frame divided by it,
// and origin is half of what is cut off. For a 768 by 1024 frame the ratios are 1.2 and 1.067, so
// the scale is 1.2, the visible height is 1024 / 1.2 = 853.33, and the origin's y is (960 -
// 853.33) / 2 = 53.33.
struct ViewCase {
    const char* what;
    Size frame;
    float scale;
    Size visible;
    Vec2 origin;
};
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.what; }

class NoBorderView : public ::testing::TestWithParam<ViewCase> {};

TEST_P(NoBorderView, FillsTheFrameAndCutsOffWhatSticksOut) {
    const ViewCase& c = GetParam();
    Harness h(c.frame);
    View* view = h.view();
    EXPECT_FLOAT_EQ(view->getScale(), c.scale);
    EXPECT_NEAR(director()->getVisibleSize().width, c.visible.width, 0.01f);
    EXPECT_NEAR(director()->getVisibleSize().height, c.visible.height, 0.01f);
    EXPECT_TRUE(director()->getVisibleOrigin().fuzzyEquals(c.origin, 0.01f));
    // The window size stays the design size, however much of it the frame cuts off.
    EXPECT_EQ(director()->getWinSize(), Size(640, 960));
    // The frame's top-left pixel is the visible rectangle's top-left point.
    EXPECT_TRUE(view->convertToDesign(Vec2(0, 0)).fuzzyEquals(c.origin + Vec2(0, c.visible.height), 0.01f));
    // Both sides lose the same amount, so the centre of the design falls on the centre of the
    // frame at any scale.
    EXPECT_TRUE(view->convertToFrame(Vec2(320, 480)).fuzzyEquals(Vec2(c.frame.width / 2, c.frame.height / 2), 0.01f));
    EXPECT_EQ(view->getRenderTarget()->getWidth(), static_cast<int>(c.frame.width));
}

// The last argument turns the case's name into part of the test's name, so it may hold only
// letters, digits and underscores, with no spaces.
INSTANTIATE_TEST_SUITE_P(Director, NoBorderView,
                         ::testing::Values(ViewCase{"DesignSize", {640, 960}, 1, {640, 960}, {0, 0}},
                                           ViewCase{"Wider", {768, 1024}, 1.2f, {640, 853.33f}, {0, 53.33f}},
                                           ViewCase{"Taller", {1080, 1920}, 2, {540, 960}, {50, 0}}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(Director, TheHarnessDeliversInputAtWorldPointsThroughTheView) {
    // With this frame the scale is 2 and 50 units are cut off at the left, so world and frame
    // points differ: (100, 200) becomes frame pixel (100, 1520). The listener sees the world point
    // again only if both conversions agree.
    Harness h(Size(1080, 1920));
    auto* scene = Scene::create();
    auto* layer = Layer::create();
    scene->addChild(layer);
    h.run(scene);
    std::vector<std::string> got;
    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [&](Touch* t, Event*) {
        got.push_back("began " + std::to_string(int(std::lround(t->getLocation().x))) + "," +
                      std::to_string(int(std::lround(t->getLocation().y))));
        // Claims the touch, so that its later moves and its end or cancellation come to this
        // listener too.
        return true;
    };
    touch->onTouchMoved = [&](Touch* t, Event*) { got.push_back("moved " + std::to_string(int(t->getDelta().x))); };
    touch->onTouchEnded = [&](Touch*, Event*) { got.push_back("ended"); };
    touch->onTouchCancelled = [&](Touch*, Event*) { got.push_back("cancelled"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(touch, layer);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](EventKeyboard::KeyCode code, Event*) {
        if (code == EventKeyboard::KeyCode::Back) got.push_back("back");
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, layer);
    // The user data arrives untyped and is cast back to a C string, so whoever sends "onBack" has
    // to pass null-terminated text.
    auto* custom = EventListenerCustom::create("onBack", [&](EventCustom* e) {
        got.push_back(std::string("custom ") + static_cast<const char*>(e->getUserData()));
    });
    dispatcher()->addEventListenerWithSceneGraphPriority(custom, layer);

    h.touchDown(3, Vec2(100, 200));
    h.touchMove(3, Vec2(110, 200));
    h.touchUp(3, Vec2(110, 200));
    // A second touch, because the first has already ended and can no longer be cancelled.
    h.touchDown(4, Vec2(300, 300));
    h.touchCancel(4);
    h.backKey();
    char text[] = "data";
    h.customEvent("onBack", text);
    EXPECT_EQ(got, (std::vector<std::string>{"began 100,200", "moved 10", "ended", "began 300,300", "cancelled", "back",
                                             "custom data"}));
}

TEST(Director, TheAccelerometerReportsOncePerIntervalWhileOn) {
    Harness h;
    auto* scene = Scene::create();
    h.run(scene);
    std::vector<double> xs;
    auto* listener = EventListenerAcceleration::create([&](Acceleration* a, Event*) { xs.push_back(a->x); });
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);

    Device::setReading(0.5, 0, -1);
    h.advance(0.5);
    EXPECT_TRUE(xs.empty()) << "off by default";
    Device::setAccelerometerEnabled(true);
    Device::setAccelerometerInterval(0.1);
    // Two intervals of 0.1 seconds pass, so the unchanged reading is reported twice.
    h.advance(0.2);
    EXPECT_EQ(xs, (std::vector<double>{0.5, 0.5}));
    h.tilt(-0.25, 0, -1);
    EXPECT_EQ(xs.back(), -0.25) << "a tilt is reported at once";
    Device::setAccelerometerEnabled(false);
    h.tilt(1, 0, 0);
    h.advance(0.5);
    // Two timed reports and one from the tilt; the tilt made after switching off adds none.
    EXPECT_EQ(xs.size(), 3u);
}

// Launching succeeds only if the director already has a view, which the Harness provides in the
// test below.
class Game : public Application {
public:
    bool applicationDidFinishLaunching() override {
        launched = true;
        return director()->getOpenGLView() != nullptr;
    }
    void applicationDidEnterBackground() override { director()->stopAnimation(); }
    void applicationWillEnterForeground() override { director()->startAnimation(); }
    bool launched = false;
};

TEST(Director, TheApplicationIsTheOneLiveInstanceAndRunLaunchesIt) {
    Harness h;
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        // The inner block ends the application's life before the last check, which expects the
        // current instance to be null again.
        Game game;
        EXPECT_EQ(Application::getInstance(), &game);
        EXPECT_TRUE(game.run());
        EXPECT_TRUE(game.launched);
        game.applicationDidEnterBackground();
        EXPECT_FALSE(director()->isAnimating());
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}

}  // namespace
}  // namespace engine::test
