/*
 * Fills a rectangle of the layer's content size with one colour, kept as the node's own colour and
 * opacity. The shorter creation and init forms pass the window size on to the longest
 * initWithColor().
 */
#include "scene/LayerColor.h"

#include "director/Director.h"
#include "render/Renderer.h"

namespace engine {

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Named as Layer::init() because a plain init() would come back here through the override and
    // never end. It sets the window size, so the requested size must be set after it.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& nodeToTarget) {
    // Skips the fill alone; visit() still draws the children.
    if (getOpacity() == 0) return;
    renderer->fillRect(Rect(Vec2::ZERO(), getContentSize()), nodeToTarget, getDisplayColor());
}

}  // namespace engine
