#include "render/Renderer.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>

#include "render/RenderTarget.h"
#include "render/Texture2D.h"

namespace engine {
namespace {

// An affine map in double precision, from node space to target pixels (rows top first).
struct PixelMap {
    double a, b, c, d, tx, ty;

    // Target points have y up from the bottom edge; pixel rows run down from the top.
    static PixelMap fromTarget(const AffineTransform& t, int targetHeight) {
        return {t.a, -double(t.b), t.c, -double(t.d), t.tx, targetHeight - double(t.ty)};
    }
    double x(double px, double py) const { return a * px + c * py + tx; }
    double y(double px, double py) const { return b * px + d * py + ty; }
    double determinant() const { return a * d - b * c; }
    bool isAxisAligned() const { return b == 0 && c == 0; }
};

struct Box {
    int x0, y0, x1, y1;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// The pixels a shape with these pixel-space corners can touch, within the target and its clip.
Box pixelBounds(const double* xs, const double* ys, int n, const RenderTarget* target) {
    double minX = xs[0], maxX = xs[0], minY = ys[0], maxY = ys[0];
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, xs[i]);
        maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]);
        maxY = std::max(maxY, ys[i]);
    }
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) return {0, 0, 0, 0};
    Box box{0, 0, target->getWidth(), target->getHeight()};
    if (const pixman_region32_t* clip = target->currentClip()) {
        const pixman_box32_t* e = pixman_region32_extents(const_cast<pixman_region32_t*>(clip));
        box = {std::max(box.x0, e->x1), std::max(box.y0, e->y1), std::min(box.x1, e->x2), std::min(box.y1, e->y2)};
    }
    auto toInt = [](double v) { return int(std::clamp(v, -1.0, 1e6)); };
    box.x0 = std::max(box.x0, toInt(std::floor(minX)));
    box.y0 = std::max(box.y0, toInt(std::floor(minY)));
    box.x1 = std::min(box.x1, toInt(std::ceil(maxX)));
    box.y1 = std::min(box.y1, toInt(std::ceil(maxY)));
    return box;
}

uint8_t unitToByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// pixman's colours are 16 bits a channel, premultiplied; v × 257 keeps 8-bit values exact.
pixman_color_t premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    auto pm = [a](uint8_t c) { return uint16_t(((c * a + 127) / 255) * 257); };
    return {pm(r), pm(g), pm(b), uint16_t(a * 257)};
}

pixman_op_t operatorFor(BlendMode blend) {
    switch (blend) {
        case BlendMode::Additive: return PIXMAN_OP_ADD;
        case BlendMode::Erase: return PIXMAN_OP_OUT_REVERSE;
        case BlendMode::Normal: break;
    }
    return PIXMAN_OP_OVER;
}

// The part of a texture's image inside `x, y, w, h`, sharing its pixels where the layout allows,
// so that bilinear filtering at the picture's edge never reads its neighbours on the texture.
pixman_image_t* subImage(pixman_image_t* image, int x, int y, int w, int h) {
    if (x == 0 && y == 0 && w == pixman_image_get_width(image) && h == pixman_image_get_height(image))
        return pixman_image_ref(image);
    pixman_format_code_t format = pixman_image_get_format(image);
    int bytesPerPixel = PIXMAN_FORMAT_BPP(format) / 8;
    int stride = pixman_image_get_stride(image);
    auto* base = reinterpret_cast<uint8_t*>(pixman_image_get_data(image));
    size_t offset = size_t(y) * size_t(stride) + size_t(x) * size_t(bytesPerPixel);
    if (offset % 4 == 0)
        return pixman_image_create_bits(format, w, h, reinterpret_cast<uint32_t*>(base + offset), stride);
    // A 16-bit picture starting at an odd column: copy it out.
    pixman_image_t* copy = pixman_image_create_bits(format, w, h, nullptr, 0);
    if (copy) pixman_image_composite32(PIXMAN_OP_SRC, image, nullptr, copy, x, y, 0, 0, 0, 0, w, h);
    return copy;
}

double cross(double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

pixman_triangle_t triangle(const std::vector<double>& xs, const std::vector<double>& ys, int i, int j, int k) {
    auto pt = [&](int n) { return pixman_point_fixed_t{pixman_double_to_fixed(xs[n]), pixman_double_to_fixed(ys[n])}; };
    return {pt(i), pt(j), pt(k)};
}

// Ear clipping: any simple polygon becomes triangles. A polygon that is not simple leaves no
// ear at some point; what remains is then fanned, which is right for the convex leftovers.
std::vector<pixman_triangle_t> triangulate(const std::vector<double>& xs, const std::vector<double>& ys) {
    const int n = int(xs.size());
    std::vector<pixman_triangle_t> out;
    double area = 0;
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        area += xs[i] * ys[j] - xs[j] * ys[i];
    }
    if (std::fabs(area) < 1e-9) return out;
    const double orientation = area > 0 ? 1 : -1;
    std::vector<int> ring(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) ring[size_t(i)] = i;
    while (ring.size() > 3) {
        const size_t m = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < m && !clipped; ++i) {
            int p = ring[(i + m - 1) % m], c = ring[i], q = ring[(i + 1) % m];
            if (cross(xs[p], ys[p], xs[c], ys[c], xs[q], ys[q]) * orientation <= 1e-12) continue;
            bool blocked = false;
            for (size_t k = 0; k < m && !blocked; ++k) {
                int v = ring[k];
                if (v == p || v == c || v == q) continue;
                double d1 = cross(xs[p], ys[p], xs[c], ys[c], xs[v], ys[v]) * orientation;
                double d2 = cross(xs[c], ys[c], xs[q], ys[q], xs[v], ys[v]) * orientation;
                double d3 = cross(xs[q], ys[q], xs[p], ys[p], xs[v], ys[v]) * orientation;
                blocked = d1 >= 0 && d2 >= 0 && d3 >= 0;
            }
            if (blocked) continue;
            out.push_back(triangle(xs, ys, p, c, q));
            ring.erase(ring.begin() + long(i));
            clipped = true;
        }
        if (!clipped) {
            for (size_t i = 1; i + 1 < ring.size(); ++i) out.push_back(triangle(xs, ys, ring[0], ring[i], ring[i + 1]));
            return out;
        }
    }
    out.push_back(triangle(xs, ys, ring[0], ring[1], ring[2]));
    return out;
}

}  // namespace

Renderer* Renderer::getInstance() {
    static Renderer* renderer = new Renderer;  // outlives every node that may draw at exit
    return renderer;
}

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::pushTarget(RenderTarget* target) { _targets.push_back(target); }

void Renderer::popTarget() {
    if (!_targets.empty()) _targets.pop_back();
}

RenderTarget* Renderer::currentTarget() const { return _targets.empty() ? nullptr : _targets.back(); }

void Renderer::fillRect(const Rect& localRect, const AffineTransform& localToTarget, const Color4B& color) {
    RenderTarget* target = currentTarget();
    if (!target || color.a == 0 || target->isClippedAway()) return;
    if (localRect.size.width <= 0 || localRect.size.height <= 0) return;
    const PixelMap map = PixelMap::fromTarget(localToTarget, target->getHeight());
    const double lx[4] = {localRect.getMinX(), localRect.getMaxX(), localRect.getMaxX(), localRect.getMinX()};
    const double ly[4] = {localRect.getMinY(), localRect.getMinY(), localRect.getMaxY(), localRect.getMaxY()};
    double xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
        xs[i] = map.x(lx[i], ly[i]);
        ys[i] = map.y(lx[i], ly[i]);
    }
    auto whole = [](double v) { return std::fabs(v - std::round(v)) < 1e-6; };
    if (map.isAxisAligned() && whole(xs[0]) && whole(ys[0]) && whole(xs[2]) && whole(ys[2])) {
        // Pixel-aligned (colour layers, most of the time): a plain fill.
        Box box = pixelBounds(xs, ys, 4, target);
        if (box.empty()) return;
        noteDrawn(box.x0, box.y0, box.x1, box.y1);
        pixman_color_t c = premultiplied(color.r, color.g, color.b, color.a);
        pixman_box32_t pbox{box.x0, box.y0, box.x1, box.y1};
        pixman_image_fill_boxes(PIXMAN_OP_OVER, target->getPixmanImage(), &c, 1, &pbox);
        return;
    }
    std::vector<Vec2> corners;
    for (int i = 0; i < 4; ++i) corners.emplace_back(float(lx[i]), float(ly[i]));
    fillPolygon(corners, localToTarget,
                Color4F(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f));
}

void Renderer::fillPolygon(const std::vector<Vec2>& localPoints, const AffineTransform& localToTarget,
                           const Color4F& color) {
    RenderTarget* target = currentTarget();
    uint8_t alpha = unitToByte(color.a);
    if (!target || alpha == 0 || localPoints.size() < 3 || target->isClippedAway()) return;
    const PixelMap map = PixelMap::fromTarget(localToTarget, target->getHeight());
    std::vector<double> xs, ys;
    for (const Vec2& p : localPoints) {
        double x = map.x(p.x, p.y), y = map.y(p.x, p.y);
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 30000 || std::fabs(y) > 30000) return;
        if (!xs.empty() && x == xs.back() && y == ys.back()) continue;
        xs.push_back(x);
        ys.push_back(y);
    }
    while (xs.size() > 1 && xs.front() == xs.back() && ys.front() == ys.back()) {
        xs.pop_back();
        ys.pop_back();
    }
    if (xs.size() < 3) return;
    Box box = pixelBounds(xs.data(), ys.data(), int(xs.size()), target);
    if (box.empty()) return;
    noteDrawn(box.x0, box.y0, box.x1, box.y1);
    std::vector<pixman_triangle_t> triangles = triangulate(xs, ys);
    if (triangles.empty()) return;
    pixman_color_t c = premultiplied(unitToByte(color.r), unitToByte(color.g), unitToByte(color.b), alpha);
    pixman_image_t* source = pixman_image_create_solid_fill(&c);
    if (!source) return;
    pixman_composite_triangles(PIXMAN_OP_OVER, source, target->getPixmanImage(), PIXMAN_a8, 0, 0, 0, 0,
                               int(triangles.size()), triangles.data());
    pixman_image_unref(source);
}

void Renderer::drawTexture(Texture2D* texture, const Rect& textureRect, const Size& quadSize,
                           const AffineTransform& localToTarget, const Color3B& tint, uint8_t opacity,
                           BlendMode blend) {
    RenderTarget* target = currentTarget();
    if (!target || !texture || !texture->getPixmanImage() || opacity == 0 || target->isClippedAway()) return;
    if (!(quadSize.width > 0) || !(quadSize.height > 0)) return;

    const int texW = texture->getPixelsWide(), texH = texture->getPixelsHigh();
    auto texel = [](float v, int limit) {
        return std::isnan(v) ? 0 : int(std::lround(std::clamp(v, 0.0f, float(limit))));
    };
    const int rx = texel(textureRect.getMinX(), texW), ry = texel(textureRect.getMinY(), texH);
    const int rw = texel(textureRect.getMaxX(), texW) - rx, rh = texel(textureRect.getMaxY(), texH) - ry;
    if (rw <= 0 || rh <= 0) return;

    const PixelMap map = PixelMap::fromTarget(localToTarget, target->getHeight());
    const double det = map.determinant();
    if (!std::isfinite(det) || std::fabs(det) < 1e-9) return;
    const double qw = quadSize.width, qh = quadSize.height;
    const double lx[4] = {0, qw, qw, 0}, ly[4] = {0, 0, qh, qh};
    double xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
        xs[i] = map.x(lx[i], ly[i]);
        ys[i] = map.y(lx[i], ly[i]);
    }
    Box box = pixelBounds(xs, ys, 4, target);
    if (box.empty()) return;
    noteDrawn(box.x0, box.y0, box.x1, box.y1);

    // pixman asks, for each target pixel, where to sample the picture: the inverse of
    // local → pixel, followed by local → picture pixel (its rows run down from the top).
    const double ia = map.d / det, ib = -map.b / det, ic = -map.c / det, id = map.a / det;
    const double itx = -(ia * map.tx + ic * map.ty), ity = -(ib * map.tx + id * map.ty);
    const double sx = rw / qw, sy = rh / qh;
    pixman_f_transform f;
    f.m[0][0] = sx * ia;
    f.m[0][1] = sx * ic;
    f.m[0][2] = sx * itx;
    f.m[1][0] = -sy * ib;
    f.m[1][1] = -sy * id;
    f.m[1][2] = rh - sy * ity;
    f.m[2][0] = 0;
    f.m[2][1] = 0;
    f.m[2][2] = 1;
    pixman_transform_t transform;
    if (!pixman_transform_from_pixman_f_transform(&transform, &f)) return;

    pixman_image_t* source = subImage(texture->getPixmanImage(), rx, ry, rw, rh);
    if (!source) return;
    pixman_image_set_transform(source, &transform);
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);

    pixman_image_t* dest = target->getPixmanImage();
    const pixman_op_t op = operatorFor(blend);
    const int bw = box.x1 - box.x0, bh = box.y1 - box.y0;
    if (tint == Color3B::WHITE()) {
        pixman_image_t* mask = nullptr;
        if (opacity < 255) {
            pixman_color_t c{0, 0, 0, uint16_t(opacity * 257)};
            mask = pixman_image_create_solid_fill(&c);
        }
        pixman_image_composite32(op, source, mask, dest, box.x0, box.y0, 0, 0, box.x0, box.y0, bw, bh);
        if (mask) pixman_image_unref(mask);
    } else {
        // A tint multiplies each channel, which a blend cannot do in one step without also
        // changing how much of the background shows through: tint into a scratch image first.
        pixman_image_t* scratch = pixman_image_create_bits(PIXMAN_a8r8g8b8, bw, bh, nullptr, 0);
        pixman_color_t c = {uint16_t((tint.r * opacity + 127) / 255 * 257), uint16_t((tint.g * opacity + 127) / 255 * 257),
                            uint16_t((tint.b * opacity + 127) / 255 * 257), uint16_t(opacity * 257)};
        pixman_image_t* mask = pixman_image_create_solid_fill(&c);
        if (scratch && mask) {
            pixman_image_set_component_alpha(mask, 1);
            pixman_image_composite32(PIXMAN_OP_SRC, source, mask, scratch, box.x0, box.y0, 0, 0, 0, 0, bw, bh);
            pixman_image_composite32(op, scratch, nullptr, dest, 0, 0, 0, 0, box.x0, box.y0, bw, bh);
        }
        if (mask) pixman_image_unref(mask);
        if (scratch) pixman_image_unref(scratch);
    }
    pixman_image_set_transform(source, nullptr);
    pixman_image_unref(source);
}

void Renderer::noteDrawn(int x0, int y0, int x1, int y1) {
    if (_stencils.empty() || !_stencils.back().target || currentTarget() != _stencils.back().target.get()) return;
    Stencil& s = _stencils.back();
    if (s.drawn.x0 >= s.drawn.x1) {
        s.drawn = {x0, y0, x1, y1};
        return;
    }
    s.drawn = {std::min(s.drawn.x0, x0), std::min(s.drawn.y0, y0), std::max(s.drawn.x1, x1), std::max(s.drawn.y1, y1)};
}

void Renderer::beginStencil() {
    RenderTarget* parent = currentTarget();
    RefPtr<RenderTarget> stencil;
    if (parent) {
        for (auto it = _spareStencils.begin(); it != _spareStencils.end(); ++it) {
            if (it->target->getWidth() == parent->getWidth() && it->target->getHeight() == parent->getHeight()) {
                // Only what the last use drew needs wiping.
                const Bounds& d = it->drawn;
                uint32_t* pixels = it->target->getPixelsForWriting();
                for (int y = d.y0; y < d.y1; ++y)
                    std::fill_n(pixels + size_t(y) * size_t(parent->getWidth()) + d.x0, d.x1 - d.x0, 0u);
                stencil = it->target;
                _spareStencils.erase(it);
                break;
            }
        }
        if (!stencil) {
            stencil = RefPtr<RenderTarget>(new RenderTarget);
            stencil->release();  // the RefPtr holds the one reference
            if (!stencil->init(parent->getWidth(), parent->getHeight())) stencil.reset();
        }
    }
    _stencils.push_back({parent, stencil, {0, 0, 0, 0}});
    pushTarget(stencil.get());
}

void Renderer::endStencil(float alphaThreshold, bool inverted) {
    if (_stencils.empty()) return;
    Stencil stencil = _stencils.back();
    _stencils.pop_back();
    popTarget();
    if (!stencil.parent) return;
    RenderTarget* parent = stencil.parent;
    const int w = parent->getWidth(), h = parent->getHeight();

    std::vector<pixman_box32_t> boxes;
    if (stencil.target) {
        // Inside where alpha / 255 > threshold, i.e. alpha > floor(threshold × 255).
        const uint32_t limit = alphaThreshold >= 1.0f
                                   ? 0u
                                   : uint32_t(std::clamp(std::floor(double(alphaThreshold) * 255.0 + 1e-4), 0.0, 254.0));
        const uint32_t* pixels = stencil.target->getPixels();
        const Bounds& d = stencil.drawn;
        for (int y = d.y0; y < d.y1; ++y) {
            const uint32_t* row = pixels + size_t(y) * size_t(w);
            int x = d.x0;
            while (x < d.x1) {
                while (x < d.x1 && (row[x] >> 24) <= limit) ++x;
                int start = x;
                while (x < d.x1 && (row[x] >> 24) > limit) ++x;
                if (x > start) boxes.push_back({start, y, x, y + 1});
            }
        }
        while (stencil.target->getClipDepth() > 0) stencil.target->popClip();  // clips left open inside it
        _spareStencils.push_back({stencil.target, stencil.drawn});
    }
    pixman_region32_t region;
    pixman_region32_init_rects(&region, boxes.data(), int(boxes.size()));
    if (inverted) {
        pixman_box32_t bounds{0, 0, w, h};
        pixman_region32_t outside;
        pixman_region32_init(&outside);
        pixman_region32_inverse(&outside, &region, &bounds);
        pixman_region32_fini(&region);
        region = outside;
    }
    parent->pushClip(&region);
    pixman_region32_fini(&region);
}

void Renderer::pushClipRect(const Rect& localRect, const AffineTransform& localToTarget) {
    RenderTarget* target = currentTarget();
    if (!target) return;
    const PixelMap map = PixelMap::fromTarget(localToTarget, target->getHeight());
    if (!map.isAxisAligned()) {
        beginStencil();
        fillRect(localRect, localToTarget, Color4B(255, 255, 255, 255));
        endStencil(0.5f, false);
        return;
    }
    double x0 = map.x(localRect.getMinX(), localRect.getMinY()), y0 = map.y(localRect.getMinX(), localRect.getMinY());
    double x1 = map.x(localRect.getMaxX(), localRect.getMaxY()), y1 = map.y(localRect.getMaxX(), localRect.getMaxY());
    auto px = [](double v, int limit) { return std::isnan(v) ? 0 : int(std::clamp(std::round(v), 0.0, double(limit))); };
    pixman_region32_t region;
    int left = px(std::min(x0, x1), target->getWidth()), right = px(std::max(x0, x1), target->getWidth());
    int top = px(std::min(y0, y1), target->getHeight()), bottom = px(std::max(y0, y1), target->getHeight());
    pixman_region32_init_rect(&region, left, top, unsigned(right - left), unsigned(bottom - top));
    target->pushClip(&region);
    pixman_region32_fini(&region);
}

void Renderer::popClip() {
    if (RenderTarget* target = currentTarget()) target->popClip();
}

void Renderer::enqueue(std::function<void()> task) {
    if (task) _tasks.push_back(std::move(task));
}

void Renderer::render() {
    // Tasks may queue more work; that waits for the next render.
    std::vector<std::function<void()>> tasks;
    tasks.swap(_tasks);
    for (auto& task : tasks) task();
}

}  // namespace engine
