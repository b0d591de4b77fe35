/*
 * Puts three character models and a background into one layer, shows it through a framed window,
 * and renders that same layer into a texture when the player shares it. init builds the window and
 * the layer, touchEnd sorts the button tags, and both e-mail and album take their picture from
 * getImage. getImage moves the layer and puts it back at zero, so the layer has to rest at zero
 * between calls.
 */
#include "photo/SharePeople2.h"

#include <cstdio>
#include <string>

#include "base/Log.h"
#include "director/Director.h"
#include "frame/Jd_Model.h"
#include "frame/NodeHelper.h"
#include "frame/QkSystemFunction.h"
#include "frame/VbVisibleRect.h"
#include "photo/SharePeople.h"
#include "platform/FileUtils.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "scene/ClippingNode.h"
#include "scene/Layer.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"

using namespace engine;
using namespace namespaceVb;

SharePeople2* SharePeople2::create() { return createInstance<SharePeople2>(); }

bool SharePeople2::init() {
    if (!ByBaseStep::init()) return false;
    bgSprite = Sprite::create("image_ld/photo_background.jpg");
    if (bgSprite) {
        bgSprite->setPosition(VbVisibleRect::getCenterOfScene());
        bgSprite->setScale(0.85f);
    }
    shareWindow = sharing::addFrame(this, layoutRoot);
    groupLayer = Layer::create();
    // The background may be missing, but without the window or the layer there is nothing to show
    // or render, so init fails.
    if (!shareWindow || !groupLayer) return false;
    shareWindow->addChild(groupLayer, 1);
    if (bgSprite) groupLayer->addChild(bgSprite, 0);
    addCharacters();
    return true;
}

void SharePeople2::addCharacters() {
    // The characters stand by number, whatever order the character screen keeps.
    struct Place {
        int z;
        Vec2 offset;
    };
    // Number 1 stands in the middle and, with z 4 against 3, in front of the other two. For n = 2
    // the entry is places[1]: 120 to the right of the centre and 105 below it.
    const Place places[3] = {{4, Vec2(0, -80)}, {3, Vec2(120, -105)}, {3, Vec2(-120, -105)}};
    const Vec2 centre = VbVisibleRect::getCenterOfScene();
    const std::string folder = FileUtils::getInstance()->getWritablePath();
    for (int n = 1; n <= 3; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "NewAnimation%d", n);
        Jd_Model* model = Jd_Model::createModel(name);
        if (!model) {
            log("SharePeople2: no character %s", name);
            continue;
        }
        std::snprintf(name, sizeof name, "myHead%d.png", n);
        // A missing face file leaves the drawn face.
        if (Sprite* face = NodeHelper::spriteCreateWithNoCache(folder + name)) {
            model->hideFace();
            model->changeFace(face->getSpriteFrame());
        }
        const Place& place = places[n - 1];
        groupLayer->addChild(model, place.z);
        model->setEnable(false);
        model->setPosition(centre + place.offset);
        model->setScale(0.5f);
    }
}

bool SharePeople2::onBack() {
    removeFromParent();
    return true;
}

RenderTexture* SharePeople2::getImage() {
    RenderTexture* target = RenderTexture::create(sharing::kWindowWidth, sharing::kWindowHeight, PixelFormat::RGBA8888);
    if (!target) return nullptr;
    // The window's lower-left corner goes to the picture's origin while it is drawn.
    groupLayer->setPosition(-VbVisibleRect::getRealPoint(sharing::kWindowX, sharing::kWindowY));
    target->begin();
    // Only the layer is visited, so the rest of the popup stays out of the picture; the texture's
    // own size does the cropping.
    target->visit(groupLayer);
    target->end();
    // Runs the queued draw commands now, so the texture is filled before the caller reads it with
    // newImage.
    Director::getInstance()->getRenderer()->render();
    groupLayer->setPosition(Vec2::ZERO());
    return target;
}

void SharePeople2::sendEmail() {
    RenderTexture* target = getImage();
    Image* image = target ? target->newImage(true) : nullptr;
    const std::string path = sharing::sharePicturePath();
    const bool written = image && image->saveToFile(path, false);
    // newImage hands over its reference, so the image is released whether or not the file was
    // written.
    if (image) image->release();
    // The file may still hold another picture, so nothing is sent without the group picture.
    if (!written) {
        log("SharePeople2: %s could not be written; no e-mail", path.c_str());
        sharing::showResult(sharing::kNotSavedMessage);
        return;
    }
    QkSystemFunction::sendEmailAndFilePic(sharing::kEmailSubject, sharing::kEmailBody, path);
}

void SharePeople2::touchEnd(ui::Widget* widget) {
    if (!widget) return;
    switch (widget->getTag()) {
        case sharing::kTagClose:
            // This can destroy the popup, so no member is used after it.
            removeFromParent();
            break;
        case sharing::kTagEmail:
            sendEmail();
            break;
        case sharing::kTagAlbum: {
            if (saving) return;
            RenderTexture* target = getImage();
            // The image is not released here but handed to saveToAlbum with the flag checked
            // above; a failed picture goes in as nullptr.
            sharing::saveToAlbum(target ? target->newImage(true) : nullptr, saving, this);
            break;
        }
        default:
            break;
    }
}
