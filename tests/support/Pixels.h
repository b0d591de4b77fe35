#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "base/Color.h"
#include "render/Image.h"

namespace engine::test {

// A w × h picture, autoreleased; `colour(x, y)` gives the straight RGBA of the pixel at x from
// the left and y from the BOTTOM, the way the game measures points.
inline Image* pictureImage(int w, int h, const std::function<Color4B(int x, int y)>& colour) {
    std::vector<uint8_t> px;
    px.reserve(size_t(w) * h * 4);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            Color4B c = colour(x, h - 1 - row);
            px.insert(px.end(), {c.r, c.g, c.b, c.a});
        }
    auto* image = new Image;
    image->initWithRawData(px.data(), w, h);
    image->autorelease();
    return image;
}

// A picture of one colour (straight RGBA), autoreleased.
inline Image* solidImage(int w, int h, Color4B c) {
    return pictureImage(w, h, [c](int, int) { return c; });
}

// Straight RGBA of pixel (x, y), row 0 at the top, as read back.
inline Color4B pixelAt(const Image* image, int x, int y) {
    const uint8_t* p = image->getData() + (size_t(y) * image->getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Each channel within `tolerance` of the expected one.
inline ::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance) {
    auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a))
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << "," << int(actual.a)
               << ") expected (" << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ","
               << int(expected.a) << ") within " << tolerance;
    return ::testing::AssertionSuccess();
}

}  // namespace engine::test
