/*
 * Does 2-D arithmetic on small float value types. A Rect is a Vec2 origin plus a Size, and its
 * edges, centre, hit tests and union are computed from those on demand, so changing either field
 * leaves nothing stale. The tests take the origin as the minimum corner, which holds while width
 * and height are not negative. Equality is exact throughout; fuzzyEquals is the tolerant
 * comparison for points.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // z of the 3-D cross product: positive when `o` lies counter-clockwise of this vector.
    constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root where only an order or a threshold matters: (3, 4) gives 25, to be
    // compared with a squared distance.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr Vec2 midpoint(const Vec2& o) const { return {(x + o.x) / 2, (y + o.y) / 2}; }
    Vec2 getNormalized() const {
        float l = length();
        // A zero vector has no direction and comes back unchanged, as 0/0 would give NaN; (3, 4)
        // becomes (0.6, 0.8).
        return l == 0 ? *this : Vec2(x / l, y / l);
    }
    // Direction of the vector in radians, counter-clockwise from +x (atan2).
    float getAngle() const { return std::atan2(y, x); }
    // Unsigned angle between two vectors in radians, 0..pi.
    static float angle(const Vec2& a, const Vec2& b) {
        float la = a.length(), lb = b.length();
        // A zero-length operand would make the quotient below 0/0, so the angle is taken as 0.
        if (la == 0 || lb == 0) return 0;
        // Rounding can push the quotient of parallel vectors just past 1, where acos returns NaN;
        // the clamp prevents that.
        float c = std::clamp(a.dot(b) / (la * lb), -1.0f, 1.0f);
        return std::acos(c);
    }
    bool fuzzyEquals(const Vec2& o, float eps) const {
        // Each axis is tested on its own, so with eps 1 the points (0, 0) and (1, 1) match
        // although they are about 1.41 apart.
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }
    static constexpr Vec2 ZERO() { return {0, 0}; }
};

inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    // Explicit, so a Size passes for a Vec2 only where the caller writes the conversion.
    explicit constexpr operator Vec2() const { return {width, height}; }
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    constexpr Vec2 getCenter() const { return {getMidX(), getMidY()}; }

    // Edges count as inside.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& r) const {
        // Rects miss each other only when one lies strictly beyond the other on some axis. A
        // shared edge therefore intersects: x ranges 0..10 and 10..20 meet at 10 if the y ranges
        // meet too.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    Rect unionWithRect(const Rect& r) const {
        // Takes the outermost edges of both. A zero-sized Rect still counts as a point: joining a
        // default Rect with (5, 5, 2, 2) gives (0, 0, 7, 7).
        float x0 = std::min(getMinX(), r.getMinX()), y0 = std::min(getMinY(), r.getMinY());
        float x1 = std::max(getMaxX(), r.getMaxX()), y1 = std::max(getMaxY(), r.getMaxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
};

}  // namespace engine
