/*
 * Rebuilds the decorated cup from the step-state store and runs the drinking loop on it. Holding
 * the straw resumes the drink's action and releasing it pauses it; when the level reaches its end,
 * touchEnd() offers the drink-again button, whose dialog either refills the cup or removes the
 * drink. The store is only read here, so bites and the drink level live in this screen's nodes and
 * are lost with them.
 */
#include "steps/EateLayer.h"

#include <cstdlib>

#include "base/Log.h"
#include "base/Ref.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerTouchOneByOne.h"
#include "frame/ActionHelper.h"
#include "frame/BaseScene.h"
#include "frame/GameControl.h"
#include "frame/Jd_Model.h"
#include "frame/MyDialog.h"
#include "frame/MyGameScene.h"
#include "frame/NodeHelper.h"
#include "frame/PageData.h"
#include "frame/SingleTon.h"
#include "frame/SoundPlayer.h"
#include "frame/VbVisibleRect.h"
#include "photo/AnimaLayer.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "steps/DecorCategory.h"
#include "steps/DecorationLayer1.h"
#include "steps/DecorationReader.h"
#include "steps/EatSprite.h"
#include "steps/Flavor.h"
#include "ui/Helper.h"
#include "ui/LayoutReader.h"
#include "widgets/FillMaterialModel.h"
#include "widgets/ScaleButton.h"
#include "widgets/ShadeSprite.h"
#include "widgets/TranslantEventBtn.h"

using namespace engine;
using namespace namespaceVb;

namespace {

constexpr const char* kNextSound = "sound/new/next.mp3";
constexpr const char* kSuccessSound = "sound/success_stars.mp3";
// The same four pictures are named in DecorationLayer1; change both places together, or the cup
// will look different from one screen to the other.
constexpr const char* kTablePicture = "image_ld/table2.png";
constexpr const char* kCupBackPicture = "image_ld/cup0.png";
constexpr const char* kCupFrontPicture = "image_ld/cup1.png";
constexpr const char* kCupMaskPicture = "image_ld/cup_mask.png";
const Vec2 kTableAt{322, 147.5f};
const Vec2 kCupAt{321.5f, 350};
// Added to the cup's position after that has been mapped to the real screen, so it isn't mapped
// itself.
const Vec2 kCreamOffset{0, 257};
const Vec2 kStrawAt{402, 515};
const Vec2 kHintAt{320, 680};

// A full-screen layer at the origin.
Layer* addLayer(Node* parent, int z) {
    Layer* layer = Layer::create();
    if (layer) parent->addChild(layer, z);
    return layer;
}

// The sticker's picture as it lies on the cup, without its frame; null after a log line.
Sprite* pictureOf(const FillMaterialModel* sticker) {
    // A new sprite is made and the stored sticker isn't moved here, so the store can still supply
    // it when the decoration screen is built again.
    Sprite* picture = Sprite::create(sticker->getResourceName());
    if (!picture) {
        log("EateLayer: no picture \"%s\"", sticker->getResourceName());
        return nullptr;
    }
    picture->setPosition(sticker->getPosition());
    picture->setLocalZOrder(sticker->getLocalZOrder());
    picture->setScaleX(sticker->getScaleX());
    picture->setScaleY(sticker->getScaleY());
    picture->setRotation(sticker->getRotation());
    return picture;
}

}  // namespace

EateLayer::EateLayer() {
    // No tools on this screen: no tool button, and the chooser never opens.
    toolBusy = true;
    // Added to the value set by the base class, so a change there carries over to this screen.
    mainPoint = mainPoint + Vec2(150, 0);
}

// Leaving the screen while the straw is held may bring no release, and the loop would then play
// on.
EateLayer::~EateLayer() { stopDrinkingSound(); }

EateLayer* EateLayer::create() { return createInstance<EateLayer>(); }

bool EateLayer::init() {
    if (!GameLayer::init()) return false;
    // Everything of the cup is put into this layer, so it has to exist first, and init fails
    // without it. A missing picture is tolerated instead: the later methods check their pointers
    // for null.
    cupLayer = addLayer(this, kCupLayerZOrder);
    if (!cupLayer) return false;
    addCup();
    addStraw();
    crateIce();
    decorLayer = addLayer(cupLayer, kDecorZOrder);
    addDecoration();
    initUI();
    return true;
}

void EateLayer::addCup() {
    if (Sprite* table = Sprite::create(kTablePicture)) {
        VbVisibleRect::setPosition(table, kTableAt);
        cupLayer->addChild(table, kTableZOrder);
    }
    const Vec2 cupAt = VbVisibleRect::getRealPoint(kCupAt);
    // The back at z 4 and the front at z 10 enclose the drink, cream, straw, cookies and label at
    // 5 to 9, which makes them appear inside or behind the front.
    if (Sprite* back = NodeHelper::spriteCreateWithNoCache(kCupBackPicture)) {
        back->setPosition(cupAt);
        cupLayer->addChild(back, kCupBackZOrder);
    }
    if (Sprite* front = NodeHelper::spriteCreateWithNoCache(kCupFrontPicture)) {
        front->setPosition(cupAt);
        cupLayer->addChild(front, kCupFrontZOrder);
    }
    drink = ShadeSprite::create(Flavor::getInstance()->getInsmallCup(), kCupMaskPicture, Vec2(0, 0), Vec2(0, 0),
                                kShadeActionDown);
    if (!drink) {
        log("EateLayer: no drink picture");
        return;
    }
    // Calls the overload without arguments, which ends the drinking, and not the widget handler of
    // the same name in GameLayer.
    drink->levelEndCallback = [this](ShadeSprite*) { touchEnd(); };
    drink->setDistance(kDrinkDistance);
    drink->setSpeed(kDrinkSpeed);
    drink->setPosition(cupAt);
    cupLayer->addChild(drink, kDrinkZOrder);
}

void EateLayer::addStraw() {
    const std::string path =
        DecorationReader::getInstance()->getDecPath(Category::category_straw, decorationPageData::getStraw());
    straw = TranslantEventBtn::createWithNoCache(path);
    if (!straw) {
        log("EateLayer: no straw \"%s\"", path.c_str());
        return;
    }
    straw->setDownColor(Color3B::WHITE());
    // A press the straw takes isn't passed on to listeners that come after it.
    straw->setSwallowTouches(true);
    straw->beganCallback = [this](EventSprite* sprite, int tag, Touch* touch) { return touchStraw(sprite, tag, touch); };
    straw->endedCallback = [this](EventSprite* sprite, int tag, Touch* touch) { touchStrawEnd(sprite, tag, touch); };
    // A finger that slides off the straw before lifting must end the drinking too; otherwise the
    // level would keep falling and the sound would keep looping.
    straw->endedOutsideCallback = straw->endedCallback;
    VbVisibleRect::setPosition(straw, kStrawAt);
    cupLayer->addChild(straw, kStrawZOrder);
}

void EateLayer::crateIce() {
    // The bites sit in the old node's stencil, so dropping the whole node is what makes the cream
    // whole again. The field is cleared at once because the returns below may leave the cup
    // without cream.
    if (creamBites) {
        creamBites->removeFromParent();
        creamBites = nullptr;
    }
    const int cream = addIcePageData::getIceIndex();
    // -1 stands for no cream chosen.
    if (cream == -1) return;
    const std::string path = DecorationReader::getInstance()->getDecPath(Category::categorty_cream, cream);
    Sprite* topping = Sprite::create(path);
    if (!topping) {
        log("EateLayer: no cream \"%s\"", path.c_str());
        return;
    }
    creamBites = EatSprite::create();
    if (!creamBites) return;
    // In design points the cream lies at (321.5, 350 + 257), that is (321.5, 607).
    topping->setPosition(VbVisibleRect::getRealPoint(kCupAt) + kCreamOffset);
    creamBites->addSprite(topping);
    cupLayer->addChild(creamBites, kCreamZOrder);
}

// The field is passed by reference so that the new node is stored in it and the next sticker joins
// the same one. The result is null if creation fails.
EatSprite* EateLayer::bitesIn(EatSprite*& bites, int z) {
    if (!bites) {
        bites = EatSprite::create();
        if (bites) cupLayer->addChild(bites, z);
    }
    return bites;
}

void EateLayer::addDecoration() {
    for (const RefPtr<FillMaterialModel>& sticker : decorationPageData::decs) {
        Sprite* picture = pictureOf(sticker.get());
        if (!picture) continue;
        // Labels go straight into the cup layer at z 9, beneath the cup front at 10; other
        // stickers go into the layer at 11, above it, and keep their own order there.
        if (sticker->getName() == Category::category_labels)
            cupLayer->addChild(picture, kLabelZOrder);
        else if (decorLayer)
            decorLayer->addChild(picture, picture->getLocalZOrder());
    }
    for (const RefPtr<FillMaterialModel>& sticker : decorationPageData::eats) {
        Sprite* picture = pictureOf(sticker.get());
        if (!picture) continue;
        const bool fruit = sticker->getName() == Category::category_fruits;
        // Fruit is drawn over the cup front (z 11) and the other food behind it (z 8), so they
        // need separate biting nodes.
        if (EatSprite* bites = fruit ? bitesIn(fruitBites, kFruitZOrder) : bitesIn(edibleBites, kEdibleZOrder))
            bites->addSprite(picture);
    }
}

void EateLayer::initUI() {
    layoutRoot = ui::LayoutReader::widgetFromJsonFile(kLayoutFile);
    if (layoutRoot)
        addChild(layoutRoot, kLayoutZOrder);
    else
        log("EateLayer: no layout %s", kLayoutFile);
    tapHint = Sprite::create(kTapHintPicture);
    if (!tapHint) return;
    // Hidden is also the sign that the hint hasn't been shown yet, which
    // onEnterTransitionDidFinish() tests.
    tapHint->setVisible(false);
    addChild(tapHint, kTapHintZOrder);
}

void EateLayer::onEnterTransitionDidFinish() {
    GameLayer::onEnterTransitionDidFinish();
    // On a repeated entry the hint is either visible already or, after the first touch, null, so
    // it slides in just once.
    if (tapHint && !tapHint->isVisible()) showHint();
    friendsComeIn();
    if (layoutRoot)
        if (ui::Widget* next = ui::Helper::seekWidgetByName(layoutRoot, "public_btn_next")) next->setVisible(true);
    SingleTon<SoundPlayer>::getInstance()->playEffect(kSuccessSound);
}

void EateLayer::showHint() {
    Sprite* hint = tapHint;
    ActionHelper::show(hint, VbVisibleRect::getRealPoint(kHintAt, true), ActionHelper::kShowLeft, [this, hint] {
        // The first touch anywhere sends the hint away, and still reaches what it was meant for.
        EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(false);
        listener->onTouchBegan = [this, hint, listener](Touch*, Event*) {
            Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
            ActionHelper::hide(hint, ActionHelper::kShowRight);
            // Forgotten here so that a later entry doesn't bring back a hint that has been sent
            // away.
            if (tapHint == hint) tapHint = nullptr;
            return false;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, hint);
    });
    hint->setVisible(true);
}

void EateLayer::friendsComeIn() {
    // Picks who stands on which side: 0 puts model 1 on the right and 2 on the left, 1 swaps them.
    // The two indexes always differ.
    const int k = static_cast<int>(lrand48() % 2);
    const Vec2 centre = VbVisibleRect::getCenterOfScene();
    if (Jd_Model* right = getModel(1 + k)) {
        right->showEndWithHappy(centre + Vec2(150, 150), 0.5f, ActionHelper::kShowRight);
        right->setScale(0.6f);
        right->setVisible(true);
    }
    if (Jd_Model* left = getModel(2 - k)) {
        left->showEndWithHappy(centre + Vec2(-150, 150), 0.7f, ActionHelper::kShowLeft);
        left->setScale(-0.6f, 0.6f);  // faces the middle
        left->setVisible(true);
    }
}

bool EateLayer::touchStraw(EventSprite*, int, Touch*) {
    if (drink) drink->resumAction();
    // The id is kept because stopDrinkingSound() needs it to stop this loop.
    drinkSoundId = playLoop(kDrinkingSound);
    return true;
}

void EateLayer::touchStrawEnd(EventSprite*, int, Touch*) {
    if (drink) drink->pasuAction();
    stopDrinkingSound();
}

// Called on release, when the cup is empty and from the destructor, so it can run with no loop
// playing.
void EateLayer::stopDrinkingSound() { stopLoop(drinkSoundId); }

void EateLayer::touchEnd() {
    // The cup usually empties while the straw is still held, so the sound is stopped here without
    // waiting for the release.
    if (straw) straw->setEnable(false);
    stopDrinkingSound();
    // A button already on the screen is kept, so there is never a second one.
    if (drinkAgainButton) return;
    drinkAgainButton = ScaleButton::create(kDrinkAgainPicture);
    if (!drinkAgainButton) {
        log("EateLayer: no button %s", kDrinkAgainPicture);
        return;
    }
    drinkAgainButton->setSwallowTouches(true);
    drinkAgainButton->endedCallback = [this](EventSprite*, int, Touch*) { drinkEnd(); };
    addChild(drinkAgainButton, kDrinkAgainZOrder);
    ActionHelper::show(drinkAgainButton, VbVisibleRect::getRealPoint(kCupAt), ActionHelper::kShowTop);
}

void EateLayer::drinkEnd() {
    if (!drinkAgainButton) return;
    MyDialog* dialog = MyDialog::create("Cool! One more drink?", "ui02_btn_yes.png", "ui02_btn_no.png");
    BaseScene* running = GameControl::getInstance()->getCurentScene();
    // Returns before the button is hidden, so the player can press it again if the dialog couldn't
    // be shown.
    if (!dialog || !running) return;
    // The screen is held until the dialog has answered, on a later frame.
    RefPtr<EateLayer> screen(this);
    dialog->dialogCallback = [screen](MyDialog*, int, int button) {
        EateLayer* self = screen.get();
        if (!self->drink) return;
        // Yes restores the level, the straw and the cream; bitten cookies and fruit stay bitten.
        // No takes the drink away, and the straw stays disabled from touchEnd().
        if (button == MyDialog::kButtonYes) {
            self->drink->resetScrSprite();
            if (self->straw) self->straw->setEnable(true);
            self->crateIce();
        } else {
            self->drink->removeFromParent();
            self->drink = nullptr;
        }
    };
    running->addChild(dialog);
    // The button leaves at once; a press on its way out asks nothing more.
    ActionHelper::hide(drinkAgainButton, ActionHelper::kShowBottom);
    // Cleared so that drinkEnd() ignores further presses and the next empty cup gets a new button.
    drinkAgainButton = nullptr;
}

void EateLayer::btnTouchEnd(EventSprite*, int tag, Touch*) { log("EateLayer: no action for button %d", tag); }

void EateLayer::nextClick() {
    // The beach after a drink is always the closing scene, also when the player skipped the
    // intro by starting over on the loading screen.
    AnimaLayer::isFirt = false;
    GameControl* control = GameControl::getInstance();
    // The scene has to be set before change(), which isn't given one itself.
    control->setNextScene(MyGameScene::create(AnimaLayer::create()));
    control->change(false, true);
}

void EateLayer::preClick() {
    GameControl* control = GameControl::getInstance();
    // The new screen takes the decoration from the store. Coming forward again builds another
    // EateLayer, with a new drink and unbitten food.
    control->setNextScene(MyGameScene::create(DecorationLayer1::create()));
    control->change(false, true);
    SingleTon<SoundPlayer>::getInstance()->playEffect(kNextSound);
}
