/*
 * Maps design coordinates onto a canvas with the frame's proportions. setupVisibleRect derives the
 * scale, canvas size and margins that the other methods read, so it has to run before positions
 * are computed; until then the margins are zero and points map to themselves.
 */
#include "frame/VbVisibleRect.h"

#include <algorithm>
#include <cmath>

#include "director/Director.h"
#include "director/View.h"
#include "scene/Node.h"

using namespace engine;

namespace namespaceVb {

Size VbVisibleRect::s_designSize{640, 960};
Size VbVisibleRect::s_realDesignSize{640, 960};
Vec2 VbVisibleRect::s_offset;
float VbVisibleRect::s_scale = 1;

void VbVisibleRect::setupVisibleRect(const Size& frameSize, const Size& designSize) {
    s_designSize = designSize;
    const double scaleX = double(frameSize.width) / designSize.width;
    const double scaleY = double(frameSize.height) / designSize.height;
    // The smaller ratio lets the whole design fit. For a 640 × 960 design on a 768 × 1024 frame
    // the ratios are 1.2 and about 1.067, so the height fits and the width grows to 768 * 960 /
    // 1024 = 720.
    s_scale = float(std::min(scaleX, scaleY));
    // The fitting axis keeps the design size exactly; the other grows by the frame's proportions
    // (computed without dividing by the rounded scale, so a 768 × 1024 frame gives 720, not 719.99).
    double realWidth = designSize.width, realHeight = designSize.height;
    if (scaleX <= scaleY) {
        // The max keeps rounding from making the canvas smaller than the design, which would give
        // a negative margin.
        realHeight = std::max(double(frameSize.height) * designSize.width / frameSize.width, realHeight);
    } else {
        realWidth = std::max(double(frameSize.width) * designSize.height / frameSize.height, realWidth);
    }
    s_realDesignSize = Size(float(realWidth), float(realHeight));
    // Whole points of margin in all, split over the two sides.
    auto margin = [](double real, double design) { return float(std::trunc(real - design + 1e-4) / 2); };
    // A width of 720 against 640 leaves 80, so the offset is (40, 0). The small 1e-4 stops a
    // difference such as 79.99999 from being cut to 79, and an odd total gives half points: 81
    // becomes 40.5.
    s_offset = Vec2(margin(realWidth, designSize.width), margin(realHeight, designSize.height));
    if (View* view = Director::getInstance()->getOpenGLView())
        view->setDesignResolutionSize(s_realDesignSize.width, s_realDesignSize.height, ResolutionPolicy::NO_BORDER);
}

Vec2 VbVisibleRect::getRealPoint(float x, float y, bool top, bool bottom, bool left, bool right) {
    Vec2 point(x + s_offset.x, y + s_offset.y);
    // An edge flag pins the point to the canvas edge instead of the centred design area. With a
    // side margin of 40, x = 640 becomes 680, or 720 with right set; x = 0 becomes 40, or 0 with
    // left. Top wins over bottom and left over right when both are set.
    if (top) {
        point.y += s_offset.y;
    } else if (bottom) {
        point.y -= s_offset.y;
    }
    if (left) {
        point.x -= s_offset.x;
    } else if (right) {
        point.x += s_offset.x;
    }
    return point;
}

Vec2 VbVisibleRect::getRealPoint(const Vec2& point, bool top, bool bottom, bool left, bool right) {
    return getRealPoint(point.x, point.y, top, bottom, left, right);
}

void VbVisibleRect::setPosition(Node* node, float x, float y, bool top, bool bottom, bool left, bool right) {
    if (node) node->setPosition(getRealPoint(x, y, top, bottom, left, right));
}

void VbVisibleRect::setPosition(Node* node, const Vec2& point, bool top, bool bottom, bool left, bool right) {
    setPosition(node, point.x, point.y, top, bottom, left, right);
}

// The point 320, 480 is the centre of a 640 × 960 design, written as fixed numbers and not read
// from s_designSize.
Vec2 VbVisibleRect::getCenterOfScene() { return getRealPoint(320, 480); }

// Only the origin moves by the margins; width and height stay in design units.
Rect VbVisibleRect::getRealRect(float x, float y, float width, float height) {
    return Rect(x + s_offset.x, y + s_offset.y, width, height);
}

Rect VbVisibleRect::getRealRect(const Rect& rect) {
    return getRealRect(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

}  // namespace namespaceVb
