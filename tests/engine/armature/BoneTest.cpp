#include "ArmatureFixture.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerTouchOneByOne.h"
#include "render/SpriteFrame.h"
#include "scene/Sprite.h"

namespace engine::test {
namespace {

Size shownSize(const Bone* bone) { return bone->getDisplayRenderNode()->getContentSize(); }

TEST_F(ArmatureTest, BonesFollowTheSkeleton) {
    Armature* doll = addDoll();
    Bone* torso = doll->getBone("torso");
    ASSERT_NE(torso, nullptr);
    EXPECT_EQ(doll->getBone("nobody"), nullptr);
    ASSERT_EQ(torso->getChildrenBone().size(), 1u);
    EXPECT_EQ(torso->getChildrenBone()[0], doll->getBone("head"));
    EXPECT_EQ(doll->getBone("eye")->getParentBone(), doll->getBone("head"));
    EXPECT_TRUE(doll->getBone("badge")->getChildrenBone().empty());
    // Bones are nodes inside the armature; tags are the game's to use.
    EXPECT_EQ(doll->getBone("eye")->getParent(), doll);
    EXPECT_EQ(torso->getTag(), -1);
    torso->setTag(987);
    EXPECT_EQ(doll->getBone("torso")->getTag(), 987);
    EXPECT_FALSE(doll->getBone("pivot")->isSpriteDisplay());
    EXPECT_EQ(doll->getBone("pivot")->getDisplayRenderNode(), nullptr);
}

TEST_F(ArmatureTest, ContentSizeAndBoundingBoxCoverTheShownPictures) {
    Armature* doll = addDoll();
    // Rest pictures: torso (−20, −30)–(20, 30), head (−15, 35)–(15, 65), badge (35, −5)–(45, 5).
    EXPECT_EQ(doll->getContentSize(), Size(65, 95));
    EXPECT_NEAR(doll->getContentSize().width * doll->getAnchorPoint().x, 20, 1e-4);
    EXPECT_NEAR(doll->getContentSize().height * doll->getAnchorPoint().y, 30, 1e-4);
    EXPECT_EQ(doll->getBoundingBox(), Rect(280, 370, 65, 95));

    doll->setScaleX(-1);
    EXPECT_EQ(doll->getBoundingBox(), Rect(255, 370, 65, 95));
    doll->setScaleX(1);

    // Hiding a bone hides the bones below it.
    doll->getBone("head")->setVisible(false);
    EXPECT_EQ(doll->getBoundingBox(), Rect(280, 370, 65, 60));
    doll->getBone("head")->setVisible(true);
    doll->getBone("badge")->getDisplayRenderNode()->setVisible(false);
    EXPECT_EQ(doll->getBoundingBox(), Rect(280, 370, 40, 95));
    // The content size is the rest pose's, whatever is shown now.
    EXPECT_EQ(doll->getContentSize(), Size(65, 95));
}

TEST_F(ArmatureTest, DisplayCanTakeAnotherPictureBeHiddenAndComeBack) {
    Armature* doll = addDoll();
    Bone* torso = doll->getBone("torso");
    ASSERT_TRUE(torso->isSpriteDisplay());
    EXPECT_EQ(shownSize(torso), Size(40, 60));

    SpriteFrame* badge = SpriteFrame::createWithTexture(TextureCache::getInstance()->addImage("armtest/badge.png"));
    torso->setDisplayFrame(badge);
    auto* sprite = static_cast<Sprite*>(torso->getDisplayRenderNode());
    EXPECT_TRUE(sprite->isFrameDisplayed(badge));
    EXPECT_EQ(shownSize(torso), Size(10, 10));

    torso->changeDisplayWithIndex(-1, true);
    EXPECT_EQ(torso->getDisplayIndex(), -1);
    EXPECT_FALSE(torso->isSpriteDisplay());
    EXPECT_EQ(torso->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(doll->getBoundingBox().getMinX(), 285);  // the head's left edge now

    torso->changeDisplayWithIndex(0, true);
    ASSERT_EQ(torso->getDisplayRenderNode(), sprite);
    EXPECT_TRUE(sprite->isFrameDisplayed(badge));  // the swapped picture stays with that display
    EXPECT_EQ(world(sprite), Vec2(295, 395));       // centred on the bone

    torso->changeDisplayWithIndex(1, false);
    EXPECT_EQ(shownSize(torso), Size(20, 20));
    torso->changeDisplayWithIndex(2, false);
    EXPECT_TRUE(harness.log().contains("bone \"torso\": no display 2"));
    EXPECT_EQ(torso->getDisplayIndex(), 1);

    // An empty frame leaves the display a picture that draws nothing and has no size.
    torso->setDisplayFrame(nullptr);
    EXPECT_TRUE(torso->isSpriteDisplay());
    EXPECT_EQ(shownSize(torso), Size(0, 0));
}

TEST_F(ArmatureTest, MovementDisplayKeysSwitchUnlessTheGameForcedTheDisplay) {
    Armature* doll = addDoll();
    Bone* torso = doll->getBone("torso");
    doll->getAnimation()->play("cycle");
    harness.step(7);  // frame 2.8
    EXPECT_EQ(torso->getDisplayIndex(), 0);
    harness.step(1);  // frame 3.2: past the key
    EXPECT_EQ(torso->getDisplayIndex(), 1);
    harness.step(7);  // the pass ended: back to 0
    EXPECT_EQ(torso->getDisplayIndex(), 0);

    torso->changeDisplayWithIndex(0, true);
    harness.step(15);
    EXPECT_EQ(torso->getDisplayIndex(), 0);
    EXPECT_TRUE(torso->isDisplayForced());
}

TEST_F(ArmatureTest, BoneScaleShowsOnItsPicture) {
    Armature* doll = addDoll();
    Bone* badge = doll->getBone("badge");
    badge->setScale(1.1f);
    harness.step();
    Node* display = badge->getDisplayRenderNode();
    Vec2 lowerLeft = world(display);
    Vec2 upperRight = world(display, Vec2(display->getContentSize()));
    EXPECT_NEAR(upperRight.x - lowerLeft.x, 11, 1e-4);
    EXPECT_NEAR(upperRight.y - lowerLeft.y, 11, 1e-4);
    EXPECT_NEAR(lowerLeft.x, 334.5, 1e-4);  // still centred on the bone at (340, 400)
    EXPECT_NEAR(doll->getBoundingBox().getMaxX(), 345.5, 1e-4);
    // A scaled bone keeps its scale while movements play: the movements do not own it.
    doll->getAnimation()->play("once");
    harness.step(10);
    EXPECT_FLOAT_EQ(badge->getScale(), 1.1f);
}

TEST_F(ArmatureTest, ListenerOnABoneIsAskedBeforeTheArmaturesOwn) {
    Armature* doll = addDoll();
    harness.step();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    std::vector<std::string> asked;
    bool boneClaims = false;
    auto listener = [&](const std::string& name, bool claim) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [&asked, &boneClaims, name, claim](Touch*, Event*) {
            asked.push_back(name);
            return claim || boneClaims;
        };
        return l;
    };
    // The armature's listener goes in first and the bone (z 0, drawn first) is the lowest bone.
    dispatcher->addEventListenerWithSceneGraphPriority(listener("armature", false), doll);
    dispatcher->addEventListenerWithSceneGraphPriority(listener("badge", false), doll->getBone("badge"));

    harness.tap({340, 400});
    EXPECT_EQ(asked, (std::vector<std::string>{"badge", "armature"}));
    asked.clear();
    boneClaims = true;
    harness.tap({340, 400});
    EXPECT_EQ(asked, (std::vector<std::string>{"badge"}));  // claimed and swallowed

    // "Everything under the scene" reaches the bones' listeners.
    asked.clear();
    dispatcher->removeEventListenersForTarget(scene, true);
    harness.tap({340, 400});
    EXPECT_TRUE(asked.empty());
}

TEST_F(ArmatureTest, UnknownArmatureNameGivesNull) {
    addDoll();
    EXPECT_EQ(Armature::create("nobody"), nullptr);
    EXPECT_TRUE(harness.log().contains("armature \"nobody\" is not registered"));

    // A game class deriving from the armature finds out the same way.
    struct Model : Armature {
        bool init(const std::string& name) override { return Armature::init(name) && (initialised = true); }
        bool initialised = false;
    };
    EXPECT_EQ(createInstance<Model>("nobody"), nullptr);
    Model* model = createInstance<Model>("doll");
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->initialised);
    EXPECT_NE(model->getBone("torso"), nullptr);
}

}  // namespace
}  // namespace engine::test
