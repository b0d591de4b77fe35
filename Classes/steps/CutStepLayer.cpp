/*
 * Drives fruit cutting from one kind to the next by a count of unfinished fruits. showFruit
 * creates the fruits of a kind and sets the count, each finished fruit lowers it through cutEnd,
 * and at zero kindDone starts the next kind or ends the step. Knife and fruit meet in two places:
 * touchFrutiEnd gives a dropped fruit to the current knife, and showMoveKnife carries a cut in
 * progress over to a new knife.
 */
#include "steps/CutStepLayer.h"

#include "base/Log.h"
#include "base/Ref.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "frame/ActionHelper.h"
#include "frame/GameControl.h"
#include "frame/Jd_Model.h"
#include "frame/MyGameScene.h"
#include "frame/NodeHelper.h"
#include "frame/SingleTon.h"
#include "frame/SoundPlayer.h"
#include "frame/VbVisibleRect.h"
#include "scene/Sprite.h"
#include "steps/AddStepLayer.h"
#include "steps/Fruit.h"
#include "steps/FruitSprite.h"
#include "steps/KnifeSprite.h"
#include "ui/LayoutReader.h"

using namespace engine;
using namespace namespaceVb;

namespace {

constexpr const char* kAddSound = "sound/new/add.mp3";
constexpr const char* kSuccessSound = "sound/success_stars.mp3";
// The point of the knife picture that follows the cut line: the tip of the blade.
const Vec2 kBladeAnchor{0.078947365f, 0.7705882f};
const Vec2 kBoardAt{371.5f, 272};
const Vec2 kKnifeRestAt{371.5f, 322};
// The board area, in which a fruit's centre must be dropped.
constexpr float kBoardArea[4] = {114, 143, 515, 258};

// Acts on the game's one dispatcher, so input turned off for a knife swap stays off everywhere
// until the new knife has arrived.
void setInput(bool on) { Director::getInstance()->getEventDispatcher()->setEnabled(on); }

}  // namespace

CutStepLayer::CutStepLayer() {
    layoutRoot = ui::LayoutReader::widgetFromJsonFile(kLayoutFile);
    if (layoutRoot)
        addChild(layoutRoot, kLayoutZOrder);
    else
        log("CutStepLayer: no layout %s", kLayoutFile);
}

CutStepLayer* CutStepLayer::create() { return createInstance<CutStepLayer>(); }

void CutStepLayer::onEnterTransitionDidFinish() {
    // A visible main character marks a screen that was entered before, whose board and fruits must
    // not be laid out twice. The test has to come before the base's entrance, which brings that
    // character in.
    Jd_Model* main = getModel(0);
    if (!main || !main->isVisible()) {
        showBoard();
        showFruit(FruitType::typeStrawberry);
    }
    GameLayer::onEnterTransitionDidFinish();
}

void CutStepLayer::nextClick() {
    GameControl::getInstance()->setNextScene(MyGameScene::create(AddStepLayer::create()));
    ByBaseStep::nextClick();
}

void CutStepLayer::touchKnifeEnd(EventSprite*, int tag, Touch*) {
    if (toolBusy) return;
    hideKnifeLayer();
    showMoveKnife(tag);
}

void CutStepLayer::showBoard() {
    Sprite* board = NodeHelper::spriteCreateWithNoCache(kBoardPicture);
    if (!board) {
        log("CutStepLayer: no board %s", kBoardPicture);
        return;
    }
    addChild(board, kBoardZOrder);
    ActionHelper::show(board, VbVisibleRect::getRealPoint(kBoardAt), ActionHelper::kShowRight);
}

void CutStepLayer::showFruit(const std::string& kind) {
    fruitsLeft = 0;
    // Shared by all fruits, so a value left over from the previous kind would carry over to the
    // new ones.
    FruitSprite::lockWash = false;
    Fruit* catalogue = Fruit::getInstance();
    const std::vector<std::string> paths = catalogue->getFruitPath(kind);
    const std::vector<Vec2> desk = catalogue->getOndeskPos(kind);
    const Vec2 onBoard = catalogue->getOnBoardPos(kind);
    const std::vector<std::vector<Vec2>> lines = catalogue->getCutPos(kind);
    const Rect boardArea = VbVisibleRect::getRealRect(kBoardArea[0], kBoardArea[1], kBoardArea[2], kBoardArea[3]);

    int z = kFirstFruitZOrder;
    for (const Vec2& point : desk) {
        FruitSprite* fruit = FruitSprite::create(paths);
        if (!fruit) {
            // A fruit that cannot be shown is not waited for.
            log("CutStepLayer: no picture for \"%s\"", kind.c_str());
            // The z order follows the desk point, not the number of fruits shown: with three
            // points and the second picture failing, the others still get 4 and 6, and fruitsLeft
            // is 2.
            ++z;
            continue;
        }
        ++fruitsLeft;
        fruit->setOnBoardVec(onBoard);
        fruit->setName(kind);
        fruit->endedCallback = [this](EventSprite* sprite, int tag, Touch* touch) {
            touchFrutiEnd(sprite, tag, touch);
        };
        fruit->setRect(boardArea);
        addChild(fruit, z++);
        fruit->finishCallback = [this](FruitSprite* done) { cutEnd(done); };
        fruit->setCutPos(lines);
        ActionHelper::show(fruit, VbVisibleRect::getRealPoint(point), ActionHelper::kShowLeft);
    }
    // Nothing of this kind to cut: on to the next kind rather than waiting for ever.
    if (fruitsLeft == 0) kindDone(kind);
}

void CutStepLayer::touchFrutiEnd(EventSprite* sprite, int, Touch*) {
    auto* fruit = dynamic_cast<FruitSprite*>(sprite);
    // Before the first knife has been chosen, a dropped fruit is given to nobody and makes no
    // sound.
    if (!fruit || !currentKnife) return;
    currentKnife->setCurrentFruit(fruit);
    SingleTon<SoundPlayer>::getInstance()->playEffect(kAddSound);
}

void CutStepLayer::showMoveKnife(int kind) {
    const bool normal = kind == 0;
    // Created before the old knife is touched, so that a failure leaves the cut in progress as it
    // was. Any kind other than 0 gives the special knife.
    KnifeSprite* knife = KnifeSprite::create(normal ? kNormalKnifePicture : kSpecialKnifePicture);
    if (!knife) {
        // The knife in use, if any, stays.
        log("CutStepLayer: no knife of kind %d", kind);
        return;
    }

    Vec2 target = VbVisibleRect::getRealPoint(kKnifeRestAt);
    Vec2 line;
    Vec2 end;
    // Held until the new knife arrives: the fruit may be finished and taken away meanwhile.
    RefPtr<FruitSprite> fruit;
    // The state of the cut is copied out before the old knife is sent away. The new knife heads
    // for the old one's current position, so the cut goes on where it stood; a first knife goes to
    // the rest point, 50 above the board's centre.
    if (currentKnife) {
        currentKnife->setEnable(false);
        target = currentKnife->getPosition();
        line = currentKnife->getLine();
        end = currentKnife->getEndVec();
        fruit = currentKnife->getCurrentFruit();
        ActionHelper::hide(currentKnife, ActionHelper::kShowRight);
    }

    currentKnife = knife;
    knife->setCutSpeed(normal ? kNormalCutSpeed : kSpecialCutSpeed);
    knife->setAnchorPoint(kBladeAnchor);
    // No fruit can be dropped and no other knife chosen while this one is on its way, since it
    // receives its line, end point and fruit only on arrival.
    setInput(false);
    addChild(knife, kKnifeZOrder);
    ActionHelper::show(knife, target, ActionHelper::kShowLeft, [knife, line, end, fruit] {
        knife->setLine(line);
        knife->setEndVec(end);
        // A fruit finished during the swap has let go of its knife already; it is not given again.
        if (fruit && !fruit->isCutDone()) knife->setCurrentFruit(fruit.get());
        setInput(true);
    });
}

void CutStepLayer::cutEnd(FruitSprite* fruit) {
    // showFruit stored the kind as the node's name. It is copied first, so that nothing below
    // depends on the fruit once it is being hidden.
    const std::string kind = fruit->getName();
    ActionHelper::hide(fruit, ActionHelper::kShowRight);
    // Each fruit must report its end exactly once: three fruits count 2, 1, 0, and only the step
    // to 0 moves on.
    if (--fruitsLeft == 0) kindDone(kind);
}

// Called from cutEnd, and straight from showFruit when no fruit of a kind could be created, so a
// kind without pictures is passed over. A kind not named here ends the chain without the
// celebration.
void CutStepLayer::kindDone(const std::string& kind) {
    if (kind == FruitType::typeStrawberry) {
        showFruit(FruitType::typebanana);
    } else if (kind == FruitType::typebanana) {
        showFruit(FruitType::typeApple);
    } else if (kind == FruitType::typeApple) {
        endAllStep();
        SingleTon<SoundPlayer>::getInstance()->playEffect(kSuccessSound);
    }
}
