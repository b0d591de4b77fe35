/*
 * Maps between frame pixels and design points and owns the render target that matches the frame.
 * One uniform scale, recomputed when the frame or design size changes, drives the visible area,
 * both point conversions and the drawing transform, so touches land where things are drawn. Touch
 * handlers convert each position and pass it to the director's event dispatcher.
 */
#include "director/View.h"

#include <algorithm>
#include <cmath>

#include "director/Director.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "render/RenderTarget.h"
#include "scene/Node.h"

namespace engine {

View* View::create(const std::string& title) { return createInstance<View>(title); }

bool View::init(const std::string& title) {
    _title = title;
    remakeTarget();
    return true;
}

View::~View() { safeRelease(_target); }

void View::setFrameSize(const Size& size) {
    _frameSize = size;
    updateScale();
    remakeTarget();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // The design size is a divisor in updateScale, so a zero or negative one is ignored and the
    // old setting stays.
    if (width <= 0 || height <= 0) return;
    _designSize = Size(width, height);
    _policy = policy;
    updateScale();
}

void View::updateScale() {
    // The larger ratio makes the design cover the frame on both axes. A 640 × 960 frame with a 320
    // × 568 design gives max(2, 1.69) = 2.
    _scale = std::max(_frameSize.width / _designSize.width, _frameSize.height / _designSize.height);
}

Size View::getVisibleSize() const { return _frameSize / _scale; }

Vec2 View::getVisibleOrigin() const {
    Size visible = getVisibleSize();
    // Centres the cut. In that example 320 × 480 points are visible, so the origin is (0, 44),
    // with 44 points lost at the bottom and 44 at the top.
    return Vec2((_designSize.width - visible.width) / 2, (_designSize.height - visible.height) / 2);
}

Vec2 View::convertToDesign(const Vec2& framePixel) const {
    // Flips y before scaling: frame pixel (0, 960), the bottom left corner, becomes (0, 0) plus
    // the origin, which is (0, 44) in that example.
    return Vec2(framePixel.x / _scale, (_frameSize.height - framePixel.y) / _scale) + getVisibleOrigin();
}

Vec2 View::convertToFrame(const Vec2& designPoint) const {
    Vec2 p = (designPoint - getVisibleOrigin()) * _scale;
    return Vec2(p.x, _frameSize.height - p.y);
}

AffineTransform View::getDesignToTargetTransform() const {
    Vec2 origin = getVisibleOrigin();
    return AffineTransform{_scale, 0, 0, _scale, -origin.x * _scale, -origin.y * _scale};
}

void View::remakeTarget() {
    safeRelease(_target);
    int width = static_cast<int>(std::lround(_frameSize.width));
    int height = static_cast<int>(std::lround(_frameSize.height));
    if (width <= 0 || height <= 0) return;
    _target = RenderTarget::create(width, height);
    safeRetain(_target);
}

namespace {

template <class Deliver>
void eachTouch(const View* view, const std::vector<int>& ids, const std::vector<Vec2>& framePixels,
               Deliver deliver) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // An id without a position, or a position without an id, is dropped.
    size_t n = std::min(ids.size(), framePixels.size());
    for (size_t i = 0; i < n; ++i) deliver(dispatcher, ids[i], view->convertToDesign(framePixels[i]));
}

}  // namespace

void View::handleTouchesBegin(const std::vector<int>& ids, const std::vector<Vec2>& framePixels) {
    eachTouch(this, ids, framePixels, [](EventDispatcher* d, int id, const Vec2& p) { d->touchBegan(id, p); });
}

void View::handleTouchesMove(const std::vector<int>& ids, const std::vector<Vec2>& framePixels) {
    eachTouch(this, ids, framePixels, [](EventDispatcher* d, int id, const Vec2& p) { d->touchMoved(id, p); });
}

void View::handleTouchesEnd(const std::vector<int>& ids, const std::vector<Vec2>& framePixels) {
    eachTouch(this, ids, framePixels, [](EventDispatcher* d, int id, const Vec2& p) { d->touchEnded(id, p); });
}

void View::handleTouchesCancel(const std::vector<int>& ids) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    for (int id : ids) dispatcher->touchCancelled(id);
}

}  // namespace engine
