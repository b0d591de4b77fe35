#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // straight alpha, 0..1
};

struct Point {
    double x = 0, y = 0;
};

// Fractional coverage of some of the canvas's pixels by a shape, 0..1 per pixel. Only the
// region that was reserved is stored, so a small shape on a big canvas stays cheap.
class Coverage {
public:
    Coverage(int width, int height) : _width(width), _height(height) {}
    int width() const { return _width; }
    int height() const { return _height; }
    // Makes room for the pixels x0 <= x < x1, y0 <= y < y1 (clipped to the canvas), keeping
    // what is stored already.
    void reserve(int xa, int ya, int xb, int yb);
    // Pixels outside the reserved region read as 0.
    float at(int x, int y) const {
        if (x < x0 || y < y0 || x >= x1 || y >= y1) return 0.f;
        return _c[static_cast<size_t>(y - y0) * static_cast<size_t>(x1 - x0) + static_cast<size_t>(x - x0)];
    }
    // Only inside the reserved region.
    float& ref(int x, int y) {
        return _c[static_cast<size_t>(y - y0) * static_cast<size_t>(x1 - x0) + static_cast<size_t>(x - x0)];
    }
    // The reserved region.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

private:
    int _width, _height;
    std::vector<float> _c;
};

// Even-odd fill of one or more closed contours, in pixel coordinates (y down), anti-aliased
// with exact horizontal coverage and eight sub-rows per pixel.
void fillContours(Coverage& cov, const std::vector<std::vector<Point>>& contours);
// A stroke of `width` along the path, round joins and caps; dashes of `dashOn` / `dashOff`
// pixels along it when dashOn > 0.
void strokePath(Coverage& cov, const std::vector<Point>& path, bool closed, double width, double dashOn = 0,
                double dashOff = 0);

// Outlines of the basic shapes, in pixel coordinates (y down), clockwise on screen.
std::vector<Point> rectPath(double x, double y, double w, double h, double radius);
std::vector<Point> ellipsePath(double x, double y, double w, double h);

// An RGBA picture, straight alpha, rows top first.
class Canvas {
public:
    Canvas(int width, int height);
    int width() const { return _width; }
    int height() const { return _height; }
    const std::vector<uint8_t>& pixels() const { return _px; }
    std::vector<uint8_t>& pixels() { return _px; }

    void fill(const Rgba& c);
    // Source-over with the colour returned for each covered pixel.
    template <class ColourAt>
    void paint(const Coverage& cov, ColourAt colourAt);
    void paint(const Coverage& cov, const Rgba& c) {
        paint(cov, [&](int, int) { return c; });
    }
    // Vertical gradient: `top` at row yTop, `bottom` at row yBottom.
    void paintGradient(const Coverage& cov, const Rgba& top, const Rgba& bottom, double yTop, double yBottom);
    // Removes the covered part: alpha falls to 0 where the coverage is full (windows, holes).
    void clear(const Coverage& cov);
    // Paints only onto what is already there: the alpha of every pixel stays as it was, so text
    // never changes a mask or a hit area.
    void paintAtop(const Coverage& cov, const Rgba& c);

    // Copies `src` scaled by an area average into the rectangle (x, y, w, h), composited over
    // what is there.
    void drawScaled(const Canvas& src, int x, int y, int w, int h);
    void checkerboard(int x, int y, int w, int h, int cell, const Rgba& a, const Rgba& b);

    bool isOpaque() const;
    // Bounding box of the pixels with alpha > 0; false when there are none.
    bool inkBounds(int& x0, int& y0, int& x1, int& y1) const;
    // Average luminance (0..1) of the visible pixels in the rectangle, weighted by alpha.
    double luminance(int x0, int y0, int x1, int y1) const;

private:
    void blend(size_t i, const Rgba& c, float coverage);

    int _width, _height;
    std::vector<uint8_t> _px;
};

template <class ColourAt>
void Canvas::paint(const Coverage& cov, ColourAt colourAt) {
    for (int y = cov.y0; y < cov.y1; ++y)
        for (int x = cov.x0; x < cov.x1; ++x) {
            float c = cov.at(x, y);
            if (c > 0) blend((static_cast<size_t>(y) * _width + x) * 4, colourAt(x, y), c);
        }
}

}  // namespace assetgen
