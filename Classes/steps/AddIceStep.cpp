/*
 * Runs the cream topping as a fade on one sprite, whose opacity is the record of how far the pour
 * has got. A tap in the list goes to touchItemEnd, which puts a faint cream on the cup and gives
 * the bag its pour rect. Bag moves then pass through moveSprite to playAction or stopAction, and
 * the last action of the fade calls actionEnd. The rect works as a switch: it is emptied again
 * when the cream is done. init sends a stored cream through touchItemEnd and actionEnd too, so the
 * cup has to be built before that.
 */
#include "steps/AddIceStep.h"

#include <string>
#include <vector>

#include "action/ActionEase.h"
#include "action/ActionInstant.h"
#include "action/ActionInterval.h"
#include "base/Log.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "frame/ActionHelper.h"
#include "frame/AdsManager.h"
#include "frame/BaseScene.h"
#include "frame/GameControl.h"
#include "frame/Jd_Model.h"
#include "frame/NodeHelper.h"
#include "frame/PageData.h"
#include "frame/SingleTon.h"
#include "frame/SoundPlayer.h"
#include "frame/VbVisibleRect.h"
#include "render/TextureCache.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"
#include "steps/DecorCategory.h"
#include "steps/DecorationLayer1.h"
#include "steps/DecorationReader.h"
#include "steps/Flavor.h"
#include "ui/Helper.h"
#include "ui/LayoutReader.h"
#include "widgets/MyBaseAdapter.h"
#include "widgets/MyScollView.h"
#include "widgets/ShadeSprite.h"
#include "widgets/TranslatnMoveSprite.h"

using namespace engine;
using namespace namespaceVb;

namespace {

constexpr const char* kCreamKey = "cream";
constexpr int kCreamCategory = 8;
constexpr const char* kSelectSound = "sound/new/select(1).mp3";
constexpr const char* kSuccessSound = "sound/success_stars.mp3";
constexpr const char* kCaptionName = "make_txt4";
constexpr float kSuccessDelay = 0.2f;
constexpr float kSlideSeconds = 1.0f;
// The opacity a pour adds from the faint cream to the solid one.
constexpr float kPourOpacitySpan = 255 - AddIceStep::kCreamOpacity;
constexpr int kSparkleZOrder = 20;
// The pouring tip of the bag pictures.
const Vec2 kBagTip{0.1f, 0.1f};
const Vec2 kBagArrives{371.5f, 700};
const Vec2 kDeskAt{322.5f, 180.5f};
const Vec2 kCupAt{321.5f, 168.5f};
const Vec2 kBarAt{320, 200};
constexpr float kCreamY = 500;
constexpr float kListWidth = 600;
constexpr float kListHeight = 154;
constexpr float kListSpace = 10;

void setInput(bool on) { Director::getInstance()->getEventDispatcher()->setEnabled(on); }

SoundPlayer* sound() { return SingleTon<SoundPlayer>::getInstance(); }

// A missing layout gives nullptr here, so the caption and button calls do nothing when the
// constructor found no layout file.
ui::Widget* widgetNamed(ui::Widget* root, const char* name) {
    return root ? ui::Helper::seekWidgetByName(root, name) : nullptr;
}

void setWidgetVisible(ui::Widget* root, const char* name, bool visible) {
    if (ui::Widget* widget = widgetNamed(root, name)) widget->setVisible(visible);
}

float fullPourSeconds(int tag) { return tag == 0 ? AddIceStep::kNormalPourSeconds : AddIceStep::kSpecialPourSeconds; }

}  // namespace

AddIceStep::AddIceStep() {
    specialToolImage = "UI/make/Pastry-Bag2.png";
    normalToolImage = "UI/make/Pastry-Bag1.png";
    creamIndex = addIcePageData::getIceIndex();

    layoutRoot = ui::LayoutReader::widgetFromJsonFile(kLayoutFile);
    if (!layoutRoot) {
        log("AddIceStep: no layout %s", kLayoutFile);
        return;
    }
    addChild(layoutRoot, kLayoutZOrder);
    // This screen draws its own desk, and the first caption belongs to the ingredients.
    setWidgetVisible(layoutRoot, "desk_2", false);
    setWidgetVisible(layoutRoot, "make_txt1", false);
}

// Leaving in mid-pour skips actionEnd, so the loop sound is stopped here.
AddIceStep::~AddIceStep() { stopLoop(pourSoundId); }

AddIceStep* AddIceStep::create() { return createInstance<AddIceStep>(); }

// Before the conversion to the real screen the area runs from x 183 to 462 and from y 343 to 443.
Rect AddIceStep::pourRect() { return VbVisibleRect::getRealRect(183, 343, 279, 100); }

bool AddIceStep::init() {
    if (!GameLayer::init()) return false;
    addDesk();
    addCup();
    addCreamList();
    // The topping can be skipped.
    setWidgetVisible(layoutRoot, "public_btn_next", true);

    if (TranslatnMoveSprite* stored = addIcePageData::getAddTool()) {
        // Set before the cream is restored; otherwise touchItemEnd would find no bag and bring in
        // a new one. The empty rect keeps the bag from pouring until a cream is chosen.
        bag = stored;
        prepareBag(bag, Rect());
        addChild(bag, kBagZOrder);
    }
    if (creamIndex != -1) {
        // Back from the cup decoration: the topping shows finished at once.
        touchItemEnd(nullptr, creamIndex, nullptr);
        actionEnd(bag ? bag->getTag() : bagKind);
    }
    return true;
}

void AddIceStep::addDesk() {
    Sprite* desk = Sprite::create("guiRes/studio_ui/public/desk_2.png");
    if (!desk) return;
    VbVisibleRect::setPosition(desk, kDeskAt);
    addChild(desk, kDeskZOrder);
}

// The cup's own picture is its back; the drink goes on it at z 1 and the front at z 2. Child
// positions count from the cup's lower-left corner, so half its size is the centre. Without a cup,
// touchItemEnd makes no cream.
void AddIceStep::addCup() {
    cup = NodeHelper::spriteCreateWithNoCache("image_ld/cup0.png");
    if (!cup) {
        log("AddIceStep: no cup");
        return;
    }
    const Size& size = cup->getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    if (Sprite* front = NodeHelper::spriteCreateWithNoCache("image_ld/cup1.png")) {
        front->setPosition(centre);
        cup->addChild(front, 2);
    }
    // The cup came full from the ingredients screen: the level never moves here.
    if (ShadeSprite* drink = ShadeSprite::create(Flavor::getInstance()->getInsmallCup(), "image_ld/cup_mask.png",
                                                 Vec2(0, 0), Vec2(0, 0), kShadeActionDown)) {
        drink->setPosition(centre);
        cup->addChild(drink, 1);
    }
    VbVisibleRect::setPosition(cup, kCupAt);
    addChild(cup, kCupZOrder);
}

void AddIceStep::addCreamList() {
    const Vec2 barAt = VbVisibleRect::getRealPoint(kBarAt, false, true);
    if (Sprite* bar = Sprite::create("guiRes/studio_ui/decorate/icon-bar_bg.png")) {
        bar->setPosition(barAt);
        addChild(bar, kListZOrder);
    }

    SingleTon<DecorCategory>::getInstance()->setCurenCategory(kCreamCategory);
    MyBaseAdapter* adapter = MyBaseAdapter::create(DecorationReader::getInstance()->getIconPath(kCreamKey));
    creamList = MyScollView::create(kListWidth, kListHeight);
    if (!adapter || !creamList) {
        log("AddIceStep: no cream list");
        creamList = nullptr;
        return;
    }
    adapter->setItemClick([this](EventSprite* item, int index, MyScollView* view) { touchItemEnd(item, index, view); });
    creamList->setDirection(ScrollView::Direction::HORIZONTAL);
    creamList->setSpace(kListSpace);
    creamList->setPosition(barAt);
    creamList->setAdapter(adapter);
    // Slides home when the entrance ends.
    creamList->getContainer()->setPosition(Vec2(-creamList->getContentSize().width / 5, 0));
    addChild(creamList, kListZOrder);
}

void AddIceStep::onEnterTransitionDidFinish() {
    // The making frame's entrance is not wanted here: the chooser opens only without a bag.
    ByBaseStep::onEnterTransitionDidFinish();
    AdsManager::getInstance()->showAds(kTypeBannerAds);
    Jd_Model* main = getModel(0);
    if (main && !main->isVisible()) {
        main->showFromOut(mainPoint, kRunInSeconds);
        main->setVisible(true);
    }
    ui::Widget* caption = widgetNamed(layoutRoot, kCaptionName);
    // A visible caption ends the entrance here: the list's slide, the caption and the chooser are
    // all skipped.
    if (caption && caption->isVisible()) return;
    // Undoes the offset set in addCreamList: with a list width of 600, the container starts 120 to
    // the left and takes one second to reach 0.
    if (creamList) creamList->setContentOffsetInDuration(Vec2(0, 0), kSlideSeconds);
    showCaption();
    if (!bag) showKnifeLayer();
}

void AddIceStep::showCaption() {
    if (ui::Widget* caption = widgetNamed(layoutRoot, kCaptionName)) passCaption(caption);
}

void AddIceStep::onExitTransitionDidStart() {
    addIcePageData::saveAddTool(bag);
    GameLayer::onExitTransitionDidStart();
}

void AddIceStep::nextClick() {
    // A new decoration starts with no straw and no stickers.
    decorationPageData::clear();
    GameControl::getInstance()->setNextScene(BaseScene::create(DecorationLayer1::create()));
    ByBaseStep::nextClick();
}

void AddIceStep::touchKnifeEnd(EventSprite*, int tag, Touch*) {
    if (toolBusy) return;
    bagKind = tag;
    hideKnifeLayer();
    if (bag) showMoveKnife(tag);
}

// A bag from the store still carries callbacks bound to the screen that made it, so they are set
// again for this one. Moving the bag drives the pour, and letting go pauses it.
void AddIceStep::prepareBag(TranslatnMoveSprite* newBag, const Rect& limit) {
    newBag->setScale(kBagScale);
    newBag->setRect(limit);
    newBag->setSwallowTouches(true);
    newBag->setBrintToTop(false);
    newBag->movedCallback = [this](EventSprite* sprite, int tag, Touch* touch) { moveSprite(sprite, tag, touch); };
    newBag->endedCallback = [this](EventSprite*, int, Touch*) { stopAction(); };
    newBag->setTargetAnPoint(kBagTip);
}

void AddIceStep::showMoveKnife(int tag) {
    const char* picture = tag == 0 ? kNormalBagPicture : kSpecialBagPicture;
    TranslatnMoveSprite* newBag = TranslatnMoveSprite::createWithNocache(picture);
    if (!newBag) {
        // The bag on stage, if any, stays.
        log("AddIceStep: no bag %s", picture);
        return;
    }
    // The tag travels with the bag: it decides the pour time and, as bagKind is not stored, tells
    // init the kind of a restored bag.
    newBag->setTag(tag);

    Rect limit;
    if (bag) {
        // A cream in progress stays pourable with the new bag.
        limit = bag->getRect();
        bag->setEnable(false);
        ActionHelper::hide(bag, ActionHelper::kShowRight);
    }
    bag = newBag;
    prepareBag(newBag, limit);
    // Input stays off while the bag slides in; the callback passed to show turns it on again.
    setInput(false);
    addChild(newBag, kBagZOrder);
    ActionHelper::show(newBag, VbVisibleRect::getRealPoint(kBagArrives), ActionHelper::kShowLeft,
                       [] { setInput(true); });
}

void AddIceStep::touchItemEnd(EventSprite*, int index, MyScollView*) {
    setWidgetVisible(layoutRoot, "public_btn_next", false);
    sound()->playEffect(kSelectSound);

    if (creamSprite) {
        // Its pour, fade and loop sound, ends with it.
        stopAction();
        TextureCache::getInstance()->removeTexture(creamSprite->getTexture());
        creamSprite->removeFromParent();
    }
    creamIndex = index;
    creamSprite = nullptr;
    // A first bag arrives with an empty rect and can pour only after setRect below. Its picture
    // may be missing, so bag can still be null there.
    if (!bag) showMoveKnife(bagKind);

    const std::string path = DecorationReader::getInstance()->getDecPath(kCreamKey, index);
    Sprite* cream = cup ? Sprite::create(path) : nullptr;
    if (!cream) {
        // Nothing to pour: the topping can still be skipped.
        log("AddIceStep: no cream %d (%s)", index, path.c_str());
        setWidgetVisible(layoutRoot, "public_btn_next", true);
        return;
    }
    creamSprite = cream;
    cream->setPosition(cup->getContentSize().width / 2, kCreamY);
    cream->setOpacity(kCreamOpacity);
    // The drink has z 1 as well; added later, the cream draws over it and still under the cup's
    // front at z 2.
    cup->addChild(cream, 1);

    isPouring = false;
    // Also lets the bag pour again after an earlier cream was finished and actionEnd emptied the
    // rect.
    if (bag) bag->setRect(pourRect());
}

void AddIceStep::moveSprite(EventSprite*, int tag, Touch*) {
    if (!bag) return;
    if (!bag->isInLimitRect()) {
        stopAction();
    } else if (creamSprite) {
        // The index is stored when the tip is over the cup, not on the tap, so a cream that was
        // merely picked is not remembered.
        addIcePageData::saveIceIndex(creamIndex);
        playAction(tag);
    }
}

void AddIceStep::playAction(int tag) {
    // moveSprite calls this on each move over the cup; the flag keeps the fade and the loop sound
    // from starting twice.
    if (isPouring || !creamSprite) return;
    pourSoundId = playLoop(kPourSound);
    isPouring = true;
    // A resumed pour takes only the share of the full time that is left.
    const float seconds = (255 - creamSprite->getOpacity()) / kPourOpacitySpan * fullPourSeconds(tag);
    // From opacity 60, 195 of 195 is left: the full 3.5 s with the normal bag. Paused at 190, 65
    // of 195 is left, a third: about 1.17 s, or 0.5 s with the special bag. actionEnd is called
    // from inside this sequence, so stopping the sequence also holds back the end.
    creamSprite->runAction(
        Sequence::create(FadeTo::create(seconds, 255), CallFunc::create([this, tag] { actionEnd(tag); })));
}

void AddIceStep::stopAction() {
    if (creamSprite) {
        // Drops the fade together with its pending actionEnd; the opacity reached stays, and
        // playAction resumes from it.
        creamSprite->stopAllActions();
        stopLoop(pourSoundId);
    }
    isPouring = false;
}

// Runs at the end of the fade, or straight from init for a stored cream. The rect is emptied
// because the player may still be holding the bag over the cup, and its next move would otherwise
// count as pouring.
void AddIceStep::actionEnd(int tag) {
    stopLoop(pourSoundId);
    if (creamSprite) {
        // Changes nothing after a full fade, but a restored cream is still at opacity 60 and needs
        // it.
        creamSprite->setOpacity(255);
        if (tag == 1) {
            sound()->playEffect(kSparkleSound);
            if (ParticleSystem* sparkles = ParticleSystem::create(kSparkleParticle)) {
                const Size& size = creamSprite->getContentSize();
                sparkles->setPosition(size.width / 2, size.height / 2);
                creamSprite->addChild(sparkles, kSparkleZOrder);
            }
        }
    }
    // The bag pours no more.
    if (bag) bag->setRect(Rect());
    endAllStep();
    runAction(Sequence::create(DelayTime::create(kSuccessDelay),
                               CallFunc::create([] { sound()->playEffect(kSuccessSound); })));
}
