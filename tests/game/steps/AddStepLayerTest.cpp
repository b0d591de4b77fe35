#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frame/EventLayer.h"
#include "frame/GameControl.h"
#include "frame/Jd_Model.h"
#include "frame/PageData.h"
#include "frame/SoundPlayer.h"
#include "platform/AudioEngine.h"
#include "scene/Sprite.h"
#include "steps/AddIceStep.h"
#include "IngredientsTestSupport.h"
#include "widgets/AccelSprite.h"
#include "widgets/ScaleButton.h"
#include "widgets/ShadeSprite.h"
#include "widgets/TranslatnMoveSprite.h"

using namespace engine;
using namespace ingredientstest;

namespace {

const std::vector<std::string> kMintSteps = {"showice", "showMilk", "showPerpermin", "showChocolateSauce",
                                             "showBlend2"};

std::string pictureOn(Node* node) {
    for (Node* child : node->getChildren())
        if (auto* sprite = dynamic_cast<Sprite*>(child)) return sprite->getDescriptionPicture();
    return "";
}

class IngredientsFrame : public IngredientsScreen {
protected:
    // Every step only records that it ran; with `chain` it goes on to the next.
    void recordAllSteps(bool chain = false) {
        std::vector<std::string> names;
        for (const auto& entry : screen->steps()) names.push_back(entry.first);
        for (const std::string& name : names) screen->recordStep(name, &ran, chain);
    }
    std::vector<std::string> ran;
};

// Built: the flavour's list, the eight steps, the jar's drop rectangle on the tall frame, the
// layout above the kitchen with its first caption and Next hidden, the blenders as tools; no jar.
TEST_F(IngredientsFrame, TheScreenIsBuiltForTheFlavourWithTheBlendersAsTools) {
    EXPECT_EQ(screen->getAddThings(), kMintSteps);
    std::vector<std::string> names;
    for (const auto& entry : screen->steps()) names.push_back(entry.first);
    EXPECT_EQ(names, (std::vector<std::string>{"showBlend2", "showChocolateSauce", "showMilk", "showPerpermin",
                                               "showSugar", "showThingInBowl", "showVanlilla", "showice"}));
    const Rect jarRect = screen->getJarRect();
    EXPECT_EQ(jarRect.origin, Vec2(72, 476 + 88));
    EXPECT_EQ(jarRect.size, Size(202, 248));
    EXPECT_EQ(screen->getBlenderKind(), 2);
    EXPECT_EQ(screen->getSugarLeft(), 3);
    EXPECT_EQ(screen->getLoopSoundId(), -1);
    EXPECT_EQ(screen->getJar(), nullptr);

    ASSERT_NE(screen->layout(), nullptr);
    EXPECT_EQ(screen->layout()->getLocalZOrder(), 3);
    EXPECT_FALSE(screen->widget("make_txt1")->isVisible());
    EXPECT_FALSE(screen->widget("public_btn_next")->isVisible());
    ASSERT_NE(screen->getToolButton(), nullptr);
    EXPECT_EQ(pictureOn(screen->getToolButton()), "UI/make/blender2.png");

    settle();
    EventLayer* chooser = screen->getToolPopup();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_TRUE(screen->getModel(0)->isVisible());
    std::vector<std::string> tools;
    for (Node* child : chooser->getChildren())
        if (auto* button = dynamic_cast<ScaleButton*>(child))
            tools.push_back(button->getTag() == 0 ? button->getDescriptionPicture() : pictureOn(button));
    EXPECT_EQ(tools, (std::vector<std::string>{"UI/make/blender1.png", "UI/make/blender2.png"}));
}

// The first blender brings the jar, its contents node and its front glass in from the left and
// starts the first step; a later choice only changes the blender kind.
TEST_F(IngredientsFrame, TheFirstBlenderBringsTheJarAndTheFirstStepALaterOneOnlyItsKind) {
    recordAllSteps();
    settle();
    h.tap(kNormalBlenderAt);
    AccelSprite* jar = screen->getJar();
    ASSERT_NE(jar, nullptr);
    EXPECT_EQ(jar->getDescriptionPicture(), "image_ld/blender/blender_cup0.png");
    EXPECT_EQ(jar->getLocalZOrder(), 4);
    EXPECT_EQ(jar->getMoveType(), kMoveTypeBack);
    EXPECT_FALSE(jar->isAccelEnable());
    ASSERT_NE(screen->getJarContent(), nullptr);
    EXPECT_EQ(screen->getJarContent()->getParent(), jar);
    EXPECT_EQ(screen->getJarContent()->getLocalZOrder(), 8);
    ASSERT_NE(screen->glass(), nullptr);
    EXPECT_EQ(screen->glass()->getDescriptionPicture(), "image_ld/blender/blender_cup1.png");
    EXPECT_EQ(screen->glass()->getLocalZOrder(), 10);
    EXPECT_EQ(ran, std::vector<std::string>{"showice"});
    EXPECT_EQ(screen->getAddThings(), std::vector<std::string>(kMintSteps.begin() + 1, kMintSteps.end()));
    EXPECT_EQ(screen->getBlenderKind(), 0);
    h.step();
    EXPECT_LT(jar->getPositionX(), 0);
    EXPECT_LT(screen->glass()->getPositionX(), 0);

    h.advance(1.1);
    expectAt(jar, real(kJarAt), "jar");
    expectAt(screen->glass(), real(kJarAt), "glass");
    EXPECT_FALSE(jar->isEnable());
    EXPECT_FALSE(screen->getToolPopup()->isVisible());
    EXPECT_TRUE(screen->getToolButton()->isVisible());

    h.tap(kToolButtonAt);
    h.advance(0.6);
    chooseBlender(kSpecialBlenderAt);
    EXPECT_EQ(screen->getBlenderKind(), 1);
    EXPECT_EQ(screen->getJar(), jar);
    EXPECT_EQ(childrenOf<AccelSprite>().size(), 1u);
    EXPECT_EQ(ran, std::vector<std::string>{"showice"});
    EXPECT_FALSE(screen->getToolPopup()->isVisible());
}

// A blender taken while the chooser is still opening brings the jar and the first step at once,
// but the chooser cannot close then and stays open until a blender is taken again.
TEST_F(IngredientsFrame, ABlenderTakenWhileTheChooserOpensStartsTheStepsAndTheChooserStaysOpen) {
    recordAllSteps();
    ASSERT_TRUE(screen->isToolBusy());
    screen->touchKnifeEnd(screen->getSpecialToolButton(), 1, nullptr);
    EXPECT_NE(screen->getJar(), nullptr);
    EXPECT_EQ(ran, std::vector<std::string>{"showice"});
    EXPECT_EQ(screen->getBlenderKind(), 1);
    settle();
    EXPECT_TRUE(screen->getToolPopup()->isVisible());

    chooseBlender(kNormalBlenderAt);
    EXPECT_FALSE(screen->getToolPopup()->isVisible());
    EXPECT_EQ(screen->getBlenderKind(), 0);
    EXPECT_EQ(ran, std::vector<std::string>{"showice"});
    EXPECT_EQ(childrenOf<AccelSprite>().size(), 1u);
}

// Each name is taken off the list before its step runs; a name the table lacks is dropped and
// ends the sequence; an empty list does nothing.
TEST_F(IngredientsFrame, TheStepsRunInListOrderAndAnUnknownNameEndsThem) {
    recordAllSteps(true);
    screen->setSteps({"showMilk", "showSugar", "showMilk", "showBlend", "showBlend2"});
    screen->setStep("showSugar", [&] {
        ran.push_back("showSugar");
        EXPECT_EQ(screen->getAddThings().front(), "showMilk");
        screen->showNextAdd();
    });
    screen->showNextAdd();
    EXPECT_EQ(ran, (std::vector<std::string>{"showMilk", "showSugar", "showMilk"}));
    EXPECT_EQ(screen->getAddThings(), std::vector<std::string>{"showBlend2"});

    screen->setSteps({});
    screen->showNextAdd();
    EXPECT_EQ(ran.size(), 3u);
}

// A caption slides in from the right to its place, waits, and eases out just past the left
// edge; asking again for the one shown does nothing, another one hides the others first.
TEST_F(IngredientsFrame, ACaptionComesInOnceAndAnotherOneHidesItFirst) {
    ui::Widget* first = screen->widget("make_txt1");
    ui::Widget* second = screen->widget("make_txt2");
    const Vec2 home = first->getPosition();
    const float width = first->getContentSize().width;

    screen->showText("make_txt1");
    EXPECT_TRUE(first->isVisible());
    h.step();
    EXPECT_GT(first->getPositionX(), 640);
    h.advance(1.0);
    expectAt(first, home, "in");
    h.advance(0.7);
    expectAt(first, home, "waiting");
    h.advance(1.0);
    expectAt(first, home - Vec2(320 + width / 2, 0), "gone left");
    EXPECT_TRUE(first->isVisible());

    screen->showText("make_txt1");
    h.step();
    expectAt(first, home - Vec2(320 + width / 2, 0), "not again");

    screen->showText("make_txt2");
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    for (const char* name : {"make_txt3", "make_txt4"}) EXPECT_FALSE(screen->widget(name)->isVisible()) << name;
    h.advance(1.1);
    expectAt(second, home, "second in");

    screen->showText("no_such_caption");
    EXPECT_TRUE(second->isVisible());
}

// The jar's drink level is made once, inside the jar at its centre, still until milk is poured.
TEST_F(IngredientsFrame, TheDrinkLevelIsMadeOnceInsideTheJar) {
    recordAllSteps();
    settle();
    chooseBlender(kNormalBlenderAt);
    screen->createMixLayer();
    ShadeSprite* level = screen->getJarLiquid();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getParent(), screen->getJarContent());
    EXPECT_EQ(level->getLocalZOrder(), 9);
    EXPECT_EQ(level->getActionType(), kShadeActionUp);
    EXPECT_EQ(level->getSrcSprite()->getDescriptionPicture(), "image_ld/blender/blender_milk.png");
    EXPECT_EQ(level->getMaskSprite()->getDescriptionPicture(), "image_ld/blender/blender_mask.png");
    EXPECT_FLOAT_EQ(level->getDistance(), 270);
    EXPECT_FLOAT_EQ(level->getSpeed(), 67);
    EXPECT_EQ(level->getSrcSprite()->getPosition(), Vec2(0, -20));
    EXPECT_EQ(level->getMaskSprite()->getPosition(), Vec2(0, 0));
    const Vec2 world = level->getParent()->convertToWorldSpace(level->getPosition());
    EXPECT_NEAR(world.x, real(kJarAt).x, 0.01);
    EXPECT_NEAR(world.y, real(kJarAt).y, 0.01);

    h.advance(1.0);
    EXPECT_FALSE(level->isLevelRunning());
    EXPECT_EQ(level->getSrcSprite()->getPositionY(), -20);
    screen->createMixLayer();
    EXPECT_EQ(screen->getJarLiquid(), level);
    EXPECT_EQ(screen->getJarContent()->getChildrenCount(), 1u);
}

// Next forgets the stored piping bag, then goes on to the cream topping screen.
TEST_F(IngredientsFrame, NextForgetsTheStoredBagAndGoesToTheCreamTopping) {
    settle();
    TranslatnMoveSprite* bag = TranslatnMoveSprite::create("UI/make/Pastry-Bag1.png");
    ASSERT_NE(bag, nullptr);
    addIcePageData::saveAddTool(bag);
    ASSERT_NE(addIcePageData::getAddTool(), nullptr);
    screen->nextClick();
    EXPECT_EQ(addIcePageData::getAddTool(), nullptr);
    EXPECT_EQ(effectsPlayed("sound/new/next.mp3"), 1u);
    h.advance(1.0);
    auto* following = dynamic_cast<MyGameScene*>(GameControl::getInstance()->getCurentScene());
    ASSERT_NE(following, nullptr);
    EXPECT_NE(following, scene);
    bool cream = false;
    for (Node* child : following->getChildren()) cream = cream || dynamic_cast<AddIceStep*>(child);
    EXPECT_TRUE(cream);
}

}  // namespace
