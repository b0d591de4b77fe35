/*
 * Takes a fruit through its stay on the cutting board: held or flying home, dropped, joined to a
 * knife, cut line by line and finished. The static FruitSprite::lockWash ties the fruits together:
 * holding or dropping one sets it, and arriving home or finishing clears it. A cutting test adds
 * the fruit and the knife, links them, drops the fruit, waits for the knife to reach the line and
 * then strokes. Time moves just when a test advances it, so the waits decide which state is
 * checked. Cut lines are design points that real() converts, while piece positions are local to
 * the fruit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "event/EventListenerTouchOneByOne.h"
#include "scene/ParticleSystem.h"
#include "CuttingTestSupport.h"

using namespace engine;
using namespace cuttingtest;

namespace {

class FruitSpriteTest : public CuttingTest {
protected:
    // Drops the fruit on the board, gives it to the knife and lets the knife reach the line.
    void layOnBoardWith(FruitSprite* fruit, KnifeSprite* knife) {
        giveDroppedFruitTo(fruit, knife);
        dropOnBoard(fruit);
        // The knife refuses touches until it has reached the start of the line, so a stroke sent
        // before this wait would not cut.
        h.advance(0.15);
    }
    // One stroke past the cut fraction, then time for the piece and the knife to arrive.
    void cutOnce(KnifeSprite* knife) {
        stroke(knife, 0.7f);
        // A cut made while a piece is still moving is ignored, so without this wait the next call
        // would lose its stroke.
        h.advance(0.3);
    }
    // Looks at direct children of the scene, not of the screen, because that is where a cut leaves
    // its particle. Each successful cast adds 1.
    int washParticles() const {
        int count = 0;
        for (Node* child : scene->getChildren()) count += dynamic_cast<ParticleSystem*>(child) != nullptr;
        return count;
    }
    // Uses touch id 1, so it can run while touch 0 still holds another fruit.
    void tapWithSecondFinger(const Vec2& at) {
        h.touchDown(1, at);
        h.touchUp(1, at);
    }
    // Reads the listener's enabled flag instead of sending a touch, so asking does not disturb the
    // sprite.
    static bool touchable(EventSprite* sprite) { return sprite->getListener()->isEnabled(); }
};

TEST_F(FruitSpriteTest, CreatingNeedsAtLeastTheWholeFruitPicture) {
    EXPECT_EQ(FruitSprite::create({}), nullptr);
    // The first path is the whole fruit and has to load; a piece picture after it does not make up
    // for it.
    EXPECT_EQ(FruitSprite::create({"image_ld/fruit/none.png", "image_ld/fruit/banana1.png"}), nullptr);
    FruitSprite* fruit = FruitSprite::create(Fruit::getInstance()->getFruitPath(FruitType::typeApple));
    ASSERT_NE(fruit, nullptr);
    // The apple has one whole picture and three pieces, so 4 paths.
    EXPECT_EQ(fruit->getFruitPaths().size(), 4u);
    EXPECT_TRUE(fruit->isSwallowTouches());
    EXPECT_EQ(fruit->getMoveType(), kMoveTypeBack);
    EXPECT_FLOAT_EQ(fruit->getLastCutSpeed(), 1.0f);
}

TEST_F(FruitSpriteTest, WhileOneFruitIsHeldOrFlyingHomeNoOtherCanBeTaken) {
    FruitSprite* first = addFruit(FruitType::typeStrawberry, 0);
    FruitSprite* second = addFruit(FruitType::typeStrawberry, 1);
    int secondAsked = 0;
    // The comma counts the question and then returns true. A count of 0 therefore means that the
    // touch was turned away before the callback was asked.
    second->beganCallback = [&](EventSprite*, int, Touch*) { return ++secondAsked, true; };

    h.touchDown(0, first->getPosition());
    EXPECT_TRUE(FruitSprite::lockWash);
    tapWithSecondFinger(second->getPosition());
    EXPECT_EQ(secondAsked, 0);

    // Dropped off the board: home to the desk in 0.2 s, still locking the others on the way.
    const Vec2 offBoard = real({320, 700});
    h.touchMove(0, offBoard);
    h.touchUp(0, offBoard);
    // The release itself moves nothing: the fruit is still at the drop point and flies from there
    // as time advances.
    EXPECT_EQ(first->getPosition(), offBoard);
    h.advance(0.1);
    tapWithSecondFinger(second->getPosition());
    EXPECT_EQ(secondAsked, 0);
    // 0.1 s and 0.15 s make 0.25 s, past the 0.2 s flight, so the fruit is home and the lock is
    // open.
    h.advance(0.15);
    EXPECT_EQ(first->getPosition(), first->getOrnPos());
    EXPECT_EQ(first->getOrnPos(), real({80, 470}));
    EXPECT_EQ(first->getLocalZOrder(), 4);
    EXPECT_FALSE(FruitSprite::lockWash);

    h.tap(second->getPosition());
    EXPECT_EQ(secondAsked, 1);
    // The tapped fruit takes the lock for its own flight home. Waiting 0.3 s outlasts that flight;
    // otherwise the first fruit could not be picked up below.
    h.advance(0.3);
    h.touchDown(0, first->getPosition());
    EXPECT_TRUE(FruitSprite::lockWash);
    EXPECT_EQ(first->getLocalZOrder(), MoveSprite::kLiftedZOrder);
}

TEST_F(FruitSpriteTest, ADropOnTheBoardLaysOutThePiecesGuidesAndHiddenArrows) {
    FruitSprite* banana = addFruit(FruitType::typebanana);
    int dropped = 0;
    banana->endedCallback = [&](EventSprite* sprite, int, Touch*) { dropped += sprite == banana; };
    dropOnBoard(banana);

    EXPECT_EQ(dropped, 1);
    // No finger is down any more, yet the lock stays set: a fruit on the board blocks the others
    // until it is finished.
    EXPECT_TRUE(FruitSprite::lockWash);
    EXPECT_FALSE(touchable(banana));
    EXPECT_EQ(banana->getLocalZOrder(), FruitSprite::kOnBoardZOrder);
    EXPECT_EQ(banana->getPosition(), real({371.5f, 272}));
    // The home point moves to the board with the fruit, so it no longer refers to the desk.
    EXPECT_EQ(banana->getOrnPos(), banana->getPosition());
    // The whole picture is gone and the pieces are shown instead. The size must survive the loss
    // of the texture, since the pieces are centred on it: 200 by 80 gives (100, 40).
    EXPECT_EQ(banana->getTexture(), nullptr);
    EXPECT_EQ(banana->getContentSize(), Size(200, 80));

    // Pieces left to right in picture order, the first one on top, all centred on the fruit.
    const auto& pieces = banana->getPieces();
    ASSERT_EQ(pieces.size(), 5u);
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pieces[i]->getParent(), banana);
        // Path 0 is the whole fruit, so piece i shows path i + 1.
        EXPECT_EQ(pieces[i]->getDescriptionPicture(), banana->getFruitPaths()[i + 1]);
        // With five pieces, piece 0 gets order 5 and piece 4 gets order 1.
        EXPECT_EQ(pieces[i]->getLocalZOrder(), int(5 - i));
        EXPECT_EQ(pieces[i]->getPosition(), Vec2(100, 40));
    }

    // A guide at the middle of each line and a hidden arrow above its start, in screen points.
    const auto& cuts = banana->getCutPos();
    ASSERT_EQ(banana->getLineSprites().size(), 4u);
    ASSERT_EQ(banana->getArrowSprites().size(), 4u);
    for (size_t i = 0; i < cuts.size(); ++i) {
        SCOPED_TRACE(i);
        Sprite* guide = banana->getLineSprites()[i].get();
        EXPECT_EQ(guide->getParent(), banana);
        EXPECT_EQ(guide->getLocalZOrder(), FruitSprite::kGuideZOrder);
        // The guide is a child of the fruit, so its local position is converted before it is
        // compared, with a small tolerance for rounding. The first banana line, x 311.5 from y 342
        // to 202, has its middle at (311.5, 272).
        EXPECT_TRUE(banana->convertToWorldSpace(guide->getPosition())
                        .fuzzyEquals(real(cuts[i][0].midpoint(cuts[i][1])), 1e-3f));
        Sprite* arrow = banana->getArrowSprites()[i].get();
        EXPECT_EQ(arrow->getParent(), screen);
        EXPECT_EQ(arrow->getLocalZOrder(), FruitSprite::kArrowZOrder);
        EXPECT_EQ(arrow->getAnchorPoint(), Vec2(0.5f, 0));
        EXPECT_EQ(arrow->getPosition(), real(cuts[i][0]) + Vec2(20, 20));
        EXPECT_FALSE(arrow->isVisible());
    }
}

TEST_F(FruitSpriteTest, TheKnifeJumpsToTheCurrentLineAndItsArrowStartsShowingTheStroke) {
    FruitSprite* apple = addFruit(FruitType::typeApple);
    KnifeSprite* knife = addKnife(0.55f);
    giveDroppedFruitTo(apple, knife);
    dropOnBoard(apple);

    const Vec2 start = real({341.5f, 342}), end = real({341.5f, 202});
    EXPECT_EQ(knife->getCurrentFruit(), apple);
    EXPECT_EQ(apple->getKnife(), knife);
    // The knife is locked while it travels to the line, and its end point is already set by then.
    EXPECT_FALSE(touchable(knife));
    EXPECT_EQ(knife->getEndVec(), end);
    EXPECT_EQ(knife->getLine(), end - start);
    h.advance(0.15);
    EXPECT_EQ(knife->getPosition(), start);
    EXPECT_EQ(knife->getStartVec(), start);
    EXPECT_TRUE(touchable(knife));

    // The first arrow runs from above the start to above the end in 0.5 s, then hides.
    Sprite* arrow = apple->getArrowSprites()[0].get();
    EXPECT_TRUE(arrow->isVisible());
    // The arrow has left its starting point and not yet reached its end, so it must lie strictly
    // between the two, each raised by 20.
    EXPECT_LT(arrow->getPosition().y, start.y + 20);
    EXPECT_GT(arrow->getPosition().y, end.y + 20);
    h.advance(0.5);
    EXPECT_FALSE(arrow->isVisible());
    EXPECT_EQ(arrow->getPosition(), end + Vec2(20, 20));
    EXPECT_FALSE(apple->getArrowSprites()[1]->isVisible());
}

TEST_F(FruitSpriteTest, ATwoPieceFruitSplitsTwentyPointsEachWayAndFinishesOnce) {
    FruitSprite* strawberry = addFruit(FruitType::typeStrawberry);
    KnifeSprite* knife = addKnife(0.55f);
    int finished = 0;
    strawberry->finishCallback = [&](FruitSprite* fruit) { finished += fruit == strawberry; };
    layOnBoardWith(strawberry, knife);
    stroke(knife, 0.7f);
    // A second cut while the last piece still moves counts for nothing, so the fruit still ends.
    strawberry->cut(0.55f);
    h.advance(0.3);

    const auto& pieces = strawberry->getPieces();
    EXPECT_EQ(pieces[0]->getPosition(), Vec2(60 - 20, 65));
    EXPECT_EQ(pieces[1]->getPosition(), Vec2(60 + 20, 65));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(strawberry->isCutDone());
    EXPECT_EQ(strawberry->getCutIndex(), 1);
    EXPECT_FALSE(FruitSprite::lockWash);
    EXPECT_EQ(strawberry->getKnife(), nullptr);
    EXPECT_EQ(knife->getCurrentFruit(), nullptr);
    EXPECT_TRUE(strawberry->getLineSprites().empty());
    EXPECT_TRUE(strawberry->getArrowSprites().empty());
    EXPECT_EQ(effectsPlayed(FruitSprite::kCutSound), 1);

    // Done: the knife stays off, and neither a new registration nor another cut changes anything.
    const Vec2 knifeAt = knife->getPosition();
    knife->setCurrentFruit(strawberry);
    // Uses a different speed on purpose: the last cut speed staying at 0.55 proves that the
    // finished fruit did not record this call.
    strawberry->cut(0.45f);
    h.advance(0.3);
    EXPECT_FALSE(touchable(knife));
    EXPECT_EQ(knife->getPosition(), knifeAt);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(strawberry->getLastCutSpeed(), 0.55f);
}

TEST_F(FruitSpriteTest, AFivePieceFruitFansOutThirtyPointsApart) {
    FruitSprite* banana = addFruit(FruitType::typebanana);
    KnifeSprite* knife = addKnife(0.55f);
    int finished = 0;
    banana->finishCallback = [&](FruitSprite*) { ++finished; };
    layOnBoardWith(banana, knife);
    const float lines[] = {311.5f, 351.5f, 391.5f, 431.5f};
    for (int cut = 0; cut < 4; ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(knife->getStartVec(), real({lines[cut], 342}));
        // Used lines leave the front of the list, so 4, 3, 2 and 1 remain before the successive
        // cuts, and the knife starts at the first one left.
        EXPECT_EQ(banana->getCutPos().size(), size_t(4 - cut));
        EXPECT_EQ(finished, 0);
        cutOnce(knife);
    }
    // The fan is not symmetric about the centre at x 100: the pieces end at 10, 40, 70, 100 and
    // 130.
    const float shifts[] = {-90, -60, -30, 0, 30};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(banana->getPieces()[i]->getPosition().x, 100 + shifts[i]) << i;
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(effectsPlayed(FruitSprite::kCutSound), 4);
}

TEST_F(FruitSpriteTest, OnlyTheSpecialKnifeLeavesTheWashParticleAfterEachCut) {
    // The plain knife goes first, so the special knife's particle counts, 1 and then 2, start from
    // zero.
    for (float cutSpeed : {0.55f, 0.45f}) {
        SCOPED_TRACE(cutSpeed);
        FruitSprite::lockWash = false;
        FruitSprite* apple = addFruit(FruitType::typeApple);
        KnifeSprite* knife = addKnife(cutSpeed);
        layOnBoardWith(apple, knife);
        // Comparing floats for equality works here because both sides come from the same literal.
        const int expectedPerCut = cutSpeed == 0.45f ? 1 : 0;
        for (int cut = 1; cut <= 2; ++cut) {
            cutOnce(knife);
            EXPECT_EQ(washParticles(), cut * expectedPerCut) << cut;
        }
        EXPECT_TRUE(apple->isCutDone());
        for (Node* child : scene->getChildren()) {
            if (!dynamic_cast<ParticleSystem*>(child)) continue;
            EXPECT_EQ(child->getPosition(), apple->getPosition());
        }
        screen->removeAllChildren();
    }
}

// A catalogue record with no cut line, or a line without its end point, sends the knife
// nowhere, or to the design origin, instead of reading past the list.
TEST_F(FruitSpriteTest, CutLinesMissingFromTheCatalogueAreReadSafely) {
    struct Case {
        const char* name;
        std::vector<std::vector<Vec2>> lines;
        Vec2 knifeTo;
    };
    const Case cases[] = {
        {"none", {}, real(kKnifeRest)},
        {"start only", {{{341.5f, 342}}}, real({341.5f, 342})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lock is static and a drop sets it. The apple of the previous case is removed without
        // being cut to the end, so the lock is cleared before the next one is dropped.
        FruitSprite::lockWash = false;
        FruitSprite* apple = addFruit(FruitType::typeApple);
        // The lines have to be replaced before the drop, because the drop builds the arrows from
        // them.
        apple->setCutPos(c.lines);
        KnifeSprite* knife = addKnife(0.55f);
        layOnBoardWith(apple, knife);
        EXPECT_EQ(knife->getPosition(), c.knifeTo);
        EXPECT_EQ(apple->getArrowSprites().size(), c.lines.size());
        if (c.lines.empty()) {
            EXPECT_TRUE(h.log().contains("FruitSprite: \"apple\" has no cut line left"));
        } else {
            EXPECT_EQ(knife->getEndVec(), real({0, 0}));
        }
        screen->removeAllChildren();
    }
}

// The fruit holds the knife it is cut with, so a knife the screen has already dropped is never
// used after it is gone; a fruit that goes first leaves the knife without a fruit.
TEST_F(FruitSpriteTest, FruitAndKnifeOutliveEachOtherSafely) {
    FruitSprite* banana = addFruit(FruitType::typebanana);
    KnifeSprite* knife = addKnife(0.55f);
    layOnBoardWith(banana, knife);
    stroke(knife, 0.7f);
    knife->removeFromParent();
    h.advance(0.3);
    // An assertion rather than an expectation: the lines below use the knife pointer, which is
    // good only while the fruit holds the knife.
    ASSERT_EQ(banana->getKnife(), knife);
    EXPECT_EQ(banana->getCutIndex(), 1);
    // The removed knife has still been sent on to the banana's second line, at x 351.5.
    EXPECT_EQ(knife->getEndVec(), real({351.5f, 202}));

    KnifeSprite* next = addKnife(0.55f);
    // Keeps the knife alive for the check after the fruit has gone; the release at the end pairs
    // with it.
    next->retain();
    next->setCurrentFruit(banana);
    banana->removeFromParent();
    h.step();
    EXPECT_EQ(next->getCurrentFruit(), nullptr);
    next->release();
}

}  // namespace
