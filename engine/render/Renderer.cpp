#include "render/Renderer.h"

#include <pixman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "render/PixelBuffer.h"
#include "render/RenderTarget.h"
#include "render/Texture2D.h"
#include "render/WorkerPool.h"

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

double cross(double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

pixman_triangle_t triangle(const std::vector<double>& xs, const std::vector<double>& ys, int i, int j, int k) {
    auto pt = [&](int n) { return pixman_point_fixed_t{pixman_double_to_fixed(xs[n]), pixman_double_to_fixed(ys[n])}; };
    return {pt(i), pt(j), pt(k)};
}

// Ear clipping: any simple polygon becomes triangles, appended to `out`. A polygon that is not
// simple leaves no ear at some point; what remains is then fanned, which is right for the convex
// leftovers.
void triangulate(const std::vector<double>& xs, const std::vector<double>& ys, std::vector<int>& ring,
                 std::vector<pixman_triangle_t>& out) {
    const int n = int(xs.size());
    double area = 0;
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        area += xs[i] * ys[j] - xs[j] * ys[i];
    }
    if (std::fabs(area) < 1e-9) return;
    const double orientation = area > 0 ? 1 : -1;
    ring.resize(static_cast<size_t>(n));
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
            return;
        }
    }
    out.push_back(triangle(xs, ys, ring[0], ring[1], ring[2]));
}

// A triangle as the compositor's rasteriser takes it: two trapezoids, appended to `out`, the
// top one from the highest corner down to the next, the other down to the last.
void toTrapezoids(const pixman_triangle_t& t, std::vector<pixman_trapezoid_t>& out) {
    auto below = [](const pixman_point_fixed_t* a, const pixman_point_fixed_t* b) {
        return a->y == b->y ? a->x > b->x : a->y > b->y;
    };
    const pixman_point_fixed_t *top = &t.p1, *left = &t.p2, *right = &t.p3;
    if (below(top, left)) std::swap(top, left);
    if (below(top, right)) std::swap(top, right);
    const int64_t ax = right->x - top->x, ay = right->y - top->y, bx = left->x - top->x, by = left->y - top->y;
    if (by * ax - ay * bx < 0) std::swap(left, right);  // `left` is left of `right` seen from the top
    pixman_trapezoid_t upper{};
    upper.top = top->y;
    upper.bottom = std::min(left->y, right->y);
    upper.left = {*top, *left};
    upper.right = {*top, *right};
    pixman_trapezoid_t lower = upper;
    lower.top = upper.bottom;
    if (right->y < left->y) {
        lower.bottom = left->y;
        lower.right = {*right, *left};
    } else {
        lower.bottom = right->y;
        lower.left = {*left, *right};
    }
    out.push_back(upper);
    out.push_back(lower);
}

// Fewer rows than this make no band of their own: a small target (an opacity probe) is played
// on the engine thread.
constexpr int kMinBandRows = 32;

// The rough cost of one pixel of each way of drawing, relative to a plain fill, for sharing a
// list's work out evenly between the bands.
namespace work {
constexpr uint16_t kWipe = 1;       // a clear, a stencil wiped or read
constexpr uint16_t kFill = 2;
constexpr uint16_t kPolygon = 8;
constexpr uint16_t kCopy = 3;       // a picture on whole pixels, unscaled
constexpr uint16_t kFiltered = 12;  // a picture scaled or between pixels, filtered
constexpr uint16_t kTurned = 50;    // a turned picture, filtered
constexpr uint16_t kMasked = 5;     // added by an opacity or a tint mask
constexpr uint16_t kScratch = 35;   // added by tinting through the band's scratch image
}  // namespace work

}  // namespace

// One recorded draw. `slot` names the target drawn into within the list.
struct Renderer::Command {
    enum class Kind : uint8_t { Clear, Fill, Polygon, Picture, BeginStencil, EndStencil, ClipRect, PopClip };
    // How a picture reaches the target.
    enum class Paint : uint8_t {
        Direct,          // the picture, through an optional mask
        Ink,             // a white picture (text): the tint colour, with the picture as its mask
        ThroughScratch,  // tinted into the band's scratch image, which is then blended
    };
    Kind kind;
    Paint paint = Paint::Direct;
    bool coversTarget = false;  // opaque wherever the picture is: leaves nothing of what was under it
    bool samplesInside = false;  // Picture: every pixel of its box samples only the inside of the picture
    bool inverted = false;
    int slot = 0;
    int stencilSlot = -1;  // EndStencil: the stencil read (-1: none could be made)
    Box box{0, 0, 0, 0};   // the pixels it may touch: the wipe of a BeginStencil, the drawn part of an EndStencil
    uint32_t word = 0;     // Clear: the colour; EndStencil: the highest alpha left outside
    pixman_color_t color{};
    pixman_op_t op = PIXMAN_OP_OVER;
    pixman_image_t* source = nullptr;
    pixman_image_t* mask = nullptr;
    uint16_t work = 0;              // the cost of each of its pixels (see work::)
    uint32_t first = 0, count = 0;  // Polygon: its trapezoids
    int32_t outline = -1;           // Picture, turned: its corners in the list's outlines
    Texture2D* texture = nullptr;   // Picture: held by the list
};

struct Renderer::List {
    std::vector<RenderTarget*> slots;  // slot 0 is the list's target, the others its stencils
    RefPtr<RenderTarget> target;
    std::vector<Command> commands;
    std::vector<pixman_triangle_t> triangles;  // scratch of the polygon being recorded
    std::vector<pixman_trapezoid_t> trapezoids;
    // A turned picture's corners in target pixels (x, y four times), its quad grown by a texel
    // all round: no pixel outside them gets anything of the picture.
    std::vector<std::array<double, 8>> outlines;
    std::vector<RefPtr<Texture2D>> textures;
    unsigned number = 1;  // which list this is, for the textures' views
    // Solid colours by premultiplied word (bit 32: component alpha), kept from list to list.
    std::unordered_map<uint64_t, pixman_image_t*> solids;
    pixman_image_t* probe = nullptr;  // a 1 × 1 target: composing into it with no area readies an image
    std::vector<double> xs, ys;
    std::vector<int> ring;

    ~List() {
        for (auto& [key, image] : solids) pixman_image_unref(image);
        if (probe) pixman_image_unref(probe);
    }
};

// A band's own state while it plays a list: its clips, per slot, and a scratch image.
struct Renderer::Band {
    std::vector<std::vector<pixman_region32_t>> clips;
    std::vector<char> clipSet;  // the slot's band image carries the innermost clip
    std::vector<pixman_box32_t> boxes;
    pixman_region32_t rows;
    pixman_image_t* scratch = nullptr;
    int scratchW = 0, scratchH = 0;
    std::vector<uint32_t> coverageBits;

    // A cleared 8-bit coverage image of w × h over the band's own bits (the caller unrefs it).
    pixman_image_t* coverageFor(int w, int h) {
        const int stride = (w + 3) / 4 * 4;
        const size_t words = size_t(stride / 4) * size_t(h);
        if (coverageBits.size() < words) coverageBits.resize(words);
        std::memset(coverageBits.data(), 0, words * 4);
        return pixman_image_create_bits(PIXMAN_a8, w, h, coverageBits.data(), stride);
    }

    Band() { pixman_region32_init(&rows); }
    ~Band() {
        for (auto& stack : clips)
            for (pixman_region32_t& r : stack) pixman_region32_fini(&r);
        pixman_region32_fini(&rows);
        if (scratch) pixman_image_unref(scratch);
    }
    void clearClips(size_t slot) {
        for (pixman_region32_t& r : clips[slot]) pixman_region32_fini(&r);
        clips[slot].clear();
        clipSet[slot] = 0;
    }
    // The clip a new clip of the slot is intersected with: the innermost one, or the band's rows.
    pixman_region32_t* inForce(size_t slot) { return clips[slot].empty() ? &rows : &clips[slot].back(); }
    void push(size_t slot, pixman_region32_t& region) {
        pixman_region32_intersect(&region, &region, inForce(slot));
        clips[slot].push_back(region);
        clipSet[slot] = 0;
    }
    // `image` (the slot's band image) clipped further to the spans of `box` inside a turned
    // picture's outline, strip by strip of rows; the next dest() restores the clip in force.
    pixman_image_t* outlined(pixman_image_t* image, const std::array<double, 8>& corners, const Box& box, size_t slot) {
        constexpr int kStrip = 4;
        boxes.clear();
        for (int top = box.y0; top < box.y1; top += kStrip) {
            const int bottom = std::min(top + kStrip, box.y1);
            // The outline's reach within the strip: its corners inside it and where its edges
            // cross the strip's top and bottom.
            double minX = 1e300, maxX = -1e300;
            auto take = [&](double x) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            };
            for (int i = 0; i < 4; ++i) {
                const double ax = corners[size_t(2 * i)], ay = corners[size_t(2 * i + 1)];
                const double bx = corners[size_t((2 * i + 2) % 8)], by = corners[size_t((2 * i + 3) % 8)];
                if (ay >= top && ay <= bottom) take(ax);
                for (double y : {double(top), double(bottom)})
                    if ((ay < y && by > y) || (ay > y && by < y)) take(ax + (bx - ax) * (y - ay) / (by - ay));
            }
            if (minX > maxX) continue;
            const int x0 = std::max(box.x0, int(std::floor(minX)) - 1), x1 = std::min(box.x1, int(std::ceil(maxX)) + 1);
            if (x0 < x1) boxes.push_back({x0, top, x1, bottom});
        }
        pixman_region32_t spans;
        pixman_region32_init_rects(&spans, boxes.data(), int(boxes.size()));
        pixman_region32_intersect(&spans, &spans, inForce(slot));
        pixman_image_set_clip_region32(image, &spans);
        pixman_region32_fini(&spans);
        clipSet[slot] = 0;
        return image;
    }
};

Renderer* Renderer::getInstance() {
    static Renderer* renderer = new Renderer;  // outlives every node that may draw at exit
    return renderer;
}

Renderer::Renderer() : _list(std::make_unique<List>()) {
    _list->probe = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, nullptr, 0);
}

Renderer::~Renderer() = default;

void Renderer::pushTarget(RenderTarget* target) {
    // What is recorded so far may be read by the draws into the new target.
    flush();
    _targets.push_back(target);
}

void Renderer::popTarget() {
    if (_targets.empty()) return;
    flush();
    _targets.pop_back();
}

RenderTarget* Renderer::currentTarget() const { return _targets.empty() ? nullptr : _targets.back(); }

void Renderer::setBandCount(int bands) { _bandCount = std::clamp(bands, 0, RenderTarget::kMaxBands); }

int Renderer::getBandCount() const {
    return _bandCount > 0 ? _bandCount : std::min(WorkerPool::getInstance()->getThreadCount(), RenderTarget::kMaxBands);
}

int Renderer::currentSlot() {
    RenderTarget* target = currentTarget();
    if (!target) return -1;
    List& list = *_list;
    if (list.slots.empty()) {
        // The list belongs to the innermost target that is not a stencil.
        RenderTarget* owner = nullptr;
        for (auto it = _targets.rbegin(); it != _targets.rend() && !owner; ++it) {
            bool stencil = std::any_of(_stencils.begin(), _stencils.end(),
                                       [&](const Stencil& s) { return s.target.get() == *it; });
            if (!stencil) owner = *it;
        }
        if (!owner) owner = target;
        list.target = owner;
        list.slots.push_back(owner);
        owner->_pending = true;
        // The workers wake while the list is recorded, so that none is late for its band.
        if (std::min(getBandCount(), owner->getHeight() / kMinBandRows) > 1) WorkerPool::getInstance()->expectBatch();
    }
    for (size_t i = 0; i < list.slots.size(); ++i)
        if (list.slots[i] == target) return int(i);
    list.slots.push_back(target);
    target->_pending = true;
    return int(list.slots.size() - 1);
}

Renderer::Box Renderer::clipBox(int slot) const {
    const RenderTarget* target = _list->slots[size_t(slot)];
    if (target->_clipBoxes.empty()) return {0, 0, target->getWidth(), target->getHeight()};
    const RenderTarget::ClipBox& c = target->_clipBoxes.back();
    return {c.x0, c.y0, c.x1, c.y1};
}

// The pixels a shape with these pixel-space corners can touch, within the target and its clip.
Renderer::Box Renderer::pixelBounds(const double* xs, const double* ys, int n, int slot) const {
    double minX = xs[0], maxX = xs[0], minY = ys[0], maxY = ys[0];
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, xs[i]);
        maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]);
        maxY = std::max(maxY, ys[i]);
    }
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) return {0, 0, 0, 0};
    Box box = clipBox(slot);
    auto toInt = [](double v) { return int(std::clamp(v, -1.0, 1e6)); };
    box.x0 = std::max(box.x0, toInt(std::floor(minX)));
    box.y0 = std::max(box.y0, toInt(std::floor(minY)));
    box.x1 = std::min(box.x1, toInt(std::ceil(maxX)));
    box.y1 = std::min(box.y1, toInt(std::ceil(maxY)));
    return box;
}

void Renderer::noteDrawn(const Box& box) {
    if (_stencils.empty() || !_stencils.back().target || currentTarget() != _stencils.back().target.get()) return;
    Box& d = _stencils.back().drawn;
    if (d.empty()) {
        d = box;
        return;
    }
    d = {std::min(d.x0, box.x0), std::min(d.y0, box.y0), std::max(d.x1, box.x1), std::max(d.y1, box.y1)};
}

pixman_image_t* Renderer::solid(uint32_t word, bool componentAlpha) {
    const uint64_t key = uint64_t(word) | (componentAlpha ? 1ull << 32 : 0);
    auto found = _list->solids.find(key);
    if (found != _list->solids.end()) return found->second;
    auto wide = [](uint32_t v) { return uint16_t(v * 257); };
    pixman_color_t c{wide(word >> 16 & 0xff), wide(word >> 8 & 0xff), wide(word & 0xff), wide(word >> 24)};
    pixman_image_t* image = pixman_image_create_solid_fill(&c);
    if (!image) return nullptr;
    if (componentAlpha) pixman_image_set_component_alpha(image, 1);
    _list->solids.emplace(key, image);
    return image;
}

bool Renderer::reachesAll(const RenderTarget* target, const Box& box) {
    return target->_clipBoxes.empty() && target->_openClips.empty() && box.x0 == 0 && box.y0 == 0 &&
           box.x1 == target->getWidth() && box.y1 == target->getHeight();
}

void Renderer::clear(const Color4F& color) {
    const int slot = currentSlot();
    if (slot < 0) return;
    Command c{};
    c.kind = Command::Kind::Clear;
    c.slot = slot;
    c.work = work::kWipe;
    c.word = RenderTarget::premultipliedWord(color);
    _list->commands.push_back(c);
}

void Renderer::fillRect(const Rect& localRect, const AffineTransform& localToTarget, const Color4B& color) {
    RenderTarget* target = currentTarget();
    if (!target || color.a == 0) return;
    if (localRect.size.width <= 0 || localRect.size.height <= 0) return;
    const int slot = currentSlot();
    if (clipBox(slot).empty()) return;
    const PixelMap map = PixelMap::fromTarget(localToTarget, target->getHeight());
    const double lx[4] = {localRect.getMinX(), localRect.getMaxX(), localRect.getMaxX(), localRect.getMinX()};
    const double ly[4] = {localRect.getMinY(), localRect.getMinY(), localRect.getMaxY(), localRect.getMaxY()};
    double xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
        xs[i] = map.x(lx[i], ly[i]);
        ys[i] = map.y(lx[i], ly[i]);
    }
    // An edge on a pixel boundary, or off the target, leaves every pixel wholly in or out. The
    // polygon rasteriser samples a pixel no closer than 1/34 of it to its sides, so an edge
    // within 1/1000 of a boundary (float noise of a scaled screen) covers what the boundary does.
    auto whole = [](double v, int size) { return v <= 0 || v >= size || std::fabs(v - std::round(v)) < 1e-3; };
    const int w = target->getWidth(), h = target->getHeight();
    if (map.isAxisAligned() && whole(xs[0], w) && whole(ys[0], h) && whole(xs[2], w) && whole(ys[2], h)) {
        // Pixel-aligned (colour layers, most of the time): a plain fill.
        double rx[4], ry[4];
        for (int i = 0; i < 4; ++i) {
            rx[i] = std::round(std::clamp(xs[i], -1.0, w + 1.0));
            ry[i] = std::round(std::clamp(ys[i], -1.0, h + 1.0));
        }
        Box box = pixelBounds(rx, ry, 4, slot);
        if (box.empty()) return;
        noteDrawn(box);
        Command c{};
        c.kind = Command::Kind::Fill;
        c.slot = slot;
        c.work = work::kFill;
        c.box = box;
        c.color = premultiplied(color.r, color.g, color.b, color.a);
        c.coversTarget = color.a == 255 && reachesAll(target, box);
        _list->commands.push_back(c);
        return;
    }
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = Vec2(float(lx[i]), float(ly[i]));
    recordPolygon(corners, 4, localToTarget,
                  Color4F(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f));
}

void Renderer::fillPolygon(const std::vector<Vec2>& localPoints, const AffineTransform& localToTarget,
                           const Color4F& color) {
    recordPolygon(localPoints.data(), localPoints.size(), localToTarget, color);
}

void Renderer::recordPolygon(const Vec2* points, size_t count, const AffineTransform& localToTarget,
                             const Color4F& color) {
    RenderTarget* target = currentTarget();
    uint8_t alpha = unitToByte(color.a);
    if (!target || alpha == 0 || count < 3) return;
    const int slot = currentSlot();
    if (clipBox(slot).empty()) return;
    List& list = *_list;
    const PixelMap map = PixelMap::fromTarget(localToTarget, target->getHeight());
    std::vector<double>& xs = list.xs;
    std::vector<double>& ys = list.ys;
    xs.clear();
    ys.clear();
    for (size_t i = 0; i < count; ++i) {
        const Vec2& p = points[i];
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
    Box box = pixelBounds(xs.data(), ys.data(), int(xs.size()), slot);
    if (box.empty()) return;
    noteDrawn(box);
    list.triangles.clear();
    triangulate(xs, ys, list.ring, list.triangles);
    if (list.triangles.empty()) return;
    const size_t first = list.trapezoids.size();
    for (const pixman_triangle_t& t : list.triangles) toTrapezoids(t, list.trapezoids);
    pixman_color_t pm = premultiplied(unitToByte(color.r), unitToByte(color.g), unitToByte(color.b), alpha);
    Command c{};
    c.kind = Command::Kind::Polygon;
    c.slot = slot;
    c.work = work::kPolygon;
    c.box = box;
    c.source = solid(uint32_t(alpha) << 24 | uint32_t(pm.red >> 8) << 16 | uint32_t(pm.green >> 8) << 8 | (pm.blue >> 8),
                     false);
    if (!c.source) return;
    c.first = uint32_t(first);
    c.count = uint32_t(list.trapezoids.size() - first);
    pixman_image_composite32(PIXMAN_OP_OVER, c.source, nullptr, list.probe, 0, 0, 0, 0, 0, 0, 0, 0);
    list.commands.push_back(c);
}

void Renderer::drawTexture(Texture2D* texture, const Rect& textureRect, const Size& quadSize,
                           const AffineTransform& localToTarget, const Color3B& tint, uint8_t opacity,
                           BlendMode blend) {
    RenderTarget* target = currentTarget();
    if (!target || !texture || !texture->_image || opacity == 0) return;
    if (!(quadSize.width > 0) || !(quadSize.height > 0)) return;
    const int slot = currentSlot();
    if (clipBox(slot).empty()) return;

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
    Box box = pixelBounds(xs, ys, 4, slot);
    if (box.empty()) return;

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

    List& list = *_list;
    const bool turned = transform.matrix[0][1] != 0 || transform.matrix[1][0] != 0;
    const bool wholePixels = transform.matrix[0][0] == pixman_fixed_1 && transform.matrix[1][1] == pixman_fixed_1 &&
                             (transform.matrix[0][2] & 0xffff) == 0 && (transform.matrix[1][2] & 0xffff) == 0;
    // A tint multiplies each channel, which a blend cannot do in one step without also changing
    // how much of the background shows through: the picture is drawn from a tinted copy of its
    // part (or, for a render target's live pixels, tinted band by band into a scratch image).
    // A 16-bit picture is filtered many times slower than a 32-bit one: scaled or between
    // pixels, it is drawn from a 32-bit copy.
    const uint32_t tintWord = uint32_t(tint.r) << 16 | uint32_t(tint.g) << 8 | tint.b;
    uint32_t copyTint = Texture2D::kUntinted;
    if (tint != Color3B::WHITE() && blend != BlendMode::Additive && !texture->_ink)
        copyTint = tintWord;
    else if (texture->getPixelFormat() == PixelFormat::RGB565 && !wholePixels)
        copyTint = 0xffffff;
    pixman_image_t* view = nullptr;
    if (copyTint != Texture2D::kUntinted) view = texture->copyViewForList(rx, ry, rw, rh, copyTint, list.number);
    const bool tintApplied = view != nullptr && copyTint == tintWord;
    if (!view) view = texture->viewForList(rx, ry, rw, rh, list.number);
    if (!view) return;
    pixman_image_set_transform(view, &transform);
    noteDrawn(box);

    Command c{};
    c.kind = Command::Kind::Picture;
    c.slot = slot;
    c.box = box;
    c.op = operatorFor(blend);
    c.source = view;
    c.texture = texture;
    const uint32_t tinted = uint32_t(opacity) << 24 | uint32_t((tint.r * opacity + 127) / 255) << 16 |
                            uint32_t((tint.g * opacity + 127) / 255) << 8 | uint32_t((tint.b * opacity + 127) / 255);
    if (tint == Color3B::WHITE() || tintApplied) {
        if (opacity < 255) c.mask = solid(uint32_t(opacity) << 24, false);
    } else if (blend == BlendMode::Additive) {
        // Adding ignores the destination's alpha, so the tint can multiply on the way in.
        c.mask = solid(tinted, true);
    } else if (texture->_ink) {
        // White ink tinted is the tint colour wherever the ink is.
        c.paint = Command::Paint::Ink;
        c.source = solid(tinted, false);
        c.mask = view;
    } else {
        c.paint = Command::Paint::ThroughScratch;
        c.mask = solid(tinted, true);
    }
    if (!c.source || (c.paint != Command::Paint::Direct && !c.mask)) return;
    c.work = turned ? work::kTurned : wholePixels ? work::kCopy : work::kFiltered;
    if (c.mask) c.work += work::kMasked;
    if (c.paint == Command::Paint::ThroughScratch) c.work += work::kScratch;
    if (turned && c.paint != Command::Paint::ThroughScratch) {
        // Most of a turned picture's box lies outside it; the bands draw only the rows' spans
        // that can be reached (filtering reaches less than a texel past the edge).
        const double gx = qw / rw, gy = qh / rh;
        const double ox[4] = {-gx, qw + gx, qw + gx, -gx}, oy[4] = {-gy, -gy, qh + gy, qh + gy};
        std::array<double, 8> corners;
        for (int i = 0; i < 4; ++i) {
            corners[size_t(2 * i)] = map.x(ox[i], oy[i]);
            corners[size_t(2 * i + 1)] = map.y(ox[i], oy[i]);
        }
        c.outline = int32_t(list.outlines.size());
        list.outlines.push_back(corners);
    }
    // Readied here, on the engine thread, so that the bands only ever read the images.
    pixman_image_composite32(PIXMAN_OP_OVER, c.source, c.mask, list.probe, 0, 0, 0, 0, 0, 0, 0, 0);

    // Whether the pixels from `from` to `to` (one past the end) along an axis sample only the
    // inside of the picture (bilinear filtering fades at the edges), so that an opaque picture
    // leaves nothing there of what was under it.
    auto inside = [](pixman_fixed_t scale, pixman_fixed_t offset, int from, int to, int texels) {
        if (scale == pixman_fixed_1 && (offset & 0xffff) == 0) {
            // Whole pixels onto whole texels: every sample is a texel centre.
            const int shift = offset >> 16;
            return from + shift >= 0 && to + shift <= texels;
        }
        const double k = pixman_fixed_to_double(scale), o = pixman_fixed_to_double(offset);
        const double first = k * (from + 0.5) + o, last = k * (to - 0.5) + o;
        const double margin = 4.0 / 65536;
        return std::min(first, last) >= 0.5 + margin && std::max(first, last) <= texels - 0.5 - margin;
    };
    if (!turned && c.paint == Command::Paint::Direct && !c.mask && blend == BlendMode::Normal) {
        c.samplesInside = inside(transform.matrix[0][0], transform.matrix[0][2], box.x0, box.x1, rw) &&
                          inside(transform.matrix[1][1], transform.matrix[1][2], box.y0, box.y1, rh);
        c.coversTarget = c.samplesInside && slot == 0 && reachesAll(target, box);
    }
    list.textures.emplace_back(texture);
    list.commands.push_back(c);
}

void Renderer::beginStencil() {
    RenderTarget* parent = currentTarget();
    RefPtr<RenderTarget> stencil;
    Box wipe{0, 0, 0, 0};
    if (parent) {
        for (auto it = _spareStencils.begin(); it != _spareStencils.end(); ++it) {
            if (it->target->getWidth() == parent->getWidth() && it->target->getHeight() == parent->getHeight()) {
                wipe = it->drawn;  // only what the last use drew needs wiping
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
        if (stencil) currentSlot();  // the list belongs to the parent, not to the stencil
    }
    _stencils.push_back({parent, stencil, {0, 0, 0, 0}});
    _targets.push_back(stencil.get());
    if (stencil) {
        Command c{};
        c.kind = Command::Kind::BeginStencil;
        c.slot = currentSlot();
        c.work = work::kWipe;
        c.box = wipe;
        _list->commands.push_back(c);
    }
}

void Renderer::endStencil(float alphaThreshold, bool inverted) {
    if (_stencils.empty()) return;
    Stencil stencil = _stencils.back();
    const int stencilSlot = stencil.target ? currentSlot() : -1;
    _stencils.pop_back();
    _targets.pop_back();
    if (!stencil.parent) return;
    RenderTarget* parent = stencil.parent;
    const int slot = currentSlot();

    Command c{};
    c.kind = Command::Kind::EndStencil;
    c.slot = slot;
    c.work = work::kWipe;
    c.stencilSlot = stencilSlot;
    c.box = stencil.drawn;
    c.inverted = inverted;
    // Inside where alpha / 255 > threshold, i.e. alpha > floor(threshold × 255).
    c.word = alphaThreshold >= 1.0f
                 ? 0u
                 : uint32_t(std::clamp(std::floor(double(alphaThreshold) * 255.0 + 1e-4), 0.0, 254.0));
    _list->commands.push_back(c);

    Box in = clipBox(slot);
    if (!inverted) {
        const Box& d = stencil.drawn;
        in = {std::max(in.x0, d.x0), std::max(in.y0, d.y0), std::min(in.x1, d.x1), std::min(in.y1, d.y1)};
    }
    parent->_clipBoxes.push_back({in.x0, in.y0, in.x1, in.y1});
    if (stencil.target) {
        stencil.target->_clipBoxes.clear();  // clips left open inside it
        stencil.target->_openClips.clear();
        _spareStencils.push_back({stencil.target, stencil.drawn});
    }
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
    const int left = px(std::min(x0, x1), target->getWidth()), right = px(std::max(x0, x1), target->getWidth());
    const int top = px(std::min(y0, y1), target->getHeight()), bottom = px(std::max(y0, y1), target->getHeight());
    const int slot = currentSlot();
    Command c{};
    c.kind = Command::Kind::ClipRect;
    c.slot = slot;
    c.box = {left, top, right, bottom};
    _list->commands.push_back(c);
    const Box in = clipBox(slot);
    target->_clipBoxes.push_back(
        {std::max(in.x0, left), std::max(in.y0, top), std::min(in.x1, right), std::min(in.y1, bottom)});
}

void Renderer::popClip() {
    RenderTarget* target = currentTarget();
    if (!target || target->_clipBoxes.empty()) return;
    Command c{};
    c.kind = Command::Kind::PopClip;
    c.slot = currentSlot();
    _list->commands.push_back(c);
    target->_clipBoxes.pop_back();
}

void Renderer::flush() {
    List& list = *_list;
    if (list.commands.empty()) {
        for (RenderTarget* t : list.slots) t->_pending = false;
        list.slots.clear();
        list.target.reset();
        return;
    }
    for (const RefPtr<Texture2D>& texture : list.textures) texture->waitForPixels();
    // An opaque picture over pixels that sample only its inside replaces them: a copy, not a blend.
    for (Command& c : list.commands)
        if (c.kind == Command::Kind::Picture && c.samplesInside && c.op == PIXMAN_OP_OVER && c.texture->isOpaque())
            c.op = PIXMAN_OP_SRC;

    // What the target got before an opaque draw over the whole of it is never seen (a cover over
    // a screen, a clear under a background): it is left out. Clips and stencils stay, balanced
    // (none is open at such a draw), and so do the stencils' own draws.
    auto covers = [](const Command& c) {
        return c.slot == 0 && c.coversTarget &&
               (c.kind == Command::Kind::Fill || (c.kind == Command::Kind::Picture && c.texture->isOpaque()));
    };
    const auto last = std::find_if(list.commands.rbegin(), list.commands.rend(), covers);
    if (last != list.commands.rend()) {
        const auto cover = std::prev(last.base());
        const auto hidden = [](const Command& c) {
            return c.slot == 0 && (c.kind == Command::Kind::Clear || c.kind == Command::Kind::Fill ||
                                   c.kind == Command::Kind::Polygon || c.kind == Command::Kind::Picture);
        };
        list.commands.erase(std::remove_if(list.commands.begin(), cover, hidden), cover);
    }

    RenderTarget* target = list.slots.front();
    const int bands = std::max(1, std::min(getBandCount(), target->getHeight() / kMinBandRows));
    splitRows(bands);
    for (RenderTarget* t : list.slots)
        for (int b = 0; b < bands; ++b) t->bandImage(b);
    while (int(_bands.size()) < bands) _bands.push_back(std::make_unique<Band>());
    WorkerPool::getInstance()->forEach(bands, [this](int band) { playBand(band); });

    // Clips still open carry over to the next list of the same targets.
    for (size_t s = 0; s < list.slots.size(); ++s) {
        RenderTarget* t = list.slots[s];
        t->_openClips.clear();
        const size_t depth = _bands[0]->clips[s].size();
        for (size_t level = 0; level < depth; ++level) {
            pixman_region32_t whole;
            pixman_region32_init(&whole);
            for (int b = 0; b < bands; ++b) pixman_region32_union(&whole, &whole, &_bands[size_t(b)]->clips[s][level]);
            int n = 0;
            const pixman_box32_t* boxes = pixman_region32_rectangles(&whole, &n);
            std::vector<int> saved;
            for (int i = 0; i < n; ++i) saved.insert(saved.end(), {boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
            t->_openClips.push_back(std::move(saved));
            pixman_region32_fini(&whole);
        }
        t->_pending = false;
    }

    list.commands.clear();
    list.trapezoids.clear();
    list.outlines.clear();
    list.textures.clear();
    list.slots.clear();
    list.target.reset();
    ++list.number;
    if (list.solids.size() > 4096) {
        for (auto& [key, image] : list.solids) pixman_image_unref(image);
        list.solids.clear();
    }
}

void Renderer::splitRows(int bands) {
    const List& list = *_list;
    const RenderTarget* owner = list.slots.front();
    const int w = owner->getWidth(), h = owner->getHeight();
    _bandEdges.assign(size_t(bands) + 1, h);
    _bandEdges[0] = 0;
    if (bands == 1) return;
    // Each row's work: what the commands crossing it cost there, plus a little for the row itself.
    std::vector<int64_t>& rows = _rowWork;
    rows.assign(size_t(h) + 1, 0);
    rows[0] = w;
    for (const Command& c : list.commands) {
        if (c.work == 0) continue;
        Box box = c.kind == Command::Kind::Clear ? Box{0, 0, w, h} : c.box;
        box = {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, w), std::min(box.y1, h)};
        if (box.empty()) continue;
        const int64_t perRow = int64_t(c.work) * (box.x1 - box.x0);
        rows[size_t(box.y0)] += perRow;
        rows[size_t(box.y1)] -= perRow;
    }
    int64_t total = 0, running = 0;
    for (int y = 0; y < h; ++y) {
        running += rows[size_t(y)];
        rows[size_t(y)] = running;
        total += running;
    }
    // Band b starts at the first row where the work before it reaches b / bands of the whole;
    // every band keeps at least one row.
    int64_t before = 0;
    int y = 0;
    for (int b = 1; b < bands; ++b) {
        const int64_t goal = total * b / bands;
        while (y < h - (bands - b) && (y < _bandEdges[size_t(b - 1)] + 1 || before + rows[size_t(y)] / 2 < goal))
            before += rows[size_t(y++)];
        _bandEdges[size_t(b)] = y;
    }
}

void Renderer::playBand(int index) {
    const List& list = *_list;
    Band& band = *_bands[size_t(index)];
    RenderTarget* owner = list.slots.front();
    const int w = owner->getWidth();
    const int y0 = _bandEdges[size_t(index)], y1 = _bandEdges[size_t(index) + 1];
    pixman_region32_fini(&band.rows);
    pixman_region32_init_rect(&band.rows, 0, y0, unsigned(w), unsigned(y1 - y0));

    const size_t slots = list.slots.size();
    if (band.clips.size() < slots) band.clips.resize(slots);
    band.clipSet.assign(std::max(band.clips.size(), slots), 0);
    for (size_t s = 0; s < band.clips.size(); ++s) band.clearClips(s);
    for (size_t s = 0; s < slots; ++s) {
        for (const std::vector<int>& saved : list.slots[s]->_openClips) {
            pixman_region32_t region;
            pixman_region32_init_rects(&region, reinterpret_cast<const pixman_box32_t*>(saved.data()),
                                       int(saved.size() / 4));
            band.push(s, region);
        }
    }
    auto dest = [&](int slot) {
        pixman_image_t* image = list.slots[size_t(slot)]->_bandImages[index];
        if (!band.clipSet[size_t(slot)]) {
            pixman_image_set_clip_region32(image, band.inForce(size_t(slot)));
            band.clipSet[size_t(slot)] = 1;
        }
        return image;
    };
    auto rows = [&](Box box) {
        box.y0 = std::max(box.y0, y0);
        box.y1 = std::min(box.y1, y1);
        return box;
    };

    for (const Command& c : list.commands) {
        switch (c.kind) {
            case Command::Kind::Clear: {
                uint32_t* pixels = list.slots[size_t(c.slot)]->_bits.data();
                pixman_fill(pixels, w, 32, 0, y0, w, y1 - y0, c.word);
                break;
            }
            case Command::Kind::Fill: {
                const Box r = rows(c.box);
                if (r.empty()) break;
                const pixman_box32_t box{r.x0, r.y0, r.x1, r.y1};
                pixman_image_fill_boxes(PIXMAN_OP_OVER, dest(c.slot), &c.color, 1, &box);
                break;
            }
            case Command::Kind::Polygon: {
                // Only the band's rows of the polygon are rasterised, into the band's coverage.
                const Box r = rows(c.box);
                if (r.empty()) break;
                pixman_image_t* coverage = band.coverageFor(r.x1 - r.x0, r.y1 - r.y0);
                if (!coverage) break;
                for (uint32_t i = 0; i < c.count; ++i) {
                    const pixman_trapezoid_t& t = list.trapezoids[c.first + i];
                    if (pixman_trapezoid_valid(&t)) pixman_rasterize_trapezoid(coverage, &t, -r.x0, -r.y0);
                }
                pixman_image_composite32(PIXMAN_OP_OVER, c.source, coverage, dest(c.slot), 0, 0, 0, 0, r.x0, r.y0,
                                         r.x1 - r.x0, r.y1 - r.y0);
                pixman_image_unref(coverage);
                break;
            }
            case Command::Kind::Picture: {
                const Box r = rows(c.box);
                if (r.empty()) break;
                const int bw = r.x1 - r.x0, bh = r.y1 - r.y0;
                pixman_image_t* into = dest(c.slot);
                if (c.outline >= 0) into = band.outlined(into, list.outlines[size_t(c.outline)], r, size_t(c.slot));
                if (c.paint == Command::Paint::Direct) {
                    pixman_image_composite32(c.op, c.source, c.mask, into, r.x0, r.y0, r.x0, r.y0, r.x0, r.y0, bw, bh);
                } else if (c.paint == Command::Paint::Ink) {
                    pixman_image_composite32(c.op, c.source, c.mask, into, 0, 0, r.x0, r.y0, r.x0, r.y0, bw, bh);
                } else {
                    if (band.scratchW < bw || band.scratchH < bh) {
                        if (band.scratch) pixman_image_unref(band.scratch);
                        band.scratchW = std::max(band.scratchW, std::max(bw, w));
                        band.scratchH = std::max(band.scratchH, std::max(bh, y1 - y0));
                        band.scratch = pixman_image_create_bits(PIXMAN_a8r8g8b8, band.scratchW, band.scratchH, nullptr, 0);
                        if (!band.scratch) {
                            band.scratchW = band.scratchH = 0;
                            break;
                        }
                    }
                    pixman_image_composite32(PIXMAN_OP_SRC, c.source, c.mask, band.scratch, r.x0, r.y0, 0, 0, 0, 0, bw, bh);
                    pixman_image_composite32(c.op, band.scratch, nullptr, dest(c.slot), 0, 0, 0, 0, r.x0, r.y0, bw, bh);
                }
                break;
            }
            case Command::Kind::BeginStencil: {
                RenderTarget* stencil = list.slots[size_t(c.slot)];
                const Box r = rows(c.box);
                uint32_t* pixels = stencil->_bits.data();
                if (!r.empty()) pixman_fill(pixels, w, 32, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0, 0);
                band.clearClips(size_t(c.slot));
                break;
            }
            case Command::Kind::EndStencil: {
                band.boxes.clear();
                if (c.stencilSlot >= 0) {
                    const Box r = rows(c.box);
                    const uint32_t* pixels = list.slots[size_t(c.stencilSlot)]->_bits.data();
                    for (int y = r.y0; y < r.y1; ++y) {
                        const uint32_t* row = pixels + size_t(y) * size_t(w);
                        int x = r.x0;
                        while (x < r.x1) {
                            while (x < r.x1 && (row[x] >> 24) <= c.word) ++x;
                            int start = x;
                            while (x < r.x1 && (row[x] >> 24) > c.word) ++x;
                            if (x > start) band.boxes.push_back({start, y, x, y + 1});
                        }
                    }
                    band.clearClips(size_t(c.stencilSlot));
                }
                pixman_region32_t region;
                pixman_region32_init_rects(&region, band.boxes.data(), int(band.boxes.size()));
                if (c.inverted) {
                    pixman_box32_t bounds{0, y0, w, y1};
                    pixman_region32_t outside;
                    pixman_region32_init(&outside);
                    pixman_region32_inverse(&outside, &region, &bounds);
                    pixman_region32_fini(&region);
                    region = outside;
                }
                band.push(size_t(c.slot), region);
                break;
            }
            case Command::Kind::ClipRect: {
                pixman_region32_t region;
                pixman_region32_init_rect(&region, c.box.x0, c.box.y0, unsigned(c.box.x1 - c.box.x0),
                                          unsigned(c.box.y1 - c.box.y0));
                band.push(size_t(c.slot), region);
                break;
            }
            case Command::Kind::PopClip: {
                auto& stack = band.clips[size_t(c.slot)];
                if (stack.empty()) break;
                pixman_region32_fini(&stack.back());
                stack.pop_back();
                band.clipSet[size_t(c.slot)] = 0;
                break;
            }
        }
    }
    for (size_t s = 0; s < slots; ++s) {
        pixman_image_t* image = list.slots[s]->_bandImages[index];
        if (image) pixman_image_set_clip_region32(image, nullptr);
    }
}

void Renderer::enqueue(std::function<void()> task) {
    if (task) _tasks.push_back(std::move(task));
}

void Renderer::render() {
    flush();
    // Tasks may queue more work; that waits for the next render.
    std::vector<std::function<void()>> tasks;
    tasks.swap(_tasks);
    for (auto& task : tasks) task();
    // Between frames a worker makes memory ready for the pictures still to come.
    if (claimPixelMemoryWarmUp()) WorkerPool::getInstance()->post(warmPixelMemory);
}

}  // namespace engine
