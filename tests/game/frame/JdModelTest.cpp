#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureDataManager.h"
#include "armature/Bone.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerTouchOneByOne.h"
#include "frame/Jd_Model.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "support/Harness.h"
#include "support/TestFolder.h"

using namespace engine;

namespace {

// 24 fps movements stepped at 60 Hz: steps per pass of "2" (24 frames) and "4" (20 frames).
constexpr int kWaveSteps = 60;
constexpr int kJumpSteps = 50;

// The characters from the built pack on a running 640 × 960 screen, with a writable folder of
// their own and the audio trace cleared.
class JdModelTest : public ::testing::Test {
protected:
    JdModelTest() {
        FileUtils::getInstance()->setSearchPaths({FROTHY_BINARY_DIR "/assets"});
        FileUtils::getInstance()->setWritablePath(folder.path());
        AudioEngine::destroyInstance();
        ArmatureDataManager::destroyInstance();
        for (const char* file :
             {"npc1/NewAnimation1.ExportJson", "npc2/NewAnimation2.ExportJson", "npc3/NewAnimation3.ExportJson"})
            ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
        scene = Scene::create();
        screen = Layer::create();
        scene->addChild(screen);
        harness.run(scene);
    }
    ~JdModelTest() override {
        ArmatureDataManager::destroyInstance();
        TextureCache::getInstance()->removeAllTextures();
        AudioEngine::destroyInstance();
        FileUtils::destroyInstance();
    }

    // Character `number` at `position`, tagged with its number, on stage.
    Jd_Model* addModel(int number = 1, Vec2 position = {320, 300}, bool bodyEnabled = true) {
        Jd_Model* model = Jd_Model::createModel("NewAnimation" + std::to_string(number));
        EXPECT_NE(model, nullptr);
        if (!model) return nullptr;
        model->setTag(number);
        model->setPosition(position);
        model->setEnable(bodyEnabled);
        screen->addChild(model);
        return model;
    }

    // The centre of what a bone shows, in world points.
    static Vec2 centreOf(Bone* bone) {
        Node* display = bone->getDisplayRenderNode();
        if (!display) return bone->convertToWorldSpace(Vec2::ZERO());
        Size size = display->getContentSize();
        return display->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }
    static Vec2 bodyPoint(Jd_Model* model) { return centreOf(model->getBone("body")); }
    static Vec2 buttonPoint(Jd_Model* model) { return centreOf(model->getBtn()); }

    static void expectAt(Node* node, Vec2 at, const char* what = "") {
        EXPECT_NEAR(node->getPositionX(), at.x, 0.01) << what;
        EXPECT_NEAR(node->getPositionY(), at.y, 0.01) << what;
    }
    static const std::string& movement(Jd_Model* model) { return model->getAnimation()->getCurrentMovementID(); }
    static bool inputOn() { return Director::getInstance()->getEventDispatcher()->isEnabled(); }

    bool played(const std::string& sound) const {
        for (const AudioRecord& r : AudioEngine::getInstance()->getTrace())
            if (r.kind == AudioRecord::Kind::PlayEffect && r.path == sound) return true;
        return false;
    }

    test::TestFolder folder;
    test::Harness harness;
    Scene* scene = nullptr;
    Layer* screen = nullptr;
};

TEST_F(JdModelTest, EveryCharacterOfThePackHasTheBonesAndMovementsTheModelUses) {
    for (int number = 1; number <= 3; ++number) {
        Jd_Model* model = addModel(number);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->getClassName(), "Jd_Model");
        ASSERT_NE(model->getFace(), nullptr) << number;
        ASSERT_NE(model->getBtn(), nullptr) << number;
        EXPECT_FALSE(model->getFace()->getChildrenBone().empty()) << number;
        for (const std::string* name : {&Jd_Model_action::default_ac, &Jd_Model_action::shake_hand_action,
                                        &Jd_Model_action::run_action, &Jd_Model_action::jump_action,
                                        &Jd_Model_action::dec_action}) {
            model->getAnimation()->play(*name);
            EXPECT_EQ(movement(model), *name) << number;
        }
    }
    EXPECT_EQ(Jd_Model::createModel("NoSuchCharacter"), nullptr);
}

struct EmoteCase {
    const char* what;
    std::function<void(Jd_Model*)> start;
    const char* movement;
    int stepsToIdle;
};
void PrintTo(const EmoteCase& c, std::ostream* os) { *os << c.what; }

class JdModelEmotes : public JdModelTest, public ::testing::WithParamInterface<EmoteCase> {};

TEST_P(JdModelEmotes, PlayThenReturnToIdleByThemselves) {
    const EmoteCase& c = GetParam();
    Jd_Model* model = addModel();
    c.start(model);
    EXPECT_EQ(movement(model), c.movement);
    harness.step(c.stepsToIdle - 2);
    EXPECT_EQ(movement(model), c.movement);
    harness.step(4);
    EXPECT_EQ(movement(model), Jd_Model_action::default_ac);
    harness.step(3 * kWaveSteps);
    EXPECT_EQ(movement(model), Jd_Model_action::default_ac);
}

INSTANTIATE_TEST_SUITE_P(
    Model, JdModelEmotes,
    ::testing::Values(EmoteCase{"wave: one pass", [](Jd_Model* m) { m->playHand(); }, "2", kWaveSteps},
                      EmoteCase{"proud: two passes", [](Jd_Model* m) { m->playPround(); }, "4", 2 * kJumpSteps},
                      EmoteCase{"happy: one jump", [](Jd_Model* m) { m->playHappy(); }, "4", kJumpSteps}));

TEST_F(JdModelTest, PlayingProudAgainRestartsTheCount) {
    Jd_Model* model = addModel();
    model->playPround();
    harness.step(kJumpSteps + 2);
    EXPECT_EQ(model->getProudLoops(), 1);
    model->playPround();
    EXPECT_EQ(model->getProudLoops(), 0);
    harness.step(kJumpSteps + 2);
    EXPECT_EQ(movement(model), Jd_Model_action::proud_action);
    harness.step(kJumpSteps);
    EXPECT_EQ(movement(model), Jd_Model_action::default_ac);
}

TEST_F(JdModelTest, FaceTakesAPhotoAndHidesTheDrawnFeatures) {
    Jd_Model* model = addModel();
    Bone* face = model->getFace();
    auto* faceSprite = static_cast<Sprite*>(face->getDisplayRenderNode());
    const std::string drawnFace = faceSprite->getDescriptionPicture();

    RefPtr<SpriteFrame> photoFrame =
        SpriteFrame::createWithTexture(TextureCache::getInstance()->addImage("testphotos/portrait.png"));
    SpriteFrame* photo = photoFrame.get();
    ASSERT_NE(photo, nullptr);
    model->hideFace();
    model->changeFace(photo);
    EXPECT_TRUE(faceSprite->isFrameDisplayed(photo));
    model->changeFace(nullptr);
    EXPECT_TRUE(faceSprite->isFrameDisplayed(photo));
    std::function<void(Bone*, int)> expectShown = [&](Bone* bone, int index) {
        EXPECT_EQ(bone->getDisplayIndex(), index) << bone->getName();
        for (Bone* child : bone->getChildrenBone()) expectShown(child, index);
    };
    for (Bone* feature : face->getChildrenBone()) expectShown(feature, -1);

    // The movements leave the game's choice alone.
    model->playHand();
    harness.step(kWaveSteps + 5);
    EXPECT_TRUE(faceSprite->isFrameDisplayed(photo));
    for (Bone* feature : face->getChildrenBone()) expectShown(feature, -1);

    model->showFace();
    for (Bone* feature : face->getChildrenBone()) expectShown(feature, 0);
    model->changeFace(Sprite::create(drawnFace)->getSpriteFrame());
    EXPECT_EQ(faceSprite->getDescriptionPicture(), drawnFace);
}

TEST_F(JdModelTest, ButtonBoneShowsTheStateItsTagRecords) {
    struct Case {
        const char* what;
        void (Jd_Model::*set)();
        int tag;
        const char* picture;
    };
    const Case cases[] = {
        {"delete", &Jd_Model::showBtn, 987, "takePhoto/photo/take_btn_delete.png"},
        {"add", &Jd_Model::showAdd, 988, "takePhoto/photo/take_btn_add.png"},
        {"empty", &Jd_Model::hideBtn, 989, ""},
    };
    Jd_Model* model = addModel();
    auto* shown = static_cast<Sprite*>(model->getBtn()->getDisplayRenderNode());
    // A new model starts with the button empty, whatever the skeleton shows at rest.
    EXPECT_EQ(model->getBtn()->getTag(), 989);
    EXPECT_EQ(shown->getDescriptionPicture(), "");
    for (const Case& c : cases) {
        (model->*c.set)();
        EXPECT_EQ(model->getBtn()->getTag(), c.tag) << c.what;
        EXPECT_EQ(shown->getDescriptionPicture(), c.picture) << c.what;
        model->playHand();
        harness.step(kWaveSteps + 2);
        EXPECT_EQ(shown->getDescriptionPicture(), c.picture) << c.what << " after the wave";
    }
}

TEST_F(JdModelTest, BodyReportsTouchesThatBeginOnIt) {
    struct Case {
        const char* what;
        bool beginOnBody;
        bool endOnBody;
        const char* reports;
    };
    const Case cases[] = {
        {"tap on the body", true, true, "BE"},
        {"slide off the body", true, false, "B"},
        {"touch beside the character", false, true, ""},
    };
    for (const Case& c : cases) {
        Jd_Model* model = addModel();
        std::string reports;
        model->modelTouchBeganCallback = [&](Jd_Model* m, Touch*) {
            EXPECT_EQ(m, model);
            EXPECT_EQ(movement(m), Jd_Model_action::shake_hand_action) << "waves before it reports";
            reports += 'B';
        };
        model->modelTouchEndedCallback = [&](Jd_Model*, Touch*) { reports += 'E'; };
        const Vec2 body = bodyPoint(model), away(20, 900);
        harness.touchDown(0, c.beginOnBody ? body : away);
        harness.step();
        harness.touchUp(0, c.endOnBody ? body : away);
        EXPECT_EQ(reports, c.reports) << c.what;
        EXPECT_EQ(movement(model) == Jd_Model_action::shake_hand_action, c.beginOnBody) << c.what;
        model->removeFromParent();
    }
}

TEST_F(JdModelTest, AddButtonGrowsWhilePressedAndReportsAReleaseOverItself) {
    struct Case {
        const char* what;
        std::function<void(test::Harness&, Vec2)> release;
        int reports;
    };
    const Case cases[] = {
        {"released over it", [](test::Harness& h, Vec2 at) { h.touchUp(0, at); }, 1},
        {"released outside it", [](test::Harness& h, Vec2) { h.touchUp(0, {20, 20}); }, 0},
        {"cancelled", [](test::Harness& h, Vec2) { h.touchCancel(0); }, 0},
    };
    for (const Case& c : cases) {
        Jd_Model* model = addModel();
        model->showAdd();
        int reports = 0;
        bool bodyTouched = false;
        model->addButtonCallback = [&](Jd_Model* m) { reports += m == model; };
        model->modelTouchBeganCallback = [&](Jd_Model*, Touch*) { bodyTouched = true; };
        AudioEngine::getInstance()->clearTrace();
        const Vec2 button = buttonPoint(model);
        harness.touchDown(0, button);
        EXPECT_FLOAT_EQ(model->getBtn()->getScale(), 1.1f) << c.what;
        c.release(harness, button);
        EXPECT_FLOAT_EQ(model->getBtn()->getScale(), 1.0f) << c.what;
        EXPECT_EQ(reports, c.reports) << c.what;
        EXPECT_EQ(played("sound/new/add.mp3"), c.reports == 1) << c.what;
        EXPECT_FALSE(bodyTouched) << c.what;
        EXPECT_NE(movement(model), Jd_Model_action::shake_hand_action) << c.what;
        model->removeFromParent();
    }
}

TEST_F(JdModelTest, EmptyButtonLetsTheTouchThroughToTheBody) {
    Jd_Model* model = addModel();
    model->showAdd();
    // A point of the button's picture that also lies on the character's face.
    const Vec2 point = buttonPoint(model) - Vec2(30, 0);
    model->hideBtn();
    Vec2 inParent = screen->convertToNodeSpace(point);
    ASSERT_TRUE(model->getBoundingBox().containsPoint(inParent));
    bool bodyTouched = false;
    model->modelTouchBeganCallback = [&](Jd_Model*, Touch*) { bodyTouched = true; };
    harness.tap(point);
    EXPECT_TRUE(bodyTouched);
    EXPECT_FLOAT_EQ(model->getBtn()->getScale(), 1.0f);
}

TEST_F(JdModelTest, DeleteButtonRemovesThePhotoAndComesBackWithTheAddButton) {
    Jd_Model* model = addModel(2, {300, 320});
    const std::string photoFile = FileUtils::getInstance()->getWritablePath() + "myHead2.png";
    const std::string otherFile = FileUtils::getInstance()->getWritablePath() + "myHead1.png";
    std::ofstream(photoFile) << "photo";
    std::ofstream(otherFile) << "photo";
    model->hideFace();
    model->changeFace(SpriteFrame::createWithTexture(TextureCache::getInstance()->addImage("testphotos/portrait.png")));
    model->showBtn();

    harness.tap(buttonPoint(model));
    EXPECT_TRUE(played("sound/new/delete.mp3"));
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(movement(model), Jd_Model_action::run_action);
    harness.advance(0.75);
    // Gone at once, and only that character's photo.
    EXPECT_FALSE(std::filesystem::exists(photoFile));
    EXPECT_TRUE(std::filesystem::exists(otherFile));
    EXPECT_GT(model->getPositionX(), 300);
    EXPECT_FALSE(inputOn());
    harness.advance(0.5);
    EXPECT_TRUE(inputOn());
    expectAt(model, {300, 320});
    EXPECT_EQ(model->getBtn()->getTag(), 988);
    EXPECT_EQ(static_cast<Sprite*>(model->getFace()->getDisplayRenderNode())->getDescriptionPicture(),
              "takePhoto/photo/face.png");
    EXPECT_EQ(static_cast<Sprite*>(model->getBtn()->getDisplayRenderNode())->getDescriptionPicture(),
              "takePhoto/photo/take_btn_add.png");
    EXPECT_EQ(movement(model), Jd_Model_action::default_ac);

    // Released outside, the delete button only shrinks back.
    std::ofstream(photoFile) << "photo";
    model->showBtn();
    harness.touchDown(0, buttonPoint(model));
    harness.touchUp(0, {20, 20});
    EXPECT_TRUE(inputOn());
    EXPECT_TRUE(std::filesystem::exists(photoFile));
    EXPECT_FLOAT_EQ(model->getBtn()->getScale(), 1.0f);
}

TEST_F(JdModelTest, DisabledBodyStillHasAWorkingButton) {
    Jd_Model* model = addModel(1, {320, 300}, /*bodyEnabled=*/false);
    ASSERT_NE(model->getBodyListener(), nullptr);
    EXPECT_FALSE(model->getBodyListener()->isEnabled());
    model->showAdd();
    int adds = 0, bodyTouches = 0;
    model->addButtonCallback = [&](Jd_Model*) { ++adds; };
    model->modelTouchBeganCallback = [&](Jd_Model*, Touch*) { ++bodyTouches; };
    harness.tap(bodyPoint(model));
    harness.tap(buttonPoint(model));
    EXPECT_EQ(bodyTouches, 0);
    EXPECT_EQ(adds, 1);
    model->setEnable(true);
    harness.tap(bodyPoint(model));
    EXPECT_EQ(bodyTouches, 1);
}

TEST_F(JdModelTest, ReenteringTheStageRegistersTheSameListenersAgain) {
    Jd_Model* model = addModel();
    model->retain();
    auto* body = model->getBodyListener();
    auto* button = model->getButtonListener();
    model->removeFromParent();
    screen->addChild(model);
    model->release();
    EXPECT_EQ(model->getBodyListener(), body);
    EXPECT_EQ(model->getButtonListener(), button);
    int bodyTouches = 0;
    model->modelTouchBeganCallback = [&](Jd_Model*, Touch*) { ++bodyTouches; };
    harness.tap(bodyPoint(model));
    EXPECT_EQ(bodyTouches, 1);
}

// Of the scripted moves only the delete animation, the swap and the entrance from outside switch
// input off, and each switches it back on in its last step.
struct MoveCase {
    const char* what;
    std::function<void(Jd_Model* model, Jd_Model* partner)> start;
    bool locks;
    double seconds;
    const char* endMovement;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.what; }

class JdModelMoves : public JdModelTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(JdModelMoves, LockInputOnlyWhenTheyShould) {
    const MoveCase& c = GetParam();
    Jd_Model* partner = addModel(2, {200, 300});
    Jd_Model* model = addModel(1, {450, 350});
    // Counts the taps that reach the screen, in a corner no character crosses.
    int taps = 0;
    auto* counter = EventListenerTouchOneByOne::create();
    counter->onTouchBegan = [&](Touch*, Event*) { return ++taps, true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(counter, 1);

    c.start(model, partner);
    EXPECT_EQ(inputOn(), !c.locks);
    harness.advance(c.seconds / 2);
    EXPECT_EQ(inputOn(), !c.locks);
    harness.tap({20, 20});
    EXPECT_EQ(taps, c.locks ? 0 : 1) << "a tap in the middle of the move";
    harness.advance(c.seconds / 2 + 0.05);
    EXPECT_TRUE(inputOn());
    harness.step(kWaveSteps);
    EXPECT_EQ(movement(model), c.endMovement);
    EXPECT_TRUE(inputOn());
}

INSTANTIATE_TEST_SUITE_P(
    Model, JdModelMoves,
    ::testing::Values(MoveCase{"delete animation", [](Jd_Model* m, Jd_Model*) { m->resetModel(); }, true, 1.2, "1_s"},
                      MoveCase{"place swap", [](Jd_Model* m, Jd_Model* p) { m->changeFocure(p); }, true, 1.2, "1_s"},
                      MoveCase{"swap with itself", [](Jd_Model* m, Jd_Model*) { m->changeFocure(m); }, false, 1.2, ""},
                      MoveCase{"entrance from outside",
                               [](Jd_Model* m, Jd_Model*) { m->showFromOut({450, 350}, 1.0f); }, true, 1.0, "1_s"},
                      MoveCase{"entrance ending in decorating",
                               [](Jd_Model* m, Jd_Model*) { m->showEndWithDec({450, 350}, 1.0f, ActionHelper::kShowLeft); },
                               false, 1.0, "5"},
                      MoveCase{"entrance while decorating",
                               [](Jd_Model* m, Jd_Model*) { m->roolMove({450, 350}, 1.0f, ActionHelper::kShowBottom); },
                               false, 1.0, "1_s"},
                      MoveCase{"entrance ending in a jump",
                               [](Jd_Model* m, Jd_Model*) { m->showEndWithHappy({450, 350}, 1.0f, ActionHelper::kShowTop); },
                               false, 1.0, "4"}));

TEST_F(JdModelTest, EntrancesStartOutsideTheirSideAndEndOnTheTarget) {
    struct Case {
        const char* what;
        std::function<void(Jd_Model*)> start;
        Vec2 (*startPoint)(const Rect& visible, const Size& size, const Vec2& anchor);
        const char* arrivalMovement;
    };
    const Vec2 target(400, 380);
    const Case cases[] = {
        {"from outside: right, running", [&](Jd_Model* m) { m->showFromOut(target, 0.5f); },
         [](const Rect& v, const Size& s, const Vec2& a) { return Vec2(v.getMaxX() + s.width * a.x, 380); }, "3"},
        {"decorating: from the left, running",
         [&](Jd_Model* m) { m->showEndWithDec(target, 0.5f, ActionHelper::kShowLeft); },
         [](const Rect& v, const Size& s, const Vec2& a) { return Vec2(v.getMinX() - s.width * (1 - a.x), 380); }, "3"},
        {"while decorating: from the top",
         [&](Jd_Model* m) { m->roolMove(target, 0.5f, ActionHelper::kShowTop); },
         [](const Rect& v, const Size& s, const Vec2& a) { return Vec2(400, v.getMaxY() + s.height * a.y); }, "5"},
        {"jump: from the bottom, running",
         [&](Jd_Model* m) { m->showEndWithHappy(target, 0.5f, ActionHelper::kShowBottom); },
         [](const Rect& v, const Size& s, const Vec2& a) { return Vec2(400, v.getMinY() - s.height * (1 - a.y)); },
         "3"},
    };
    const Rect visible(Director::getInstance()->getVisibleOrigin(), Director::getInstance()->getVisibleSize());
    for (const Case& c : cases) {
        Jd_Model* model = addModel();
        c.start(model);
        EXPECT_EQ(model->getPosition(), c.startPoint(visible, model->getContentSize(), model->getAnchorPoint()))
            << c.what;
        EXPECT_EQ(movement(model), c.arrivalMovement) << c.what;
        harness.advance(0.55);
        expectAt(model, target, c.what);
        model->removeFromParent();
    }
}

// The home screen runs its character in from outside to (487.5, 200). Each skeleton's origin lies
// at the hips, so the character starts out of sight just past the right edge, is still well to
// the right half-way through the run, and stands wholly on screen once it has arrived.
TEST_F(JdModelTest, ACharacterRunInFromOutsideStartsOutOfSightAndEndsWhollyOnScreen) {
    const Vec2 home(487.5f, 200);
    const Rect visible(Director::getInstance()->getVisibleOrigin(), Director::getInstance()->getVisibleSize());
    for (int number = 1; number <= 3; ++number) {
        SCOPED_TRACE(number);
        Jd_Model* model = addModel(number, {320, 300}, false);
        model->showFromOut(home, 0.7f);
        const Rect start = model->getBoundingBox();
        EXPECT_GE(start.getMinX(), visible.getMaxX() - 0.01f);
        harness.advance(0.35);
        EXPECT_GT(model->getPositionX(), home.x + 100);
        harness.advance(0.4);
        expectAt(model, home);
        harness.advance(0.5);  // the lean of the run has blended into the idle pose
        const Rect rest = model->getBoundingBox();
        EXPECT_GE(rest.getMinX(), visible.getMinX());
        EXPECT_LE(rest.getMaxX(), visible.getMaxX());
        EXPECT_GE(rest.getMinY(), visible.getMinY());
        EXPECT_LE(rest.getMaxY(), visible.getMaxY());
        // The origin lies between the feet, above them.
        EXPECT_NEAR(rest.getMidX(), home.x, 20);
        EXPECT_LT(rest.getMinY(), home.y);
        model->removeFromParent();
    }
}

TEST_F(JdModelTest, DecoratingEntranceKeepsDecoratingAndTheOtherReturnsToIdle) {
    Jd_Model* decorating = addModel(1);
    Jd_Model* walking = addModel(2);
    decorating->showEndWithDec({300, 300}, 0.5f, ActionHelper::kShowLeft);
    walking->roolMove({300, 300}, 0.5f, ActionHelper::kShowLeft);
    harness.advance(0.55);
    EXPECT_EQ(movement(decorating), Jd_Model_action::run_action);
    EXPECT_EQ(movement(walking), Jd_Model_action::dec_action);
    // Each changes at the next completed pass of what it plays, then stays.
    harness.advance(1.05);
    EXPECT_EQ(movement(decorating), Jd_Model_action::dec_action);
    EXPECT_EQ(movement(walking), Jd_Model_action::default_ac);
    harness.advance(3);
    EXPECT_EQ(movement(decorating), Jd_Model_action::dec_action);
    EXPECT_EQ(movement(walking), Jd_Model_action::default_ac);
}

TEST_F(JdModelTest, SwapTradesPlaceOrderAndSize) {
    Jd_Model* front = addModel(1, {320, 280});
    front->setLocalZOrder(3);
    front->setScale(1.0f);
    Jd_Model* back = addModel(2, {520, 360});
    back->setLocalZOrder(1);
    back->setScale(0.6f);

    back->changeFocure(front);
    EXPECT_EQ(movement(front), Jd_Model_action::shake_hand_action);
    EXPECT_EQ(movement(back), Jd_Model_action::run_action);
    harness.advance(0.75);
    // Halfway: the tapped one re-enters from the right at the front's height and size.
    EXPECT_EQ(back->getLocalZOrder(), 3);
    EXPECT_FLOAT_EQ(back->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(back->getPositionY(), 280);
    EXPECT_EQ(front->getLocalZOrder(), 1);
    EXPECT_EQ(movement(front), Jd_Model_action::run_action);
    harness.advance(0.5);
    expectAt(back, {320, 280});
    expectAt(front, {520, 360});
    EXPECT_FLOAT_EQ(front->getScale(), 0.6f);
    EXPECT_EQ(movement(front), Jd_Model_action::default_ac);
    EXPECT_EQ(movement(back), Jd_Model_action::default_ac);
    EXPECT_TRUE(inputOn());
}

}  // namespace
