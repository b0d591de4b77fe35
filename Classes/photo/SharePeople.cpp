/*
 * Shows the stored share picture in a clipped window and passes it on by e-mail or to the photo
 * album. The functions in `sharing` build the popup's frame and run the album save; SharePeople
 * puts the picture into the window and picks the action by button tag. The popup owns the `saving`
 * flag, which the save changes by reference until its callback has run.
 */
#include "photo/SharePeople.h"

#include "base/Log.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "frame/BaseScene.h"
#include "frame/EventLayer.h"
#include "frame/GameControl.h"
#include "frame/MyDialog.h"
#include "frame/NodeHelper.h"
#include "frame/QkSystemFunction.h"
#include "frame/VbVisibleRect.h"
#include "render/Image.h"
#include "scene/ClippingNode.h"
#include "scene/DrawNode.h"
#include "scene/Sprite.h"
#include "ui/LayoutReader.h"

using namespace engine;

namespace sharing {

// Joined without a separator, so the folder path has to end with its own slash.
std::string sharePicturePath() { return QkSystemFunction::getSDCardPath() + "shareBgCache.png"; }

ClippingNode* addFrame(Node* popup, ui::Widget*& layout) {
    // The dim layer takes every touch that the window and the buttons in front of it leave.
    if (EventLayer* dim = EventLayer::create()) {
        dim->setOpacity(155);
        popup->addChild(dim, 0);
    }

    layout = ui::LayoutReader::widgetFromJsonFile(kLayout);
    if (layout)
        popup->addChild(layout, 100);
    else
        log("share: no layout %s", kLayout);

    // The corner is converted from design points, the size is added as it stands: a corner at (90,
    // 254) puts the opposite one at (549, 749). The corners run round the rectangle in order,
    // because the polygon joins neighbours.
    const Vec2 corner = namespaceVb::VbVisibleRect::getRealPoint(kWindowX, kWindowY);
    const float w = kWindowWidth;
    const float h = kWindowHeight;
    const Vec2 corners[4] = {corner, corner + Vec2(0, h), corner + Vec2(w, h), corner + Vec2(w, 0)};
    const Color4F white(1, 1, 1, 1);
    DrawNode* stencil = DrawNode::create();
    stencil->drawPolygon(corners, 4, white, 0, white);
    ClippingNode* window = ClippingNode::create(stencil);
    if (window) popup->addChild(window, 2);
    return window;
}

void showResult(const std::string& message) {
    MyDialog* dialog = MyDialog::create(message, "ui02_btn_ok.png", "");
    BaseScene* running = GameControl::getInstance()->getCurentScene();
    if (dialog && running)
        running->addChild(dialog);
    else
        log("share: %s", message.c_str());
}

void saveToAlbum(Image* image, bool& saving, Node* popup) {
    // The caller has given up its reference in this case too, so the image is released even though
    // nothing is saved.
    if (saving) {
        if (image) image->release();
        return;
    }
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->setEnabled(false);
    saving = true;
    // `saving` is a reference into the popup. The callback's copy of this pointer keeps the popup
    // alive if it is closed before the save ends.
    RefPtr<Node> keep(popup);
    QkSystemFunction::saveToAlbum(
        image,
        [image, &saving, keep, dispatcher](bool saved) {
            // Input for the whole game comes back only at the end of this callback, after the
            // image has been released and the flag cleared.
            showResult(saved ? kSavedMessage : kNotSavedMessage);
            if (image) image->release();
            saving = false;
            dispatcher->setEnabled(true);
        },
        kAlbumFolder);
}

}  // namespace sharing

SharePeople* SharePeople::create() { return createInstance<SharePeople>(); }

bool SharePeople::init() {
    if (!ByBaseStep::init()) return false;
    // Read afresh every time: the closing scene rewrites the file before each showing.
    bgSprite = NodeHelper::spriteCreateWithNoCache(sharing::sharePicturePath());
    if (bgSprite) bgSprite->setPosition(namespaceVb::VbVisibleRect::getCenterOfScene());
    shareWindow = sharing::addFrame(this, layoutRoot);
    if (!shareWindow) return false;
    // Without a picture the popup still opens, with an empty window.
    if (bgSprite) shareWindow->addChild(bgSprite, 0);
    return true;
}

bool SharePeople::onBack() {
    removeFromParent();
    return true;
}

void SharePeople::touchEnd(ui::Widget* widget) {
    if (!widget) return;
    switch (widget->getTag()) {
        case sharing::kTagClose:
            removeFromParent();
            break;
        case sharing::kTagEmail:
            QkSystemFunction::sendEmailAndFilePic(sharing::kEmailSubject, sharing::kEmailBody,
                                                  sharing::sharePicturePath());
            break;
        case sharing::kTagAlbum: {
            // Checked before loading, so a repeated press does not read the file for nothing.
            if (saving) return;
            // A missing file gives an empty image, whose save fails and says so.
            auto* image = new Image();
            image->initWithImageFile(sharing::sharePicturePath());
            // Hands over the reference that `new` created; the image must not be used or released
            // here afterwards.
            sharing::saveToAlbum(image, saving, this);
            break;
        }
        default:
            break;
    }
}
