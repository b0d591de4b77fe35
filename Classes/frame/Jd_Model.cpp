/*
 * Drives a character skeleton: its face picture, its add or delete button, its movements and its
 * runs on and off the screen. A run pairs a movement with an action sequence whose last step goes
 * idle or starts a follow-up, often through the animation's movement callback, which each new
 * setting replaces. resetModel, changeFocure and showFromOut turn the dispatcher off for everyone
 * and rely on that last step to turn it on again. Two listeners, for body and button, are
 * registered at each finished entrance and removed when an exit starts.
 */
#include "frame/Jd_Model.h"

#include <cstdio>

#include "action/ActionInstant.h"
#include "action/ActionInterval.h"
#include "armature/ArmatureAnimation.h"
#include "armature/Bone.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerTouchOneByOne.h"
#include "event/Touch.h"
#include "frame/NodeHelper.h"
#include "frame/SoundPlayer.h"
#include "platform/FileUtils.h"
#include "render/SpriteFrame.h"
#include "scene/Sprite.h"

using namespace engine;

// Movement names in the skeleton data. jump_action and proud_action are the same movement "4";
// playHappy goes idle after one loop of it, playPround after two.
const std::string Jd_Model_action::default_ac = "1_s";
const std::string Jd_Model_action::shake_hand_action = "2";
const std::string Jd_Model_action::run_action = "3";
const std::string Jd_Model_action::jump_action = "4";
const std::string Jd_Model_action::proud_action = "4";
const std::string Jd_Model_action::dec_action = "5";

namespace {

constexpr const char* kDeletePicture = "takePhoto/photo/take_btn_delete.png";
constexpr const char* kAddPicture = "takePhoto/photo/take_btn_add.png";
constexpr const char* kDefaultFace = "takePhoto/photo/face.png";

EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

// The engine-wide input switch that the locking moves turn off for their run.
void setInput(bool on) { dispatcher()->setEnabled(on); }

Rect visibleRect() {
    Director* director = Director::getInstance();
    return Rect(director->getVisibleOrigin(), director->getVisibleSize());
}

// The frame of a sprite showing the picture; nullptr for "" (a sprite without a picture has no
// frame), or when the picture cannot be read.
SpriteFrame* frameOfPicture(const std::string& picture) {
    Sprite* sprite = picture.empty() ? Sprite::create() : Sprite::create(picture);
    return sprite ? sprite->getSpriteFrame() : nullptr;
}

}  // namespace

Jd_Model* Jd_Model::createModel(const std::string& name) {
    Jd_Model* model = createInstance<Jd_Model>(name);
    // Gives the button bone the kNoButton tag, which onButtonBegan turns down, so a new model's
    // button takes no taps until showBtn or showAdd.
    if (model) model->hideBtn();
    return model;
}

Jd_Model::~Jd_Model() {
    // The listeners' lambdas hold a bare this, so both must be off the dispatcher before the model
    // is gone.
    if (bodyListener) {
        dispatcher()->removeEventListener(bodyListener);
        safeRelease(bodyListener);
    }
    if (buttonListener) {
        dispatcher()->removeEventListener(buttonListener);
        safeRelease(buttonListener);
    }
    safeRelease(buttonFrame);
}

void Jd_Model::setEnable(bool enable) {
    // Stored as well, because the body listener does not exist before the first entrance, which
    // reads this field. The button listener is not affected.
    enabled = enable;
    if (bodyListener) bodyListener->setEnabled(enable);
}

Bone* Jd_Model::getFace() const { return getBone("face_1"); }

Bone* Jd_Model::getBtn() const { return getBone("btn"); }

void Jd_Model::changeFace(SpriteFrame* frame) {
    // A null frame, as from a picture that could not be read, leaves the present face in place.
    if (!frame) return;
    Bone* face = getFace();
    if (face && face->isSpriteDisplay()) face->setDisplayFrame(frame);
}

void Jd_Model::hideFace() {
    if (Bone* face = getFace()) {
        // Works on the branches below face_1 and not on that bone itself; index -1 shows no
        // display, and showFace goes back to display 0.
        for (Bone* feature : face->getChildrenBone()) showBone(feature, -1);
    }
}

void Jd_Model::showFace() {
    if (Bone* face = getFace()) {
        for (Bone* feature : face->getChildrenBone()) showBone(feature, 0);
    }
}

void Jd_Model::showBone(Bone* bone, int index) {
    if (!bone) return;
    // Recurses first, so the whole branch below the bone ends up on the same display index.
    for (Bone* child : bone->getChildrenBone()) showBone(child, index);
    bone->changeDisplayWithIndex(index, true);
}

void Jd_Model::hideBtn() { setButtonState(kNoButton, ""); }

void Jd_Model::showBtn() { setButtonState(kDeleteButton, kDeletePicture); }

void Jd_Model::showAdd() { setButtonState(kAddButton, kAddPicture); }

// The tag is the button's state: onButtonBegan and onButtonEnded read it to choose between delete,
// add and no reaction. The frame is kept beside it for showButtonFrame.
void Jd_Model::setButtonState(int tag, const std::string& picture) {
    Bone* button = getBtn();
    if (button) button->setTag(tag);
    safeRelease(buttonFrame);
    buttonFrame = frameOfPicture(picture);
    // Held by the model because showDefaut needs the frame again long after this call.
    safeRetain(buttonFrame);
    showButtonFrame();
}

void Jd_Model::showButtonFrame() {
    Bone* button = getBtn();
    if (button && button->isSpriteDisplay()) button->setDisplayFrame(buttonFrame);
}

void Jd_Model::showDefaut() {
    getAnimation()->play(Jd_Model_action::default_ac);
    // Set again after play, so the button matches its state whatever the movement made the bone
    // show.
    showButtonFrame();
}

void Jd_Model::playHand() {
    // The callback stays set after it has fired. Thanks to the name check the end of "2" brings
    // the idle movement back, while the loop ends of "1_s" that follow do nothing.
    getAnimation()->setMovementEventCallFunc([this](Armature*, MovementEventType type, const std::string& movement) {
        if (type == MovementEventType::LOOP_COMPLETE && movement == Jd_Model_action::shake_hand_action) showDefaut();
    });
    getAnimation()->play(Jd_Model_action::shake_hand_action);
}

void Jd_Model::playPround() {
    // Counts finished loops: the first makes it 1 and the movement goes on, the second makes it 2
    // and the model goes idle. Starting from zero lets a repeated call count its own two loops.
    proudLoops = 0;
    getAnimation()->setMovementEventCallFunc([this](Armature*, MovementEventType type, const std::string& movement) {
        if (type != MovementEventType::LOOP_COMPLETE || movement != Jd_Model_action::proud_action) return;
        if (++proudLoops == 2) showDefaut();
    });
    getAnimation()->play(Jd_Model_action::proud_action, ArmatureAnimation::kFileDefault, 2);
}

void Jd_Model::playHappy() {
    getAnimation()->setMovementEventCallFunc([this](Armature*, MovementEventType type, const std::string& movement) {
        if (type == MovementEventType::LOOP_COMPLETE && movement == Jd_Model_action::jump_action) showDefaut();
    });
    getAnimation()->play(Jd_Model_action::jump_action);
}

void Jd_Model::resetModel() {
    setInput(false);
    const Vec2 home = getPosition();
    const Rect visible = visibleRect();
    // Distance from the model's position to the left side of its box. With a width of 200 and an
    // anchor of 0.5 it is 100, so at scale 1 and a left screen edge of 0 the run ends at x -100,
    // with the box from -200 to 0, just out of view.
    const float reach = getContentSize().width * getAnchorPoint().x;
    getAnimation()->play(Jd_Model_action::run_action);
    // Runs out on the left and comes back from the right to the old place. Photo, face and button
    // change in the step between the two moves, while the model is out of view.
    runAction(Sequence::create(
        MoveTo::create(0.7f, Vec2(visible.getMinX() - reach, home.y)), CallFunc::create([this, home, visible, reach] {
            char name[32];
            // The model's tag selects the saved head picture: a model with tag 2 removes
            // myHead2.png.
            std::snprintf(name, sizeof name, "myHead%d.png", getTag());
            FileUtils* files = FileUtils::getInstance();
            files->removeFile(files->getWritablePath() + name);
            setPosition(visible.getMaxX() + reach, home.y);
            changeFace(frameOfPicture(kDefaultFace));
            showAdd();
        }),
        MoveTo::create(0.5f, home), CallFunc::create([this] {
            setInput(true);
            showDefaut();
        })));
}

// Trades place, depth and scale with the other model. This one runs out on the left while the
// other plays its hand movement, then comes in from the right to the other's old place as the
// other moves to this one's.
void Jd_Model::changeFocure(Jd_Model* other) {
    if (!other || other == this) return;
    setInput(false);
    // A stopped sequence never reaches its own last step, so from here it is up to the new one to
    // turn input on again.
    stopAllActions();

    // Both models' values are copied before anything moves; the middle step changes them and would
    // otherwise read a half-finished swap.
    const Vec2 otherPosition = other->getPosition();
    const int otherZ = other->getLocalZOrder();
    const float otherScale = other->getScale();
    const Vec2 ownPosition = getPosition();
    const int ownZ = getLocalZOrder();
    const float ownScale = getScale();
    const Rect visible = visibleRect();
    const float reach = getContentSize().width * getAnchorPoint().x;
    const float leftOut = visible.getMinX() - reach;
    const float rightOut = visible.getMaxX() + reach;

    other->playHand();
    getAnimation()->play(Jd_Model_action::run_action);
    // The partner is held until the swap is over, whatever the screen does with it meanwhile.
    RefPtr<Jd_Model> partner(other);
    runAction(Sequence::create(
        MoveTo::create(0.7f, Vec2(leftOut, ownPosition.y)),
        CallFunc::create([this, partner, otherPosition, otherZ, otherScale, ownPosition, ownZ, ownScale, rightOut] {
            if (getParent()) getParent()->reorderChild(this, otherZ);
            setScale(otherScale);
            setPosition(rightOut, otherPosition.y);
            if (partner->getParent()) partner->getParent()->reorderChild(partner.get(), ownZ);
            partner->getAnimation()->play(Jd_Model_action::run_action);
            // Takes the same 0.5 s as this model's way back, so both have arrived when the last
            // step makes them idle, 0.7 + 0.5 = 1.2 s after the start.
            partner->runAction(Spawn::create(MoveTo::create(0.5f, ownPosition), ScaleTo::create(0.5f, ownScale)));
        }),
        MoveTo::create(0.5f, otherPosition), CallFunc::create([this, partner] {
            setInput(true);
            showDefaut();
            partner->showDefaut();
        })));
}

void Jd_Model::showFromOut(const Vec2& target, float duration) {
    setInput(false);
    stopAllActions();
    runOut(target, duration, ActionHelper::kShowRight, Jd_Model_action::run_action, [this] {
        showDefaut();
        setInput(true);
    });
}

void Jd_Model::showEndWithDec(const Vec2& target, float duration, ActionHelper::ShowDirection direction) {
    runOut(target, duration, direction, Jd_Model_action::run_action, [this] {
        // Arrival only installs this callback: the run movement finishes its current loop before
        // "5" begins, so the change does not cut into a stride.
        getAnimation()->setMovementEventCallFunc([this](Armature*, MovementEventType type, const std::string&) {
            if (type != MovementEventType::LOOP_COMPLETE) return;
            // Cleared so that the loop ends of "5" do not start it over again.
            getAnimation()->setMovementEventCallFunc(nullptr);
            getAnimation()->play(Jd_Model_action::dec_action);
        });
    });
}

// Moves in "5" and, after the loop in progress on arrival, goes idle. It plays the idle movement
// directly and not through showDefaut, so the button frame is not set again.
void Jd_Model::roolMove(const Vec2& target, float duration, ActionHelper::ShowDirection direction) {
    runOut(target, duration, direction, Jd_Model_action::dec_action, [this] {
        getAnimation()->setMovementEventCallFunc([this](Armature*, MovementEventType type, const std::string&) {
            if (type != MovementEventType::LOOP_COMPLETE) return;
            getAnimation()->setMovementEventCallFunc(nullptr);
            getAnimation()->play(Jd_Model_action::default_ac);
        });
    });
}

// Changes to "4" at the moment of arrival, without waiting for a loop end, and leaves a movement
// callback set earlier in force.
void Jd_Model::showEndWithHappy(const Vec2& target, float duration, ActionHelper::ShowDirection direction) {
    runOut(target, duration, direction, Jd_Model_action::run_action,
           [this] { getAnimation()->play(Jd_Model_action::jump_action); });
}

// The part the entrances share: start position for the direction, movement, move, then arrived. It
// neither locks input nor stops running actions; a caller that needs this, as showFromOut does,
// must do it first.
void Jd_Model::runOut(const Vec2& target, float duration, ActionHelper::ShowDirection direction,
                      const std::string& movement, const std::function<void()>& arrived) {
    ActionHelper::setStartPostion(this, target, direction);
    getAnimation()->play(movement);
    runAction(Sequence::create(MoveTo::create(duration, target), CallFunc::create(arrived)));
}

bool Jd_Model::isOnBody(Touch* touch) const {
    // The bounding box is in the parent's coordinates, so the touch is converted to those and not
    // to the model's own.
    Vec2 point = getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return getBoundingBox().containsPoint(point);
}

bool Jd_Model::onTouchBegan(Touch* touch, Event*) {
    if (!isOnBody(touch)) return false;
    // Comes before the callback, so a callback that plays another movement has the last word.
    playHand();
    if (modelTouchBeganCallback) modelTouchBeganCallback(this, touch);
    return true;
}

void Jd_Model::onTouchMoved(Touch*, Event*) {}

void Jd_Model::onTouchEnded(Touch* touch, Event*) {
    // A touch that began on the body but ends outside it is not reported.
    if (isOnBody(touch) && modelTouchEndedCallback) modelTouchEndedCallback(this, touch);
}

void Jd_Model::onTouchCancle(Touch*, Event*) {}

bool Jd_Model::onButtonBegan(Touch* touch) {
    Bone* button = getBtn();
    if (!button || !NodeHelper::isPointInNode(button->getDisplayRenderNode(), touch->getLocation())) return false;
    // With the button blank the touch is declined and can still reach the body listener.
    if (button->getTag() != kDeleteButton && button->getTag() != kAddButton) return false;
    button->setScale(1.1f);
    return true;
}

void Jd_Model::onButtonEnded(Touch* touch) {
    Bone* button = getBtn();
    if (!button) return;
    // Restored ahead of the hit test, so the size also comes back when the finger is lifted
    // elsewhere, and the test measures the normal size.
    button->setScale(1.0f);
    if (!NodeHelper::isPointInNode(button->getDisplayRenderNode(), touch->getLocation())) return;
    if (button->getTag() == kDeleteButton) {
        SingleTon<SoundPlayer>::getInstance()->playEffect("sound/new/delete.mp3");
        resetModel();
    } else if (button->getTag() == kAddButton) {
        SingleTon<SoundPlayer>::getInstance()->playEffect("sound/new/add.mp3");
        if (addButtonCallback) addButtonCallback(this);
    }
}

void Jd_Model::onButtonCancelled() {
    // A cancelled touch does not pass through onButtonEnded, so the pressed size is undone here.
    if (Bone* button = getBtn()) button->setScale(1.0f);
}

void Jd_Model::onEnterTransitionDidFinish() {
    Armature::onEnterTransitionDidFinish();
    // Made once and held with the model's own reference; later entrances register the same object
    // again.
    if (!bodyListener) {
        bodyListener = EventListenerTouchOneByOne::create();
        bodyListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
        bodyListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
        bodyListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
        bodyListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancle(touch, event); };
        bodyListener->retain();
        bodyListener->setSwallowTouches(true);
        bodyListener->setEnabled(enabled);
    }
    dispatcher()->addEventListenerWithSceneGraphPriority(bodyListener, this);

    if (!buttonListener) {
        buttonListener = EventListenerTouchOneByOne::create();
        buttonListener->setSwallowTouches(true);
        buttonListener->onTouchBegan = [this](Touch* touch, Event*) { return onButtonBegan(touch); };
        buttonListener->onTouchMoved = [](Touch*, Event*) {};
        buttonListener->onTouchCancelled = [this](Touch*, Event*) { onButtonCancelled(); };
        buttonListener->onTouchEnded = [this](Touch* touch, Event*) { onButtonEnded(touch); };
        buttonListener->retain();
    }
    // The button bone draws above the model itself, so its listener is asked before the body's,
    // whose box contains the button.
    if (Bone* button = getBtn()) dispatcher()->addEventListenerWithSceneGraphPriority(buttonListener, button);
}

// Touches stop reaching the model as soon as the exit begins; the listeners themselves are kept
// for another entrance.
void Jd_Model::onExitTransitionDidStart() {
    if (bodyListener) dispatcher()->removeEventListener(bodyListener);
    if (buttonListener) dispatcher()->removeEventListener(buttonListener);
    Armature::onExitTransitionDidStart();
}
