/*
 * Loads a background picture as a texture of its own and, through addBgImage, hangs it centred in
 * a parent node.
 */
#include "frame/InitBgImage.h"

#include "frame/VbVisibleRect.h"
#include "render/Texture2D.h"
#include "scene/Sprite.h"

using namespace engine;

InitBgImage* InitBgImage::getInstance() {
    // Built on the first call and shared from then on; callers must not delete it.
    static InitBgImage instance;
    return &instance;
}

Texture2D* InitBgImage::crateBgTexNoCache(const char* path) {
    if (!path) return nullptr;
    // Decoded on the worker pool while the screen is built; drawing waits for the pixels.
    return Texture2D::createWithImageFile(path, PixelFormat::RGB565);
}

bool InitBgImage::addBgImage(Node* parent, const char* path) {
    // The checks all come before addChild, so a false result means the parent is unchanged.
    if (!parent) return false;
    Texture2D* texture = crateBgTexNoCache(path);
    if (!texture) return false;
    Sprite* sprite = Sprite::createWithTexture(texture);
    if (!sprite) return false;
    sprite->setPosition(namespaceVb::VbVisibleRect::getCenterOfScene());
    parent->addChild(sprite, 0);
    return true;
}
