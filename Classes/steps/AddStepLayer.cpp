#include "steps/AddStepLayer.h"

#include <cstdio>

#include "action/ActionEase.h"
#include "action/ActionInstant.h"
#include "action/ActionInterval.h"
#include "base/Log.h"
#include "frame/ActionHelper.h"
#include "frame/GameControl.h"
#include "frame/MyGameScene.h"
#include "frame/PageData.h"
#include "frame/SingleTon.h"
#include "frame/SoundPlayer.h"
#include "frame/VbVisibleRect.h"
#include "scene/Sprite.h"
#include "steps/AddIceStep.h"
#include "steps/Flavor.h"
#include "ui/Helper.h"
#include "ui/LayoutReader.h"
#include "widgets/AccelSprite.h"
#include "widgets/ShadeSprite.h"

using namespace engine;
using namespace namespaceVb;

namespace {

constexpr const char* kLayoutFile = "guiRes/make.json";
constexpr int kLayoutZOrder = 3;
constexpr int kJarZOrder = 4;
constexpr int kJarContentZOrder = 8;
constexpr int kJarLevelZOrder = 9;
constexpr int kJarGlassZOrder = 10;
constexpr int kCaptionCount = 4;
constexpr float kJarLevelRise = 270;
constexpr float kJarLevelSpeed = 67;
// The jar stands here, and its drink level with it.
const Vec2 kJarAt{219.5f, 385.5f};

std::string captionName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "make_txt%d", number);
    return name;
}

}  // namespace

AddStepLayer::AddStepLayer() {
    addActions = {
        {"showice", [this] { showice(); }},
        {"showMilk", [this] { showMilk(); }},
        {"showSugar", [this] { showSugar(); }},
        {"showVanlilla", [this] { showVanlilla(); }},
        {"showPerpermin", [this] { showPerpermin(); }},
        {"showChocolateSauce", [this] { showChocolateSauce(); }},
        {"showThingInBowl", [this] { showThingInBowl(); }},
        {"showBlend2", [this] { showBlend2(); }},
    };
    // Taken once: the flavour cannot change while the drink is being made.
    addThings = Flavor::getInstance()->getAddthing();
    jarRect = VbVisibleRect::getRealRect(72, 476, 202, 248);
    specialToolImage = "UI/make/blender2.png";
    normalToolImage = "UI/make/blender1.png";

    layoutRoot = ui::LayoutReader::widgetFromJsonFile(kLayoutFile);
    if (!layoutRoot) {
        log("AddStepLayer: no layout %s", kLayoutFile);
        return;
    }
    addChild(layoutRoot, kLayoutZOrder);
    if (ui::Widget* caption = ui::Helper::seekWidgetByName(layoutRoot, captionName(1))) caption->setVisible(false);
}

AddStepLayer::~AddStepLayer() {
    for (Sprite* scoop : iceScoops) safeRelease(scoop);
}

AddStepLayer* AddStepLayer::create() { return createInstance<AddStepLayer>(); }

bool AddStepLayer::init() { return GameLayer::init(); }

void AddStepLayer::onEnterTransitionDidFinish() { GameLayer::onEnterTransitionDidFinish(); }

void AddStepLayer::onExitTransitionDidStart() {
    stopLoop(loopSoundId);
    GameLayer::onExitTransitionDidStart();
}

void AddStepLayer::touchKnifeEnd(EventSprite*, int tag, Touch*) {
    // Taken even while the chooser animates: the first blender starts the steps at once.
    hideKnifeLayer();
    if (blenderKind == 2) {
        showCup();
        showNextAdd();
    }
    blenderKind = tag;
}

void AddStepLayer::showNextAdd() {
    if (addThings.empty()) return;
    // Removed before it runs, so that the step's own call of showNextAdd takes the one after.
    const std::string name = addThings.front();
    addThings.erase(addThings.begin());
    const auto step = addActions.find(name);
    if (step == addActions.end()) {
        log("AddStepLayer: no step %s", name.c_str());
        return;
    }
    step->second();
}

void AddStepLayer::showText(const std::string& name) {
    ui::Widget* caption = layoutRoot ? ui::Helper::seekWidgetByName(layoutRoot, name) : nullptr;
    if (!caption) {
        log("AddStepLayer: no caption %s", name.c_str());
        return;
    }
    // A caption that came in once stays marked visible after it has slid away, so that the
    // ingredient steps, which all ask for the same one, show it only for the first of them.
    if (caption->isVisible()) return;
    for (int i = 1; i <= kCaptionCount; ++i)
        if (ui::Widget* other = ui::Helper::seekWidgetByName(layoutRoot, captionName(i))) other->setVisible(false);

    passCaption(caption);
}

void AddStepLayer::showCup() {
    jar = AccelSprite::create("image_ld/blender/blender_cup0.png");
    if (!jar) {
        log("AddStepLayer: no jar");
        return;
    }
    jar->endedCallback = [this](EventSprite* sprite, int tag, Touch* touch) { moveEndCup(sprite, tag, touch); };
    jar->setEnable(false);
    jar->setAccelEnable(false);
    jar->setMoveType(kMoveTypeBack);
    addChild(jar, kJarZOrder);

    jarContent = Node::create();
    jar->addChild(jarContent, kJarContentZOrder);

    jarGlass = Sprite::create("image_ld/blender/blender_cup1.png");
    if (jarGlass) addChild(jarGlass, kJarGlassZOrder);

    const Vec2 at = VbVisibleRect::getRealPoint(kJarAt);
    ActionHelper::show(jar, at, ActionHelper::kShowLeft);
    if (jarGlass) ActionHelper::show(jarGlass, at, ActionHelper::kShowLeft);
}

void AddStepLayer::createMixLayer() {
    if (jarLiquid) return;
    if (!jarContent) {
        log("AddStepLayer: no jar for the drink level");
        return;
    }
    jarLiquid = ShadeSprite::create("image_ld/blender/blender_milk.png", "image_ld/blender/blender_mask.png",
                                    Vec2(0, -20), Vec2(0, 0), kShadeActionUp);
    if (!jarLiquid) {
        log("AddStepLayer: no drink level");
        return;
    }
    jarLiquid->setPosition(VbVisibleRect::getRealPoint(kJarAt));
    jarLiquid->setDistance(kJarLevelRise);
    jarLiquid->setSpeed(kJarLevelSpeed);
    // Carried by the jar from now on; it rises only when milk is poured.
    jarLiquid->setPosition(jarContent->convertToNodeSpace(convertToWorldSpace(jarLiquid->getPosition())));
    jarContent->addChild(jarLiquid, kJarLevelZOrder);
}

void AddStepLayer::addEnd(Sprite*) {}

void AddStepLayer::nextClick() {
    // The cream topping starts with no bag and no cream stored.
    addIcePageData::clear();
    GameControl::getInstance()->setNextScene(MyGameScene::create(AddIceStep::create()));
    ByBaseStep::nextClick();
}
