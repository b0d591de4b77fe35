/*
 * Draws anti-aliased shapes in two stages: geometry becomes a mask of per-pixel coverage, and the
 * mask then decides how strongly a colour is mixed into an RGBA byte buffer. The path builders
 * give point lists, fillContours and strokePath turn such lists into a Coverage, and the Canvas
 * painting methods walk its reserved region. Separate shapes drawn into one mask merge by maximum,
 * so an overlap is not painted twice. The mask must not be larger than the canvas it is applied
 * to, because pixel offsets come from mask coordinates without another bounds check.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {

namespace {

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// A contour edge turned to run downwards. Its original direction is dropped because the even-odd
// rule needs just the crossings.
struct Edge {
    double x0, y0, x1, y1;  // y0 < y1
};

}  // namespace

// The stored region stays one rectangle and never shrinks. Holding columns 0..10 and asking for
// 20..30 stores 0..30, with the gap at zero.
void Coverage::reserve(int xa, int ya, int xb, int yb) {
    xa = std::clamp(xa, 0, _width);
    xb = std::clamp(xb, 0, _width);
    ya = std::clamp(ya, 0, _height);
    yb = std::clamp(yb, 0, _height);
    if (xa >= xb || ya >= yb) return;
    if (x0 < x1 && y0 < y1) {
        if (xa >= x0 && ya >= y0 && xb <= x1 && yb <= y1) return;
        xa = std::min(xa, x0), ya = std::min(ya, y0), xb = std::max(xb, x1), yb = std::max(yb, y1);
    }
    std::vector<float> grown(static_cast<size_t>(xb - xa) * static_cast<size_t>(yb - ya), 0.f);
    // at() still reads the old layout here, so the buffer and the bounds may change only after
    // this copy.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            grown[static_cast<size_t>(y - ya) * static_cast<size_t>(xb - xa) + static_cast<size_t>(x - xa)] = at(x, y);
    _c.swap(grown);
    x0 = xa, y0 = ya, x1 = xb, y1 = yb;
}

// Samples each pixel row at eight heights, pairs the sorted crossings into inside spans, and adds
// up the exact horizontal length of those spans per pixel.
void fillContours(Coverage& cov, const std::vector<std::vector<Point>>& contours) {
    constexpr int kSubRows = 8;
    std::vector<Edge> edges;
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const auto& c : contours) {
        for (size_t i = 0; i < c.size(); ++i) {
            const Point& a = c[i];
            // The last point joins back to the first, so a contour need not repeat its starting
            // point.
            const Point& b = c[(i + 1) % c.size()];
            minX = std::min(minX, a.x), maxX = std::max(maxX, a.x);
            minY = std::min(minY, a.y), maxY = std::max(maxY, a.y);
            // A horizontal edge would divide by zero in the crossing formula below. Its points
            // still count towards the bounds.
            if (a.y == b.y) continue;
            edges.push_back(a.y < b.y ? Edge{a.x, a.y, b.x, b.y} : Edge{b.x, b.y, a.x, a.y});
        }
    }
    if (edges.empty()) return;
    const int W = cov.width();
    const int rowStart = std::max(0, static_cast<int>(std::floor(minY)));
    const int rowEnd = std::min(cov.height(), static_cast<int>(std::ceil(maxY)));
    const int colStart = std::max(0, static_cast<int>(std::floor(minX)));
    const int colEnd = std::min(W, static_cast<int>(std::ceil(maxX)) + 1);
    if (rowStart >= rowEnd || colStart >= colEnd) return;
    cov.reserve(colStart, rowStart, colEnd, rowEnd);

    std::vector<double> acc(static_cast<size_t>(W), 0.0);
    std::vector<double> xs;
    for (int py = rowStart; py < rowEnd; ++py) {
        std::fill(acc.begin() + colStart, acc.begin() + colEnd, 0.0);
        for (int k = 0; k < kSubRows; ++k) {
            // Samples sit in the middle of the sub-rows: row 4 is read at 4.0625, 4.1875 and so on
            // to 4.9375.
            const double yc = py + (k + 0.5) / kSubRows;
            xs.clear();
            // The upper end is excluded so that a vertex shared by two edges counts once where the
            // outline passes through, and twice or not at all at a tip. That keeps the crossings
            // even in number and the pairs below correct.
            for (const Edge& e : edges)
                if (yc >= e.y0 && yc < e.y1) xs.push_back(e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0));
            std::sort(xs.begin(), xs.end());
            for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                const double a = std::clamp(xs[i], 0.0, static_cast<double>(W));
                const double b = std::clamp(xs[i + 1], 0.0, static_cast<double>(W));
                if (b <= a) continue;
                // A span from 2.25 to 4.5 adds 0.75 to pixel 2, 1 to pixel 3 and 0.5 to pixel 4. A
                // span clamped to the right edge has ib equal to W, which is past the end of acc
                // and is guarded below.
                const int ia = static_cast<int>(a), ib = static_cast<int>(b);
                if (ia == ib) {
                    acc[static_cast<size_t>(ia)] += b - a;
                    continue;
                }
                acc[static_cast<size_t>(ia)] += ia + 1 - a;
                for (int x = ia + 1; x < ib; ++x) acc[static_cast<size_t>(x)] += 1;
                if (ib < W) acc[static_cast<size_t>(ib)] += b - ib;
            }
        }
        for (int x = colStart; x < colEnd; ++x) {
            const float c = static_cast<float>(std::min(1.0, acc[static_cast<size_t>(x)] / kSubRows));
            // Keeping the larger value makes a union with what the mask already holds, so coverage
            // never exceeds 1.
            if (c > cov.at(x, py)) cov.ref(x, py) = c;
        }
    }
}

namespace {

// Coverage of a capsule round the segment ab: one sample per pixel, with the distance to the
// centre line standing in for the area (a smooth one-pixel edge).
void strokeSegment(Coverage& cov, Point a, Point b, double r) {
    // The margin of r + 1 takes in the soft edge, which reaches half a pixel beyond the radius.
    const int xa = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - r - 1)));
    const int xb = std::min(cov.width(), static_cast<int>(std::ceil(std::max(a.x, b.x) + r + 1)));
    const int ya = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - r - 1)));
    const int yb = std::min(cov.height(), static_cast<int>(std::ceil(std::max(a.y, b.y) + r + 1)));
    if (xa >= xb || ya >= yb) return;
    cov.reserve(xa, ya, xb, yb);
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    for (int y = ya; y < yb; ++y)
        for (int x = xa; x < xb; ++x) {
            const double px = x + 0.5 - a.x, py = y + 0.5 - a.y;
            // t is the nearest place on the segment, held to its ends, which is what makes the
            // caps round. A segment of zero length uses t = 0 and becomes a dot.
            const double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
            const double ex = px - t * dx, ey = py - t * dy;
            const double d = std::sqrt(ex * ex + ey * ey);
            // With r = 2, a pixel centre 1.5 away is fully covered, one 2 away is half covered and
            // one 2.5 away is not covered.
            const float c = static_cast<float>(std::clamp(r + 0.5 - d, 0.0, 1.0));
            if (c > cov.at(x, y)) cov.ref(x, y) = c;
        }
}

}  // namespace

// Breaks the path into segments, or into dash pieces of them, and strokes each as a capsule.
// Neighbouring capsules overlap at their round ends, which forms the joins.
void strokePath(Coverage& cov, const std::vector<Point>& path, bool closed, double width, double dashOn,
                double dashOff) {
    if (path.empty() || width <= 0) return;
    const double r = width / 2;
    // Reserve the whole path's bounds once rather than growing segment by segment.
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const Point& p : path) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    cov.reserve(static_cast<int>(std::floor(minX - r - 1)), static_cast<int>(std::floor(minY - r - 1)),
                static_cast<int>(std::ceil(maxX + r + 1)), static_cast<int>(std::ceil(maxY + r + 1)));
    std::vector<std::pair<Point, Point>> segments;
    const size_t n = closed ? path.size() : path.size() - 1;
    for (size_t i = 0; i < n; ++i) segments.emplace_back(path[i], path[(i + 1) % path.size()]);
    // An open path of one point has no segments; this gives it one of zero length, drawn as a
    // round dot when there are no dashes.
    if (segments.empty()) segments.emplace_back(path[0], path[0]);
    if (dashOn <= 0) {
        for (const auto& [a, b] : segments) strokeSegment(cov, a, b, r);
        return;
    }
    // Walk the path, switching between dash and gap by length.
    bool on = true;
    // The remainder carries over from segment to segment, so the pattern runs on round corners.
    // With dash 6 and gap 4, a first segment of 8 draws 0..6 and leaves 2 of the gap, so the next
    // one starts drawing at 2.
    double left = dashOn;
    for (const auto& [a, b] : segments) {
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        double pos = 0;
        while (pos < len) {
            const double step = std::min(left, len - pos);
            if (on) {
                const Point p{a.x + (b.x - a.x) * pos / len, a.y + (b.y - a.y) * pos / len};
                const Point q{a.x + (b.x - a.x) * (pos + step) / len, a.y + (b.y - a.y) * (pos + step) / len};
                // The caps reach r beyond both ends of the dash, so a gap of 4 in a stroke 2 wide
                // shows as about 2 clear pixels.
                strokeSegment(cov, p, q, r);
            }
            pos += step;
            left -= step;
            if (left <= 1e-9) {
                on = !on;
                // The small floor keeps the gap positive, so pos never moves backwards along the
                // segment.
                left = on ? dashOn : std::max(dashOff, 1e-3);
            }
        }
    }
}

std::vector<Point> rectPath(double x, double y, double w, double h, double radius) {
    // Half the shorter side is the largest radius that fits: 100 by 40 with radius 50 uses 20 and
    // gets semicircular ends.
    radius = std::clamp(radius, 0.0, std::min(w, h) / 2);
    if (radius <= 0) return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    std::vector<Point> p;
    const int steps = std::clamp(static_cast<int>(radius / 2), 4, 32);
    // The order must match the start angles below: top right from -90 degrees, then bottom right,
    // bottom left and top left. With y pointing down, growing angles run clockwise on screen.
    const Point centres[4] = {{x + w - radius, y + radius}, {x + w - radius, y + h - radius},
                              {x + radius, y + h - radius}, {x + radius, y + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        const double start = -std::numbers::pi / 2 + corner * std::numbers::pi / 2;
        for (int i = 0; i <= steps; ++i) {
            const double t = start + (std::numbers::pi / 2) * i / steps;
            p.push_back({centres[corner].x + radius * std::cos(t), centres[corner].y + radius * std::sin(t)});
        }
    }
    return p;
}

std::vector<Point> ellipsePath(double x, double y, double w, double h) {
    const double rx = w / 2, ry = h / 2;
    // Ramanujan's approximation of the perimeter sets about one point per 3 pixels: a circle 100
    // across measures about 314 and gets 104 points.
    const double perimeter = std::numbers::pi * (3 * (rx + ry) - std::sqrt((3 * rx + ry) * (rx + 3 * ry)));
    const int n = std::clamp(static_cast<int>(perimeter / 3), 16, 360);
    std::vector<Point> p;
    p.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = 2 * std::numbers::pi * i / n;
        p.push_back({x + rx + rx * std::cos(t), y + ry + ry * std::sin(t)});
    }
    return p;
}

Canvas::Canvas(int width, int height)
    : _width(width), _height(height), _px(static_cast<size_t>(width) * height * 4, 0) {}

void Canvas::fill(const Rgba& c) {
    for (size_t i = 0; i < _px.size(); i += 4) {
        _px[i] = toByte(c.r), _px[i + 1] = toByte(c.g), _px[i + 2] = toByte(c.b), _px[i + 3] = toByte(c.a);
    }
}

// Source-over for straight alpha: both colours are weighted by their share of the result, then
// divided by the resulting alpha. Half-transparent white over an empty pixel stays white with
// alpha 128; over opaque black it gives grey 128 with alpha 255.
void Canvas::blend(size_t i, const Rgba& c, float coverage) {
    const float sa = c.a * coverage;
    if (sa <= 0) return;
    const float da = _px[i + 3] / 255.f;
    const float oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    const float k = da * (1 - sa);
    _px[i] = toByte((c.r * sa + _px[i] / 255.f * k) / oa);
    _px[i + 1] = toByte((c.g * sa + _px[i + 1] / 255.f * k) / oa);
    _px[i + 2] = toByte((c.b * sa + _px[i + 2] / 255.f * k) / oa);
    _px[i + 3] = toByte(oa);
}

void Canvas::paintGradient(const Coverage& cov, const Rgba& top, const Rgba& bottom, double yTop, double yBottom) {
    const double span = yBottom - yTop;
    paint(cov, [&](int, int y) {
        // Rows are sampled at their centres, so from 0 to 10 row 0 gets 0.05 and row 9 gets 0.95.
        // Rows beyond either end keep the end colour, and a zero span gives the top colour.
        const float t = span == 0 ? 0.f : static_cast<float>(std::clamp((y + 0.5 - yTop) / span, 0.0, 1.0));
        return Rgba{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                    top.a + (bottom.a - top.a) * t};
    });
}

void Canvas::clear(const Coverage& cov) {
    for (int y = cov.y0; y < cov.y1; ++y)
        for (int x = cov.x0; x < cov.x1; ++x) {
            const float c = cov.at(x, y);
            if (c <= 0) continue;
            const size_t i = (static_cast<size_t>(y) * _width + x) * 4;
            // Colour is stored unmultiplied, so a partly cleared pixel needs just its alpha
            // lowered. At alpha 0 the colour is zeroed too, as in a new canvas.
            _px[i + 3] = toByte(_px[i + 3] / 255.f * (1 - c));
            if (_px[i + 3] == 0) _px[i] = _px[i + 1] = _px[i + 2] = 0;
        }
}

void Canvas::paintAtop(const Coverage& cov, const Rgba& c) {
    for (int y = cov.y0; y < cov.y1; ++y)
        for (int x = cov.x0; x < cov.x1; ++x) {
            const float sa = c.a * cov.at(x, y);
            const size_t i = (static_cast<size_t>(y) * _width + x) * 4;
            // Empty pixels are skipped, and the others mix by the source alpha alone, since their
            // own alpha is not written.
            if (sa <= 0 || _px[i + 3] == 0) continue;
            _px[i] = toByte(c.r * sa + _px[i] / 255.f * (1 - sa));
            _px[i + 1] = toByte(c.g * sa + _px[i + 1] / 255.f * (1 - sa));
            _px[i + 2] = toByte(c.b * sa + _px[i + 2] / 255.f * (1 - sa));
        }
}

void Canvas::drawScaled(const Canvas& src, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    for (int dy = 0; dy < h; ++dy) {
        const int ty = y + dy;
        if (ty < 0 || ty >= _height) continue;
        const int sy0 = static_cast<int>(static_cast<int64_t>(dy) * src._height / h);
        // Shrinking 8 rows to 4 makes target row 1 average source rows 2 and 3. When enlarging,
        // both divisions can give the same row, so at least one is forced in.
        const int sy1 = std::max(sy0 + 1, static_cast<int>(static_cast<int64_t>(dy + 1) * src._height / h));
        for (int dx = 0; dx < w; ++dx) {
            const int tx = x + dx;
            if (tx < 0 || tx >= _width) continue;
            const int sx0 = static_cast<int>(static_cast<int64_t>(dx) * src._width / w);
            const int sx1 = std::max(sx0 + 1, static_cast<int>(static_cast<int64_t>(dx + 1) * src._width / w));
            // Average with premultiplied colour so transparent pixels do not darken edges.
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) {
                    const size_t i = (static_cast<size_t>(sy) * src._width + sx) * 4;
                    const double pa = src._px[i + 3] / 255.0;
                    r += src._px[i] / 255.0 * pa, g += src._px[i + 1] / 255.0 * pa, b += src._px[i + 2] / 255.0 * pa;
                    a += pa;
                }
            if (a <= 0) continue;
            // Colour is divided by the summed alpha and alpha by the pixel count: one opaque red
            // pixel among three empty ones gives pure red at alpha 0.25.
            const double n = static_cast<double>(sy1 - sy0) * (sx1 - sx0);
            const Rgba c{static_cast<float>(r / a), static_cast<float>(g / a), static_cast<float>(b / a),
                         static_cast<float>(a / n)};
            blend((static_cast<size_t>(ty) * _width + tx) * 4, c, 1.f);
        }
    }
}

void Canvas::checkerboard(int x, int y, int w, int h, int cell, const Rgba& a, const Rgba& b) {
    for (int yy = std::max(0, y); yy < std::min(_height, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(_width, x + w); ++xx) {
            // Cells are counted from (x, y), not from the clipped corner, so clipping does not
            // shift the pattern. The top left cell gets b, and cell must not be 0.
            const Rgba& c = (((xx - x) / cell + (yy - y) / cell) % 2) ? a : b;
            blend((static_cast<size_t>(yy) * _width + xx) * 4, c, 1.f);
        }
}

bool Canvas::isOpaque() const {
    for (size_t i = 3; i < _px.size(); i += 4)
        if (_px[i] != 255) return false;
    return true;
}

bool Canvas::inkBounds(int& x0, int& y0, int& x1, int& y1) const {
    // The box starts inside out so that the first inked pixel sets all four sides. The far sides
    // are exclusive: a single pixel at (3, 5) gives 3, 5, 4, 6.
    x0 = _width, y0 = _height, x1 = 0, y1 = 0;
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x)
            if (_px[(static_cast<size_t>(y) * _width + x) * 4 + 3] > 0) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
            }
    return x1 > x0;
}

double Canvas::luminance(int x0, int y0, int x1, int y1) const {
    double sum = 0, weight = 0;
    for (int y = std::max(0, y0); y < std::min(_height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(_width, x1); ++x) {
            const size_t i = (static_cast<size_t>(y) * _width + x) * 4;
            const double a = _px[i + 3] / 255.0;
            sum += a * (0.2126 * _px[i] + 0.7152 * _px[i + 1] + 0.0722 * _px[i + 2]) / 255.0;
            weight += a;
        }
    // With nothing visible the answer is 1.0, the same as for white.
    return weight > 0 ? sum / weight : 1.0;
}

}  // namespace assetgen
