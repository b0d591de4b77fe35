/*
 * Builds sprites from files, textures or frames and hands the chosen part of a texture to the
 * renderer. The create functions that take a picture go through made(), and their init functions
 * all run Sprite::init() before setting texture and rectangle. setTextureRect() sets the part
 * shown and the content size together; draw() stretches the one over the other, so a later change
 * of content size rescales the picture and leaves _rect alone.
 */
#include "scene/Sprite.h"

#include "platform/FileUtils.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace engine {

namespace {

// new + init + autorelease, or nullptr with the object freed.
template <class Init>
Sprite* made(Init init) {
    auto* sprite = new Sprite;
    if (init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    // The sprite joins the autorelease pool only after init succeeds, so it can be deleted
    // directly here; deleting a pooled object would leave the pool with a dead pointer.
    delete sprite;
    return nullptr;
}

}  // namespace

Sprite* Sprite::create() { return createInstance<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    return made([&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return made([&](Sprite* s) { return s->initWithFile(file, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return made([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return made([&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return made([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    // When the file gives no texture this stops before Sprite::init(), and made() frees the
    // sprite.
    return texture && initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    return texture && initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect(Vec2::ZERO(), texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    // Not the virtual init: a subclass's init may itself call initWithTexture.
    if (!texture || !Sprite::init()) return false;
    _texture = texture;
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !Sprite::init()) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    _texture = texture;
    // With nullptr, _rect and the content size keep their old values, and draw() skips the sprite.
    if (texture) setTextureRect(Rect(Vec2::ZERO(), texture->getContentSize()));
}

void Sprite::setTexture(const std::string& file) {
    if (Texture2D* texture = TextureCache::getInstance()->addImage(file)) setTexture(texture);
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, rect.size); }

// The two sizes may differ: a 32 × 32 rectangle with a size of 64 × 64 is drawn at double size.
void Sprite::setTextureRect(const Rect& rect, const Size& size) {
    _rect = rect;
    setContentSize(size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        _texture.reset();
        return;
    }
    _texture = frame->getTexture();
    setTextureRect(frame->getRect(), frame->getOriginalSize());
}

// The sprite does not remember the frame it was given, so each call builds one from the texture
// and rectangle. Compare with isFrameDisplayed(), not by pointer.
SpriteFrame* Sprite::getSpriteFrame() const { return _texture ? SpriteFrame::create(_texture.get(), _rect) : nullptr; }

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Two separate frame objects match when they share the texture object and an equal rectangle.
    return frame && _texture && frame->getTexture() == _texture.get() && frame->getRect() == _rect;
}

void Sprite::draw(Renderer* renderer, const AffineTransform& nodeToTarget) {
    if (!_texture) return;
    renderer->drawTexture(_texture.get(), _rect, getContentSize(), nodeToTarget, getColor(), getOpacity(), _blend);
}

std::string Sprite::getDescriptionPicture() const {
    if (!_texture) return {};
    const std::string& path = _texture->getFilePath();
    // Dumps and scripts name pictures as the game does, relative to the asset folders.
    for (const std::string& dir : FileUtils::getInstance()->getSearchPaths()) {
        // The first folder that matches wins: with "assets/", the path "assets/ui/ok.png" becomes
        // "ui/ok.png". A path equal to the folder is not cut, so the result is never emptied.
        if (path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0) return path.substr(dir.size());
    }
    return path;
}

}  // namespace engine
