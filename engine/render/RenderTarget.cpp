/*
 * Owns a buffer of premultiplied pixels and the pixman images that draw into it, and converts the
 * pixels to straight alpha for reading out. init makes the buffer and the main image; bandImage
 * adds further images over the same memory for the renderer's bands. Since recorded draws may
 * still be waiting, clear, readImage and the pixel getters go through finishDrawing before they
 * touch the buffer.
 */
#include "render/RenderTarget.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/WorkerPool.h"

namespace engine {
namespace {

// Larger than any screen or picture the game makes; guards against a negative or runaway size.
constexpr int kMaxSide = 16384;

uint32_t toByte(float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

RenderTarget* RenderTarget::create(int width, int height) {
    auto* target = new RenderTarget;
    if (target->init(width, height)) {
        target->autorelease();
        return target;
    }
    delete target;
    return nullptr;
}

bool RenderTarget::init(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        log("RenderTarget: cannot make a %dx%d target", width, height);
        return false;
    }
    // The allocator's block comes zeroed, which makes the target transparent black without a fill;
    // running out of memory throws instead of returning false.
    _bits = ClearedPixels<uint32_t>(size_t(width) * size_t(height));
    // The image borrows this memory, so `_bits` must not be resized while an image exists.
    _image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, _bits.data(), width * 4);
    if (!_image) {
        _bits.clear();
        log("RenderTarget: cannot make a %dx%d target", width, height);
        return false;
    }
    _width = width;
    _height = height;
    return true;
}

RenderTarget::~RenderTarget() {
    // The images go first; the pixels they point to are freed after this body, with the members.
    for (pixman_image* band : _bandImages)
        if (band) pixman_image_unref(band);
    if (_image) pixman_image_unref(_image);
}

uint32_t RenderTarget::premultipliedWord(const Color4F& color) {
    uint32_t a = toByte(color.a);
    // Adding 127 rounds to nearest: 200 at alpha 127 gives 100, where plain division gives 99.
    uint32_t r = (toByte(color.r) * a + 127) / 255, g = (toByte(color.g) * a + 127) / 255,
             b = (toByte(color.b) * a + 127) / 255;
    return a << 24 | r << 16 | g << 8 | b;
}

void RenderTarget::clear(const Color4F& color) {
    // Draws recorded earlier would otherwise be played back over the new colour.
    finishDrawing();
    const uint32_t word = premultipliedWord(color);
    // A screen-sized target is filled by the workers a stripe each: its pages are often still
    // untouched, and taking them is slow.
    constexpr size_t kStripe = 64 * 1024;
    const size_t words = _bits.size();
    // Rounded up: 1920 × 1080 is 2073600 words, so 32 stripes, the last one of 41984 words.
    const int stripes = int((words + kStripe - 1) / kStripe);
    if (stripes <= 1) {
        std::fill(_bits.begin(), _bits.end(), word);
        return;
    }
    uint32_t* bits = _bits.data();
    WorkerPool::getInstance()->forEach(stripes, [&](int i) {
        const size_t first = size_t(i) * kStripe;
        std::fill(bits + first, bits + std::min(words, first + kStripe), word);
    });
}

Image* RenderTarget::readImage() const {
    if (_bits.empty()) return nullptr;
    finishDrawing();
    std::vector<uint8_t> rgba(_bits.size() * 4);
    for (size_t i = 0; i < _bits.size(); ++i) {
        uint32_t p = _bits[i];
        uint32_t a = p >> 24;
        uint8_t* out = &rgba[i * 4];
        // No colour can be recovered at zero alpha, and the division below would be by zero.
        if (a == 0) {
            out[0] = out[1] = out[2] = out[3] = 0;
            continue;
        }
        if (a == 255) {  // most of a screen: premultiplied and straight are the same
            out[0] = uint8_t(p >> 16);
            out[1] = uint8_t(p >> 8);
            out[2] = uint8_t(p);
            out[3] = 255;
            continue;
        }
        // Rounds to nearest: 64 at alpha 128 gives 128. The limit catches a channel above its
        // alpha: 130 at 128 gives 259, which would wrap to 3.
        auto straight = [a](uint32_t c) { return uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
        out[0] = straight(p >> 16 & 0xff);
        out[1] = straight(p >> 8 & 0xff);
        out[2] = straight(p & 0xff);
        out[3] = uint8_t(a);
    }
    auto* image = new Image;
    if (!image->initWithRawData(rgba.data(), _width, _height, true)) {
        delete image;
        return nullptr;
    }
    image->autorelease();
    return image;
}

bool RenderTarget::saveToFile(const std::string& path, bool isRGBA) const {
    Image* image = readImage();
    return image && image->saveToFile(path, isRGBA);
}

// A pixman clip belongs to the image, so bands playing at once each need their own. The renderer
// asks for them before its workers start, so creating one here on first use is not raced.
pixman_image* RenderTarget::bandImage(int band) {
    if (band < 0 || band >= kMaxBands || !_image) return nullptr;
    if (!_bandImages[band])
        _bandImages[band] = pixman_image_create_bits(PIXMAN_a8r8g8b8, _width, _height, _bits.data(), _width * 4);
    return _bandImages[band];
}

void RenderTarget::finishDrawing() const {
    if (_pending) Renderer::getInstance()->flush();
}

const uint32_t* RenderTarget::getPixels() const {
    finishDrawing();
    return _bits.data();
}

// Waiting draws are played back first, or they would land on top of what the caller writes.
uint32_t* RenderTarget::getPixelsForWriting() {
    finishDrawing();
    return _bits.data();
}

}  // namespace engine
