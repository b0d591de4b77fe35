/*
 * Holds the larger affine operations: bounding a mapped rectangle and inverting a map.
 */
#include "base/AffineTransform.h"

#include <cmath>

namespace engine {

// All four corners are mapped because a rotation can make any of them the extreme one.
Rect AffineTransform::applyToRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool AffineTransform::isInvertible() const {
    float det = determinant();
    // Also refuses infinite and NaN determinants.
    return std::isfinite(det) && std::fabs(det) > 1e-12f;
}

// Call only when isInvertible() holds, since this divides by the determinant. Scale 2 with tx 10
// gives scale 0.5 with tx -5.
AffineTransform AffineTransform::inverse() const {
    float det = determinant();
    float id = 1.0f / det;
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
}

}  // namespace engine
