/*
 * Keeps the picker page in an inverted clipping node whose stencil starts empty, and adds popups
 * beside that node as later children. A polygon drawn into the stencil opens the camera window and
 * emptying the stencil closes it, so the picker itself need not know about the window.
 */
#include "photo/ContorlLayer.h"

#include "base/Log.h"
#include "bridge/CameraHelper.h"
#include "frame/BaseScene.h"
#include "frame/GameControl.h"
#include "frame/MyDialog.h"
#include "frame/VbVisibleRect.h"
#include "photo/AdjustLayer.h"
#include "photo/PeopleLayer.h"
#include "photo/PhotoLayer.h"
#include "photo/SharePeople2.h"
#include "scene/ClippingNode.h"
#include "scene/DrawNode.h"
#include "scene/Layer.h"

using namespace engine;

ContorlLayer* ContorlLayer::create() { return createInstance<ContorlLayer>(); }

bool ContorlLayer::init() {
    if (!Layer::init()) return false;
    maskStencil = Layer::create();
    clipNode = ClippingNode::create(maskStencil);
    if (!maskStencil || !clipNode) return false;
    clipNode->setInverted(true);
    addChild(clipNode, kClipZOrder);
    // The picker page lives inside the clipping node, so the camera window can be cut out of it.
    peopleLayer = PeopleLayer::create();
    if (peopleLayer) clipNode->addChild(peopleLayer, 0);
    return true;
}

void ContorlLayer::addMask() {
    // The design point (95, 189) with the visible-rect offset applied: the frame of the fitting
    // popup, centred, puts its photo window exactly here.
    const Vec2 origin = namespaceVb::VbVisibleRect::getCenterOfScene() - Vec2(297, 319) + Vec2(72, 28);
    // On a screen without extra margins the corners are (95, 189), (95, 680), (554, 680) and (554,
    // 189); on others all four shift by the same offset.
    const Vec2 corners[4] = {origin, origin + Vec2(0, kWindowHeight), origin + Vec2(kWindowWidth, kWindowHeight),
                             origin + Vec2(kWindowWidth, 0)};
    const Color4F white(1, 1, 1, 1);
    DrawNode* window = DrawNode::create();
    window->drawPolygon(corners, 4, white, 0, white);
    maskStencil->addChild(window);
}

void ContorlLayer::hidMask() { maskStencil->removeAllChildren(); }

void ContorlLayer::goToPhoToLayer() {
    if (CameraHelper::getInstance()->isCameraEnable()) {
        // The popup has the same z-order as the clipping node and lies above it only because it is
        // added later.
        if (PhotoLayer* popup = PhotoLayer::create()) addChild(popup, kPopupZOrder);
        return;
    }
    MyDialog* dialog = MyDialog::create(
        "This app does not have access to your camera.You can enable access in Privacy Setting", "ui02_btn_ok.png", "");
    if (!dialog) return;
    if (BaseScene* running = GameControl::getInstance()->getCurentScene()) running->addChild(dialog);
}

// The photo must already be in GameData::adjustSprite, since the popup takes it while being
// created. The popup has to be a direct child, because it looks to its parent for the picker to
// refresh.
void ContorlLayer::goToAdjustLayer() {
    if (AdjustLayer* popup = AdjustLayer::create()) addChild(popup, kPopupZOrder);
}

void ContorlLayer::goToShare() {
    if (SharePeople2* popup = SharePeople2::create()) addChild(popup, kPopupZOrder);
}
