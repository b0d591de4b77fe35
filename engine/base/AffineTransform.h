#pragma once

#include "base/Geometry.h"

namespace engine {

// 2-D affine map: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 applyToVector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Rect applyToRect(const Rect& r) const;

    // (this ∘ inner): apply `inner` first, then this.
    constexpr AffineTransform concat(const AffineTransform& inner) const {
        return {a * inner.a + c * inner.b,   b * inner.a + d * inner.b,  a * inner.c + c * inner.d,
                b * inner.c + d * inner.d,   a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    constexpr float determinant() const { return a * d - b * c; }
    // A degenerate transform (scale 0) has no inverse; such a node contains no point.
    bool isInvertible() const;
    AffineTransform inverse() const;
    constexpr bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

}  // namespace engine
