/*
 * These tests cover the game's small shared services: sound, the mapping from design to screen,
 * node helpers and canned movements. Sound is checked through the audio engine's trace of recorded
 * calls, so the order of calls counts as much as their values. The mapping runs over several frame
 * shapes, and the movement tests use a frame wider than the design. Much of the state behind these
 * services is process-wide, so the fixtures set it up and put it back around each test.
 */
#include <cmath>
#include <vector>

#include "ServicesTestSupport.h"
#include "action/ActionInterval.h"
#include "director/Director.h"
#include "director/View.h"
#include "event/EventListenerTouchOneByOne.h"
#include "frame/ActionHelper.h"
#include "frame/NodeHelper.h"
#include "frame/SingleTon.h"
#include "frame/SoundPlayer.h"
#include "render/TextureCache.h"
#include "scene/Layer.h"
#include "scene/MenuItemSprite.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "widgets/EventSprite.h"

using namespace engine;
using namespaceVb::VbVisibleRect;
using servicestest::ServicesTest;

namespace {

using Kind = AudioRecord::Kind;

// Reduces the trace to its kinds, so the order of the engine calls can be compared in one go
// before single records are indexed.
std::vector<Kind> kinds() {
    std::vector<Kind> out;
    for (const AudioRecord& r : AudioEngine::getInstance()->getTrace()) out.push_back(r.kind);
    return out;
}

}  // namespace

// ---- SoundPlayer

TEST_F(ServicesTest, SoundPlayerReadsTheStoredVolumesWithTheirDefaults) {
    // Nothing has been stored yet, so this player shows the defaults.
    SoundPlayer fresh;
    fresh.initVolume();
    EXPECT_FLOAT_EQ(fresh.getSoundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(fresh.getMusicVolume(), 0.8f);

    UserDefault::getInstance()->setFloatForKey("game_sound", 0.25f);
    UserDefault::getInstance()->setFloatForKey("game_music", 0.5f);
    SoundPlayer player;
    player.initVolume();
    player.playEffect("sound/new/next.mp3");
    player.playBackGroundMusic("sound/startbg.mp3");

    const auto& trace = AudioEngine::getInstance()->getTrace();
    // The volume is set before each sound starts, and old music is stopped before the new track
    // begins. This is an ASSERT because the checks below index into the trace up to entry 4.
    ASSERT_EQ(kinds(), (std::vector<Kind>{Kind::EffectsVolume, Kind::PlayEffect, Kind::StopMusic, Kind::MusicVolume,
                                          Kind::PlayMusic}));
    EXPECT_FLOAT_EQ(trace[0].volume, 0.25f);
    EXPECT_EQ(trace[1].path, "sound/new/next.mp3");
    EXPECT_FALSE(trace[1].loop);
    EXPECT_FLOAT_EQ(trace[1].pitch, 1);
    EXPECT_FLOAT_EQ(trace[1].pan, 0);
    EXPECT_FLOAT_EQ(trace[1].gain, 1);
    EXPECT_FLOAT_EQ(trace[3].volume, 0.5f);
    EXPECT_TRUE(trace[4].loop);
    // The effect plays at the stored sound volume, the music at the stored music volume.
    EXPECT_FLOAT_EQ(trace[1].volume, 0.25f);
    EXPECT_FLOAT_EQ(trace[4].volume, 0.5f);
}

// stopEffectLoop() takes the caller's id by reference and writes -1 into it, which is what makes a
// repeated stop harmless.
TEST_F(ServicesTest, LoopingEffectIdsAreStoppedOnceAndResetToNone) {
    SoundPlayer player;
    int id = player.playEffectLoop("sound/blending.mp3");
    ASSERT_GT(id, 0);
    EXPECT_TRUE(AudioEngine::getInstance()->getTrace().back().loop);
    EXPECT_TRUE(AudioEngine::getInstance()->isEffectPlaying(unsigned(id)));

    // The stop overwrites id, so a copy is needed to ask the engine about the effect afterwards.
    const int kept = id;
    player.stopEffectLoop(id);
    EXPECT_EQ(id, -1);
    EXPECT_FALSE(AudioEngine::getInstance()->isEffectPlaying(unsigned(kept)));

    // A second stop (e.g. the screen's exit after the step already stopped it) reaches nothing.
    AudioEngine::getInstance()->clearTrace();
    player.stopEffectLoop(id);
    // The empty trace shows that the player itself drops -1 and passes nothing on to the engine.
    EXPECT_TRUE(AudioEngine::getInstance()->getTrace().empty());
    EXPECT_EQ(id, -1);
}

TEST_F(ServicesTest, MusicOfTheCurrentPathIsNeverRestartedEvenAfterAStop) {
    SoundPlayer player;
    // Before the first track the path is a single space, not an empty string.
    EXPECT_EQ(player.getMusicPath(), " ");
    AudioEngine* audio = AudioEngine::getInstance();
    player.playBackGroundMusic("sound/loading.mp3");
    audio->clearTrace();

    // The path equals the remembered one, so the call returns without touching the engine and the
    // music plays on.
    player.playBackGroundMusic("sound/loading.mp3");
    EXPECT_TRUE(audio->getTrace().empty());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    player.stopBackGroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Stopping the music does not forget the path, so asking for the same track right after a stop
    // stays silent.
    EXPECT_EQ(player.getMusicPath(), "sound/loading.mp3");
    player.playBackGroundMusic("sound/loading.mp3");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    // A different track replaces the remembered path, and after that the first one counts as new
    // and plays again.
    player.playBackGroundMusic("sound/startbg.mp3");
    player.playBackGroundMusic("sound/loading.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getBackgroundMusicPath(), "sound/loading.mp3");
}

// ---- VbVisibleRect

namespace {

struct FrameCase {
    const char* name;
    Size frame;
    Vec2 offset;  // expected margin per side
};

// The scale is the smaller of the two frame-to-design ratios, and the spare length is split over
// two sides. Tall: min(1080 / 640, 1920 / 960) = 1.6875, 1920 / 1.6875 - 960 = 177.78, cut to 177,
// half is 88.5. Wide: min(1.2, 1.0667) = 1.0667, 768 / 1.0667 - 640 = 80, half is 40.
const FrameCase kFrames[] = {
    {"Design", {640, 960}, {0, 0}},
    // 16:9: scale 1.6875, real design 640 × 1137.78, 177 whole points of margin in all.
    {"Tall16x9", {1080, 1920}, {0, 88.5f}},
    // 3:4: scale 1.0667, real design 720 × 960.
    {"Wide3x4", {768, 1024}, {40, 0}},
};

class VisibleRectTest : public ::testing::TestWithParam<FrameCase> {
protected:
    // The mapping is process-wide: leave it as a design-sized frame has it.
    void TearDown() override { VbVisibleRect::setupVisibleRect({640, 960}, {640, 960}); }
};

}  // namespace

TEST_P(VisibleRectTest, PointsMoveByTheMarginAndFlagsPinThemToTheScreenEdges) {
    const FrameCase& c = GetParam();
    // The harness has to come first: the mapping sets the design resolution on the director's
    // view, which is checked below.
    test::Harness harness(c.frame, {640, 960});
    VbVisibleRect::setupVisibleRect(c.frame, {640, 960});
    const Vec2 o = c.offset;
    EXPECT_FLOAT_EQ(VbVisibleRect::getOffset().x, o.x);
    EXPECT_FLOAT_EQ(VbVisibleRect::getOffset().y, o.y);

    View* view = Director::getInstance()->getOpenGLView();
    Size real = VbVisibleRect::getRealDesignSize();
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().width, real.width);
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().height, real.height);
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::NO_BORDER);
    // With the smaller ratio the whole design fits on the screen and the other direction gets the
    // margin.
    EXPECT_FLOAT_EQ(VbVisibleRect::getRealDesignScale(), std::min(c.frame.width / 640, c.frame.height / 960));

    struct Flags {
        bool top, bottom, left, right;
        Vec2 expected;
    };
    // An unpinned point moves by one margin, a point pinned to the top or right by two, and one
    // pinned to the bottom or left by none. On the tall frame y = 200 becomes 288.5 in the middle,
    // 377 with top and 200 with bottom.
    const float x = 100, y = 200;
    const Flags table[] = {
        {false, false, false, false, {x + o.x, y + o.y}},
        {true, false, false, false, {x + o.x, y + 2 * o.y}},
        {false, true, false, false, {x + o.x, y}},
        {false, false, true, false, {x, y + o.y}},
        {false, false, false, true, {x + 2 * o.x, y + o.y}},
        {true, true, false, false, {x + o.x, y + 2 * o.y}},  // top wins
        {false, false, true, true, {x, y + o.y}},            // left wins
        {false, true, false, true, {x + 2 * o.x, y}},
    };
    for (const Flags& f : table) {
        Vec2 p = VbVisibleRect::getRealPoint(x, y, f.top, f.bottom, f.left, f.right);
        // The four flags are printed as digits, so a failure names its row: 0101 is bottom and
        // right.
        EXPECT_FLOAT_EQ(p.x, f.expected.x) << f.top << f.bottom << f.left << f.right;
        EXPECT_FLOAT_EQ(p.y, f.expected.y) << f.top << f.bottom << f.left << f.right;
    }

    // The design's top-left corner pinned top and left is the screen's top-left corner, up to
    // the whole-point truncation of the margin.
    Vec2 corner = VbVisibleRect::getRealPoint(Vec2(0, 960), true, false, true, false);
    Vec2 origin = Director::getInstance()->getVisibleOrigin();
    Size visible = Director::getInstance()->getVisibleSize();
    // The tolerance covers the cut-off fraction. On the tall frame the corner lands at 960 + 177 =
    // 1137, while the screen ends at about 1137.78.
    EXPECT_NEAR(corner.x, origin.x, 1.0f);
    EXPECT_NEAR(corner.y, origin.y + visible.height, 1.0f);

    Vec2 centre = VbVisibleRect::getCenterOfScene();
    EXPECT_FLOAT_EQ(centre.x, 320 + o.x);
    EXPECT_FLOAT_EQ(centre.y, 480 + o.y);
    // A rectangle moves like an unpinned point and keeps its size.
    Rect r = VbVisibleRect::getRealRect(10, 20, 30, 40);
    EXPECT_FLOAT_EQ(r.origin.x, 10 + o.x);
    EXPECT_FLOAT_EQ(r.origin.y, 20 + o.y);
    EXPECT_FLOAT_EQ(r.size.width, 30);
    EXPECT_FLOAT_EQ(r.size.height, 40);

    Node* node = Node::create();
    // Same flag order as getRealPoint(): bottom and right, as in the last row of the table.
    VbVisibleRect::setPosition(node, x, y, false, true, false, true);
    EXPECT_FLOAT_EQ(node->getPositionX(), x + 2 * o.x);
    EXPECT_FLOAT_EQ(node->getPositionY(), y);
}

// Names each case after its frame, such as Tall16x9, instead of a number. GoogleTest accepts only
// letters, digits and underscores here.
INSTANTIATE_TEST_SUITE_P(Frames, VisibleRectTest, ::testing::ValuesIn(kFrames),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- NodeHelper

TEST(NodeHelper, StringsBecomePointsInTheirOrderWithMissingTokensReadingZero) {
    struct Case {
        const char* text;
        const char* separators;
        Vec2 expected;
    };
    // Tokens are read from the left: a missing one counts as 0, as in "5", and those past the
    // second are dropped, so "3,4,5" gives (3, 4).
    const Case cases[] = {
        {"5", ",", {5, 0}},       {"", ",", {0, 0}},          {"12.5,-3", ",", {12.5f, -3}},
        {"3,4,5", ",", {3, 4}},   {"1.5 2.5", " ", {1.5f, 2.5f}}, {"7, 8", ", ", {7, 8}},
    };
    for (const Case& c : cases) {
        Vec2 p = NodeHelper::stringToPoint(c.text, c.separators);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.text;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.text;
    }

    std::vector<Vec2> points = NodeHelper::stringToPoints("1,2;3,4");
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], Vec2(1, 2));
    EXPECT_EQ(points[1], Vec2(3, 4));
    // Empty text gives no points at all here, whereas stringToPoint() turns it into one point at
    // zero.
    EXPECT_TRUE(NodeHelper::stringToPoints("").empty());
    ASSERT_EQ(NodeHelper::stringToPoints("9").size(), 1u);
    EXPECT_EQ(NodeHelper::stringToPoints("9")[0], Vec2(9, 0));
}

// The node's origin lies at 100 + 10 = 110 in both directions, and the tested area is 50 × 20 from
// there, with its far edges included. If the scale of 3 counted, the area would be 150 × 60 and
// the two points just outside would be hits.
TEST_F(ServicesTest, PointInNodeUsesTheWorldOriginAndTheUnscaledContentSize) {
    Scene* scene = Scene::create();
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    Node* node = Node::create();
    node->setContentSize(Size(50, 20));
    node->setPosition(10, 10);
    node->setScale(3);  // ignored: only the origin moves with the transform
    parent->addChild(node);
    scene->addChild(parent);
    harness.run(scene);

    Vec2 origin = node->convertToWorldSpace(Vec2::ZERO());
    EXPECT_TRUE(NodeHelper::isPointInNode(node, origin));
    EXPECT_TRUE(NodeHelper::isPointInNode(node, origin + Vec2(50, 20)));
    EXPECT_FALSE(NodeHelper::isPointInNode(node, origin + Vec2(51, 10)));
    EXPECT_FALSE(NodeHelper::isPointInNode(node, origin + Vec2(10, 21)));
    // A null node is a plain miss, so callers may pass one.
    EXPECT_FALSE(NodeHelper::isPointInNode(nullptr, origin));
}

TEST_F(ServicesTest, UncachedSpritesStayOutOfTheTextureCache) {
    TextureCache* cache = TextureCache::getInstance();
    // Counted before loading and compared after, so an entry under some other key would show up
    // too.
    size_t before = cache->getTextureCount();
    Sprite* sprite = NodeHelper::spriteCreateWithNoCache("ui02_btn_yes.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_GT(sprite->getContentSize().width, 0);
    EXPECT_EQ(cache->getTextureCount(), before);
    EXPECT_EQ(cache->getTextureForKey("ui02_btn_yes.png"), nullptr);
    // A missing picture gives null, not an empty sprite, so callers have to check the result.
    EXPECT_EQ(NodeHelper::spriteCreateWithNoCache("no/such/picture.png"), nullptr);

    MenuItemSprite* item = NodeHelper::menuItemScaleSprite("ui02_btn_yes.png");
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->getNormalImage()->getScale(), 1.0f);
    // The pressed state is told apart by size: it is shown a tenth larger than the normal one.
    EXPECT_FLOAT_EQ(item->getSelectedImage()->getScale(), 1.1f);
    EXPECT_EQ(NodeHelper::menuItemScaleSprite("no/such/picture.png"), nullptr);
}

// ---- ActionHelper

namespace {

// On this frame the visible width is 720 and the design width 640, so a position worked out from
// the design edge would miss the expected one.
class ActionHelperTest : public ServicesTest {
protected:
    ActionHelperTest() : ServicesTest({768, 1024}) {}  // visible area 720 × 960
};

}  // namespace

TEST_F(ActionHelperTest, StartPositionsPutTheNearEdgeOnTheEdgeOfTheVisibleArea) {
    Rect visible(Director::getInstance()->getVisibleOrigin(), Director::getInstance()->getVisibleSize());
    ASSERT_FLOAT_EQ(visible.size.width, 720);
    Node* node = Node::create();
    node->setContentSize(Size(100, 50));
    // An off-centre anchor makes the four distances differ: of 100 × 50 there are 20 to the left,
    // 80 to the right, 15 above and 35 below the anchor.
    node->setAnchorPoint(Vec2(0.2f, 0.7f));
    const Vec2 target(300, 400);
    struct Case {
        ActionHelper::ShowDirection direction;
        Vec2 expected;
    };
    // The node starts just out of sight, touching the edge. From the top its anchor is 50 × 0.7 =
    // 35 above the visible area; from the right it is 100 × 0.2 = 20 beyond, at 740 when the area
    // starts at 0.
    const Case cases[] = {
        {ActionHelper::kShowTop, {300, visible.getMaxY() + 50 * 0.7f}},
        {ActionHelper::kShowBottom, {300, visible.getMinY() - 50 * 0.3f}},
        {ActionHelper::kShowLeft, {visible.getMinX() - 100 * 0.8f, 400}},
        {ActionHelper::kShowRight, {visible.getMaxX() + 100 * 0.2f, 400}},
    };
    for (const Case& c : cases) {
        ActionHelper::setStartPostion(node, target, c.direction);
        EXPECT_NEAR(node->getPositionX(), c.expected.x, 1e-3) << c.direction;
        EXPECT_NEAR(node->getPositionY(), c.expected.y, 1e-3) << c.direction;
    }
}

TEST_F(ActionHelperTest, ShowKeepsASpriteDeafOnTheWayAndHideRemovesBeforeItsCallback) {
    Scene* scene = Scene::create();
    harness.run(scene);
    Texture2D* texture = TextureCache::getInstance()->addImage("ui02_btn_yes.png");
    ASSERT_NE(texture, nullptr);
    EventSprite* sprite = EventSprite::createWithTex(texture);
    scene->addChild(sprite);
    ASSERT_TRUE(sprite->getListener()->isRegistered());

    int shown = 0;
    ActionHelper::show(sprite, Vec2(300, 500), ActionHelper::kShowLeft, [&] { ++shown; }, 1.0f);
    // show() moves the sprite off the left edge at once, before the first step runs its action.
    EXPECT_LT(sprite->getPositionX(), 0);
    harness.step();
    EXPECT_FALSE(sprite->getListener()->isRegistered());
    harness.advance(0.5);
    EXPECT_FALSE(sprite->getListener()->isRegistered());
    EXPECT_EQ(shown, 0);
    // Brings the total to 1.05 seconds, just past the duration of 1.0, so the arrival, the
    // callback and the listener's return can all be checked.
    harness.advance(0.55);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(sprite->getListener()->isRegistered());
    EXPECT_EQ(sprite->getPosition(), Vec2(300, 500));

    // hide() takes the sprite out of its parent, which may hold the last reference. The callback
    // and the checks below still read the sprite, so the test keeps one of its own.
    RefPtr<EventSprite> keep(sprite);
    bool parentGoneFirst = false;
    int hidden = 0;
    // The callback writes to local variables by reference, so it has to run before the test ends;
    // the time advanced below sees to that.
    ActionHelper::hide(sprite, ActionHelper::kShowRight, [&] {
        ++hidden;
        parentGoneFirst = sprite->getParent() == nullptr;
    });
    harness.advance(0.6);
    harness.step();
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(parentGoneFirst);
    // The sprite ends fully outside: its centre is half its width beyond the right edge at 720,
    // and its height on the screen is unchanged.
    EXPECT_NEAR(sprite->getPositionX(), 720 + sprite->getContentSize().width / 2, 1e-3);
    EXPECT_FLOAT_EQ(sprite->getPositionY(), 500);
}

// The swing goes to +20 degrees in 0.05 seconds, over to -20 by 0.15 and is back at 0 by 0.4, the
// full duration. The action then ends by itself and leaves the node as it was.
TEST_F(ServicesTest, WigglePromptsTurnToTheAngleAndBack) {
    Scene* scene = Scene::create();
    Node* node = Node::create();
    scene->addChild(node);
    harness.run(scene);
    ActionInterval* wiggle = ActionHelper::createRoteAction(20);
    EXPECT_NEAR(wiggle->getDuration(), 0.4f, 1e-5);
    node->runAction(wiggle);
    harness.step();       // t = 0
    harness.advance(0.05);
    EXPECT_NEAR(node->getRotation(), 20, 1e-3);
    harness.advance(0.1);
    EXPECT_NEAR(node->getRotation(), -20, 1e-3);
    harness.advance(0.25);
    EXPECT_NEAR(node->getRotation(), 0, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}
