/*
 * Records filled polygons and replays them at each draw in the order they were added. Every
 * drawing method ends in the pointer form of drawPolygon, which copies the points, and borders are
 * stored as further polygons. Shapes stay until clear, so changing a picture means clearing and
 * adding it again.
 */
#include "scene/DrawNode.h"

#include "render/Renderer.h"

namespace engine {

DrawNode* DrawNode::create() { return createInstance<DrawNode>(); }

void DrawNode::drawPolygon(const Vec2* points, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (!points || count < 3) return;
    _shapes.push_back({std::vector<Vec2>(points, points + count), fillColor});
    if (borderWidth <= 0 || borderColor.a <= 0) return;
    // Each edge becomes a band of the border colour centred on it.
    for (int i = 0; i < count; ++i) {
        const Vec2& p = points[i];
        // The modulo closes the outline: with 4 points, edge 3 runs from point 3 to point 0.
        const Vec2& q = points[(i + 1) % count];
        Vec2 along = (q - p).getNormalized();
        // Equal neighbouring points give no direction to build a band on.
        if (along == Vec2::ZERO()) continue;
        // The full width goes to each side: for an edge from (0,0) to (10,0) and width 2, the band
        // spans y from -2 to 2.
        Vec2 side = Vec2(-along.y, along.x) * borderWidth;
        _shapes.push_back({{p + side, q + side, q - side, p - side}, borderColor});
    }
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    drawPolygon(points.data(), int(points.size()), fillColor, borderWidth, borderColor);
}

void DrawNode::drawSolidPoly(const Vec2* points, int count, const Color4F& color) {
    drawPolygon(points, count, color, 0, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawPolygon(corners, 4, color, 0, color);
}

void DrawNode::clear() { _shapes.clear(); }

void DrawNode::draw(Renderer* renderer, const AffineTransform& nodeToTarget) {
    for (const Shape& shape : _shapes) renderer->fillPolygon(shape.points, nodeToTarget, shape.color);
}

}  // namespace engine
