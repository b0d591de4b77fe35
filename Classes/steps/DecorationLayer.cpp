/*
 * Runs the frame of a decoration screen: it loads the layout, hangs a scrolling item bar on it and
 * refills that bar when the category changes. A tapped layout button arrives in touchEnd, which
 * either asks the reset question or passes the button's name to clickList as a category key.
 * clickList then swaps the button pictures and gives the bar a new adapter. A tapped item comes
 * back through that adapter to decClick, which hands it to the virtual freeClick. The shared state
 * is currentCategory and currentItem: the second is an index within the first, so a switch clears
 * it.
 */
#include "steps/DecorationLayer.h"

#include <algorithm>

#include "action/ActionEase.h"
#include "action/ActionInstant.h"
#include "action/ActionInterval.h"
#include "base/Log.h"
#include "frame/AdsManager.h"
#include "frame/BaseScene.h"
#include "frame/GameControl.h"
#include "frame/MyDialog.h"
#include "frame/SingleTon.h"
#include "frame/SoundPlayer.h"
#include "frame/VbVisibleRect.h"
#include "scene/ScrollView.h"
#include "scene/Sprite.h"
#include "steps/DecorCategory.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/LayoutReader.h"
#include "widgets/MyBaseAdapter.h"
#include "widgets/MyScollView.h"

using namespace engine;

namespace {

constexpr const char* kSwitchSound = "sound/new/select(1).mp3";
constexpr const char* kAddSound = "sound/new/add.mp3";
constexpr float kBarSlideDistance = 200;

}  // namespace

// Gives back the reference that init took on the mark.
DecorationLayer::~DecorationLayer() { safeRelease(selectionMark); }

void DecorationLayer::reset() {}

void DecorationLayer::freeClick(EventSprite*, int, MyScollView*) {}

void DecorationLayer::decClick(EventSprite* item, int index, MyScollView* view) {
    if (isBarMoving) return;
    freeClick(item, index, view);
    SingleTon<SoundPlayer>::getInstance()->playEffect(kAddSound);
}

bool DecorationLayer::init() {
    // No layout yet: the making frame's hiding of Next finds nothing, so the decoration layout's
    // Next keeps the visibility its file gives it.
    if (!GameLayer::init()) return false;
    selectionMark = Sprite::create(kSelectionMarkPicture);
    // The mark is moved from item to item with removeFromParent, which drops the parent's
    // reference. The screen's own reference keeps it alive while it has no parent.
    if (selectionMark)
        selectionMark->retain();
    else
        log("DecorationLayer: no selection mark %s", kSelectionMarkPicture);
    // With -1 the first clickList counts as a switch whatever its key, so it fills the bar.
    currentCategory = -1;
    categoryNames = SingleTon<DecorCategory>::getInstance()->getCategoryNames();
    initUI();
    return true;
}

void DecorationLayer::initUI() {
    layoutRoot = ui::LayoutReader::widgetFromJsonFile(kLayoutFile);
    // itemBar stays null on this path and init still succeeds. clickList and both slide methods
    // therefore test itemBar before using it.
    if (!layoutRoot) {
        log("DecorationLayer: no layout %s", kLayoutFile);
        return;
    }
    addChild(layoutRoot, kLayoutZOrder);

    itemBar = MyScollView::create(kBarWidth, kBarHeight);
    if (!itemBar) return;
    itemBar->setSpace(kBarSpace);
    itemBar->setDirection(ScrollView::Direction::HORIZONTAL);
    ui::Widget* bar = ui::Helper::seekWidgetByName(layoutRoot, kBarWidgetName);
    if (!bar) {
        // The bar still works, on the screen itself.
        log("DecorationLayer: no bar widget %s", kBarWidgetName);
        itemBar->setPosition(namespaceVb::VbVisibleRect::getRealPoint(320, 200));
        addChild(itemBar, kBarZOrder);
        return;
    }
    // The bar is a child of the widget, so its place is in the widget's own coordinates: a widget
    // of 640 by 160 gives (320, 80).
    const Size& size = bar->getContentSize();
    itemBar->setPosition(size.width / 2, size.height / 2);
    bar->addChild(itemBar, kBarZOrder);
}

void DecorationLayer::setTabPicture(int index, const std::vector<std::string>& pictures) {
    // Also covers the first switch, when the old index is -1, and the categories without a button:
    // with seven pictures, indexes 7 and 8 stop here.
    if (index < 0 || index >= static_cast<int>(pictures.size()) || !layoutRoot) return;
    auto* button = dynamic_cast<ui::Button*>(ui::Helper::seekWidgetByName(layoutRoot, categoryNames[index]));
    if (button) button->loadTextures(pictures[index], pictures[index]);
}

void DecorationLayer::clickList(const std::string& key) {
    const auto found = std::find(categoryNames.begin(), categoryNames.end(), key);
    if (found == categoryNames.end()) return;
    const int index = static_cast<int>(found - categoryNames.begin());

    // Done before the comparison, so tapping the button of the category already shown also drops
    // the chosen item and its mark.
    currentItem = -1;
    if (selectionMark) selectionMark->removeFromParent();
    if (index != currentCategory) {
        SingleTon<SoundPlayer>::getInstance()->playEffect(kSwitchSound);
        // currentCategory must still hold the old index here. Going from 5 to 1, button 5 gets its
        // normal picture back, then button 1 gets the selected one; the member is updated last.
        setTabPicture(currentCategory, tabPictures);
        setTabPicture(index, selectedTabPictures);
        // Asking for the icons also makes this the catalogue's current category.
        MyBaseAdapter* adapter = MyBaseAdapter::create(SingleTon<DecorCategory>::getInstance()->getIconPath(key));
        if (adapter && itemBar) {
            adapter->setItemClick(
                [this](EventSprite* item, int itemIndex, MyScollView* view) { decClick(item, itemIndex, view); });
            itemBar->changeAdapter(adapter);
        }
    }
    currentCategory = index;
}

void DecorationLayer::touchEnd(ui::Widget* widget) {
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name != kResetButtonName) {
        clickList(name);
        return;
    }
    MyDialog* dialog = MyDialog::create("Are you sure you want to reset?", "ui02_btn_yes.png", "ui02_btn_no.png");
    BaseScene* running = GameControl::getInstance()->getCurentScene();
    if (!dialog || !running) return;
    // The screen is held until the answer: the dialog reports on a later frame.
    RefPtr<DecorationLayer> screen(this);
    dialog->dialogCallback = [screen](MyDialog*, int, int button) {
        if (button == MyDialog::kButtonYes) screen->reset();
    };
    running->addChild(dialog);
}

void DecorationLayer::showDecBg() {
    if (!itemBar) return;
    isBarMoving = true;
    // The flag is cleared by the last step of the sequence, so item taps count again only once the
    // slide is over.
    itemBar->runAction(Sequence::create(EaseExponentialOut::create(MoveBy::create(kBarSlideSeconds, Vec2(kBarSlideDistance, 0))),
                                        CallFunc::create([this] { isBarMoving = false; })));
}

void DecorationLayer::HideDecBg() {
    if (!itemBar) return;
    isBarMoving = true;
    // Stopping a running slide also discards its closing callback; the new sequence below brings
    // its own, which clears isBarMoving.
    itemBar->stopAllActions();
    itemBar->setPosition(namespaceVb::VbVisibleRect::getRealPoint(100, 480, false, false, true));
    itemBar->runAction(Sequence::create(EaseExponentialIn::create(MoveBy::create(kBarSlideSeconds, Vec2(-kBarSlideDistance, 0))),
                                        CallFunc::create([this] { isBarMoving = false; })));
}

void DecorationLayer::onEnterTransitionDidFinish() {
    ByBaseStep::onEnterTransitionDidFinish();
    AdsManager::getInstance()->showAds(kTypeBannerAds);
}

void DecorationLayer::onExitTransitionDidStart() { GameLayer::onExitTransitionDidStart(); }
