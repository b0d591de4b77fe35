/*
 * Turns a picture description into pixels in three passes: background, shapes in list order, then
 * the label, so later items cover or cut earlier ones. Each pass first builds a Coverage mask as
 * large as the canvas and then has the canvas paint or clear through it. Shapes arrive with y up
 * and are flipped to y down as their contours are made; the label code works in pixels throughout.
 * Text comes as bitmaps from the shared FontRenderer and goes through the same kind of mask, both
 * for labels and for the contact sheet.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "render/FontRenderer.h"

namespace assetgen {

namespace {

using engine::FontRenderer;
using engine::TextBitmap;

// The size search gives up below this many pixels, so a smaller maxSize yields no label at all.
constexpr double kSmallestLabel = 8;

// Places a text bitmap with its top left corner at (x, y), scaling its 0..255 values to 0..1.
// Pixels outside the mask's bounds are skipped.
Coverage textCoverage(const TextBitmap& bm, int x, int y, int width, int height) {
    Coverage cov(width, height);
    cov.reserve(x, y, x + bm.width, y + bm.height);
    for (int by = 0; by < bm.height; ++by)
        for (int bx = 0; bx < bm.width; ++bx) {
            const int tx = x + bx, ty = y + by;
            if (tx >= cov.x0 && ty >= cov.y0 && tx < cov.x1 && ty < cov.y1) cov.ref(tx, ty) = bm.at(bx, by) / 255.f;
        }
    return cov;
}

// Grows the covered area by `radius` pixels: the halo that keeps a label readable on any colour.
Coverage dilate(const Coverage& src, int radius) {
    Coverage out(src.width(), src.height());
    out.reserve(src.x0 - radius, src.y0 - radius, src.x1 + radius, src.y1 + radius);
    for (int y = out.y0; y < out.y1; ++y)
        for (int x = out.x0; x < out.x1; ++x) {
            float m = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    // The extra `+ radius` rounds the disc generously: radius 1 allows up to 2, so
                    // the diagonals count and the full 3x3 block is used; radius 2 allows up to 6,
                    // which drops only the corners of the 5x5 block.
                    if (dx * dx + dy * dy > radius * radius + radius) continue;
                    const int sx = x + dx, sy = y + dy;
                    // Taking the maximum rather than a sum keeps the soft edges of the glyphs and
                    // never exceeds the ink's own coverage.
                    m = std::max(m, src.at(sx, sy));
                }
            out.ref(x, y) = m;
        }
    return out;
}

// Weighted brightness of the colour channels; alpha plays no part.
double luminanceOf(const Rgba& c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

// Splits at any whitespace, so text made only of blanks gives an empty list, which drawLabel
// treats as nothing to draw.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream ss(text);
    std::string w;
    while (ss >> w) out.push_back(w);
    return out;
}

Point toPixel(const Point& p, int height) { return {p.x, height - p.y}; }

// The outline in pixels, y down. A box 20 high at y 10 in a picture 100 high starts at row 70;
// with an inset of 2 it starts at 72 and is 16 high. The corner radius shrinks with the inset so
// both curves stay parallel. Polygons and lines ignore the inset.
std::vector<Point> contourOf(const Shape& s, int height, double inset = 0) {
    const double x = s.x + inset, w = s.w - 2 * inset;
    const double top = height - (s.y + s.h) + inset, h = s.h - 2 * inset;
    if (s.kind == Shape::Kind::Rect) return rectPath(x, top, w, h, std::max(0.0, s.radius - inset));
    if (s.kind == Shape::Kind::Ellipse) return ellipsePath(x, top, w, h);
    std::vector<Point> out;
    for (const Point& p : s.points) out.push_back(toPixel(p, height));
    return out;
}

void drawShape(Canvas& cv, const Shape& s) {
    const int W = cv.width(), H = cv.height();
    const std::vector<Point> contour = contourOf(s, H);
    const bool line = s.kind == Shape::Kind::Line;

    // Cutting out returns early, so the fill and outline colours of such a shape have no effect.
    if (s.clear) {
        Coverage cov(W, H);
        if (line)
            strokePath(cov, contour, s.closed, s.width, s.dashOn, s.dashOff);
        else
            fillContours(cov, {contour});
        cv.clear(cov);
        return;
    }
    if (s.fill && !line) {
        Coverage cov(W, H);
        fillContours(cov, {contour});
        if (s.fill->gradient) {
            // The gradient runs over the shape's own height, not the picture's, so the extremes
            // are taken from the contour.
            double top = 1e300, bottom = -1e300;
            for (const Point& p : contour) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
            cv.paintGradient(cov, s.fill->top, s.fill->bottom, top, bottom);
        } else {
            cv.paint(cov, s.fill->top);
        }
    }
    if (s.outline) {
        Coverage cov(W, H);
        const bool boxShape = s.kind == Shape::Kind::Rect || s.kind == Shape::Kind::Ellipse;
        if (line) {
            strokePath(cov, contour, s.closed, s.width, s.dashOn, s.dashOff);
        } else if (!boxShape) {
            // A polygon's outline is joined up whatever `closed` says; that flag matters only for
            // lines.
            strokePath(cov, contour, true, s.width, s.dashOn, s.dashOff);
        } else if (s.dashOn > 0) {
            // Dashes run along the middle of the band an outline occupies inside the shape.
            strokePath(cov, contourOf(s, H, s.width / 2), true, s.width, s.dashOn, s.dashOff);
        } else if (s.w > 2 * s.width && s.h > 2 * s.width) {
            // The two contours bound a band of the outline's width lying wholly inside the box.
            // With w 10 and width 5 the inner one would have no area, so the branch below covers
            // the whole shape instead.
            fillContours(cov, {contour, contourOf(s, H, s.width)});
        } else {
            fillContours(cov, {contour});
        }
        cv.paint(cov, *s.outline);
    }
}

}  // namespace

bool drawLabel(Canvas& cv, const std::string& text, const std::string& font, int x, int y, int w, int h,
               double maxSize, const Rgba* colour) {
    if (w <= 0 || h <= 0 || words(text).empty()) return false;
    FontRenderer* fonts = FontRenderer::getInstance();
    const engine::Size box(static_cast<float>(w), static_cast<float>(h));
    double size = std::floor(maxSize);
    // Rounding down makes every step strictly smaller, so the search ends: 48, 43, 38, 34 and so
    // on.
    for (; size >= kSmallestLabel; size = std::floor(size * 0.9)) {
        bool fits = true;
        // Words are measured one by one because the check of the wrapped text below looks only at
        // its height.
        for (const std::string& word : words(text)) {
            const TextBitmap one = fonts->render(word, font, static_cast<float>(size));
            if (one.empty() || one.width > w) {
                fits = false;
                break;
            }
        }
        if (fits) {
            const TextBitmap all = fonts->render(text, font, static_cast<float>(size), engine::Size(box.width, 0));
            fits = !all.empty() && all.height <= h;
        }
        if (fits) break;
    }
    // Only a search that ran out of sizes ends below the minimum; a fit leaves the loop by
    // `break`.
    if (size < kSmallestLabel) return false;
    const TextBitmap bm = fonts->render(text, font, static_cast<float>(size), box, engine::TextHAlignment::Center,
                                        engine::TextVAlignment::Center);
    if (bm.empty()) return false;

    const Coverage ink = textCoverage(bm, x, y, cv.width(), cv.height());
    const Coverage halo = dilate(ink, size >= 24 ? 2 : 1);
    const Rgba dark{0.11f, 0.11f, 0.13f, 1}, light{1, 1, 1, 1};
    Rgba fg;
    if (colour) {
        fg = *colour;
    } else {
        // The brightness is sampled before the halo is painted, which would otherwise sway the
        // choice.
        fg = cv.luminance(x, y, x + w, y + h) > 0.55 ? dark : light;
    }
    // The halo contrasts with the text, dark around light letters and the reverse, and must be
    // painted before the ink to stay behind it.
    Rgba haloColour = luminanceOf(fg) > 0.5 ? Rgba{0, 0, 0, 0.55f} : Rgba{1, 1, 1, 0.7f};
    cv.paintAtop(halo, haloColour);
    cv.paintAtop(ink, fg);
    return true;
}

Canvas drawPicture(const Picture& p, const std::string& labelFont) {
    Canvas cv(p.width, p.height);
    if (p.background) {
        Coverage all(p.width, p.height);
        fillContours(all, {rectPath(0, 0, p.width, p.height, 0)});
        if (p.background->gradient)
            cv.paintGradient(all, p.background->top, p.background->bottom, 0, p.height);
        else
            cv.paint(all, p.background->top);
    }
    for (const Shape& s : p.shapes) drawShape(cv, s);

    if (!p.label.text.empty()) {
        int x0, y0, x1, y1;
        if (p.label.rect) {
            const Shape& r = *p.label.rect;
            // The edges are rounded rather than the size. With y up, the rect's upper edge is y +
            // h: y 10 and h 20 in a picture 100 high give rows 70 to 90.
            x0 = static_cast<int>(std::lround(r.x));
            y0 = static_cast<int>(std::lround(p.height - r.y - r.h));
            x1 = static_cast<int>(std::lround(r.x + r.w));
            y1 = static_cast<int>(std::lround(p.height - r.y));
        } else if (cv.inkBounds(x0, y0, x1, y1)) {
            // Keeps the text off the rim by a twelfth of each side, at least 2 pixels: ink 120
            // wide loses 10 left and right. Tiny ink may leave no room, and drawLabel then
            // declines.
            const int mx = std::max(2, (x1 - x0) / 12), my = std::max(2, (y1 - y0) / 12);
            x0 += mx, x1 -= mx, y0 += my, y1 -= my;
        } else {
            x0 = 0, y0 = 0, x1 = p.width, y1 = p.height;
        }
        // Without a set size the limit is half the box height, capped at 48: a box 60 high starts
        // the search at 30.
        const double maxSize = p.label.size > 0 ? p.label.size : std::min(48.0, (y1 - y0) * 0.5);
        drawLabel(cv, p.label.text, labelFont, x0, y0, x1 - x0, y1 - y0, maxSize,
                  p.label.colour ? &*p.label.colour : nullptr);
    }
    return cv;
}

// The two lists run in parallel: canvas i must be the drawing of picture i, and the pointers must
// not be null.
Canvas contactSheet(const std::vector<const Picture*>& pictures, const std::vector<const Canvas*>& canvases,
                    const std::string& font) {
    constexpr int kThumb = 150, kCellW = 176, kNameH = 58, kCellH = kThumb + kNameH + 14, kHeader = 44;
    const int count = static_cast<int>(pictures.size());
    // At least one column keeps the division below valid for an empty list; 30 pictures give 12
    // columns and 3 rows.
    const int cols = std::max(1, std::min(count, 12));
    const int rows = (count + cols - 1) / cols;
    Canvas sheet(cols * kCellW + 8, kHeader + rows * kCellH + 8);
    sheet.fill({0.15f, 0.16f, 0.19f, 1});
    FontRenderer* fonts = FontRenderer::getInstance();
    const Rgba white{1, 1, 1, 1}, grey{0.75f, 0.77f, 0.8f, 1};

    const TextBitmap title = fonts->render(std::to_string(count) + " generated pictures (transparent parts show the checkerboard)",
                                           font, 20);
    sheet.paint(textCoverage(title, 10, 12, sheet.width(), sheet.height()), white);

    for (int i = 0; i < count; ++i) {
        const Picture& p = *pictures[static_cast<size_t>(i)];
        const Canvas& c = *canvases[static_cast<size_t>(i)];
        const int cx = 4 + (i % cols) * kCellW, cy = kHeader + (i / cols) * kCellH;
        const int longest = std::max(p.width, p.height);
        double scale = std::min(1.0, static_cast<double>(kThumb) / longest);
        // Big pictures shrink to fit and small ones double: 300 pixels become 150, 60 become 120,
        // while 100 stays as it is.
        if (longest * 2 <= kThumb) scale = 2;
        const int tw = std::max(1, static_cast<int>(std::lround(p.width * scale)));
        const int th = std::max(1, static_cast<int>(std::lround(p.height * scale)));
        const int tx = cx + (kCellW - tw) / 2, ty = cy + 4 + (kThumb - th) / 2;
        sheet.checkerboard(tx, ty, tw, th, 6, {0.55f, 0.56f, 0.58f, 1}, {0.8f, 0.81f, 0.83f, 1});
        sheet.drawScaled(c, tx, ty, tw, th);
        Coverage frame(sheet.width(), sheet.height());
        // The half pixel offset centres the one pixel stroke on the ring just outside the
        // thumbnail, so it hides none of the picture.
        strokePath(frame, rectPath(tx - 0.5, ty - 0.5, tw + 1, th + 1, 0), true, 1);
        sheet.paint(frame, {0.35f, 0.37f, 0.42f, 1});

        const size_t slash = p.path.rfind('/');
        // Breaks after the last slash, putting the folder on one line and the file name on the
        // next.
        std::string name = slash == std::string::npos ? p.path : p.path.substr(0, slash + 1) + "\n" + p.path.substr(slash + 1);
        const TextBitmap nameBm = fonts->render(name, font, 11, engine::Size(kCellW - 8, 42), engine::TextHAlignment::Center);
        sheet.paint(textCoverage(nameBm, cx + 4, cy + kThumb + 8, sheet.width(), sheet.height()), white);
        const TextBitmap sizeBm = fonts->render(std::to_string(p.width) + " x " + std::to_string(p.height), font, 10,
                                                engine::Size(kCellW - 8, 14), engine::TextHAlignment::Center);
        // The name's box is 42 high, so 43 puts the size line just beneath it.
        sheet.paint(textCoverage(sizeBm, cx + 4, cy + kThumb + 8 + 43, sheet.width(), sheet.height()), grey);
    }
    return sheet;
}

}  // namespace assetgen
