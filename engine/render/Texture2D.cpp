#include "render/Texture2D.h"

#include <pixman.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "base/Log.h"
#include "render/Image.h"
#include "render/RenderTarget.h"
#include "render/WorkerPool.h"

namespace engine {
namespace {

struct Premultiplied {
    bool opaque;  // every pixel fully opaque
    bool ink;     // white wherever it is not transparent (text)
};

// Straight RGBA bytes to premultiplied 0xAARRGGBB words.
Premultiplied premultiply(const uint8_t* src, size_t pixels, uint32_t* out) {
    uint32_t allAlpha = 255;
    bool ink = true;
    for (size_t i = 0; i < pixels; ++i, src += 4) {
        uint32_t a = src[3];
        allAlpha &= a;
        uint32_t r = (src[0] * a + 127) / 255, g = (src[1] * a + 127) / 255, b = (src[2] * a + 127) / 255;
        ink = ink && r == a && g == a && b == a;
        out[i] = a << 24 | r << 16 | g << 8 | b;
    }
    return {allAlpha == 255, ink};
}

// Straight RGBA bytes to 16-bit 5-6-5 rows of `stride` bytes, alpha dropped.
void toRGB565(const uint8_t* src, int w, int h, int stride, uint8_t* base) {
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(base + size_t(y) * stride);
        for (int x = 0; x < w; ++x, src += 4) {
            uint32_t r = (src[0] * 31u + 127) / 255, g = (src[1] * 63u + 127) / 255, b = (src[2] * 31u + 127) / 255;
            row[x] = uint16_t(r << 11 | g << 5 | b);
        }
    }
}

// Bytes per row of a 5-6-5 picture `w` pixels wide: whole 32-bit words.
int strideRGB565(int w) { return ((w * 2 + 3) / 4) * 4; }

}  // namespace

// The pixels of a picture file on their way in. Whoever comes first runs the decode: a worker,
// or the engine thread when it needs the pixels before a worker got to them.
struct Texture2D::Decode {
    enum State { Queued, Running, Done, Cancelled };

    std::vector<uint8_t> bytes;
    std::string nameForLog;
    uint32_t* bits = nullptr;
    int width = 0, height = 0;
    PixelFormat format = PixelFormat::RGBA8888;
    bool opaque = false;  // written before the state turns Done
    std::atomic<int> state{Queued};
    std::mutex mutex;
    std::condition_variable finished;

    void runIfQueued() {
        int expected = Queued;
        if (!state.compare_exchange_strong(expected, Running)) return;
        Image image;
        if (image.initWithImageData(bytes.data(), bytes.size(), nameForLog)) {
            if (image.getWidth() != width || image.getHeight() != height)
                log("Image: cannot load \"%s\": its size changed while it was read", nameForLog.c_str());
            else if (format == PixelFormat::RGB565)
                toRGB565(image.getData(), width, height, strideRGB565(width), reinterpret_cast<uint8_t*>(bits));
            else
                opaque = premultiply(image.getData(), size_t(width) * size_t(height), bits).opaque;
        }
        std::vector<uint8_t>().swap(bytes);
        {
            std::lock_guard<std::mutex> lock(mutex);
            state = Done;
        }
        finished.notify_all();
    }

    void wait() {
        runIfQueued();
        std::unique_lock<std::mutex> lock(mutex);
        finished.wait(lock, [this] { return state == Done || state == Cancelled; });
    }

    // The texture goes away: a decode not started never starts; one running is waited for.
    void cancelOrWait() {
        int expected = Queued;
        if (state.compare_exchange_strong(expected, Cancelled)) return;
        wait();
    }
};

Texture2D::~Texture2D() { reset(); }

void Texture2D::reset() {
    if (_decode) {
        _decode->cancelOrWait();
        _decode.reset();
    }
    for (View& view : _views) pixman_image_unref(view.image);
    _views.clear();
    _tinted.clear();
    if (_image) pixman_image_unref(_image);
    _image = nullptr;
    safeRelease(_target);
    _bits.clear();
    _width = _height = 0;
    _opaque = false;
    _ink = false;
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
    if (!allocatePixels(w, h, format)) return false;
    const uint8_t* src = image->getData();
    if (format == PixelFormat::RGB565) {
        toRGB565(src, w, h, strideRGB565(w), reinterpret_cast<uint8_t*>(_bits.data()));
        _hasAlpha = false;
        _opaque = true;
    } else {
        const Premultiplied made = premultiply(src, size_t(w) * h, _bits.data());
        _opaque = made.opaque;
        _ink = made.ink;
        _hasAlpha = image->hasAlpha();
    }
    _filePath = image->getFilePath();
    return true;
}

bool Texture2D::allocatePixels(int width, int height, PixelFormat format) {
    const bool rgb565 = format == PixelFormat::RGB565;
    const int stride = rgb565 ? strideRGB565(width) : width * 4;
    _bits.assign(size_t(stride / 4) * size_t(height), 0);
    _image = pixman_image_create_bits(rgb565 ? PIXMAN_r5g6b5 : PIXMAN_a8r8g8b8, width, height, _bits.data(), stride);
    if (!_image) {
        log("Texture2D: cannot make a %dx%d texture", width, height);
        _bits.clear();
        return false;
    }
    _width = width;
    _height = height;
    _format = format;
    return true;
}

Texture2D* Texture2D::createWithImageFile(const std::string& path, PixelFormat format) {
    std::vector<uint8_t> bytes;
    std::string fullPath;
    if (!Image::readImageFile(path, &bytes, &fullPath)) return nullptr;
    Image header;
    if (!Image::readHeader(bytes.data(), bytes.size(), path, &header)) return nullptr;
    auto* texture = new Texture2D;
    if (!texture->initDecodingAhead(std::move(bytes), header.getWidth(), header.getHeight(), header.hasAlpha(),
                                    fullPath, path, format)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

bool Texture2D::initDecodingAhead(std::vector<uint8_t> bytes, int width, int height, bool hasAlpha,
                                  const std::string& filePath, const std::string& nameForLog, PixelFormat format) {
    if (width <= 0 || height <= 0) return false;
    reset();
    if (!allocatePixels(width, height, format)) return false;
    const bool rgb565 = format == PixelFormat::RGB565;
    _hasAlpha = rgb565 ? false : hasAlpha;
    _opaque = rgb565;
    _filePath = filePath;
    auto decode = std::make_shared<Decode>();
    decode->bytes = std::move(bytes);
    decode->nameForLog = nameForLog;
    decode->bits = _bits.data();
    decode->width = width;
    decode->height = height;
    decode->format = format;
    decode->opaque = rgb565;  // alpha dropped: opaque whatever the file holds
    _decode = decode;
    WorkerPool::getInstance()->post([decode] { decode->runIfQueued(); });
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
    _opaque = false;
    return true;
}

void Texture2D::waitForPixels() const {
    if (_decode) _decode->wait();
}

bool Texture2D::isOpaque() const {
    if (!_decode || _format == PixelFormat::RGB565) return _opaque;
    _decode->wait();
    return _decode->opaque;
}

pixman_image* Texture2D::getPixmanImage() const {
    waitForPixels();
    return _image;
}

pixman_image* Texture2D::reuseView(int x, int y, int w, int h, uint32_t tint, unsigned list) {
    for (View& view : _views) {
        if (view.list != list && view.x == x && view.y == y && view.w == w && view.h == h && view.tint == tint) {
            view.list = list;
            return view.image;
        }
    }
    return nullptr;
}

pixman_image* Texture2D::keepView(pixman_image* image, int x, int y, int w, int h, uint32_t tint, unsigned list) {
    if (!image) return nullptr;
    // Filtering at the part's edge must never read its neighbours on the texture.
    pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(image, PIXMAN_REPEAT_NONE);
    _views.push_back({x, y, w, h, image, list, tint});
    return image;
}

pixman_image* Texture2D::viewForList(int x, int y, int w, int h, unsigned list) {
    if (pixman_image_t* image = reuseView(x, y, w, h, kUntinted, list)) return image;
    if (!_image) return nullptr;
    pixman_format_code_t format = pixman_image_get_format(_image);
    const int bytesPerPixel = PIXMAN_FORMAT_BPP(format) / 8;
    const int stride = pixman_image_get_stride(_image);
    auto* base = reinterpret_cast<uint8_t*>(pixman_image_get_data(_image));
    const size_t offset = size_t(y) * size_t(stride) + size_t(x) * size_t(bytesPerPixel);
    pixman_image_t* image = nullptr;
    if (offset % 4 == 0) {
        image = pixman_image_create_bits(format, w, h, reinterpret_cast<uint32_t*>(base + offset), stride);
    } else {
        // A 16-bit picture starting at an odd column: copied out (such textures never change).
        image = pixman_image_create_bits(format, w, h, nullptr, 0);
        if (image) pixman_image_composite32(PIXMAN_OP_SRC, _image, nullptr, image, x, y, 0, 0, 0, 0, w, h);
    }
    return keepView(image, x, y, w, h, kUntinted, list);
}

pixman_image* Texture2D::copyViewForList(int x, int y, int w, int h, uint32_t tint, unsigned list) {
    if (!_image || _target) return nullptr;
    if (pixman_image_t* image = reuseView(x, y, w, h, tint, list)) {
        for (Tinted& t : _tinted)
            if (t.x == x && t.y == y && t.w == w && t.h == h && t.tint == tint) t.list = list;
        return image;
    }
    auto same = [&](const Tinted& t) { return t.x == x && t.y == y && t.w == w && t.h == h && t.tint == tint; };
    auto found = std::find_if(_tinted.begin(), _tinted.end(), same);
    if (found == _tinted.end()) {
        // Tints no draw asked for lately make room (an animated tint asks for a new one a frame).
        if (_tinted.size() >= kMaxTinted) {
            auto oldest = std::min_element(_tinted.begin(), _tinted.end(),
                                           [](const Tinted& a, const Tinted& b) { return a.list < b.list; });
            if (oldest->list == list) return nullptr;  // all taken by this list: drawn the slow way
            const Tinted gone = std::move(*oldest);
            _tinted.erase(oldest);
            _views.erase(std::remove_if(_views.begin(), _views.end(),
                                        [&](const View& v) {
                                            const bool its = v.x == gone.x && v.y == gone.y && v.w == gone.w &&
                                                             v.h == gone.h && v.tint == gone.tint;
                                            if (its) pixman_image_unref(v.image);
                                            return its;
                                        }),
                         _views.end());
        }
        waitForPixels();
        Tinted made{x, y, w, h, tint, std::vector<uint32_t>(size_t(w) * size_t(h)), list};
        pixman_image_t* copy = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, made.bits.data(), w * 4);
        auto wide = [](uint32_t v) { return uint16_t((v & 0xff) * 257); };
        const pixman_color_t color{wide(tint >> 16), wide(tint >> 8), wide(tint), 0xffff};
        pixman_image_t* multiply = tint == 0xffffff ? nullptr : pixman_image_create_solid_fill(&color);
        if (!copy || (tint != 0xffffff && !multiply)) {
            if (copy) pixman_image_unref(copy);
            if (multiply) pixman_image_unref(multiply);
            return nullptr;
        }
        if (multiply) pixman_image_set_component_alpha(multiply, 1);
        pixman_image_composite32(PIXMAN_OP_SRC, _image, multiply, copy, x, y, 0, 0, 0, 0, w, h);
        if (multiply) pixman_image_unref(multiply);
        pixman_image_unref(copy);
        _tinted.push_back(std::move(made));
        found = _tinted.end() - 1;
    }
    found->list = list;
    return keepView(pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, found->bits.data(), w * 4), x, y, w, h, tint,
                    list);
}

}  // namespace engine
