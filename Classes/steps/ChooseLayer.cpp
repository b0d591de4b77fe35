/*
 * Runs the flavour screen as a chain of callbacks: the end of the entrance starts the music and
 * builds the list, the end of the list's slide brings in the tips and gives input back, and a tap
 * centres the item and then pulses it. The choice itself lives in the Flavor singleton, whose
 * kNoFlavor value also tells a first pick from a later change. The adapter only adjusts how
 * pictures of different heights stand in the row.
 */
#include "steps/ChooseLayer.h"

#include "frame/GameControl.h"
#include "frame/MyGameScene.h"
#include "steps/CutStepLayer.h"

#include "action/ActionEase.h"
#include "action/ActionInstant.h"
#include "action/ActionInterval.h"
#include "base/Log.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "frame/ActionHelper.h"
#include "frame/SingleTon.h"
#include "frame/SoundPlayer.h"
#include "frame/VbVisibleRect.h"
#include "scene/Sprite.h"
#include "steps/Flavor.h"
#include "ui/Helper.h"
#include "ui/LayoutReader.h"
#include "widgets/EventSprite.h"
#include "widgets/MyScollView.h"

using namespace engine;

namespace {

// Switches the dispatcher of the whole game, not just this layer, so each path that turns it off
// must also turn it on again.
void setInput(bool on) { Director::getInstance()->getEventDispatcher()->setEnabled(on); }

// Accepts a null root, so callers need only test the result even when the layout failed to load.
ui::Widget* seek(ui::Widget* root, const char* name) {
    ui::Widget* widget = root ? ui::Helper::seekWidgetByName(root, name) : nullptr;
    if (!widget) log("ChooseLayer: no widget %s", name);
    return widget;
}

}  // namespace

ChooseAdapter* ChooseAdapter::create(const std::vector<std::string>& paths) {
    return createInstance<ChooseAdapter>(paths);
}

EventSprite* ChooseAdapter::getItem(int index) {
    EventSprite* item = MyBaseAdapter::getItem(index);
    if (!item) return nullptr;
    const float h = item->getContentSize().height;
    // A 607 high picture keeps the anchor 0.5. One 407 high gets about 0.66, so its bottom lies
    // about 270 points below the line instead of 203.5.
    item->setAnchorPoint(Vec2(0.5f, 0.5f + 0.5f * (kTallestItem - h) / kTallestItem));
    return item;
}

ChooseLayer::ChooseLayer() { Flavor::getInstance()->setFlavor(Flavor::kNoFlavor); }

ChooseLayer* ChooseLayer::create() { return createInstance<ChooseLayer>(); }

bool ChooseLayer::init() {
    if (!ByBaseStep::init()) return false;
    if (!initBgSprite(kBackground)) return false;
    bgSprite->setScale(kBackgroundHeight / bgSprite->getContentSize().height);

    layoutRoot = ui::LayoutReader::widgetFromJsonFile(kLayoutFile);
    if (!layoutRoot) {
        log("ChooseLayer: no layout %s", kLayoutFile);
        // Only a missing background fails the screen; without the layout the flavours can still be
        // shown and tapped.
        return true;
    }
    addChild(layoutRoot, kLayoutZOrder);
    for (const char* name : {"public_btn_next", "choose_tips"})
        if (ui::Widget* widget = seek(layoutRoot, name)) widget->setVisible(false);
    return true;
}

void ChooseLayer::onEnterTransitionDidFinish() {
    ByBaseStep::onEnterTransitionDidFinish();
    SingleTon<SoundPlayer>::getInstance()->playBackGroundMusic(kMusic);
    // A later entrance keeps the list and its scroll position; only the music call is repeated.
    if (flavourList) return;
    showList();
}

void ChooseLayer::showList() {
    setInput(false);
    ChooseAdapter* adapter = ChooseAdapter::create(Flavor::getInstance()->getChoosePath());
    adapter->setItemClick([this](EventSprite* item, int index, MyScollView* list) { touchEnd(item, index, list); });

    flavourList = MyScollView::create(Director::getInstance()->getVisibleSize().width, kListHeight);
    if (!flavourList) {
        log("ChooseLayer: no flavour list");
        setInput(true);
        return;
    }
    namespaceVb::VbVisibleRect::setPosition(flavourList, kListX, kListY);
    flavourList->setDirection(ScrollView::Direction::HORIZONTAL);
    flavourList->setMarginLeft(kListMarginLeft);
    flavourList->setAdapter(adapter);
    addChild(flavourList, kListZOrder);

    Node* container = flavourList->getContainer();
    const float width = flavourList->getContentSize().width;
    // Starts one content width to the left, so that the relative move by the same width ends
    // exactly at x = 0.
    container->setPosition(Vec2(-width, 0));
    container->runAction(Sequence::create(EaseExponentialOut::create(MoveBy::create(kSlideInSeconds, Vec2(width, 0))),
                                          CallFunc::create([this] { slideInDone(); })));
}

void ChooseLayer::slideInDone() {
    if (ui::Widget* tips = seek(layoutRoot, "choose_tips")) {
        // A copy: the slide moves the tips off their layout position before it reads the target.
        const Vec2 home = tips->getPosition();
        ActionHelper::show(tips, home, ActionHelper::kShowRight, nullptr, kTipsSeconds);
        tips->setVisible(true);
    }
    // Outside the condition, so that input returns even when the layout has no tips.
    setInput(true);
}

void ChooseLayer::touchEnd(EventSprite* item, int index, MyScollView* list) {
    Node* container = list->getContainer();
    // Also drops the pending callback of an earlier tap that has not finished centring, so that
    // tap no longer picks anything. A pulse cut short could leave an item between 1 and 1.1, hence
    // the scale reset below.
    container->stopAllActions();
    for (EventSprite* each : list->getItems()) {
        each->stopAllActions();
        each->setScale(1);
    }
    Flavor* flavor = Flavor::getInstance();
    // A change of flavour counts at once, but the first pick waits for the callback below. Setting
    // it here would make the callback miss the first pick, and Next would stay hidden.
    if (flavor->getFlavor() != Flavor::kNoFlavor) flavor->setFlavor(index);

    // Makes container x plus item x equal half the view width: in a view 640 wide, an item at 900
    // moves the container to -580.
    const Vec2 centred(list->getViewSize().width * 0.5f - item->getPositionX(), 0);
    container->runAction(Sequence::create(
        MoveTo::create(kCentreSeconds, centred), CallFunc::create([this, item, index] {
            Flavor* catalogue = Flavor::getInstance();
            if (catalogue->getFlavor() == Flavor::kNoFlavor) {
                catalogue->setFlavor(index);
                if (ui::Widget* next = seek(layoutRoot, "public_btn_next")) next->setVisible(true);
            }
            item->runAction(Sequence::create(ScaleTo::create(kPulseSeconds, kPulseScale),
                                             ScaleTo::create(kPulseSeconds, 1)));
        })));
    SingleTon<SoundPlayer>::getInstance()->playEffect(kSelectSound);
}

void ChooseLayer::nextClick() {
    GameControl::getInstance()->setNextScene(MyGameScene::create(CutStepLayer::create()));
    ByBaseStep::nextClick();
}
