/*
 * Builds the cup-decorating screen and turns item taps into straws, labels, toppers, cookies,
 * fruit and scattered drops. freeClick acts on the catalogue's current category: most kinds are
 * placed at once, while candy and sprinkles only set currentItem, and dropItem then places one per
 * tap on the cup area. Placed stickers are kept in two lists of decorationPageData, decs for
 * labels and toppers and eats for the edible ones, from which init puts them back. Swapping a
 * straw or label turns input off for the flight, and the landing callback turns it on again.
 */
#include "steps/DecorationLayer1.h"

#include <cstdlib>
#include <vector>

#include "action/ActionEase.h"
#include "action/ActionInstant.h"
#include "action/ActionInterval.h"
#include "base/Log.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerTouchOneByOne.h"
#include "event/Touch.h"
#include "frame/ActionHelper.h"
#include "frame/AdLoadingLayerBase.h"
#include "frame/AdsLoadingScene.h"
#include "frame/BaseScene.h"
#include "frame/GameControl.h"
#include "frame/HomeLayer.h"
#include "frame/Jd_Model.h"
#include "frame/MyDialog.h"
#include "frame/MyGameScene.h"
#include "frame/NodeHelper.h"
#include "frame/PageData.h"
#include "frame/SingleTon.h"
#include "frame/SoundPlayer.h"
#include "frame/VbVisibleRect.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "steps/AddIceStep.h"
#include "steps/DecorCategory.h"
#include "steps/DecorationReader.h"
#include "steps/EateLayer.h"
#include "steps/Flavor.h"
#include "ui/Helper.h"
#include "ui/Layout.h"
#include "ui/ScrollView.h"
#include "widgets/EventSprite.h"
#include "widgets/FillMaterialModel.h"
#include "widgets/ShadeSprite.h"

using namespace engine;
using namespace namespaceVb;

namespace {

constexpr const char* kAddSound = "sound/new/add.mp3";
constexpr const char* kNextSound = "sound/new/next.mp3";
constexpr const char* kResetSound = "sound/new/reset.mp3";
constexpr const char* kSuccessSound = "sound/success_stars.mp3";
constexpr const char* kCategoryScrollName = "decorate_scroll";
constexpr const char* kPageBackName = "dec_btn_back";
constexpr const char* kPageNextName = "dec_btn_next";
const Vec2 kTableAt{322, 147.5f};
const Vec2 kCupAt{321.5f, 350};
// Added to the cup's already converted point, unlike kTableAt, kCupAt and kStrawAt, which are
// design points that still go through VbVisibleRect.
const Vec2 kCreamOffset{0, 257};
const Vec2 kStrawAt{402, 515};
// Where a new label goes when there is none on the cup, from the centre of the screen.
const Vec2 kLabelOffset{-80, 80};
// One page of the category row: one button.
constexpr int kCategoryPage = 154;
constexpr float kPageSeconds = 0.2f;

// The values must follow the order of category_name, because freeClick compares them with the
// catalogue's current index.
enum CategoryIndex {
    kStraws = 0,
    kCandy = 1,
    kCookies = 2,
    kFruit = 3,
    kLabels = 4,
    kSprinkles = 5,
    kToppers = 6,
};

// Switches the one event dispatcher of the whole program, not just this screen. Whoever turns it
// off must be sure to reach the call that turns it on.
void setInput(bool on) { Director::getInstance()->getEventDispatcher()->setEnabled(on); }

// Forgets the sticker in the list (the list held one reference).
void unlist(StickerList& list, FillMaterialModel* sticker) {
    // Compares by identity, so two stickers with the same picture stay distinct and only the given
    // one leaves the list.
    std::erase_if(list, [sticker](const RefPtr<FillMaterialModel>& held) { return held.get() == sticker; });
}

// A full-screen layer at the origin, added to the screen.
Layer* addLayer(Node* screen, int z) {
    Layer* layer = Layer::create();
    if (layer) screen->addChild(layer, z);
    return layer;
}

// Straw `index`, outside the texture cache.
Sprite* strawSprite(int index) {
    const std::string path = DecorationReader::getInstance()->getDecPath(Category::category_straw, index);
    Sprite* sprite = NodeHelper::spriteCreateWithNoCache(path);
    if (!sprite) log("DecorationLayer1: no straw \"%s\"", path.c_str());
    return sprite;
}

}  // namespace

DecorationLayer1::DecorationLayer1() {
    DecorCategory* categories = SingleTon<DecorCategory>::getInstance();
    // The catalogue is a shared singleton and may still hold an index set elsewhere. clickList in
    // init moves it on to sprinkles.
    categories->setCurenCategory(0);
    tabPictures = categories->getCategory();
    selectedTabPictures = categories->getCategory_h();
    // No tools on this screen: no tool button, and the chooser never opens.
    toolBusy = true;
    mainPoint = mainPoint + Vec2(150, 0);
    currentItem = -1;
}

DecorationLayer1::~DecorationLayer1() {
    // The stored stickers outlive this screen: their close handles must not call back into it.
    for (StickerList* list : {&decorationPageData::decs, &decorationPageData::eats})
        for (const RefPtr<FillMaterialModel>& sticker : *list) {
            // Only stickers still hanging on this screen are unbound; one that has since moved to
            // another screen carries that screen's callback. The base destructors run after this
            // body, so the parents can still be compared here.
            Node* parent = sticker->getParent();
            if (parent == this || parent == moveLayer || parent == biteLayer || parent == fruitLayer)
                sticker->deleteCallback = nullptr;
        }
}

DecorationLayer1* DecorationLayer1::create() { return createInstance<DecorationLayer1>(); }

Rect DecorationLayer1::dropRect() { return VbVisibleRect::getRealRect(21, 312, 568, 668); }

bool DecorationLayer1::init() {
    if (!DecorationLayer::init()) return false;
    if (layoutRoot)
        categoryScroll = dynamic_cast<ui::ScrollView*>(ui::Helper::seekWidgetByName(layoutRoot, kCategoryScrollName));
    if (Sprite* table = Sprite::create(kTablePicture)) {
        VbVisibleRect::setPosition(table, kTableAt);
        addChild(table, kTableZOrder);
    }
    addCup();
    straw = strawSprite(decorationPageData::getStraw());
    if (straw) {
        VbVisibleRect::setPosition(straw, kStrawAt);
        addChild(straw, kStrawZOrder);
    }
    // The layers must exist before restoreDecoration, which hangs the stored stickers on them.
    addLayers();
    // Needs the picture lists filled by the constructor and the layout and bar made by the base
    // init.
    clickList(Category::category_sprinkle);
    restoreDecoration();
    return true;
}

void DecorationLayer1::addCup() {
    const Vec2 cupAt = VbVisibleRect::getRealPoint(kCupAt);
    if (Sprite* back = NodeHelper::spriteCreateWithNoCache(kCupBackPicture)) {
        back->setPosition(cupAt);
        addChild(back, kCupBackZOrder);
    }
    if (Sprite* front = NodeHelper::spriteCreateWithNoCache(kCupFrontPicture)) {
        front->setPosition(cupAt);
        addChild(front, kCupFrontZOrder);
    }
    // The cup came full from the cream topping: the level never moves here.
    if (ShadeSprite* drink = ShadeSprite::create(Flavor::getInstance()->getInsmallCup(), kCupMaskPicture, Vec2(0, 0),
                                                 Vec2(0, 0), kShadeActionDown)) {
        drink->setPosition(cupAt);
        addChild(drink, kDrinkZOrder);
    }
    const int cream = addIcePageData::getIceIndex();
    // An index of -1 means that no cream was chosen, so the cup gets no topping.
    if (cream == -1) return;
    if (Sprite* topping = Sprite::create(DecorationReader::getInstance()->getDecPath(Category::categorty_cream, cream))) {
        topping->setPosition(cupAt + kCreamOffset);
        addChild(topping, kCreamZOrder);
    }
}

void DecorationLayer1::addLayers() {
    moveLayer = addLayer(this, kMoveLayerZOrder);
    biteLayer = addLayer(this, kBiteLayerZOrder);
    fruitLayer = addLayer(this, kFruitLayerZOrder);
    // The listener is the only way into dropItem, so dropItem can use biteLayer without testing
    // it.
    if (!biteLayer) return;
    // Takes (and hides from what lies below) only the taps that drop something.
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) { return dropItem(touch); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, biteLayer);
}

void DecorationLayer1::restoreDecoration() {
    // Copies: the lists are the store's, and the loop only reads them.
    const StickerList decs = decorationPageData::decs;
    for (const RefPtr<FillMaterialModel>& sticker : decs) {
        // A node can have only one parent, so the sticker has to leave its former one before it is
        // added here.
        sticker->removeFromParent();
        if (sticker->getName() == Category::category_labels) {
            addChild(sticker, kLabelZOrder);
            currentLabel = sticker;
        } else if (moveLayer) {
            moveLayer->addChild(sticker, sticker->getLocalZOrder());
        }
        // Only rebinds the close callback to this screen. The sticker is already in the store, and
        // appending it again would list it twice.
        listInDecs(sticker);
        sticker->sureClick();
    }
    const StickerList eats = decorationPageData::eats;
    for (const RefPtr<FillMaterialModel>& sticker : eats) {
        sticker->removeFromParent();
        const std::string& name = sticker->getName();
        if (name == Category::category_fruits) {
            if (fruitLayer) fruitLayer->addChild(sticker, kFruitZOrder);
        } else if (name == Category::category_cookies) {
            if (biteLayer) biteLayer->addChild(sticker, kCookieZOrder);
        } else {
            // Candy and sprinkle drops end up here because dropItem gives them no category name.
            // They are disabled again, just as when they were dropped.
            sticker->setEnable(false);
            if (biteLayer) biteLayer->addChild(sticker, kDropZOrder);
        }
        sticker->sureClick();
        listInEats(sticker);
    }
}

// Despite its name this does not append: callers add the sticker to decs themselves. The callback
// keeps the list and currentLabel in step with a deletion, and since it captures the screen, the
// destructor has to clear it.
void DecorationLayer1::listInDecs(FillMaterialModel* sticker) {
    sticker->deleteCallback = [this](FillMaterialModel* deleted) {
        unlist(decorationPageData::decs, deleted);
        if (deleted == currentLabel) currentLabel = nullptr;
    };
}

// Like listInDecs it only sets the callback, but no member follows the edible stickers, so the
// screen is not captured.
void DecorationLayer1::listInEats(FillMaterialModel* sticker) {
    sticker->deleteCallback = [](FillMaterialModel* deleted) { unlist(decorationPageData::eats, deleted); };
}

FillMaterialModel* DecorationLayer1::makeSticker(int index) {
    // The item index is looked up in the catalogue's current category, so the same index gives
    // another picture after a switch. clickList clears currentItem for that reason.
    const std::string path = SingleTon<DecorCategory>::getInstance()->getDecPath(index, DecorCategory::kCurrent);
    FillMaterialModel* sticker = FillMaterialModel::create(path.c_str());
    if (!sticker) log("DecorationLayer1: no sticker \"%s\"", path.c_str());
    return sticker;
}

void DecorationLayer1::onEnterTransitionDidFinish() {
    DecorationLayer::onEnterTransitionDidFinish();
    Jd_Model* main = getModel(0);
    // With the main character already on view the entrance is not played a second time.
    if (!main || !main->isVisible()) endAllStep();
}

void DecorationLayer1::endAllStep() {
    // k is 0 or 1 and picks which helper stands where: 0 puts model 1 on the right and model 2 on
    // the left, 1 swaps them. The two indexes add up to 3, so they are never the same model.
    const int k = static_cast<int>(lrand48() % 2);
    const Vec2 centre = VbVisibleRect::getCenterOfScene();
    if (Jd_Model* right = getModel(1 + k)) {
        right->showEndWithDec(centre + Vec2(150, 150), 0.5f, ActionHelper::kShowRight);
        right->setScale(0.6f);
        right->setVisible(true);
    }
    if (Jd_Model* left = getModel(2 - k)) {
        left->showEndWithDec(centre + Vec2(-150, 150), 0.7f, ActionHelper::kShowLeft);
        left->setScale(-0.6f, 0.6f);  // faces the middle
        left->setVisible(true);
    }
    if (Jd_Model* main = getModel(0)) {
        main->roolMove(mainPoint, 2.0f, ActionHelper::kShowRight);
        main->setVisible(true);
    }
    SingleTon<SoundPlayer>::getInstance()->playEffect(kSuccessSound);
}

void DecorationLayer1::freeClick(EventSprite* item, int index, MyScollView*) {
    DecorCategory* categories = SingleTon<DecorCategory>::getInstance();
    const int category = categories->getCurrentCateGory();
    switch (category) {
    case kStraws:
        // Stored as well as shown, because init builds the straw from the stored index.
        decorationPageData::saveStraw(index);
        changeStraw(index);
        break;
    case kCandy:
    case kSprinkles:
        // Nothing is placed yet: the index stays set, so dropItem can drop the same item again and
        // again until clickList clears it.
        currentItem = index;
        if (selectionMark && item) {
            // The mark may still sit on the item tapped before. The position is the middle of the
            // new item, and order -1 draws the mark behind its picture.
            selectionMark->removeFromParent();
            const Size& size = item->getContentSize();
            selectionMark->setPosition(size.width / 2, size.height / 2);
            item->addChild(selectionMark, -1);
        }
        break;
    case kLabels:
        changeLabes(index);
        break;
    case kToppers:
        if (FillMaterialModel* topper = makeSticker(index)) {
            topper->setName(Category::categorty_topper);
            topper->setPosition(VbVisibleRect::getCenterOfScene());
            if (moveLayer) moveLayer->addChild(topper, kTopperZOrder);
            // The reference held by the store keeps the topper alive after this screen is gone.
            decorationPageData::decs.emplace_back(topper);
            listInDecs(topper);
        }
        break;
    case kCookies:
    case kFruit:
        if (FillMaterialModel* edible = makeSticker(index)) {
            // The name decides the layer in restoreDecoration, fruit on fruitLayer and cookies on
            // biteLayer, so it must be the category key.
            edible->setName(categories->getCategoryName(DecorCategory::kCurrent));
            edible->setPosition(VbVisibleRect::getCenterOfScene());
            Layer* layer = category == kFruit ? fruitLayer : biteLayer;
            if (layer) layer->addChild(edible, category == kFruit ? kFruitZOrder : kCookieZOrder);
            decorationPageData::eats.emplace_back(edible);
            listInEats(edible);
        }
        break;
    default:
        break;
    }
}

bool DecorationLayer1::dropItem(Touch* touch) {
    // Returning false lets the touch go on to whatever lies below. That happens while no candy or
    // sprinkle is chosen and for taps outside the drop area.
    if (currentItem == -1 || !dropRect().containsPoint(touch->getLocation())) return false;
    SingleTon<SoundPlayer>::getInstance()->playEffect(kAddSound);
    FillMaterialModel* drop = makeSticker(currentItem);
    // The tap counts as used even without a picture, so it does not reach the nodes below.
    if (!drop) return true;
    // A random turn of 0 to 359 degrees keeps repeated drops from looking alike.
    drop->setRotation(static_cast<float>(lrand48() % 360));
    drop->setPosition(biteLayer->convertToNodeSpace(touch->getLocation()));
    listInEats(drop);
    biteLayer->addChild(drop, kDropZOrder);
    decorationPageData::eats.emplace_back(drop);
    drop->setEnable(false);
    drop->sureClick();
    return true;
}

// Overwrites the node's position with the start point, so a caller that wants the node's present
// place as the end must read it first. landed runs once the flight is over.
void DecorationLayer1::flyIn(Node* node, const Vec2& end, const std::function<void()>& landed) {
    const Vec2 start = VbVisibleRect::getRealPoint(0, 900, true, false, true);
    node->setPosition(start);
    // Both control points are the same, which gives one bend near the start height, a little left
    // of the end. A start height of 900 and an end at (402, 515) give (352, 850).
    const Vec2 control(end.x - 50, start.y - 50);
    node->runAction(Sequence::create(EaseExponentialOut::create(BezierTo::create(kFlightSeconds, control, control, end)),
                                     CallFunc::create(landed)));
}

void DecorationLayer1::changeStraw(int index) {
    Sprite* next = strawSprite(index);
    // Must come before input is turned off: without a flight nothing would turn it on again. The
    // old straw then simply stays.
    if (!next) return;
    setInput(false);
    VbVisibleRect::setPosition(next, kStrawAt);
    const Vec2 end = next->getPosition();
    addChild(next, kStrawZOrder);
    // The old straw stays in the cup until the new one has arrived, so the cup is not empty during
    // the flight.
    flyIn(next, end, [this, next] {
        if (straw) straw->removeFromParent();
        straw = next;
        setInput(true);
        next->runAction(ActionHelper::createRoteAction(10));
    });
}

void DecorationLayer1::changeLabes(int index) {
    FillMaterialModel* label = makeSticker(index);
    // As in changeStraw, leaving after input is off would keep it off.
    if (!label) return;
    setInput(false);
    addChild(label, kLabelZOrder);
    label->setName(Category::category_labels);
    label->sureClick();
    listInDecs(label);

    Vec2 end = VbVisibleRect::getCenterOfScene() + kLabelOffset;
    // Held until the new label has landed on its place.
    RefPtr<FillMaterialModel> old(currentLabel);
    if (old) {
        // The old label leaves the store now and the new one enters on landing, so the two are
        // never listed together. The new one takes over its place, rotation and scale, so the
        // player's arrangement survives a change of picture.
        unlist(decorationPageData::decs, old);
        end = old->getPosition();
        label->setRotation(old->getRotation());
        label->setScaleX(old->getScaleX());
        label->setScaleY(old->getScaleY());
    }
    flyIn(label, end, [this, label, old] {
        if (old) old->removeFromParent();
        currentLabel = label;
        decorationPageData::decs.emplace_back(label);
        setInput(true);
        label->runAction(ActionHelper::createRoteAction(10));
    });
}

void DecorationLayer1::reset() {
    // The stickers leave the screen while the lists can still name them; clear() comes after.
    for (StickerList* list : {&decorationPageData::decs, &decorationPageData::eats})
        for (const RefPtr<FillMaterialModel>& sticker : *list) sticker->removeFromParent();
    decorationPageData::clear();
    changeStraw(0);
    SingleTon<SoundPlayer>::getInstance()->playEffect(kResetSound);
    // Without this the next label would take its place and scale from the removed one instead of
    // starting at kLabelOffset. currentItem is not touched, so a chosen candy or sprinkle stays
    // chosen.
    currentLabel = nullptr;
}

void DecorationLayer1::touchEnd(ui::Widget* widget) {
    // The base sees the page buttons too, but their names are no category keys, so its clickList
    // leaves everything as it is.
    DecorationLayer::touchEnd(widget);
    if (!widget || !categoryScroll) return;
    const std::string& name = widget->getName();
    const bool back = name == kPageBackName;
    if (!back && name != kPageNextName) return;
    // The inner container moves left, to negative x, as the row scrolls; the negated value is the
    // distance scrolled.
    const int position = static_cast<int>(-categoryScroll->getInnerContainerPosition().x);
    const float range =
        categoryScroll->getInnerContainerSize().width - categoryScroll->getContentSize().width;
    // A row that fits its view has no pages to turn to.
    if (range <= 0) return;
    // Rounded to the nearest page, then one page on.
    const int page = (position + kCategoryPage / 2) / kCategoryPage + (back ? -1 : 1);
    // Scrolled by 200, the nearest page is (200 + 77) / 154 = 1, so next goes to page 2 at 308.
    // With a range of 616 that is 50 percent.
    const float target = static_cast<float>(page * kCategoryPage);
    categoryScroll->scrollToPercentHorizontal(target / range * 100, kPageSeconds, true);
}

void DecorationLayer1::nextClick() {
    AdLoadingLayerBase::showLoading<AdsLoadingScene>(true, nullptr, 0);
    // The screen is held until the ad is over: it answers on a later frame.
    RefPtr<DecorationLayer1> screen(this);
    AdLoadingLayerBase::loadingDoneCallback = [screen] {
        // The eating screen is created only now, after the ad, not when the button is tapped.
        GameControl::getInstance()->setNextScene(MyGameScene::create(EateLayer::create()));
        // The qualified call runs the base step's version. A plain nextClick() would come back to
        // this override and start another ad.
        screen->ByBaseStep::nextClick();
    };
}

void DecorationLayer1::preClick() {
    GameControl* control = GameControl::getInstance();
    // Nothing is cleared on the way back, so the stickers stay in the store for the next visit.
    control->setNextScene(MyGameScene::create(AddIceStep::create()));
    control->change(false, true);
    SingleTon<SoundPlayer>::getInstance()->playEffect(kNextSound);
}

bool DecorationLayer1::onBack() {
    MyDialog* dialog =
        MyDialog::create("Are you sure you want to start over?", "ui02_btn_yes.png", "ui02_btn_no.png");
    BaseScene* running = GameControl::getInstance()->getCurentScene();
    if (!dialog || !running) return true;
    // Captures nothing, because the answer only concerns the running scene. Any button but yes
    // leaves the screen as it is.
    dialog->dialogCallback = [](MyDialog*, int, int button) {
        if (button != MyDialog::kButtonYes) return;
        GameControl* control = GameControl::getInstance();
        control->setNextScene(BaseScene::create(HomeLayer::create()));
        if (BaseScene* scene = control->getCurentScene()) scene->showNextButton(false);
        control->change(false, true);
    };
    running->addChild(dialog);
    // The result is true on all paths, with or without a dialog.
    return true;
}
