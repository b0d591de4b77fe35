/*
 * Takes one fruit from the drag off the desk to its last cut. A touch claims lockWash, shared by
 * all fruits; a drop on the board makes layOnBoard build the pieces, guides and arrows, and a
 * registered knife is then sent to the first line. Each cut moves pieces apart, and when the move
 * ends pieceDone either sends the knife to the next line or finishes the fruit. cutPos,
 * lineSprites and arrowSprites work as queues whose front belongs to the current line.
 */
#include "steps/FruitSprite.h"

#include "action/ActionInstant.h"
#include "action/ActionInterval.h"
#include "base/Log.h"
#include "frame/ActionHelper.h"
#include "frame/BaseScene.h"
#include "frame/GameControl.h"
#include "frame/SingleTon.h"
#include "frame/SoundPlayer.h"
#include "frame/VbVisibleRect.h"
#include "scene/ParticleSystem.h"
#include "steps/KnifeSprite.h"

using namespace engine;
using namespace namespaceVb;

bool FruitSprite::lockWash = false;

namespace {

constexpr float kKnifeToLineSeconds = 0.1f;
constexpr float kPieceSeconds = 0.2f;
constexpr float kArrowSeconds = 0.5f;
const Vec2 kArrowOffset{20, 20};

// Point i of a cut line in screen points; a point the catalogue left out reads (0, 0).
Vec2 linePoint(const std::vector<Vec2>& line, size_t i) {
    return VbVisibleRect::getRealPoint(i < line.size() ? line[i] : Vec2());
}

}  // namespace

FruitSprite::FruitSprite() {
    _swallow = true;
    moveType = kMoveTypeBack;
}

FruitSprite::~FruitSprite() {
    // The knife may already serve another fruit, whose link must not be cleared.
    if (knife && knife->getCurrentFruit() == this) knife->setCurrentFruit(nullptr);
}

FruitSprite* FruitSprite::create(const std::vector<std::string>& paths) {
    if (paths.empty()) return nullptr;
    return createWith<FruitSprite>([&](FruitSprite* s) {
        if (!s->initWithFile(paths[0])) return false;
        s->fruitPaths = paths;
        return true;
    });
}

bool FruitSprite::onTouchBegan(Touch* touch, Event* event) {
    // Asked before the base class, so a refused touch starts no drag. A finished fruit does not
    // claim the lock but is still refused while another fruit holds it.
    if (lockWash) return false;
    if (!MoveSprite::onTouchBegan(touch, event)) return false;
    // Claimed only once the base class has accepted the touch; otherwise no drag would follow that
    // could release it.
    if (!cutDone) lockWash = true;
    return true;
}

void FruitSprite::onTouchEnded(Touch* touch, Event* event) {
    if (!isInLimitRect()) {
        // The lock is not released here but in backEnd, so no other fruit can be taken while this
        // one is on its way.
        MoveSprite::onTouchCancle(touch, event);
        return;
    }
    _lockMove = false;
    // Comes before the callback, so that a knife registered there finds the arrow of the first
    // line in place.
    if (!cutDone) layOnBoard();
    if (endedCallback) endedCallback(this, getTag(), touch);
}

void FruitSprite::backEnd() {
    MoveSprite::backEnd();
    // A finished fruit gave up the lock in pieceDone; by now it may belong to another fruit and
    // must be left alone.
    if (!cutDone) lockWash = false;
}

void FruitSprite::layOnBoard() {
    setEnable(false);
    Node* parent = getParent();
    if (parent) parent->reorderChild(this, kOnBoardZOrder);

    const int count = int(fruitPaths.size());
    // Entry 0 is the whole fruit, so four paths give three pieces.
    for (int i = 1; i < count; ++i) {
        Sprite* piece = Sprite::create(fruitPaths[i]);
        if (!piece) continue;
        const Size size = piece->getContentSize();
        if (i == 1) {
            // The fruit itself becomes an invisible holder of its pieces, centred on the board.
            setTexture(nullptr);
            setTextureRect(Rect(Vec2(), size));
            setAnchorPoint(Vec2(0.5f, 0.5f));
            setPosition(VbVisibleRect::getRealPoint(onBoardVec));
        }
        piece->setPosition(Vec2(size.width / 2, size.height / 2));
        // Earlier pieces lie on top: with four paths the z-orders are 3, 2 and 1, below the guides
        // at 5.
        addChild(piece, count - i);
        pieces.emplace_back(piece);
    }

    for (const std::vector<Vec2>& line : cutPos) {
        const Vec2 start = linePoint(line, 0);
        const Vec2 end = linePoint(line, 1);
        if (Sprite* guide = Sprite::create(kGuidePicture)) {
            // The guide is a child of the fruit, so its screen point is converted, which needs the
            // fruit at its board position already. The arrow is a child of the parent and takes
            // the screen point as it is.
            guide->setPosition(convertToNodeSpace(start.midpoint(end)));
            addChild(guide, kGuideZOrder);
            lineSprites.emplace_back(guide);
        }
        if (Sprite* arrow = Sprite::create(kArrowPicture)) {
            arrow->setAnchorPoint(Vec2(0.5f, 0));
            arrow->setPosition(start + kArrowOffset);
            arrow->setVisible(false);
            if (parent) parent->addChild(arrow, kArrowZOrder);
            arrowSprites.emplace_back(arrow);
        }
    }
    savePosition();
}

void FruitSprite::registKnife(KnifeSprite* newKnife) {
    knife = newKnife;
    if (!cutDone) moveToStartPos();
}

void FruitSprite::unRegistKnife() {
    if (!knife) return;
    // The knife is told first, as the reference dropped next may be the last one that keeps it
    // alive.
    knife->setCurrentFruit(nullptr);
    knife = nullptr;
}

void FruitSprite::moveToStartPos() {
    if (!knife) return;
    if (cutPos.empty()) {
        log("FruitSprite: \"%s\" has no cut line left", getName().c_str());
        return;
    }
    const Vec2 start = linePoint(cutPos.front(), 0);
    const Vec2 end = linePoint(cutPos.front(), 1);
    KnifeSprite* k = knife.get();
    // The knife takes no touch on its way; its new position is saved before touches come back on.
    k->setEnable(false);
    k->runAction(Sequence::create(MoveTo::create(kKnifeToLineSeconds, start), CallFunc::create([k] {
                                      k->savePosition();
                                      k->setEnable(true);
                                  })));
    k->setEndVec(end);
    // The whole stroke as a vector: from (200, 300) to (200, 100) it is (0, -200).
    k->setLine(end - start);
    if (!arrowSprites.empty()) {
        Sprite* arrow = arrowSprites.front().get();
        ActionHelper::runMoveHideAction(arrow, arrow->getPosition(), end + kArrowOffset, kArrowSeconds);
    }
}

void FruitSprite::cut(float t) {
    if (cutDone) return;
    lastCutSpeed = t;
    if (!knife) return;
    // The stroke ends here: the knife takes no touch until it reaches the next line.
    knife->stopAllActions();
    knife->setEnable(false);
    if (!lineSprites.empty()) {
        lineSprites.front()->removeFromParent();
        lineSprites.erase(lineSprites.begin());
    }
    if (!arrowSprites.empty()) {
        arrowSprites.front()->removeFromParent();
        arrowSprites.erase(arrowSprites.begin());
    }

    // The cut-off pieces fan out to the left, 30 points apart, and the last one moves right.
    const int n = int(pieces.size());
    // n pieces need n - 1 cuts, so with four pieces a call at index 3 moves nothing.
    if (cutIndex >= n - 1) return;
    const float seconds = t * kPieceSeconds;
    Vec2 by;
    // With four pieces the first cut moves piece 0 by -60 and the second moves piece 1 by -30. The
    // third leaves piece 2 in place and moves piece 3 by +30. Two pieces simply part by 20 points
    // to each side.
    if (n == 2) {
        by = Vec2(-20, 0);
        pieces[1]->runAction(MoveBy::create(kPieceSeconds, Vec2(20, 0)));
    } else if (cutIndex == n - 2) {
        pieces[n - 1]->runAction(MoveBy::create(seconds, Vec2(30, 0)));
    } else {
        by = Vec2(float(cutIndex - n + 2) * 30, 0);
    }
    // On the last of several cuts the move is zero, but its duration still delays pieceDone until
    // the right-hand piece has moved. At a fraction of 0.45 that is 0.09 seconds.
    pieces[cutIndex]->runAction(
        Sequence::create(MoveBy::create(seconds, by), CallFunc::create([this] { pieceDone(); })));
    SingleTon<SoundPlayer>::getInstance()->playEffect(kCutSound);
    // Counted before pieceDone runs: with three pieces the second cut makes this 2, which
    // pieceDone recognises as the end.
    ++cutIndex;
}

void FruitSprite::pieceDone() {
    // The finish callback may take the fruit off the screen.
    RefPtr<FruitSprite> keep(this);
    if (cutIndex == int(pieces.size()) - 1) {
        // The fruit is marked done, the lock freed and the knife released before the callback,
        // which therefore sees a finished fruit and can let the player take the next one.
        cutDone = true;
        lockWash = false;
        unRegistKnife();
        if (finishCallback) finishCallback(this);
    } else {
        // Dropping the finished line makes the next one the front, which is where moveToStartPos
        // looks.
        if (!cutPos.empty()) cutPos.erase(cutPos.begin());
        moveToStartPos();
    }
    // An exact comparison: the particle appears only when cut was called with this very constant.
    if (lastCutSpeed == kSpecialCutSpeed) {
        BaseScene* scene = GameControl::getInstance()->getCurentScene();
        ParticleSystem* wash = scene ? ParticleSystem::create(kWashParticle) : nullptr;
        if (wash) {
            wash->setPosition(getPosition());
            scene->addChild(wash);
        }
    }
}
