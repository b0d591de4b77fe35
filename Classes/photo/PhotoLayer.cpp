/*
 * Takes one picture through the camera bridge and hands it to the face fitting. init opens the
 * camera and registers the popup as the receiver; the take button requests the picture, which
 * comes back through completeCapture as a custom event and ends in captureEnded. Because delivery
 * depends on a listener attached to this node, removing the popup's listeners is enough to cut it
 * off. The camera is released when the popup leaves the stage, or in the destructor if it never
 * got there.
 */
#include "photo/PhotoLayer.h"

#include "base/Log.h"
#include "director/Director.h"
#include "event/EventCustom.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerCustom.h"
#include "event/EventListenerTouchOneByOne.h"
#include "frame/BaseScene.h"
#include "frame/GameControl.h"
#include "frame/GameData.h"
#include "frame/MyDialog.h"
#include "frame/VbVisibleRect.h"
#include "photo/ContorlLayer.h"
#include "render/Texture2D.h"
#include "scene/Sprite.h"
#include "widgets/MultiSprite.h"
#include "widgets/ScaleButton.h"

using namespace engine;

namespace {

constexpr const char* kNoCameraText =
    "This app does not have access to your camera.You can enable access in Privacy Setting";

EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

}  // namespace

PhotoLayer* PhotoLayer::create() { return createInstance<PhotoLayer>(); }

PhotoLayer::~PhotoLayer() {
    // A popup that never came on stage never ran its exit: it must not stay the camera's
    // receiver once it is gone.
    CameraHelper* camera = CameraHelper::getInstance();
    // Another receiver may have registered in the meantime, and closing the camera then would stop
    // it for that one. After a normal exit the receiver is already cleared and this does nothing.
    if (camera->getCaptureCall() == this) {
        camera->close();
        camera->setCaptureCall(nullptr);
    }
}

bool PhotoLayer::init() {
    if (!ByBaseStep::init()) return false;

    // Nothing under the popup is touched while it is open.
    EventListenerTouchOneByOne* blocker = EventListenerTouchOneByOne::create();
    // Swallowing takes effect only for a touch the listener claims, hence the handler below that
    // returns true for every touch.
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [](Touch*, Event*) { return true; };
    dispatcher()->addEventListenerWithSceneGraphPriority(blocker, this);

    capturing = false;

    background = Sprite::create(kBackground);
    if (background) {
        namespaceVb::VbVisibleRect::setPosition(background, 320, 480);
        addChild(background, kBackgroundZOrder);
        struct ButtonLook {
            const char* picture;
            Vec2 position;
            int tag;
        };
        // Positions are in the background's own coordinates, since the buttons become its
        // children; only the background itself is placed in design points.
        const ButtonLook buttons[] = {
            {kTakePicture, Vec2(background->getContentSize().width * 0.5f, 25), kTakeTag},
            {kSwitchPicture, Vec2(125, 465.5f), kSwitchTag},
            {kClosePicture, Vec2(533.5f, 548), kCloseTag},
        };
        for (const ButtonLook& look : buttons) {
            ScaleButton* button = ScaleButton::create(look.picture);
            // A missing picture costs just that button; the others are still made.
            if (!button) continue;
            button->setPosition(look.position);
            button->setTag(look.tag);
            button->endedCallback = [this](EventSprite* sprite, int tag, Touch* touch) { touchEnd(sprite, tag, touch); };
            background->addChild(button);
        }
    } else {
        log("PhotoLayer: no picture %s", kBackground);
    }

    CameraHelper* camera = CameraHelper::getInstance();
    // Without camera access the popup still opens, but nothing is opened or registered on the
    // bridge, and the take button shows the access message instead.
    if (camera->isCameraEnable()) {
        camera->open();
        camera->setCaptureCall(this);
    }
    return true;
}

ContorlLayer* PhotoLayer::host() const { return dynamic_cast<ContorlLayer*>(getParent()); }

void PhotoLayer::onEnterTransitionDidFinish() {
    ByBaseStep::onEnterTransitionDidFinish();
    if (ContorlLayer* screen = host()) screen->addMask();
    // The listener exists only from the end of the enter transition, so a capture event sent
    // earlier does not reach this popup.
    EventListenerCustom* listener =
        EventListenerCustom::create(kCaptureEvent, [this](EventCustom* event) { captureEnded(event); });
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void PhotoLayer::onExitTransitionDidStart() {
    if (ContorlLayer* screen = host()) screen->hidMask();
    CameraHelper* camera = CameraHelper::getInstance();
    camera->close();
    // A picture that arrives after the popup has gone reaches nobody.
    camera->setCaptureCall(nullptr);
    ByBaseStep::onExitTransitionDidStart();
}

bool PhotoLayer::onBack() {
    close();
    return true;
}

void PhotoLayer::close() {
    RefPtr<PhotoLayer> keep(this);  // the parent may hold the last reference
    // The second argument includes the child nodes, so the listeners of the buttons go together
    // with the popup's own.
    dispatcher()->removeEventListenersForTarget(this, true);
    removeFromParent();
}

void PhotoLayer::touchEnd(EventSprite*, int tag, Touch*) {
    CameraHelper* camera = CameraHelper::getInstance();
    switch (tag) {
        case kCloseTag:
            close();
            break;
        case kSwitchTag:
            // The camera is not changed while a picture is on its way.
            if (!capturing) camera->swapFrontAndBackCameras();
            break;
        case kTakeTag:
            if (capturing) break;
            // Set before asking, so the take and switch buttons stay inert until the picture
            // arrives or the popup is closed.
            capturing = true;
            if (camera->isCameraEnable()) {
                camera->capture();
            } else if (MyDialog* dialog = MyDialog::create(kNoCameraText, "ui02_btn_ok.png", "")) {
                if (BaseScene* running = GameControl::getInstance()->getCurentScene()) running->addChild(dialog);
            }
            break;
        default:
            break;
    }
}

void PhotoLayer::completeCapture(Texture2D* texture) {
    // The dispatch calls the listener before it returns, so the bare texture pointer has to stay
    // valid only for the length of this call.
    dispatcher()->dispatchCustomEvent(kCaptureEvent, texture);
}

// The callback interface asks for this method; the popup saves nothing to the album, so the result
// is ignored.
void PhotoLayer::saveToAlbum(bool) {}

void PhotoLayer::captureEnded(EventCustom* event) {
    // Keeps the popup alive to the end of the method, even if leaving the parent drops the last
    // other reference.
    RefPtr<PhotoLayer> keep(this);
    dispatcher()->removeEventListenersForTarget(this, true);
    GameData::adjustSprite.clear();
    if (auto* texture = static_cast<Texture2D*>(event ? event->getUserData() : nullptr)) {
        if (MultiSprite* photo = MultiSprite::createWithTex(texture)) {
            const float height = photo->getContentSize().height;
            // Scales the photo to fill the visible height: a photo 480 high on a visible height of
            // 960 gets scale 2. The check keeps an empty picture from dividing by zero.
            if (height > 0) photo->setScale(Director::getInstance()->getVisibleSize().height / height);
            GameData::adjustSprite.emplace_back(photo);
        }
    }
    // The host is found through the parent, so this has to come before the popup is removed.
    if (ContorlLayer* screen = host()) screen->goToAdjustLayer();
    removeFromParent();
}
