/*
 * Shows one sprite as a widget. Loading takes the sprite's size as the content size, and drawing
 * centres it.
 */
#include "ui/ImageView.h"

namespace engine::ui {

ImageView* ImageView::create() { return createInstance<ImageView>(); }

ImageView* ImageView::create(const std::string& file) { return createInstance<ImageView>(file); }

bool ImageView::init() { return Widget::init(); }

bool ImageView::init(const std::string& file) {
    if (!ImageView::init()) return false;
    loadTexture(file);
    return true;
}

void ImageView::loadTexture(const std::string& file) {
    _file = file;
    _picture = file.empty() ? nullptr : Sprite::create(file);
    if (_picture) setContentSize(_picture->getContentSize());
}

void ImageView::draw(Renderer* renderer, const AffineTransform& nodeToTarget) {
    if (!_picture) return;
    const Size& size = getContentSize();
    // The sprite is not a child node, so it inherits nothing: position, opacity and colour are
    // handed over before each draw.
    _picture->setPosition(Vec2(size.width / 2, size.height / 2));
    _picture->setOpacity(getOpacity());
    _picture->setColor(getColor());
    _picture->visit(renderer, nodeToTarget);
}

}  // namespace engine::ui
