/*
 * Runs the title screen as a chain of steps driven by the title armature's movement events. init
 * prepares the background and a hidden character; the first finished entrance sends the character
 * in and plays "in", whose completion adds the layout and the play-area listener. A tap there
 * plays "out", whose completion calls leave, which opens the ad screen and sets the callback that
 * switches to the next scene. The titleArmature pointer doubles as the mark that the entrance has
 * run, and the later steps use it without a null check.
 */
#include "frame/HomeLayer.h"

#include <cstdlib>

#include "armature/Armature.h"
#include "armature/Bone.h"
#include "base/Log.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerTouchOneByOne.h"
#include "frame/AdLoadingLayerBase.h"
#include "frame/AdsLoadingScene.h"
#include "frame/AdsManager.h"
#include "frame/BaseScene.h"
#include "frame/GameControl.h"
#include "frame/GameData.h"
#include "frame/Jd_Model.h"
#include "frame/MyDialog.h"
#include "frame/MyGameScene.h"
#include "frame/NodeHelper.h"
#include "frame/PageData.h"
#include "frame/QkSystemFunction.h"
#include "frame/SoundPlayer.h"
#include "frame/VbVisibleRect.h"
#include "photo/ContorlLayer.h"
#include "ui/Helper.h"
#include "ui/LayoutReader.h"

using namespace engine;

namespace {

// Movement names from the title's animation data. They are used both to play a movement and to
// recognise its events, so they must match the armature file exactly.
constexpr const char* kIn = "in";
constexpr const char* kStandBy = "stand by";
constexpr const char* kOut = "out";

SoundPlayer* sound() { return SingleTon<SoundPlayer>::getInstance(); }

// The picture the play bone shows; null when the title or the bone is missing.
Node* playArea(Armature* title) {
    Bone* bone = title ? title->getBone(HomeLayer::kPlayBone) : nullptr;
    return bone ? bone->getDisplayRenderNode() : nullptr;
}

}  // namespace

HomeLayer* HomeLayer::create() { return createInstance<HomeLayer>(); }

bool HomeLayer::init() {
    if (!BaseStepLayer::init()) return false;
    // A missing background fails the whole screen, while a missing character further down is only
    // logged.
    if (!initBgSprite("image_ld/start_background.jpg")) return false;

    titleArmature = nullptr;
    PageData::clear();  // the last drink is forgotten

    homeModel = Jd_Model::createModel("NewAnimation1");
    if (homeModel) {
        homeModel->setEnable(false);
        addChild(homeModel, kModelZOrder);
        // Hidden until the entrance has ended, so the character is not seen standing at its
        // default place while the screen fades in.
        homeModel->setVisible(false);
    } else {
        log("HomeLayer: no character NewAnimation1");
    }
    return true;
}

void HomeLayer::onEnterTransitionDidFinish() {
    BaseStepLayer::onEnterTransitionDidFinish();
    AdsManager::getInstance()->removeAds(kTypeBannerAds);
    sound()->playBackGroundMusic("sound/startbg.mp3");
    // A second entrance only removes the banner and starts the music, since title and layout are
    // already in place. If the title could not be made, the pointer is still null and the next
    // entrance tries again.
    if (titleArmature) return;

    if (homeModel) {
        // Input stays off while the character runs in.
        homeModel->showFromOut(namespaceVb::VbVisibleRect::getRealPoint(487.5f, 200, false, true), kRunInSeconds);
        homeModel->setVisible(true);
    }
    titleArmature = Armature::create(kTitleArmature);
    if (!titleArmature) {
        log("HomeLayer: no title %s", kTitleArmature);
        return;
    }
    titleArmature->setPosition(namespaceVb::VbVisibleRect::getCenterOfScene());
    // Set before play, so that the START event of "in" already reaches onTitleEvent and the logo
    // sound is heard.
    titleArmature->getAnimation()->setMovementEventCallFunc(
        [this](Armature*, MovementEventType type, const std::string& movement) { onTitleEvent(type, movement); });
    titleArmature->getAnimation()->play(kIn);
    addChild(titleArmature, kTitleZOrder);
}

// Type and movement name are tested together, because the one callback hears the events of every
// title movement. Those of "stand by" match no branch, so the title idles until a tap plays "out".
void HomeLayer::onTitleEvent(MovementEventType type, const std::string& movement) {
    if (type == MovementEventType::START && movement == kIn) {
        sound()->playEffect("sound/start_logo.mp3");
    } else if (type == MovementEventType::LOOP_COMPLETE && movement == kIn) {
        showStandBy();
    } else if (type == MovementEventType::LOOP_COMPLETE && movement == kOut) {
        leave();
    }
}

void HomeLayer::showStandBy() {
    titleArmature->getAnimation()->play(kStandBy);
    addLayout();
    listenToPlayArea();
}

// Looks up each widget by its tag and copes with a missing one: the gap is logged and the others
// are still set up.
void HomeLayer::addLayout() {
    ui::Widget* layout = ui::LayoutReader::widgetFromJsonFile("guiRes/home.json");
    if (!layout) {
        log("HomeLayer: no layout guiRes/home.json");
        return;
    }
    addChild(layout, kLayoutZOrder);

    ui::Widget* slot = ui::Helper::seekWidgetByTag(layout, kMoreSlotTag);
    ui::Widget* more = ui::Helper::seekWidgetByTag(layout, kMoreGamesTag);
    ui::Widget* hint = ui::Helper::seekWidgetByTag(layout, kHintTag);
    if (slot) {
        slot->setVisible(false);
    } else {
        log("HomeLayer: no widget %d", kMoreSlotTag);
    }
    if (more) {
        // The more-games button takes the slot's place.
        if (slot) {
            more->setPosition(slot->getPosition());
            // The layout parameter goes along with the position, because a container that arranges
            // its children by parameter would otherwise place the button by its old one.
            more->setLayoutParameter(slot->getLayoutParameter());
        }
        more->addTouchEventListener([this](Ref* sender, ui::Widget::TouchEventType type) { touchBtnEnd(sender, type); });
    } else {
        log("HomeLayer: no widget %d", kMoreGamesTag);
    }
    if (hint) {
        hint->setVisible(false);
    } else {
        log("HomeLayer: no widget %d", kHintTag);
    }
}

void HomeLayer::listenToPlayArea() {
    Bone* playBone = titleArmature->getBone(kPlayBone);
    if (!playBone) {
        log("HomeLayer: the title has no bone %s", kPlayBone);
        return;
    }
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        // The bone's picture is fetched anew for each test, so the hit area is the one the
        // animation shows at that moment.
        return NodeHelper::isPointInNode(playArea(titleArmature), touch->getLocation());
    };
    listener->onTouchEnded = [this](Touch* touch, Event*) {
        // Lifting the finger outside the picture cancels the tap; the listener stays, so the
        // player can try again.
        if (!NodeHelper::isPointInNode(playArea(titleArmature), touch->getLocation())) return;
        // From here on nothing on this screen answers: its buttons, the play area and the back key.
        Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this, true);
        sound()->playEffect("sound/new/start.mp3");
        titleArmature->getAnimation()->play(kOut);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, playBone);
}

void HomeLayer::leave() {
    GameData::setPeopleIndex({1, 2, 3});
    // Without this a further loop end of "out" would call leave a second time.
    titleArmature->getAnimation()->setMovementEventCallFunc(nullptr);
    if (Node* area = playArea(titleArmature)) area->setVisible(false);

    AdLoadingLayerBase::showLoading<AdsLoadingScene>(false, nullptr, 0);
    // The lambda captures nothing, so it does not depend on this layer still existing when it
    // runs. The next screen is built only then, not while the ad screen opens.
    AdLoadingLayerBase::loadingDoneCallback = [] {
        GameControl::getInstance()->setNextScene(MyGameScene::create(ContorlLayer::create()));
        GameControl::getInstance()->change(false, true);
    };
}

bool HomeLayer::onBack() {
    MyDialog* dialog =
        MyDialog::create("Are you sure you want to exit this game?", "ui02_btn_yes.png", "ui02_btn_no.png");
    // Without a dialog the key still counts as consumed and the game stays open.
    if (!dialog) return true;
    dialog->dialogCallback = [](MyDialog*, int, int button) {
        if (button != MyDialog::kButtonYes) return;
        // The session is ended first because std::exit does not return.
        QkSystemFunction::endSession();
        std::exit(0);
    };
    if (BaseScene* running = GameControl::getInstance()->getCurentScene()) running->addChild(dialog);
    return true;
}

void HomeLayer::touchBtnEnd(Ref* sender, ui::Widget::TouchEventType type) {
    if (type != ui::Widget::TouchEventType::ENDED) return;
    auto* widget = dynamic_cast<ui::Widget*>(sender);
    if (widget && widget->getTag() == kMoreGamesTag) QkSystemFunction::showMoreGame();
}
