#pragma once

#include <vector>

#include "base/Color.h"
#include "scene/Node.h"

namespace engine {

// Shapes drawn in the node's own space, kept until clear(): filled polygons (convex or not) with
// an optional border. Used for stencils (a window cut out of a layer) and plain fills.
class DrawNode : public Node {
public:
    static DrawNode* create();

    // A border of `borderWidth` points each side of every edge, drawn over the fill; 0 for none.
    void drawPolygon(const Vec2* points, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* points, int count, const Color4F& color);
    // The rectangle between two opposite corners.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void clear();

    void draw(Renderer* renderer, const AffineTransform& nodeToTarget) override;

    DrawNode() = default;

private:
    struct Shape {
        std::vector<Vec2> points;
        Color4F color;
    };

    std::vector<Shape> _shapes;
};

}  // namespace engine
