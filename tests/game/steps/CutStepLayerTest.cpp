#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "armature/ArmatureDataManager.h"
#include "director/Director.h"
#include "director/View.h"
#include "event/EventDispatcher.h"
#include "frame/AdsManager.h"
#include "frame/EventLayer.h"
#include "frame/GameControl.h"
#include "frame/Jd_Model.h"
#include "frame/MyGameScene.h"
#include "frame/VbVisibleRect.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "render/TextureCache.h"
#include "scene/ParticleSystem.h"
#include "steps/AddStepLayer.h"
#include "steps/CutStepLayer.h"
#include "steps/Fruit.h"
#include "steps/FruitSprite.h"
#include "steps/KnifeSprite.h"
#include "support/GameFixture.h"
#include "ui/Helper.h"

using namespace engine;
using namespaceVb::VbVisibleRect;

namespace {

using gametest::kToolButtonAt;
using gametest::kNormalToolAt;
using gametest::kSpecialToolAt;

constexpr const char* kAddSound = "sound/new/add.mp3";
constexpr const char* kSuccessSound = "sound/success_stars.mp3";

// The cutting screen through the scene controller in its MyGameScene, on a tall 640 × 1136
// frame, so that screen points lie 88 points above design points.
class CuttingScreen : public gametest::MakingFixture {
protected:
    CuttingScreen() {
        FruitSprite::lockWash = false;

        screen = CutStepLayer::create();
        EXPECT_NE(screen, nullptr);
        scene = MyGameScene::create(screen);
        GameControl::getInstance()->setNextScene(scene);
        GameControl::getInstance()->change(false, false);
        h.step();
    }

    static Vec2 real(const Vec2& design) { return VbVisibleRect::getRealPoint(design); }

    // The fruit of the kind on the screen, unfinished, in the order they were added.
    std::vector<FruitSprite*> fruits(const std::string& kind) const {
        std::vector<FruitSprite*> found;
        for (Node* child : screen->getChildren()) {
            auto* fruit = dynamic_cast<FruitSprite*>(child);
            if (fruit && fruit->getName() == kind && !fruit->isCutDone()) found.push_back(fruit);
        }
        return found;
    }
    ui::Widget* nextButton() const {
        auto* root = dynamic_cast<ui::Widget*>(screen->getChildByName("root"));
        return ui::Helper::seekWidgetByName(root, "public_btn_next");
    }
    template <class T>
    size_t childrenOf() const {
        size_t n = 0;
        for (Node* child : screen->getChildren()) n += dynamic_cast<T*>(child) != nullptr;
        return n;
    }

    // Past the entrance: the board and the first fruit are in, the chooser is open.
    void settle() { h.advance(1.1); }
    // A knife from the open chooser, there and ready.
    void chooseTool(Vec2 at) {
        h.tap(at);
        h.advance(1.1);
    }
    void dropOnBoard(FruitSprite* fruit) {
        h.touchDown(0, fruit->getPosition());
        h.touchMove(0, real(fruit->getOnBoardVec()));
        h.touchUp(0, real(fruit->getOnBoardVec()));
        h.advance(0.2);  // the knife jumps to the first line
    }
    // A finger on the knife's handle side moves `fraction` of the current stroke in four moves
    // and, with `lift`, lets go.
    void stroke(float fraction, bool lift = true, int finger = 0) {
        KnifeSprite* knife = screen->getCurrentKnife();
        Vec2 at = knife->getPosition() + Vec2(30, 0);
        const Vec2 step = (knife->getEndVec() - knife->getStartVec()) * (fraction / 4);
        h.touchDown(finger, at);
        for (int i = 0; i < 4; ++i) h.touchMove(finger, at = at + step);
        if (lift) h.touchUp(finger, at);
    }
    // Every line of the fruit, one full stroke each.
    void cutWhole(FruitSprite* fruit) {
        dropOnBoard(fruit);
        const size_t lines = fruit->getCutPos().size();
        for (size_t i = 0; i < lines; ++i) {
            stroke(1);
            h.advance(0.3);
        }
        EXPECT_TRUE(fruit->isCutDone());
    }

    CutStepLayer* screen = nullptr;
    MyGameScene* scene = nullptr;
};

// The first entrance lays out the board and the strawberries while the chooser opens; until a
// knife is chosen the chooser takes every touch, so no fruit can be taken.
TEST_F(CuttingScreen, TheEntranceBringsTheBoardAndTheStrawberriesAndNoFruitMovesBeforeAKnifeIsChosen) {
    ui::Widget* next = nextButton();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getParent()->getLocalZOrder(), 4);
    EXPECT_FALSE(next->isVisible());

    Sprite* board = nullptr;
    for (Node* child : screen->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (sprite && sprite->getDescriptionPicture().find(CutStepLayer::kBoardPicture) != std::string::npos)
            board = sprite;
    }
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getLocalZOrder(), 4);
    EXPECT_GT(board->getPositionX(), 640);  // comes from the right

    const std::vector<FruitSprite*> strawberries = fruits(FruitType::typeStrawberry);
    const std::vector<Vec2> desk = Fruit::getInstance()->getOndeskPos(FruitType::typeStrawberry);
    ASSERT_EQ(strawberries.size(), desk.size());
    EXPECT_EQ(screen->getFruitsLeft(), int(desk.size()));
    EXPECT_EQ(childrenOf<FruitSprite>(), desk.size());
    const Rect boardArea = VbVisibleRect::getRealRect(114, 143, 515, 258);
    for (size_t i = 0; i < strawberries.size(); ++i) {
        EXPECT_EQ(strawberries[i]->getLocalZOrder(), 4 + int(i));
        EXPECT_LT(strawberries[i]->getPositionX(), 0);  // comes from the left
        EXPECT_EQ(strawberries[i]->getRect().origin, boardArea.origin);
        EXPECT_EQ(strawberries[i]->getRect().size, boardArea.size);
        EXPECT_EQ(strawberries[i]->getOnBoardVec(), Fruit::getInstance()->getOnBoardPos(FruitType::typeStrawberry));
    }

    settle();
    expectAt(board, real({371.5f, 272}), "board");
    for (size_t i = 0; i < strawberries.size(); ++i) expectAt(strawberries[i], real(desk[i]), "desk");
    EXPECT_EQ(screen->getCurrentKnife(), nullptr);
    ASSERT_NE(screen->getToolPopup(), nullptr);
    EXPECT_TRUE(screen->getToolPopup()->isVisible());
    EXPECT_TRUE(inputOn());

    h.touchDown(0, strawberries[0]->getPosition());
    h.touchMove(0, real(strawberries[0]->getOnBoardVec()));
    h.touchUp(0, real(strawberries[0]->getOnBoardVec()));
    h.advance(0.3);
    expectAt(strawberries[0], real(desk[0]), "still on the desk");
    EXPECT_FALSE(FruitSprite::lockWash);
    EXPECT_EQ(effectsPlayed(kAddSound), 0u);
}

// Each chooser button brings its own knife in from the left to the resting point above the
// board, with all input off on the way; only the special knife cuts at half a stroke.
TEST_F(CuttingScreen, EachToolBringsItsKnifeAndOnlyTheSpecialKnifeCutsAtHalfAStroke) {
    const struct {
        Vec2 button;
        const char* picture;
        float cutSpeed;
    } tools[] = {{kNormalToolAt, "image_ld/normal_cutter.png", 0.55f},
                 {kSpecialToolAt, "image_ld/special_cutter.png", 0.45f}};
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.picture);
        if (screen->getCurrentKnife()) {
            h.tap(kToolButtonAt);
            h.advance(0.6);
        } else {
            settle();
        }
        h.tap(tool.button);
        KnifeSprite* knife = screen->getCurrentKnife();
        ASSERT_NE(knife, nullptr);
        EXPECT_EQ(knife->getDescriptionPicture(), tool.picture);
        EXPECT_FLOAT_EQ(knife->getCutSpeed(), tool.cutSpeed);
        EXPECT_EQ(knife->getAnchorPoint(), Vec2(0.078947365f, 0.7705882f));
        EXPECT_EQ(knife->getLocalZOrder(), CutStepLayer::kKnifeZOrder);
        EXPECT_FALSE(inputOn());
        h.step();
        EXPECT_LT(knife->getPositionX(), 0);
        h.advance(1.0);
        EXPECT_TRUE(inputOn());
        expectAt(knife, real({371.5f, 322}), "at rest");
        EXPECT_FALSE(screen->getToolPopup()->isVisible());
    }
    EXPECT_EQ(childrenOf<KnifeSprite>(), 1u);  // the first knife slid out and is gone

    // The special knife is in use now; the normal one is checked on the second strawberry.
    for (bool special : {true, false}) {
        SCOPED_TRACE(special);
        if (!special) {
            h.tap(kToolButtonAt);
            h.advance(0.6);
            chooseTool(kNormalToolAt);
        }
        FruitSprite* fruit = fruits(FruitType::typeStrawberry).front();
        dropOnBoard(fruit);
        EXPECT_EQ(screen->getCurrentKnife()->getCurrentFruit(), fruit);
        stroke(0.5f);
        h.advance(0.3);
        EXPECT_EQ(fruit->getCutIndex(), special ? 1 : 0);
        if (!special) {
            expectAt(screen->getCurrentKnife(), screen->getCurrentKnife()->getStartVec(), "flown back");
            stroke(1);
            h.advance(0.3);
            EXPECT_EQ(fruit->getCutIndex(), 1);
        }
    }
    EXPECT_EQ(effectsPlayed(kAddSound), 2u);
}

// All strawberries, then the banana, then the apples; each kind comes only when the last fruit
// of the one before is finished, and after the apples the celebration shows Next, which leads
// to the ingredients screen.
TEST_F(CuttingScreen, TheKindsComeInTurnAndTheLastAppleEndsTheStep) {
    settle();
    chooseTool(kNormalToolAt);
    size_t dropped = 0;
    const std::string kinds[] = {FruitType::typeStrawberry, FruitType::typebanana, FruitType::typeApple, ""};
    for (int k = 0; k < 3; ++k) {
        const std::string& kind = kinds[k];
        SCOPED_TRACE(kind);
        std::vector<FruitSprite*> waiting = fruits(kind);
        ASSERT_EQ(waiting.size(), Fruit::getInstance()->getOndeskPos(kind).size());
        h.advance(1.0);  // the kind slides in
        for (size_t i = 0; i < waiting.size(); ++i) {
            EXPECT_EQ(screen->getFruitsLeft(), int(waiting.size() - i));
            EXPECT_TRUE(fruits(kinds[k + 1]).empty());
            EXPECT_FALSE(nextButton()->isVisible());
            cutWhole(waiting[i]);
            ++dropped;
            h.advance(0.7);  // the finished fruit slides out
        }
        EXPECT_TRUE(fruits(kind).empty());
    }
    EXPECT_EQ(childrenOf<FruitSprite>(), 0u);
    EXPECT_EQ(effectsPlayed(kAddSound), dropped);
    EXPECT_EQ(effectsPlayed(kSuccessSound), 1u);
    EXPECT_TRUE(inputOn());
    EXPECT_TRUE(screen->getModel(1)->isVisible());
    EXPECT_TRUE(screen->getModel(2)->isVisible());

    ui::Widget* next = nextButton();
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->isVisible());
    h.advance(1.0);
    h.tap(next->getParent()->convertToWorldSpace(next->getPosition()));
    EXPECT_EQ(effectsPlayed("sound/new/next.mp3"), 1u);
    h.advance(1.0);
    auto* following = dynamic_cast<MyGameScene*>(GameControl::getInstance()->getCurentScene());
    ASSERT_NE(following, nullptr);
    EXPECT_NE(following, scene);
    EXPECT_EQ(h.runningScene(), following);
    bool ingredients = false;
    for (Node* child : following->getChildren()) ingredients = ingredients || dynamic_cast<AddStepLayer*>(child);
    EXPECT_TRUE(ingredients);
}

// The knife is swapped halfway through a stroke of the banana: the new knife slides to where
// the old one stood, then jumps to the start of the line being cut, and the cut goes
// on with the new knife's fraction; the special knife's cuts sprinkle the wash.
TEST_F(CuttingScreen, SwappingTheKnifeMidFruitKeepsTheCurrentLine) {
    settle();
    chooseTool(kNormalToolAt);
    for (FruitSprite* strawberry : fruits(FruitType::typeStrawberry)) {
        cutWhole(strawberry);
        h.advance(0.7);
    }
    h.advance(1.0);
    FruitSprite* banana = fruits(FruitType::typebanana).at(0);
    dropOnBoard(banana);
    stroke(1);
    h.advance(0.3);
    ASSERT_EQ(banana->getCutIndex(), 1);
    KnifeSprite* old = screen->getCurrentKnife();
    const Vec2 lineStart = real(banana->getCutPos().front()[0]);
    expectAt(old, lineStart, "second line");

    stroke(0.5f, false);  // finger 0 stays down halfway
    const Vec2 halfway = old->getPosition();
    EXPECT_LT(halfway.y, lineStart.y - 10);
    screen->showMoveKnife(1);  // as the chooser's special button does; one finger at a time
    KnifeSprite* special = screen->getCurrentKnife();
    ASSERT_NE(special, old);
    h.advance(0.95);
    EXPECT_FALSE(inputOn());
    EXPECT_FLOAT_EQ(special->getPositionY(), halfway.y);  // nearly in at the old knife's place
    EXPECT_NEAR(special->getPositionX(), halfway.x, 1);
    EXPECT_EQ(old->getParent(), nullptr);
    h.advance(0.2);
    EXPECT_TRUE(inputOn());
    h.touchUp(0, halfway);
    EXPECT_EQ(special->getCurrentFruit(), banana);
    EXPECT_EQ(banana->getKnife(), special);
    expectAt(special, lineStart, "line start");
    EXPECT_EQ(banana->getCutIndex(), 1);

    const size_t sceneChildren = scene->getChildrenCount();
    stroke(0.5f);
    h.advance(0.3);
    EXPECT_EQ(banana->getCutIndex(), 2);
    EXPECT_FLOAT_EQ(banana->getLastCutSpeed(), 0.45f);
    ASSERT_EQ(scene->getChildrenCount(), sceneChildren + 1);
    EXPECT_NE(dynamic_cast<ParticleSystem*>(scene->getChildren().back()), nullptr);
}

// A fruit that gets finished while a new knife is on its way is not handed to that knife,
// although it has slid away and been freed by the time the knife arrives.
TEST_F(CuttingScreen, AFruitFinishedDuringAKnifeSwapIsNotGivenToTheNewKnife) {
    settle();
    chooseTool(kNormalToolAt);
    std::vector<FruitSprite*> strawberries = fruits(FruitType::typeStrawberry);
    dropOnBoard(strawberries[0]);
    stroke(1);  // the only cut: the piece is still moving
    screen->showMoveKnife(1);
    h.advance(1.2);
    KnifeSprite* knife = screen->getCurrentKnife();
    EXPECT_EQ(fruits(FruitType::typeStrawberry).size(), strawberries.size() - 1);
    EXPECT_EQ(knife->getCurrentFruit(), nullptr);
    EXPECT_TRUE(inputOn());

    cutWhole(strawberries[1]);
    EXPECT_EQ(screen->getFruitsLeft(), int(strawberries.size()) - 2);
}

}  // namespace
