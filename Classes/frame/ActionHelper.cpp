/*
 * Builds the slides and prompts from engine actions and leaves their timing to the action system.
 * show and hide share outsidePosition, which finds the point just beyond an edge; show starts
 * there and hide ends there. Both return at once, and the caller's done runs as part of the
 * sequence on the node, so it is not called if that sequence is stopped early.
 */
#include "frame/ActionHelper.h"

#include "action/ActionEase.h"
#include "action/ActionInstant.h"
#include "action/ActionInterval.h"
#include "director/Director.h"
#include "scene/Node.h"
#include "widgets/EventSprite.h"

using namespace engine;

// The anchor decides how far out the position lies. With a visible area from x = 0 to 960 and a
// node 100 wide with anchor x 0.5, kShowRight gives 960 + 50 = 1010 and kShowLeft gives 0 - 50 =
// -50.
Vec2 ActionHelper::outsidePosition(Node* node, const Vec2& target, ShowDirection direction) {
    Director* director = Director::getInstance();
    Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
    Size size = node->getContentSize();
    Vec2 anchor = node->getAnchorPoint();
    switch (direction) {
        case kShowTop:
            return Vec2(target.x, visible.getMaxY() + size.height * anchor.y);
        case kShowBottom:
            return Vec2(target.x, visible.getMinY() - size.height * (1 - anchor.y));
        case kShowLeft:
            return Vec2(visible.getMinX() - size.width * (1 - anchor.x), target.y);
        case kShowRight:
            return Vec2(visible.getMaxX() + size.width * anchor.x, target.y);
    }
    return target;
}

void ActionHelper::setStartPostion(Node* node, const Vec2& target, ShowDirection direction) {
    if (node) node->setPosition(outsidePosition(node, target, direction));
}

void ActionHelper::show(Node* node, Vec2 target, ShowDirection direction, const std::function<void()>& done,
                        float duration) {
    if (!node) return;
    setStartPostion(node, target, direction);
    std::vector<FiniteTimeAction*> steps;
    auto* sprite = dynamic_cast<EventSprite*>(node);
    if (sprite) steps.push_back(CallFunc::create([sprite] { sprite->removeListener(); }));
    steps.push_back(EaseExponentialOut::create(MoveTo::create(duration, target)));
    // Comes after the move, so the position saved as home is the target and not a point on the
    // way.
    if (sprite) {
        steps.push_back(CallFunc::create([sprite] {
            sprite->reAddListner();
            sprite->savePosition();
        }));
    }
    if (done) steps.push_back(CallFunc::create(done));
    node->runAction(Sequence::create(steps));
}

void ActionHelper::hide(Node* node, ShowDirection direction, const std::function<void()>& done) {
    if (!node) return;
    // Based on where the node is now, so it leaves in a straight line and keeps its other
    // coordinate.
    Vec2 outside = outsidePosition(node, node->getPosition(), direction);
    // Removal stops this very sequence, so the caller's `done` is called from the same step,
    // after the node has left its parent.
    auto leave = CallFuncN::create([done](Node* target) {
        // Removing the node can free this action together with the captured done, and the node
        // itself; the local copy and the RefPtr keep both alive until the callback has returned.
        std::function<void()> then = done;
        RefPtr<Node> keep(target);
        target->removeFromParent();
        if (then) then();
    });
    node->runAction(Sequence::create(EaseExponentialIn::create(MoveTo::create(0.6f, outside)), leave));
}

namespace {

// Takes 0.2 s at an even speed: for 10°, 10° in 0.05 s, 20° in 0.1 s, 10° in 0.05 s. The angles
// are absolute, so the node ends at 0° whatever its rotation was before.
Sequence* wiggle(float angle) {
    return Sequence::create(RotateTo::create(0.05f, angle), RotateTo::create(0.1f, -angle),
                            RotateTo::create(0.05f, 0));
}

}  // namespace

Action* ActionHelper::createRotePrompt() {
    // One round lasts 2 × 0.2 + 1.5 = 1.9 s.
    return RepeatForever::create(Sequence::create(Repeat::create(wiggle(10), 2), DelayTime::create(1.5f)));
}

ActionInterval* ActionHelper::createRoteAction(float angle) { return Repeat::create(wiggle(angle), 2); }

Action* ActionHelper::createUpDownPrompt() {
    // The moves are relative and cancel out after 0.7 s; stopping in between leaves the node off
    // its place.
    return RepeatForever::create(
        Sequence::create(MoveBy::create(0.35f, Vec2(0, 10)), MoveBy::create(0.35f, Vec2(0, -10))));
}

Action* ActionHelper::runMoveHideAction(Node* node, const Vec2& from, const Vec2& to, float duration) {
    if (!node) return nullptr;
    // Place comes before Show, so the node never appears at its old end point. A round lasts
    // duration + 2.7 s.
    return node->runAction(RepeatForever::create(Sequence::create(Place::create(from), Show::create(),
                                                                  MoveTo::create(duration, to), Hide::create(),
                                                                  DelayTime::create(2.7f))));
}
