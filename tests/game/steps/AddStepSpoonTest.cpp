#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "IngredientsTestSupport.h"
#include "base/Ref.h"
#include "director/Director.h"
#include "director/View.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"
#include "widgets/AccelSprite.h"
#include "widgets/MoveSprite.h"

using namespace engine;
using namespace ingredientstest;

namespace {

constexpr const char* kIceSpoon = "image_ld/icecream_spoon.png";
constexpr const char* kMintScoop = "image_ld/flavor/mint_ice.png";
constexpr const char* kScoopSound = "sound/new/select(1).mp3";
constexpr const char* kSugarSpoon = "image_ld/sugar_spoon.png";
constexpr const char* kSugarSound = "sound/add_powder.mp3";
constexpr const char* kPieceSound = "sound/new/add.mp3";
constexpr int kStrawberryFlavor = 1;

// The ingredients screen with the blender chosen and one step to run; the step after it only
// records that it started.
class SpoonedIngredients : public IngredientsScreen {
protected:
    void start(const std::string& step) {
        screen->recordStep("showBlend2", &ran);
        screen->setSteps({step, "showBlend2"});
        settle();
        h.tap(kNormalBlenderAt);
    }
    // The screen's children showing the picture, in drawing order.
    template <class T = Sprite>
    std::vector<T*> showing(const std::string& picture) const {
        std::vector<T*> found;
        for (T* sprite : childrenOf<T>())
            if (sprite->getDescriptionPicture() == picture) found.push_back(sprite);
        return found;
    }
    template <class T = Sprite>
    T* only(const std::string& picture) const {
        std::vector<T*> found = showing<T>(picture);
        EXPECT_EQ(found.size(), 1u) << picture;
        return found.empty() ? nullptr : found.front();
    }
    static Vec2 worldOf(const Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
    static void expectWorldAt(const Node* node, Vec2 at, const char* what) {
        const Vec2 world = worldOf(node);
        EXPECT_NEAR(world.x, at.x, 0.01) << what;
        EXPECT_NEAR(world.y, at.y, 0.01) << what;
    }

    // The finger takes the spoon at its anchor; from then on `holdHotSpotAt` moves it so that its
    // hot spot lies at a world point.
    void grab(MoveSprite* spoon) {
        held = spoon;
        h.touchDown(0, worldOf(spoon));
    }
    void holdHotSpotAt(Vec2 at) { h.touchMove(0, at + worldOf(held) - held->getTargetPoint()); }
    Vec2 jarMiddle() const { return Vec2(screen->getJarRect().getMidX(), screen->getJarRect().getMidY()); }

    MoveSprite* held = nullptr;
    std::vector<std::string> ran;
};

// The ice-cream bowl's back and front with the three scoops between them and the spoon slide in
// from the right; the spoon is confined to the visible screen by its hot spot on the scoop end.
TEST_F(SpoonedIngredients, IceCreamComesInWithThreeScoopsInTheBowl) {
    start("showice");
    h.step();
    auto* spoon = only<MoveSprite>(kIceSpoon);
    ASSERT_NE(spoon, nullptr);
    EXPECT_GT(spoon->getPositionX(), 640);
    EXPECT_TRUE(screen->widget("make_txt1")->isVisible());
    h.advance(1.1);

    Node* back = screen->getChildByTag(0);
    Node* front = screen->getChildByTag(1);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(back->getDescriptionPicture(), "image_ld/icecream_bowl0.png");
    EXPECT_EQ(front->getDescriptionPicture(), "image_ld/icecream_bowl1.png");
    expectAt(back, real({464.5f, 288}), "bowl back");
    expectAt(front, real({464.5f, 288}), "bowl front");
    EXPECT_EQ(back->getLocalZOrder(), 11);
    EXPECT_EQ(front->getLocalZOrder(), 12);

    std::vector<Sprite*> scoops = showing(kMintScoop);
    ASSERT_EQ(scoops.size(), 3u);
    const Vec2 scoopsAt[] = {{464.5f, 411.5f}, {419, 383}, {506.5f, 370.5f}};
    const auto& children = screen->getChildren();
    const auto drawnAt = [&](Node* node) { return std::find(children.begin(), children.end(), node); };
    for (size_t i = 0; i < 3; ++i) {
        expectAt(scoops[i], real(scoopsAt[i]), "scoop");
        EXPECT_EQ(scoops[i]->getLocalZOrder(), 11);
        EXPECT_GT(drawnAt(scoops[i]), drawnAt(back));  // same z-order, added after the back
    }

    expectAt(spoon, real({564.5f, 561.5f}), "spoon");
    EXPECT_EQ(spoon->getLocalZOrder(), 12);
    EXPECT_NEAR(spoon->getAnchorPoint().x, 0.61135, 1e-4);
    EXPECT_NEAR(spoon->getAnchorPoint().y, 0.64324, 1e-4);
    EXPECT_NEAR(spoon->getTargetAnPoint().x, 0.19651, 1e-4);
    EXPECT_NEAR(spoon->getTargetAnPoint().y, 0.23784, 1e-4);
    EXPECT_EQ(spoon->getMoveType(), kMoveTypeLimit);
    EXPECT_TRUE(spoon->isSwallowTouches());
    const Rect visible = Director::getInstance()->getOpenGLView()->getVisibleRect();
    EXPECT_EQ(spoon->getRect().origin, visible.origin);
    EXPECT_EQ(spoon->getRect().size, visible.size);

    // Dragged past the left edge of the screen the spoon stops with its hot spot still on it.
    grab(spoon);
    holdHotSpotAt(Vec2(visible.getMinX() + 5, 500));
    const Vec2 before = spoon->getPosition();
    holdHotSpotAt(Vec2(visible.getMinX() - 5, 500));
    EXPECT_EQ(spoon->getPosition(), before);
    EXPECT_TRUE(visible.containsPoint(spoon->getTargetPoint()));
    h.touchUp(0, worldOf(spoon));
    EXPECT_TRUE(spoon->getChildren().empty());
}

// The empty spoon drops nothing over the jar; over two scoops it takes the first of the list and
// carries it at (45, 45); loaded it picks nothing more; over the jar the scoop falls in with the
// drop sound from its point of the drop table and joins the jar where it lands. The third drop
// sends the bowl and spoon away and starts the next step before its scoop has landed.
TEST_F(SpoonedIngredients, TheSpoonCarriesEachScoopIntoTheJar) {
    start("showice");
    h.advance(1.1);
    auto* spoon = only<MoveSprite>(kIceSpoon);
    ASSERT_NE(spoon, nullptr);
    std::vector<Sprite*> scoops = showing(kMintScoop);
    ASSERT_EQ(scoops.size(), 3u);
    Node* jarContent = screen->getJarContent();
    const size_t before = effectsPlayed(kScoopSound);  // the blender button sounds the same
    const auto drops = [&] { return effectsPlayed(kScoopSound) - before; };

    grab(spoon);
    holdHotSpotAt(jarMiddle());
    EXPECT_TRUE(spoon->getChildren().empty());
    EXPECT_EQ(drops(), 0u);

    const Vec2 overTwo = real({440, 400});  // inside the boxes of scoop 0 and scoop 1
    ASSERT_TRUE(scoops[0]->getBoundingBox().containsPoint(screen->convertToNodeSpace(overTwo)));
    ASSERT_TRUE(scoops[1]->getBoundingBox().containsPoint(screen->convertToNodeSpace(overTwo)));
    holdHotSpotAt(overTwo);
    ASSERT_EQ(spoon->getChildrenCount(), 1u);
    EXPECT_EQ(spoon->getChildren().front(), scoops[0]);
    expectAt(scoops[0], {45, 45}, "in the spoon");
    holdHotSpotAt(real(Vec2(419, 383)));  // loaded: scoop 1 stays in the bowl
    EXPECT_EQ(scoops[1]->getParent(), screen);
    EXPECT_EQ(spoon->getChildrenCount(), 1u);

    const struct {
        Vec2 at;
        float fall;
        Vec2 pickAt;  // where the next scoop is taken
    } table[] = {{{223, 492}, 220, {419, 383}}, {{148, 492}, 220, {506.5f, 370.5f}}, {{183, 492}, 180, {}}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Sprite* scoop = scoops[i];
        holdHotSpotAt(jarMiddle());
        EXPECT_TRUE(spoon->getChildren().empty());
        EXPECT_EQ(scoop->getParent(), screen);
        EXPECT_EQ(scoop->getLocalZOrder(), 5);
        expectAt(scoop, real(table[i].at), "drop");
        EXPECT_EQ(drops(), i + 1);
        holdHotSpotAt(jarMiddle() + Vec2(2, 2));  // a second move over the jar drops nothing more
        EXPECT_EQ(drops(), i + 1);
        EXPECT_EQ(ran.size(), i == 2 ? 1u : 0u);

        h.advance(0.3);
        EXPECT_EQ(scoop->getParent(), screen);
        h.advance(0.1);
        EXPECT_EQ(scoop->getParent(), jarContent);
        EXPECT_EQ(scoop->getLocalZOrder(), 5);
        expectWorldAt(scoop, real(table[i].at - Vec2(0, table[i].fall)), "landed");
        if (i < 2) {
            holdHotSpotAt(real(table[i].pickAt));
            EXPECT_EQ(spoon->getChildrenCount(), 1u);
        }
    }
    EXPECT_EQ(ran, std::vector<std::string>{"showBlend2"});
    EXPECT_FALSE(spoon->isEnable());
    h.touchUp(0, worldOf(spoon));
    h.advance(0.3);
    EXPECT_EQ(screen->getChildByTag(0), nullptr);
    EXPECT_EQ(screen->getChildByTag(1), nullptr);
    EXPECT_TRUE(showing<MoveSprite>(kIceSpoon).empty());
    EXPECT_EQ(jarContent->getChildrenCount(), 3u);
}

// A release away from the jar only sends the invisible spoon home; each spoonful over the jar
// pours sugar from the jar's pour point for a second, then the spoon is back in the bowl for the
// next one; the third ends the step 1.2 s after the release and the spoon and bowl leave.
TEST_F(SpoonedIngredients, ThreeSpoonfulsOfSugar) {
    start("showSugar");
    h.advance(1.1);
    Sprite* bowl = only("image_ld/sugar0.png");
    auto* spoon = only<MoveSprite>(kSugarSpoon);
    ASSERT_NE(bowl, nullptr);
    ASSERT_NE(spoon, nullptr);
    RefPtr<Node> keepBowl(bowl), keepSpoon(spoon);  // looked at after they have left
    const Vec2 home = real({521.5f, 272.5f});
    expectAt(bowl, home, "bowl");
    expectAt(spoon, home, "spoon");
    EXPECT_EQ(bowl->getLocalZOrder(), 5);
    EXPECT_EQ(spoon->getLocalZOrder(), 6);
    EXPECT_EQ(spoon->getOpacity(), 0);
    EXPECT_EQ(spoon->getMoveType(), kMoveTypeBack);
    EXPECT_EQ(spoon->getRect().origin, screen->getJarRect().origin);
    EXPECT_TRUE(spoon->isSwallowTouches());

    grab(spoon);
    h.touchMove(0, home + Vec2(-20, 60));
    EXPECT_EQ(spoon->getOpacity(), 255);
    EXPECT_EQ(bowl->getDescriptionPicture(), "image_ld/sugar1.png");
    h.touchUp(0, home + Vec2(-20, 60));
    h.advance(0.15);
    EXPECT_EQ(spoon->getOpacity(), 255);
    h.advance(0.1);
    EXPECT_EQ(spoon->getOpacity(), 0);
    EXPECT_EQ(bowl->getDescriptionPicture(), "image_ld/sugar0.png");
    expectAt(spoon, home, "flown home");
    EXPECT_EQ(screen->getSugarLeft(), 3);

    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        grab(spoon);
        h.touchMove(0, jarMiddle());
        h.touchUp(0, jarMiddle());
        EXPECT_FALSE(spoon->isEnable());
        EXPECT_EQ(spoon->getLocalZOrder(), 9);
        h.advance(0.25);
        expectAt(spoon, real({307.5f, 673}), "pouring");
        EXPECT_EQ(spoon->getDescriptionPicture(), "image_ld/sugar_spoon1.png");
        EXPECT_EQ(effectsPlayed(kSugarSound), size_t(round));
        std::vector<ParticleSystem*> sugar = childrenOf<ParticleSystem>();
        ASSERT_FALSE(sugar.empty());
        EXPECT_EQ(sugar.back()->getLocalZOrder(), 9);
        expectAt(sugar.back(), spoon->convertToWorldSpace(Vec2(45, 30)), "sugar from the spoon");
        h.advance(0.9);
        EXPECT_EQ(screen->getSugarLeft(), 4 - round);
        EXPECT_TRUE(ran.empty());
        h.advance(0.1);
        EXPECT_EQ(screen->getSugarLeft(), 3 - round);
        if (round < 3) {
            expectAt(spoon, home, "back home");
            EXPECT_EQ(spoon->getOpacity(), 0);
            EXPECT_TRUE(spoon->isEnable());
            EXPECT_EQ(spoon->getDescriptionPicture(), kSugarSpoon);
            EXPECT_EQ(bowl->getDescriptionPicture(), "image_ld/sugar0.png");
        }
    }
    EXPECT_EQ(ran, std::vector<std::string>{"showBlend2"});
    EXPECT_FALSE(spoon->isEnable());
    h.advance(0.7);
    EXPECT_EQ(spoon->getParent(), nullptr);
    EXPECT_EQ(bowl->getParent(), nullptr);
}

// A flavour without a bowl picture skips the bowl at once.
TEST_F(SpoonedIngredients, AFlavourWithoutABowlSkipsIt) {
    start("showThingInBowl");
    EXPECT_EQ(ran, std::vector<std::string>{"showBlend2"});
    EXPECT_EQ(childrenOf<AccelSprite>().size(), 1u);  // the jar alone
    EXPECT_TRUE(screen->widget("make_txt1")->isVisible());
}

// The strawberry bowl with its pieces comes in; a drop away from the jar sends it home, a drop on
// the jar takes it to the pour point with the tilt on; -40 degrees does not pour, beyond it the
// bowl turns back to -40 and the five pieces tumble in from left to right, each joining the jar;
// the contents go, the bowl leaves and the next step starts 1.3 s into the pour.
TEST_F(SpoonedIngredients, TheBowlPoursItsPiecesIntoTheJar) {
    Flavor::getInstance()->setFlavor(kStrawberryFlavor);
    start("showThingInBowl");
    h.advance(1.1);
    std::vector<AccelSprite*> bowls = showing<AccelSprite>("image_ld/bowl0.png");
    ASSERT_EQ(bowls.size(), 1u);
    AccelSprite* bowl = bowls.front();
    RefPtr<Node> keepBowl(bowl);  // looked at after it has left
    const Vec2 home = real({498, 263.5f});
    expectAt(bowl, home, "bowl");
    EXPECT_EQ(bowl->getLocalZOrder(), 5);
    EXPECT_FALSE(bowl->isAccelEnable());
    EXPECT_EQ(bowl->getMoveType(), kMoveTypeBack);
    EXPECT_EQ(bowl->getRect().origin, screen->getJarRect().origin);
    ASSERT_EQ(bowl->getChildrenCount(), 2u);
    Node* contents = bowl->getChildren()[0];
    RefPtr<Node> keepContents(contents);
    EXPECT_EQ(contents->getDescriptionPicture(), "image_ld/flavor/strawberry_bowl.png");
    EXPECT_EQ(bowl->getChildren()[1]->getDescriptionPicture(), "image_ld/bowl1.png");
    const Size size = bowl->getContentSize();
    for (Node* child : bowl->getChildren()) expectAt(child, {size.width / 2, size.height / 2}, "centred");

    h.touchDown(0, home);
    h.touchMove(0, home + Vec2(0, 60));
    EXPECT_EQ(bowl->getDescriptionPicture(), "image_ld/bowl2.png");
    h.touchUp(0, home + Vec2(0, 60));
    h.advance(0.25);
    expectAt(bowl, home, "flown home");
    EXPECT_EQ(bowl->getDescriptionPicture(), "image_ld/bowl0.png");

    h.touchDown(0, home);
    h.touchMove(0, jarMiddle());
    h.touchUp(0, jarMiddle());
    EXPECT_FALSE(bowl->isEnable());
    EXPECT_TRUE(bowl->isAccelEnable());
    EXPECT_EQ(tiltHints(), 1u);
    h.advance(0.25);
    const Vec2 pourAt = real({307.5f, 673});
    expectAt(bowl, pourAt, "pour point");
    EXPECT_EQ(bowl->getDescriptionPicture(), "image_ld/bowl2.png");

    h.tilt(-40.0 / 90, 0, -0.8);
    EXPECT_FLOAT_EQ(bowl->getRotation(), -40);
    EXPECT_TRUE(bowl->isAccelEnable());
    h.tilt(-0.6, 0, -0.8);
    EXPECT_FALSE(bowl->isAccelEnable());
    EXPECT_EQ(tiltHints(), 0u);
    EXPECT_EQ(bowl->getLocalZOrder(), 9);
    h.advance(0.25);
    EXPECT_NEAR(bowl->getRotation(), -40, 0.01);

    const std::vector<std::string> sliced = Flavor::getInstance()->getSliced();
    ASSERT_EQ(sliced.size(), 5u);
    std::vector<Sprite*> pieces;
    for (const std::string& picture : sliced) {
        Sprite* piece = only(picture);
        ASSERT_NE(piece, nullptr);
        EXPECT_FALSE(piece->isVisible());
        EXPECT_EQ(piece->getLocalZOrder(), 9);
        expectAt(piece, pourAt - Vec2(60, 60), "in the bowl");
        EXPECT_GE(piece->getRotation(), 0);
        EXPECT_LT(piece->getRotation(), 360);
        pieces.push_back(piece);
    }
    h.advance(0.5);
    EXPECT_EQ(contents->getParent(), bowl);
    h.advance(0.1);
    EXPECT_EQ(contents->getParent(), nullptr);
    h.advance(0.6);
    EXPECT_TRUE(ran.empty());
    h.advance(0.1);
    EXPECT_EQ(ran, std::vector<std::string>{"showBlend2"});
    EXPECT_NE(bowl->getParent(), nullptr);
    h.advance(0.1);
    EXPECT_EQ(bowl->getParent(), nullptr);
    EXPECT_EQ(effectsPlayed(kPieceSound), 5u);
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pieces[i]->getParent(), screen->getJarContent());
        EXPECT_EQ(pieces[i]->getLocalZOrder(), 9);
        EXPECT_TRUE(pieces[i]->isVisible());
        const Vec2 landed = worldOf(pieces[i]) - pourAt;
        EXPECT_NEAR(landed.x, 250.0 / 5 * double(i + 1) - 220, 0.01);
        EXPECT_LE(landed.y, -260.0 + 0.01);
        EXPECT_GT(landed.y, -280.0);
    }
}

}  // namespace
