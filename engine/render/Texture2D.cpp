#include "render/Texture2D.h"

#include <pixman.h>

#include "base/Log.h"
#include "render/Image.h"
#include "render/RenderTarget.h"

namespace engine {

Texture2D::~Texture2D() { reset(); }

void Texture2D::reset() {
    if (_image) pixman_image_unref(_image);
    _image = nullptr;
    safeRelease(_target);
    _bits.clear();
    _width = _height = 0;
    _filePath.clear();
}

Texture2D* Texture2D::createWithImage(Image* image, PixelFormat format) {
    auto* texture = new Texture2D;
    if (texture->initWithImage(image, format)) {
        texture->autorelease();
        return texture;
    }
    delete texture;
    return nullptr;
}

bool Texture2D::initWithImage(Image* image, PixelFormat format) {
    if (!image || !image->getData() || image->getWidth() <= 0 || image->getHeight() <= 0) {
        log("Texture2D: cannot make a texture from an empty image");
        return false;
    }
    reset();
    const int w = image->getWidth(), h = image->getHeight();
    const uint8_t* src = image->getData();
    pixman_format_code_t code;
    int stride;
    if (format == PixelFormat::RGB565) {
        stride = ((w * 2 + 3) / 4) * 4;
        _bits.assign(size_t(stride / 4) * h, 0);
        auto* base = reinterpret_cast<uint8_t*>(_bits.data());
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint16_t*>(base + size_t(y) * stride);
            for (int x = 0; x < w; ++x, src += 4) {
                uint32_t r = (src[0] * 31u + 127) / 255, g = (src[1] * 63u + 127) / 255, b = (src[2] * 31u + 127) / 255;
                row[x] = uint16_t(r << 11 | g << 5 | b);
            }
        }
        code = PIXMAN_r5g6b5;
        _hasAlpha = false;
    } else {
        stride = w * 4;
        _bits.resize(size_t(w) * h);
        for (size_t i = 0, n = size_t(w) * h; i < n; ++i, src += 4) {
            uint32_t a = src[3];
            uint32_t r = (src[0] * a + 127) / 255, g = (src[1] * a + 127) / 255, b = (src[2] * a + 127) / 255;
            _bits[i] = a << 24 | r << 16 | g << 8 | b;
        }
        code = PIXMAN_a8r8g8b8;
        _hasAlpha = image->hasAlpha();
    }
    _image = pixman_image_create_bits(code, w, h, _bits.data(), stride);
    if (!_image) {
        log("Texture2D: cannot make a %dx%d texture", w, h);
        _bits.clear();
        return false;
    }
    _width = w;
    _height = h;
    _format = format;
    _filePath = image->getFilePath();
    return true;
}

bool Texture2D::initWithRenderTarget(RenderTarget* target) {
    if (!target || !target->getPixmanImage()) return false;
    reset();
    target->retain();
    _target = target;
    _image = pixman_image_ref(target->getPixmanImage());
    _width = target->getWidth();
    _height = target->getHeight();
    _format = PixelFormat::RGBA8888;
    _hasAlpha = true;
    return true;
}

}  // namespace engine
