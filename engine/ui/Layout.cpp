/*
 * Draws a panel's background and, with clipping on, limits everything drawn under it to its
 * rectangle. The visit sets up the clip around the base visit; the draw fills the colour first and
 * lays the picture over it.
 */
#include "ui/Layout.h"

#include "render/Renderer.h"

namespace engine::ui {

Layout* Layout::create() { return createInstance<Layout>(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ZERO());
    return true;
}

void Layout::setBackGroundImage(const std::string& file) {
    _backGroundFile = file;
    _backGroundImage = file.empty() ? nullptr : Sprite::create(file);
}

void Layout::visit(Renderer* renderer, const AffineTransform& parentToTarget) {
    if (!_clipping || !isVisible()) {
        Widget::visit(renderer, parentToTarget);
        return;
    }
    AffineTransform toTarget = parentToTarget.concat(getNodeToParentTransform());
    // The clip needs this node's own transform, while the base visit takes the parent's. Each push
    // must be matched by the pop below.
    renderer->pushClipRect(Rect(Vec2::ZERO(), getContentSize()), toTarget);
    Widget::visit(renderer, parentToTarget);
    renderer->popClip();
}

void Layout::draw(Renderer* renderer, const AffineTransform& nodeToTarget) {
    const Size& size = getContentSize();
    if (_colorType == BackGroundColorType::SOLID) {
        // The two opacities multiply: 128 and 128 give 128 * 128 / 255 = 64.
        uint8_t alpha = static_cast<uint8_t>(_backGroundOpacity * getOpacity() / 255);
        renderer->fillRect(Rect(Vec2::ZERO(), size), nodeToTarget, Color4B(_backGroundColor, alpha));
    }
    if (_backGroundImage) {
        const Size& picture = _backGroundImage->getContentSize();
        // Keeps the scale below from dividing by zero.
        if (picture.width > 0 && picture.height > 0) {
            _backGroundImage->setPosition(Vec2(size.width / 2, size.height / 2));
            _backGroundImage->setScale(size.width / picture.width, size.height / picture.height);
            _backGroundImage->setOpacity(getOpacity());
            _backGroundImage->setColor(getColor());
            _backGroundImage->visit(renderer, nodeToTarget);
        }
    }
}

}  // namespace engine::ui
