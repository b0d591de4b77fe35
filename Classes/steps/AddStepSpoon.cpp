// The ingredients that go into the jar without being poured: three scoops of ice cream carried
// one by one with a spoon, three spoonfuls of sugar, and the bowl of the flavour's pieces, which
// is dropped on the jar and tilted until the pieces tumble in.

#include <cstdlib>
#include <functional>
#include <iterator>

#include "action/ActionInstant.h"
#include "action/ActionInterval.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "director/Director.h"
#include "frame/ActionHelper.h"
#include "frame/NodeHelper.h"
#include "frame/SingleTon.h"
#include "frame/SoundPlayer.h"
#include "frame/VbVisibleRect.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"
#include "steps/AddStepLayer.h"
#include "steps/Flavor.h"
#include "widgets/AccelSprite.h"

using namespace engine;
using namespace namespaceVb;

namespace {

constexpr const char* kCaption = "make_txt1";

// Ice cream.
constexpr const char* kIceBowlBack = "image_ld/icecream_bowl0.png";
constexpr const char* kIceBowlFront = "image_ld/icecream_bowl1.png";
constexpr const char* kIceSpoon = "image_ld/icecream_spoon.png";
constexpr const char* kScoopSound = "sound/new/select(1).mp3";
constexpr int kIceBowlBackTag = 0;
constexpr int kIceBowlFrontTag = 1;
constexpr int kIceBowlZOrder = 11;
constexpr int kIceSpoonZOrder = 12;
// The number serves twice. On the layer, 5 puts a falling scoop in front of the jar (4) and behind
// its glass (10); inside the jar's content it keeps the scoop behind the drink level (9).
constexpr int kDroppedScoopZOrder = 5;
constexpr float kScoopFallSeconds = 0.35f;
const Vec2 kIceBowlAt{464.5f, 288};
const Vec2 kScoopsAt[] = {{464.5f, 411.5f}, {419, 383}, {506.5f, 370.5f}};
const Vec2 kIceSpoonAt{564.5f, 561.5f};
// The spoon picture is 229 × 185: its bowl (where a scoop sits) and the point held by the finger.
const Vec2 kIceSpoonHotSpot{45.0f / 229, 44.0f / 185};
const Vec2 kIceSpoonAnchor{140.0f / 229, 119.0f / 185};
// In the spoon picture's own points, because the scoop becomes the spoon's child. It nearly
// matches the hot spot at (45, 44), so the scoop sits where it was picked.
const Vec2 kScoopInSpoon{45, 45};

// Where a scoop dropped over the jar starts its fall and how far it falls, by the number of
// scoops still in the bowl: the third one lands a little higher, on top of the others.
struct ScoopDrop {
    // A design position; dropIceScoop passes it through getRealPoint, while the fall goes to
    // MoveBy unchanged.
    Vec2 at;
    Vec2 fall;
};
// With three scoops the entries are used from the back: the first drop leaves 2 in the bowl and
// takes index 2, the last leaves 0 and takes index 0. The first two end at 492 - 220 = 272 and the
// last at 492 - 180 = 312.
const ScoopDrop kScoopDrops[] = {{{183, 492}, {0, -180}}, {{148, 492}, {0, -220}}, {{223, 492}, {0, -220}}};

// Sugar.
constexpr const char* kSugarBowl = "image_ld/sugar0.png";
constexpr const char* kSugarBowlLifted = "image_ld/sugar1.png";
constexpr const char* kSugarSpoon = "image_ld/sugar_spoon.png";
constexpr const char* kSugarSpoonPouring = "image_ld/sugar_spoon1.png";
constexpr const char* kSugarParticle = "particle/sugarParticle.plist";
constexpr const char* kSugarSound = "sound/add_powder.mp3";
constexpr int kSugarBowlZOrder = 5;
constexpr int kSugarSpoonZOrder = 6;
constexpr int kSugarPourZOrder = 9;
constexpr float kSugarToJarSeconds = 0.2f;
constexpr float kSugarPourSeconds = 1.0f;
const Vec2 kSugarAt{521.5f, 272.5f};
// Where the sugar falls from, in the spoon's own coordinates.
const Vec2 kSugarSpoonTip{45, 30};

// The bowl of pieces.
constexpr const char* kBowl = "image_ld/bowl0.png";
constexpr const char* kBowlHeld = "image_ld/bowl2.png";
constexpr const char* kBowlFront = "image_ld/bowl1.png";
constexpr const char* kPieceSound = "sound/new/add.mp3";
constexpr int kBowlZOrder = 5;
constexpr int kPouringZOrder = 9;
// Tilted further than this (strictly), the bowl pours.
constexpr float kBowlPourAngle = -40;
constexpr float kBowlToJarSeconds = 0.2f;
constexpr float kBowlTurnSeconds = 0.2f;
constexpr float kBowlStaySeconds = 0.8f;
constexpr float kContentsStaySeconds = 0.6f;
constexpr float kPieceFallSeconds = 0.6f;
constexpr float kNextAfterPourSeconds = 1.3f;
const Vec2 kBowlAt{498, 263.5f};
// The sugar spoon flies to this point as well, so moving it shifts both pours.
const Vec2 kBowlPourAt{307.5f, 673};
// Offset from the bowl's position to the point where each piece begins its fall.
const Vec2 kPieceStart{-60, -60};

// A dragged item let go away from the jar flies home in 0.2 s; just before it lands it rests again.
constexpr float kBackHomeSeconds = 0.19f;
constexpr float kSlideSeconds = 1.0f;

SoundPlayer* sound() { return SingleTon<SoundPlayer>::getInstance(); }

Rect visibleRect() {
    Director* director = Director::getInstance();
    return Rect(director->getVisibleOrigin(), director->getVisibleSize());
}

// Runs `then` on the node after the delay.
void after(Node* node, float seconds, const std::function<void()>& then) {
    node->runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create(then)));
}

}  // namespace

// Moves a node from its present parent into the jar's content without a visible jump: its position
// goes to world coordinates and from there into the content's own. Only the position is converted;
// rotation and scale are left as they are.
void AddStepLayer::putIntoJar(Node* node, int zOrder) {
    // Without a jar the portion just stays where it landed.
    if (!jarContent || !node) return;
    // The parent may hold the last reference, so this one keeps the node alive between leaving the
    // old parent and joining the new one.
    RefPtr<Node> keep(node);
    const Vec2 world = node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                                         : node->getPosition();
    // No cleanup is asked for, because callers run this from the last step of the node's own
    // action sequence.
    node->removeFromParentAndCleanup(false);
    node->setPosition(jarContent->convertToNodeSpace(world));
    jarContent->addChild(node, zOrder);
}

// ---- ice cream ----

void AddStepLayer::showice() {
    showText(kCaption);

    Sprite* back = NodeHelper::spriteCreateWithNoCache(kIceBowlBack);
    if (back) {
        // No pointer to the two bowl halves is kept; hideIceBowl finds them by tag, so no other
        // child of the layer may carry 0 or 1 during this step.
        back->setTag(kIceBowlBackTag);
        addChild(back, kIceBowlZOrder);
        ActionHelper::show(back, VbVisibleRect::getRealPoint(kIceBowlAt), ActionHelper::kShowRight, nullptr,
                           kSlideSeconds);
    }
    Sprite* front = NodeHelper::spriteCreateWithNoCache(kIceBowlFront);
    if (front) {
        front->setTag(kIceBowlFrontTag);
        // This comes to 12, the same z-order as the spoon. The spoon is added later and is
        // therefore drawn over the bowl's front.
        addChild(front, kIceBowlZOrder + 1);
        ActionHelper::show(front, VbVisibleRect::getRealPoint(kIceBowlAt), ActionHelper::kShowRight, nullptr,
                           kSlideSeconds);
    }

    // Added after the bowl's back at its z-order: the scoops lie in front of it and behind its front.
    const std::string icePath = Flavor::getInstance()->getIcePath();
    for (const Vec2& at : kScoopsAt) {
        Sprite* scoop = Sprite::create(icePath);
        if (!scoop) continue;
        // The list holds plain pointers, so it needs a reference of its own while a scoop changes
        // parents. pickIceScoop gives it back when a scoop leaves the list, and the destructor
        // does so for those never picked.
        scoop->retain();
        iceScoops.push_back(scoop);
        addChild(scoop, kIceBowlZOrder);
        ActionHelper::show(scoop, VbVisibleRect::getRealPoint(at), ActionHelper::kShowRight, nullptr, kSlideSeconds);
    }

    iceSpoon = MoveSprite::create(kIceSpoon);
    if (!iceSpoon) {
        log("AddStepLayer: no ice spoon %s", kIceSpoon);
        return;
    }
    iceSpoon->setTargetAnPoint(kIceSpoonHotSpot);
    iceSpoon->setAnchorPoint(kIceSpoonAnchor);
    // Both picking and dropping hang on the move callback, so the player can carry all the scoops
    // in one drag without letting go.
    iceSpoon->movedCallback = [this](EventSprite* sprite, int tag, Touch* touch) { moveIceSpoon(sprite, tag, touch); };
    iceSpoon->setSwallowTouches(true);
    iceSpoon->setMoveType(kMoveTypeLimit);
    iceSpoon->setRect(visibleRect());
    ActionHelper::show(iceSpoon, VbVisibleRect::getRealPoint(kIceSpoonAt), ActionHelper::kShowRight, nullptr,
                       kSlideSeconds);
    addChild(iceSpoon, kIceSpoonZOrder);
}

// One move event either picks or drops, never both: spoonLoaded is read once, and the change made
// by the chosen method counts from the next event.
void AddStepLayer::moveIceSpoon(EventSprite* sprite, int, Touch*) {
    auto* spoon = dynamic_cast<MoveSprite*>(sprite);
    if (!spoon) return;
    if (spoonLoaded)
        dropIceScoop(spoon);
    else
        pickIceScoop(spoon);
}

void AddStepLayer::pickIceScoop(MoveSprite* spoon) {
    // The scoops are children of the layer and their bounding boxes are in its coordinates, so the
    // spoon's world point is converted before the test.
    const Vec2 hotSpot = convertToNodeSpace(spoon->getTargetPoint());
    for (auto it = iceScoops.begin(); it != iceScoops.end(); ++it) {
        Sprite* scoop = *it;
        // Where scoops overlap, the earlier one in the list wins, which follows the order of
        // kScoopsAt.
        if (!scoop->getBoundingBox().containsPoint(hotSpot)) continue;
        spoonLoaded = true;
        scoop->removeFromParentAndCleanup(false);
        scoop->setPosition(kScoopInSpoon);
        spoon->addChild(scoop);
        // Erasing invalidates the iterator, so the loop must be left after this. The list is also
        // shorter from here on, and dropIceScoop relies on that count.
        iceScoops.erase(it);
        // The spoon holds it now.
        scoop->release();
        return;
    }
}

void AddStepLayer::dropIceScoop(MoveSprite* spoon) {
    // Outside the jar nothing changes and the spoon goes on carrying its scoop.
    if (!jarRect.containsPoint(spoon->getTargetPoint())) return;
    spoonLoaded = false;
    if (spoon->getChildren().empty()) return;

    // Holds the scoop while it has no parent; once added, the layer keeps it alive for the fall,
    // after this reference has ended.
    RefPtr<Node> scoop(spoon->getChildren().front());
    scoop->removeFromParentAndCleanup(false);
    addChild(scoop, kDroppedScoopZOrder);
    const size_t left = iceScoops.size();
    // The index is capped at the last entry, so a longer list of scoops would still get a valid
    // drop.
    const ScoopDrop& drop = kScoopDrops[left < std::size(kScoopDrops) ? left : std::size(kScoopDrops) - 1];
    if (left == 0) {
        // The last scoop: the bowl leaves and the next ingredient comes while it still falls.
        hideIceBowl();
        showNextAdd();
    }
    // Replaces the position the scoop had inside the spoon, which means nothing in the layer's
    // coordinates.
    scoop->setPosition(VbVisibleRect::getRealPoint(drop.at));

    sound()->playEffect(kScoopSound);
    Node* falling = scoop.get();
    falling->runAction(Sequence::create(MoveBy::create(kScoopFallSeconds, drop.fall), CallFunc::create([this, falling] {
                                            // From now on the scoop travels with the jar.
                                            putIntoJar(falling, kDroppedScoopZOrder);
                                            addEnd(nullptr);
                                        })));
}

void AddStepLayer::hideIceBowl() {
    if (iceSpoon) {
        // Dead to touches at once, so that it cannot be dragged while it slides out.
        iceSpoon->setEnable(false);
        ActionHelper::hide(iceSpoon, ActionHelper::kShowRight);
        // The spoon is gone once it has slid out.
        iceSpoon = nullptr;
    }
    if (Node* back = getChildByTag(kIceBowlBackTag)) ActionHelper::hide(back, ActionHelper::kShowRight);
    if (Node* front = getChildByTag(kIceBowlFrontTag)) ActionHelper::hide(front, ActionHelper::kShowRight);
}

// ---- sugar ----

void AddStepLayer::showSugar() {
    showText(kCaption);

    sugarBowl = Sprite::create(kSugarBowl);
    if (sugarBowl) {
        ActionHelper::show(sugarBowl, VbVisibleRect::getRealPoint(kSugarAt), ActionHelper::kShowRight, nullptr,
                           kSlideSeconds);
        addChild(sugarBowl, kSugarBowlZOrder);
    }

    sugarSpoon = MoveSprite::create(kSugarSpoon);
    if (!sugarSpoon) {
        // Nothing to spoon with: the drink goes on without sugar.
        log("AddStepLayer: no sugar spoon %s", kSugarSpoon);
        if (sugarBowl) ActionHelper::hide(sugarBowl, ActionHelper::kShowRight);
        sugarBowl = nullptr;
        showNextAdd();
        return;
    }
    // It lies unseen in the bowl until the player lifts it; a touch takes it all the same.
    sugarSpoon->setOpacity(0);
    sugarSpoon->setSwallowTouches(true);
    // The jar's area decides which callback a release brings: inside it endedCallback pours,
    // outside it endedOutsideCallback puts the spoon back out of sight.
    sugarSpoon->setRect(jarRect);
    sugarSpoon->setMoveType(kMoveTypeBack);
    ActionHelper::show(sugarSpoon, VbVisibleRect::getRealPoint(kSugarAt), ActionHelper::kShowRight, nullptr,
                       kSlideSeconds);
    addChild(sugarSpoon, kSugarSpoonZOrder);

    sugarSpoon->endedCallback = [this](EventSprite* sprite, int, Touch*) {
        if (auto* spoon = dynamic_cast<MoveSprite*>(sprite)) pourSugar(spoon);
    };
    sugarSpoon->endedOutsideCallback = [this](EventSprite* sprite, int, Touch*) {
        after(sprite, kBackHomeSeconds, [this, sprite] {
            sprite->setOpacity(0);
            if (sugarBowl) sugarBowl->setTexture(kSugarBowl);
        });
    };
    // The first movement makes the spoon appear and switches the bowl to its lifted picture; later
    // moves set the same values again.
    sugarSpoon->movedCallback = [this](EventSprite* sprite, int, Touch*) {
        sprite->setOpacity(255);
        if (sugarBowl) sugarBowl->setTexture(kSugarBowlLifted);
    };
}

// One spoonful takes 0.2 s of flight and 1 s of pouring before sugarPoured runs. The spoon stays
// disabled throughout, so a second drag cannot start another sequence and count the same spoonful
// twice.
void AddStepLayer::pourSugar(MoveSprite* spoon) {
    spoon->setEnable(false);
    // In front of the jar and behind its glass (10). The spoon keeps this z-order for later
    // spoonfuls, still above the sugar bowl at 5.
    reorderChild(spoon, kSugarPourZOrder);
    spoon->runAction(Sequence::create(
        MoveTo::create(kSugarToJarSeconds, VbVisibleRect::getRealPoint(kBowlPourAt)), CallFunc::create([this, spoon] {
            sound()->playEffect(kSugarSound);
            if (ParticleSystem* sugar = ParticleSystem::create(kSugarParticle)) {
                // Worked out after the flight, so the sugar starts at the tip's place over the
                // jar, not where the player let go.
                sugar->setPosition(convertToNodeSpace(spoon->convertToWorldSpace(kSugarSpoonTip)));
                addChild(sugar, kSugarPourZOrder);
            }
            spoon->setTexture(kSugarSpoonPouring);
        }),
        DelayTime::create(kSugarPourSeconds), CallFunc::create([this, spoon] { sugarPoured(spoon); })));
}

void AddStepLayer::sugarPoured(MoveSprite* spoon) {
    --sugarLeft;
    addEnd(nullptr);
    // Starting from 3, the first two spoonfuls leave 2 and 1 and send the spoon home; the third
    // leaves 0 and ends the step.
    if (sugarLeft == 0) {
        spoon->setEnable(false);
        ActionHelper::hide(spoon, ActionHelper::kShowRight);
        if (sugarBowl) ActionHelper::hide(sugarBowl, ActionHelper::kShowRight);
        // Both are gone once they have slid out.
        if (sugarSpoon == spoon) sugarSpoon = nullptr;
        sugarBowl = nullptr;
        showNextAdd();
        return;
    }
    // Made invisible before the jump home, so the player sees no leap; touches are accepted again
    // only once it is back in place.
    spoon->setOpacity(0);
    spoon->setPosition(spoon->getOrnPos());
    if (sugarBowl) sugarBowl->setTexture(kSugarBowl);
    spoon->setEnable(true);
    spoon->setTexture(kSugarSpoon);
}

// ---- the bowl of pieces ----

void AddStepLayer::showThingInBowl() {
    showText(kCaption);
    Flavor* flavor = Flavor::getInstance();
    const std::vector<std::string> sliced = flavor->getSliced();
    const std::string contentsPath = flavor->getInbowlPath();
    const int distance = flavor->getDistance();
    if (contentsPath.empty()) {
        // This flavour has no pieces to add.
        showNextAdd();
        return;
    }

    AccelSprite* bowl = AccelSprite::create(kBowl);
    if (!bowl) {
        log("AddStepLayer: no bowl %s", kBowl);
        showNextAdd();
        return;
    }
    // Tilting must not turn the bowl while it is carried; endedCallback switches it on once the
    // bowl is dropped on the jar.
    bowl->setAccelEnable(false);
    bowl->setMoveType(kMoveTypeBack);
    bowl->setRect(jarRect);
    addChild(bowl, kBowlZOrder);
    bowl->endedOutsideCallback = [](EventSprite* sprite, int, Touch*) {
        after(sprite, kBackHomeSeconds, [sprite] { static_cast<Sprite*>(sprite)->setTexture(kBowl); });
    };
    bowl->movedCallback = [](EventSprite* sprite, int, Touch*) { sprite->setTexture(kBowlHeld); };

    const Size size = bowl->getContentSize();
    const Vec2 middle(size.width / 2, size.height / 2);
    Sprite* contents = NodeHelper::spriteCreateWithNoCache(contentsPath);
    if (contents) {
        contents->setPosition(middle);
        bowl->addChild(contents);
    }
    // Added after the contents, so the bowl's front edge covers their lower part.
    if (Sprite* front = NodeHelper::spriteCreateWithNoCache(kBowlFront)) {
        front->setPosition(middle);
        bowl->addChild(front);
    }
    ActionHelper::show(bowl, VbVisibleRect::getRealPoint(kBowlAt), ActionHelper::kShowRight, nullptr, kSlideSeconds);

    const Vec2 pourAt = VbVisibleRect::getRealPoint(kBowlPourAt);
    bowl->endedCallback = [pourAt](EventSprite* sprite, int, Touch*) {
        auto* held = static_cast<AccelSprite*>(sprite);
        held->setEnable(false);
        held->setAccelEnable(true);
        held->runAction(MoveTo::create(kBowlToJarSeconds, pourAt));
    };
    // The list of pieces is captured by value because the callback runs long after showThingInBowl
    // has returned. The contents pointer may be null, which pourBowl checks.
    bowl->tiltCallback = [this, sliced, distance, contents](AccelSprite* tilted, Acceleration*) {
        // At exactly -40 the bowl still holds; at -41 it pours.
        if (!(tilted->getRotation() < kBowlPourAngle)) return;
        reorderChild(tilted, kPouringZOrder);
        // Switched off before the turn, so that further tilt readings neither start a second pour
        // nor disturb the rotation. A bowl tipped to -55 is brought back to -40.
        tilted->setAccelEnable(false);
        tilted->runAction(Sequence::create(
            RotateTo::create(kBowlTurnSeconds, kBowlPourAngle),
            CallFunc::create([this, tilted, sliced, distance, contents] {
                pourBowl(tilted, sliced, distance, contents);
            })));
    };
}

void AddStepLayer::pourBowl(AccelSprite* bowl, const std::vector<std::string>& sliced, int distance,
                            Sprite* contents) {
    // Everything here is timed from the same moment: pieces appear after 0.1 to 0.5 s and are in
    // the jar by 1.1 s at the latest, the contents picture goes at 0.6 s, the bowl leaves at 0.8 s
    // and the next step starts at 1.3 s. Keep that order when changing a duration.
    after(bowl, kBowlStaySeconds, [bowl] { ActionHelper::hide(bowl, ActionHelper::kShowRight); });

    // The pieces land from left to right, spread over the distance, below the bowl.
    const Vec2 bowlAt = bowl->getPosition();
    const size_t count = sliced.size();
    for (size_t i = 1; i <= count; ++i) {
        Sprite* piece = Sprite::create(sliced[i - 1]);
        if (!piece) continue;
        piece->setPosition(bowlAt + kPieceStart);
        // Hidden until its own delay is over, so the waiting pieces do not show in a heap under
        // the bowl.
        piece->setVisible(false);
        addChild(piece, kPouringZOrder);

        const int r1 = std::rand();
        const int r2 = std::rand();
        const int r3 = std::rand();
        // The remainder is 0 to 4, giving 0.1, 0.2, 0.3, 0.4 or 0.5 s, so the pieces do not all
        // fall together.
        const float delay = float(r1 % 5) / 10 + 0.1f;
        piece->setRotation(float(r2 % 360));
        // With a distance of 200 and 4 pieces the step is 50, and the pieces land at -170, -120,
        // -70 and -20 from the bowl's x. Their height varies from 260 to 279 below it. An empty
        // list never gets here, so the count is not zero.
        const double step = double(distance) / double(count);
        const Vec2 target = bowlAt + Vec2(float(double(i) * step - 220), float(-260 - r3 % 20));

        piece->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([piece] {
                                              sound()->playEffect(kPieceSound);
                                              piece->setVisible(true);
                                          }),
                                          MoveTo::create(kPieceFallSeconds, target),
                                          CallFunc::create([this, piece] { putIntoJar(piece, kPouringZOrder); })));
    }

    if (contents) contents->runAction(Sequence::create(DelayTime::create(kContentsStaySeconds), RemoveSelf::create()));
    // Runs on the layer, since the bowl is already on its way out when this delay ends.
    after(this, kNextAfterPourSeconds, [this] { showNextAdd(); });
}
