#include "photo/AdjustLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/Log.h"
#include "bridge/EventMotionCotrol.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "frame/EventLayer.h"
#include "frame/GameData.h"
#include "frame/NodeHelper.h"
#include "frame/VbVisibleRect.h"
#include "photo/ContorlLayer.h"
#include "photo/PeopleLayer.h"
#include "render/Renderer.h"
#include "scene/ClippingNode.h"
#include "scene/DrawNode.h"
#include "scene/Menu.h"
#include "scene/MenuItemSprite.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "widgets/MultiSprite.h"

using namespace engine;

namespace {

constexpr const char* kFramePicture = "guiRes/studio_ui/photo/adjust_bg.png";
constexpr const char* kDottedPicture = "guiRes/studio_ui/photo/adjust_dotted.png";
constexpr const char* kMaskPicture = "takePhoto/photo/face.png";
// Frame points: the window's lower-left corner, the pivot of turning and scaling, and the
// lower-left corner of the face area.
const Vec2 kWindowCorner(72, 28);
const Vec2 kPivot(302, 293);
const Vec2 kFaceCorner(182, 141);

EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

// Moves the node's anchor onto the picture point under the world point and puts the node at
// (0, 0), keeping its scale and angle: that picture point now lies at the origin.
void pinAtOrigin(Node* node, const Vec2& world) {
    const Size& size = node->getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    const Vec2 local = node->convertToNodeSpace(world);
    node->setAnchorPoint(Vec2(local.x / size.width, local.y / size.height));
    node->setPosition(Vec2::ZERO());
}

}  // namespace

AdjustLayer* AdjustLayer::create() { return createInstance<AdjustLayer>(); }

bool AdjustLayer::init() {
    if (!ByBaseStep::init()) return false;

    // The dim layer takes every touch that the photo and the buttons in front of it leave.
    EventLayer* dim = EventLayer::create();
    if (!dim) return false;
    dim->setOpacity(155);
    addChild(dim, 0);

    frameSprite = Sprite::create(kFramePicture);
    if (!frameSprite) {
        log("AdjustLayer: no frame %s", kFramePicture);
        return false;
    }
    namespaceVb::VbVisibleRect::setPosition(frameSprite, 320, 480);
    addChild(frameSprite, 3);
    if (Sprite* dotted = Sprite::create(kDottedPicture)) {
        dotted->setAnchorPoint(Vec2::ZERO());
        dotted->setPosition(Vec2(137, 93));
        frameSprite->addChild(dotted);
    }

    const Vec2 corner = convertToNodeSpace(framePoint(kWindowCorner.x, kWindowCorner.y));
    const Vec2 corners[4] = {corner, corner + Vec2(0, kWindowHeight), corner + Vec2(kWindowWidth, kWindowHeight),
                             corner + Vec2(kWindowWidth, 0)};
    const Color4F white(1, 1, 1, 1);
    DrawNode* stencil = DrawNode::create();
    stencil->drawPolygon(corners, 4, white, 0, white);
    photoWindow = ClippingNode::create(stencil);
    if (!photoWindow) return false;
    addChild(photoWindow, 2);

    changePic();
    initUI();
    return true;
}

Vec2 AdjustLayer::framePoint(float x, float y) const {
    return frameSprite ? frameSprite->convertToWorldSpace(Vec2(x, y)) : Vec2(x, y);
}

void AdjustLayer::changePic() {
    if (GameData::adjustSprite.empty() || !photoWindow) return;
    auto* picked = dynamic_cast<MultiSprite*>(GameData::adjustSprite.front().get());
    if (!picked) return;
    RefPtr<MultiSprite> keep(picked);
    GameData::adjustSprite.clear();

    if (photo) photo->removeFromParent();
    photo = picked;
    const Rect frameBox = frameSprite->getBoundingBox();
    photo->setPosition(frameSprite->getPosition());
    photo->setFocusrect(frameBox);
    photo->setMoveRect(frameBox);
    photo->setSwallowTouches(true);
    photo->setCenterPoint(framePoint(kPivot.x, kPivot.y));
    if (photo->getParent()) photo->removeFromParent();
    photoWindow->addChild(photo, 1);

    if (bgSprite) bgSprite->removeFromParent();
    bgSprite = Sprite::createWithTexture(photo->getTexture());
    if (!bgSprite) return;
    // Centred on the window rather than on the screen: the window sits below the screen's
    // centre, and only centred on it does the scale below cover all of it.
    const Vec2 corner = photoWindow->convertToNodeSpace(framePoint(kWindowCorner.x, kWindowCorner.y));
    bgSprite->setPosition(corner + Vec2(kWindowWidth / 2, kWindowHeight / 2));
    const Size& size = bgSprite->getContentSize();
    if (size.width > 0 && size.height > 0)
        bgSprite->setScale(std::max(kWindowWidth / size.width, kWindowHeight / size.height));
    photoWindow->addChild(bgSprite, 0);
}

void AdjustLayer::initUI() {
    struct Item {
        const char* picture;
        int tag;
        Vec2 at;
    };
    const Item items[] = {{"guiRes/studio_ui/photo/photo_btn_reset.png", kTagReset, Vec2(195, 25)},
                          {"guiRes/studio_ui/photo/photo_btn_yes.png", kTagYes, Vec2(408, 25)},
                          {"guiRes/studio_ui/photo/photo_btn_close.png", kTagClose, Vec2(533.5f, 548)}};
    Menu* menu = Menu::create();
    if (!menu) return;
    menu->setPosition(Vec2::ZERO());
    for (const Item& item : items) {
        MenuItemSprite* button = NodeHelper::menuItemScaleSprite(item.picture);
        if (!button) {
            log("AdjustLayer: no button %s", item.picture);
            continue;
        }
        button->setTag(item.tag);
        button->setPosition(convertToNodeSpace(framePoint(item.at.x, item.at.y)));
        button->setCallback([this](Ref* sender) { touchEnd(sender); });
        menu->addChild(button);
    }
    addChild(menu, 10);
}

void AdjustLayer::onEnterTransitionDidFinish() {
    ByBaseStep::onEnterTransitionDidFinish();
    EventMotionCotrol::setMultTouch(true);
}

void AdjustLayer::onExitTransitionDidStart() {
    GameData::adjustSprite.clear();
    ByBaseStep::onExitTransitionDidStart();
    EventMotionCotrol::setMultTouch(false);
}

bool AdjustLayer::onBack() {
    close();
    return true;
}

void AdjustLayer::close() {
    RefPtr<AdjustLayer> keep(this);  // the parent may hold the last reference
    dispatcher()->removeEventListenersForTarget(this, true);
    removeFromParent();
}

void AdjustLayer::touchEnd(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    switch (node->getTag()) {
        case kTagReset:
            if (photo) photo->resetSprite();
            break;
        case kTagYes: {
            RefPtr<AdjustLayer> keep(this);
            dispatcher()->removeEventListenersForTarget(this, true);
            if (photo) writeFace();
            removeFromParent();
            break;
        }
        case kTagClose:
            close();
            break;
        default:
            break;
    }
}

void AdjustLayer::writeFace() {
    Sprite* mask = Sprite::create(kMaskPicture);
    if (!mask) {
        log("AdjustLayer: no face mask %s", kMaskPicture);
        return;
    }
    mask->setAnchorPoint(Vec2::ZERO());
    const Size maskSize = mask->getContentSize();
    RenderTexture* target = RenderTexture::create(int(maskSize.width), int(maskSize.height), PixelFormat::RGBA8888,
                                                  RenderTexture::DepthStencil::Depth24Stencil8);
    ClippingNode* face = ClippingNode::create(mask);
    if (!target || !face) return;
    face->setAlphaThreshold(0.05f);

    // The photo and the backdrop move into the cut-out, each with the picture point under the
    // face area's lower-left corner at the origin, turned and scaled as the player left them.
    const Vec2 faceCorner = framePoint(kFaceCorner.x, kFaceCorner.y);
    RefPtr<Node> layers[2] = {RefPtr<Node>(photo), RefPtr<Node>(bgSprite)};
    for (const RefPtr<Node>& layer : layers) {
        if (!layer) continue;
        pinAtOrigin(layer.get(), faceCorner);
        layer->removeFromParent();
    }
    if (bgSprite) face->addChild(bgSprite);
    face->addChild(photo);
    // The cut-out holds them now and frees them with itself; the popup is on its way out.
    photo = nullptr;
    bgSprite = nullptr;

    Renderer* renderer = Director::getInstance()->getRenderer();
    target->begin();
    target->visit(face);
    target->end();
    renderer->render();

    char name[32];
    std::snprintf(name, sizeof name, "myHead%d.png", GameData::ajustPeopleIndex);
    bool written = false;
    if (!target->saveToFile(name, Image::Format::PNG, true,
                            [&written](const std::string&, bool saved) { written = saved; }))
        log("AdjustLayer: the face could not be taken");
    renderer->render();  // the file is on disk from here
    if (!written) log("AdjustLayer: %s could not be written; the old face stays", name);

    // The picker shows the new face.
    if (auto* host = dynamic_cast<ContorlLayer*>(getParent()))
        if (PeopleLayer* picker = host->getPeopleLayer()) picker->upDateCurent();
}
