/*
 * Turns pictures into pixman images for the compositor: straight RGBA becomes premultiplied 32-bit
 * words or opaque 5-6-5 rows in _bits, and _image is a pixman image laid over that memory. Pixels
 * come from an Image at once, from a file through a Decode shared with a worker, or from a
 * RenderTarget whose image is shared. A file's size is known first and its pixels later, so
 * waitForPixels runs the decode itself if no worker has begun it, and otherwise sleeps until it
 * ends. Draws take views of a part, cached by rectangle, tint and list number.
 */
#include "render/Texture2D.h"

#include <pixman.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <condition_variable>
#include <mutex>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "base/Log.h"
#include "render/Image.h"
#include "render/PngQuickRead.h"
#include "render/RenderTarget.h"
#include "render/WorkerPool.h"

namespace engine {
namespace {

struct Premultiplied {
    bool opaque;  // every pixel fully opaque
    bool ink;     // white wherever it is not transparent (text)
};

// Straight RGBA bytes to premultiplied 0xAARRGGBB words; `out` may be `src`. Each channel
// becomes (c * a + 127) / 255, worked out as ((t + (t >> 8)) >> 8) with t = c * a + 128, which is
// the same for every c and a and needs no division.
Premultiplied premultiply(const uint8_t* src, size_t pixels, uint32_t* out) {
    size_t i = 0;
    // Alphas are ANDed together, and the result stays 255 only if every one of them is 255. With
    // no pixels both answers come out true.
    uint32_t allAlpha = 255;
    bool ink = true;  // white wherever it is not transparent
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    // Lanes 0 to 2 of each pixel are multiplied by its alpha and lane 3 by 255, which the rounding
    // turns back into the alpha itself. The largest sum, 255 * 255 + 128 = 65153, still fits an
    // unsigned 16-bit lane.
    const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1), alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    __m128i smallest = _mm_set1_epi8(char(0xff)), sameAsAlpha = _mm_set1_epi16(-1);
    auto twoPixels = [&](__m128i px) {
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i scale = _mm_or_si128(_mm_and_si128(alpha, colour), alphaLane);  // alpha itself stays
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(px, scale), half);
        t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        // Ink is judged on the premultiplied result: a channel equal to alpha counts as white.
        // Transparent pixels pass as 0 == 0, and so does a near miss lost in rounding, such as 254
        // at alpha 1, which becomes 1.
        sameAsAlpha = _mm_and_si128(sameAsAlpha, _mm_cmpeq_epi16(t, alpha));
        // R G B A lanes to B G R A: the word 0xAARRGGBB in memory order.
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
    };
    for (; i + 4 <= pixels; i += 4) {
        // All four pixels are loaded before any is stored, which is what lets `out` be `src`.
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        smallest = _mm_min_epu8(smallest, px);
        const __m128i low = twoPixels(_mm_unpacklo_epi8(px, zero)), high = twoPixels(_mm_unpackhi_epi8(px, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
    alignas(16) uint8_t lowest[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(lowest), smallest);
    // Bytes 3, 7, 11 and 15 hold the smallest alpha met in each of the four columns; the colour
    // bytes between them are ignored.
    for (int k = 3; k < 16; k += 4) allAlpha &= lowest[k] == 255 ? 255u : 0u;
    ink = _mm_movemask_epi8(sameAsAlpha) == 0xffff;
#endif
    for (; i < pixels; ++i) {
        const uint8_t* p = src + i * 4;
        const uint32_t a = p[3];
        const uint32_t r = (p[0] * a + 127) / 255, g = (p[1] * a + 127) / 255, b = (p[2] * a + 127) / 255;
        allAlpha &= a;
        ink = ink && r == a && g == a && b == a;
        out[i] = a << 24 | r << 16 | g << 8 | b;
    }
    return {allAlpha == 255, ink};
}

// Straight RGBA bytes to 16-bit 5-6-5 rows of `stride` bytes, alpha dropped; a row's spare
// bytes are cleared.
void toRGB565(const uint8_t* src, int w, int h, int stride, uint8_t* base) {
#ifdef __SSE2__
    // Four pixels a step, each channel scaled with the premultiply's division-free rounding.
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    // Red and blue scale to 0..31 and green to 0..63; the zero in the fourth lane drops alpha.
    const __m128i scale = _mm_set_epi16(0, 31, 63, 31, 0, 31, 63, 31);
    const __m128i place = _mm_set_epi16(0, 1, 32, 2048, 0, 1, 32, 2048);  // << 11, << 5, << 0
    auto twoPixels = [&](__m128i px) {
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(px, scale), half);
        t = _mm_mullo_epi16(_mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8), place);
        // Two ORs with swapped lanes gather a pixel's three channels: first neighbours are merged,
        // then pairs, so every lane of the pixel ends up with the whole 5-6-5 word. That is why
        // only lanes 0 and 4 are read below.
        t = _mm_or_si128(t, _mm_shufflelo_epi16(_mm_shufflehi_epi16(t, _MM_SHUFFLE(2, 3, 0, 1)), _MM_SHUFFLE(2, 3, 0, 1)));
        return _mm_or_si128(t, _mm_shufflelo_epi16(_mm_shufflehi_epi16(t, _MM_SHUFFLE(1, 0, 3, 2)), _MM_SHUFFLE(1, 0, 3, 2)));
    };
#endif
    for (int y = 0; y < h; ++y) {
        uint8_t* rowStart = base + size_t(y) * stride;
        auto* row = reinterpret_cast<uint16_t*>(rowStart);
        int x = 0;
#ifdef __SSE2__
        for (; x + 4 <= w; x += 4, src += 16) {
            const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
            const __m128i low = twoPixels(_mm_unpacklo_epi8(px, zero)), high = twoPixels(_mm_unpackhi_epi8(px, zero));
            const uint16_t words[4] = {uint16_t(_mm_extract_epi16(low, 0)), uint16_t(_mm_extract_epi16(low, 4)),
                                       uint16_t(_mm_extract_epi16(high, 0)), uint16_t(_mm_extract_epi16(high, 4))};
            std::memcpy(row + x, words, sizeof words);
        }
#endif
        for (; x < w; ++x, src += 4) {
            // For example (255, 128, 0) gives 31, 32 and 0, packed as 0xFC00.
            uint32_t r = (src[0] * 31u + 127) / 255, g = (src[1] * 63u + 127) / 255, b = (src[2] * 31u + 127) / 255;
            row[x] = uint16_t(r << 11 | g << 5 | b);
        }
        std::memset(rowStart + size_t(w) * 2, 0, size_t(stride) - size_t(w) * 2);
    }
}

// Bytes per row of a 5-6-5 picture `w` pixels wide: whole 32-bit words.
int strideRGB565(int w) { return ((w * 2 + 3) / 4) * 4; }

}  // namespace

// The pixels of a picture file on their way in. Whoever comes first runs the decode: a worker,
// or the engine thread when it needs the pixels before a worker got to them.
struct Texture2D::Decode {
    // Queued goes either to Running or to Cancelled, by a compare-exchange that one thread wins;
    // Running ends in Done. Whoever sees Done or Cancelled knows that `bits` will not be written
    // again.
    enum State { Queued, Running, Done, Cancelled };

    std::vector<uint8_t> bytes;
    std::string nameForLog;
    // Points into the texture's _bits and is not owned, so that buffer must neither move nor be
    // freed until the decode is done or cancelled.
    uint32_t* bits = nullptr;
    size_t bitsBytes = 0;  // the pixels and the spare room after them
    int width = 0, height = 0;
    PixelFormat format = PixelFormat::RGBA8888;
    bool opaque = false;  // written before the state turns Done
    std::atomic<int> state{Queued};
    std::mutex mutex;
    std::condition_variable finished;

    // Claims the decode and runs it to the end on the calling thread. A caller that loses the
    // claim returns at once, perhaps while the winner is still working, so whoever needs the
    // pixels calls wait instead.
    void runIfQueued() {
        int expected = Queued;
        if (!state.compare_exchange_strong(expected, Running)) return;
        // The common PNG and every JPEG go straight into the texture's memory, the rest through
        // an Image.
        bool filled = decodeCommonPng(), direct = filled;
        if (!direct && Image::isJpegData(bytes.data(), bytes.size())) {
            // Set even if the decode then fails, so that a broken JPEG is not tried a second time
            // through Image.
            direct = true;
            if (format == PixelFormat::RGBA8888) {
                // A JPEG has no alpha, so success and opacity are the same answer; a failure
                // leaves `opaque` false, matching the clear pixels written below.
                filled = opaque = Image::decodeJpegInto(bytes.data(), bytes.size(), nameForLog, width, height, bits);
            } else {
                auto* base = reinterpret_cast<uint8_t*>(bits);
                const int stride = strideRGB565(width);
                filled = Image::decodeJpegRows(bytes.data(), bytes.size(), nameForLog, width, height,
                                               [&](const uint8_t* rgba, int y) {
                                                   toRGB565(rgba, width, 1, stride, base + size_t(y) * size_t(stride));
                                               });
            }
        }
        Image image;
        if (!direct && image.initWithImageData(bytes.data(), bytes.size(), nameForLog)) {
            // `bits` was sized from the dimensions given at the start, so a decode of any other
            // size must not be copied into it.
            if (image.getWidth() != width || image.getHeight() != height) {
                log("Image: cannot load \"%s\": its size changed while it was read", nameForLog.c_str());
            } else if (format == PixelFormat::RGB565) {
                toRGB565(image.getData(), width, height, strideRGB565(width), reinterpret_cast<uint8_t*>(bits));
                filled = true;
            } else {
                opaque = premultiply(image.getData(), size_t(width) * size_t(height), bits).opaque;
                filled = true;
            }
        }
        // A picture that cannot be read shows as clear pixels (black for 5-6-5).
        if (!filled) {
            // This also wipes rows that a decode wrote before it failed.
            const size_t rowBytes = format == PixelFormat::RGB565 ? size_t(strideRGB565(width)) : size_t(width) * 4;
            std::memset(bits, 0, rowBytes * size_t(height));
        }
        // Swapping with an empty vector gives the file's memory back; clear() would keep the
        // capacity for as long as the texture holds this Decode.
        std::vector<uint8_t>().swap(bytes);
        {
            // The state changes under the mutex so that a waiter cannot test it, miss the
            // notification and then sleep for good.
            std::lock_guard<std::mutex> lock(mutex);
            state = Done;
        }
        finished.notify_all();
    }

    // The common PNG goes straight into the texture's memory, each row premultiplied in place as
    // soon as the row below it no longer reads it. A 5-6-5 texture is too small to inflate in, so
    // those go through memory each worker keeps for it (up to a background's size).
    bool decodeCommonPng() {
        PngQuickRead png;
        // The header must match the texture's size exactly; on any mismatch nothing has been
        // written and the picture goes through the slower routes.
        if (!png.open(bytes.data(), bytes.size(), uint32_t(std::max(width, height)), uint64_t(width) * uint64_t(height)) ||
            png.width != uint32_t(width) || png.height != uint32_t(height))
            return false;
        auto* base = reinterpret_cast<uint8_t*>(bits);
        if (format == PixelFormat::RGB565) {
            constexpr size_t kKept = 4u << 20;
            // One buffer per thread needs no locking and is reused from picture to picture; one
            // that has grown beyond 4 MiB is let go after use.
            thread_local PixelBuffer<uint8_t> scratch;
            scratch.resize(png.bufferBytes());
            const int stride = strideRGB565(width);
            const bool done = png.decode(scratch.data(), [&](uint8_t* row, uint32_t y) {
                toRGB565(row, width, 1, stride, base + size_t(y) * size_t(stride));
            });
            if (scratch.capacity() > kKept) PixelBuffer<uint8_t>().swap(scratch);
            return done;
        }
        // Inflating in place needs room beyond the pixels; if the spare bytes do not cover it, the
        // Image route takes over.
        if (png.bufferBytes() > bitsBytes) return false;
        bool allOpaque = true;
        const bool done = png.decode(base, [&](uint8_t* row, uint32_t) {
            auto* words = reinterpret_cast<uint32_t*>(row);
            // The premultiply stands left of the && so that it runs for every row, even once a row
            // has turned out not to be opaque.
            allOpaque = premultiply(row, size_t(width), words).opaque && allOpaque;
        });
        if (done) opaque = allOpaque;
        return done;
    }

    // Returns when the pixels are final or the decode is cancelled. If no worker has started, the
    // caller does the work and the wait below ends at once.
    void wait() {
        runIfQueued();
        std::unique_lock<std::mutex> lock(mutex);
        finished.wait(lock, [this] { return state == Done || state == Cancelled; });
    }

    // The texture goes away: a decode not started never starts; one running is waited for.
    void cancelOrWait() {
        // After a successful cancel the worker's posted task still runs, but it finds the state
        // changed and returns without touching `bits`.
        int expected = Queued;
        if (state.compare_exchange_strong(expected, Cancelled)) return;
        wait();
    }
};

Texture2D::~Texture2D() { reset(); }

// Returns the texture to empty, and the order matters. The decode goes first because a worker may
// be writing into _bits; views and _image go before _bits because they point into it, and views
// also before their use of _tinted's pixels ends.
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
    // Checked before reset, so a refused image leaves the texture's old content in place. A failed
    // allocation further down leaves it empty.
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
        // _hasAlpha takes the image's word, while _opaque and _ink were measured from the pixels,
        // so a picture can have an alpha channel and still be opaque.
        _hasAlpha = image->hasAlpha();
    }
    _filePath = image->getFilePath();
    return true;
}

bool Texture2D::allocatePixels(int width, int height, PixelFormat format, size_t spareBytes) {
    const bool rgb565 = format == PixelFormat::RGB565;
    const int stride = rgb565 ? strideRGB565(width) : width * 4;
    // Counted in 32-bit words, with the spare bytes rounded up: 10 by 4 in RGBA with 12 spare
    // bytes takes 40 + 3 = 43. A 5-6-5 row 5 wide needs 10 bytes and gets 12.
    _bits.resize(size_t(stride / 4) * size_t(height) + (spareBytes + 3) / 4);
    // pixman uses this memory without copying it, so _bits must not be resized while _image or a
    // view of it is alive.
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
    auto* texture = new Texture2D;
    if (!texture->initWithImageFile(path, format)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

// Reads the whole file but only parses its header here, so size and alpha are known on return
// while the pixels follow later. A file that cannot be read leaves the texture unchanged.
bool Texture2D::initWithImageFile(const std::string& path, PixelFormat format) {
    std::vector<uint8_t> bytes;
    std::string fullPath;
    if (!Image::readImageFile(path, &bytes, &fullPath)) return false;
    Image header;
    if (!Image::readHeader(bytes.data(), bytes.size(), path, &header)) return false;
    return initDecodingAhead(std::move(bytes), header.getWidth(), header.getHeight(), header.hasAlpha(), fullPath,
                             path, format);
}

bool Texture2D::initDecodingAhead(std::vector<uint8_t> bytes, int width, int height, bool hasAlpha,
                                  const std::string& filePath, const std::string& nameForLog, PixelFormat format) {
    if (width <= 0 || height <= 0) return false;
    reset();
    const bool rgb565 = format == PixelFormat::RGB565;
    // A PNG is inflated next to its pixels: up to a byte a row more than they take.
    if (!allocatePixels(width, height, format, rgb565 ? 0 : size_t(height) + 8)) return false;
    _hasAlpha = rgb565 ? false : hasAlpha;
    _opaque = rgb565;
    _filePath = filePath;
    auto decode = std::make_shared<Decode>();
    decode->bytes = std::move(bytes);
    decode->nameForLog = nameForLog;
    decode->bits = _bits.data();
    decode->bitsBytes = _bits.size() * sizeof(uint32_t);
    decode->width = width;
    decode->height = height;
    decode->format = format;
    decode->opaque = rgb565;  // alpha dropped: opaque whatever the file holds
    _decode = decode;
    // Every field is filled in before the post, since the worker reads them without a lock. The
    // task holds its own share of the Decode, so the state it checks outlives the texture.
    WorkerPool::getInstance()->post([decode] { decode->runIfQueued(); });
    return true;
}

bool Texture2D::initWithRenderTarget(RenderTarget* target) {
    if (!target || !target->getPixmanImage()) return false;
    reset();
    target->retain();
    _target = target;
    // The image is shared, not copied, so later draws into the target show up in this texture.
    // With its pixels open to change, it is never reported as opaque.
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
    // A 5-6-5 texture is opaque whatever the file holds, so it answers without waiting; an RGBA
    // one from a file blocks until its alphas have been seen.
    if (!_decode || _format == PixelFormat::RGB565) return _opaque;
    _decode->wait();
    return _decode->opaque;
}

pixman_image* Texture2D::getPixmanImage() const {
    waitForPixels();
    return _image;
}

// Finds a view of the same part and tint that this list has not taken yet, and stamps it. Two
// draws of one list therefore never share a pixman image, whose transform and filter are state of
// the image itself. Three equal draws in list 7 make three views, and list 8 can reuse all three.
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
    // _views takes over the caller's reference; the pointer returned is borrowed and is
    // unreferenced by reset or when its tinted copy is evicted.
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
    // pixman wants rows that start on a 32-bit word. RGBA offsets fit at any column; in 5-6-5,
    // column 2 starts at byte 4 and shares the texture's memory, while column 3 starts at byte 6
    // and does not.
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
    // A render target's pixels can change after a copy is made, which would leave the copy stale,
    // so none is kept for it.
    if (!_image || _target) return nullptr;
    auto same = [&](const Tinted& t) { return t.x == x && t.y == y && t.w == w && t.h == h && t.tint == tint; };
    if (pixman_image_t* image = reuseView(x, y, w, h, tint, list)) {
        // The pixels behind the view are stamped too, or the eviction below could pick a copy this
        // list is already using.
        for (Tinted& t : _tinted)
            if (same(t)) t.list = list;
        return image;
    }
    auto found = std::find_if(_tinted.begin(), _tinted.end(), same);
    if (found == _tinted.end()) {
        // Tints no draw asked for lately make room (an animated tint asks for a new one a frame).
        if (_tinted.size() >= kMaxTinted) {
            auto oldest = std::min_element(_tinted.begin(), _tinted.end(),
                                           [](const Tinted& a, const Tinted& b) { return a.list < b.list; });
            if (oldest->list == list) return nullptr;  // all taken by this list: drawn the slow way
            // Moved out rather than just erased: its rectangle and tint are still needed to find
            // its views, and its pixels stay alive until those views have been unreferenced.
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
        // Widens 8 bits to pixman's 16, with 255 * 257 = 65535. Tint 0xff8000 becomes 65535, 32896
        // and 0.
        auto wide = [](uint32_t v) { return uint16_t((v & 0xff) * 257); };
        const pixman_color_t color{wide(tint >> 16), wide(tint >> 8), wide(tint), 0xffff};
        pixman_image_t* multiply = tint == 0xffffff ? nullptr : pixman_image_create_solid_fill(&color);
        if (!copy || (tint != 0xffffff && !multiply)) {
            if (copy) pixman_image_unref(copy);
            if (multiply) pixman_image_unref(multiply);
            return nullptr;
        }
        // With component alpha each channel is multiplied by the mask's own channel. Otherwise
        // only the mask's alpha would count, and as that is full the tint would have no effect.
        if (multiply) pixman_image_set_component_alpha(multiply, 1);
        pixman_image_composite32(PIXMAN_OP_SRC, _image, multiply, copy, x, y, 0, 0, 0, 0, w, h);
        if (multiply) pixman_image_unref(multiply);
        // Frees only the pixman image; the pixels belong to `made`.
        pixman_image_unref(copy);
        // Moving a vector hands over its buffer, so views into the copies stay valid when _tinted
        // grows or shifts its elements.
        _tinted.push_back(std::move(made));
        found = _tinted.end() - 1;
    }
    found->list = list;
    // Each further draw of this tint in the same list gets its own image over the one set of
    // tinted pixels, so the multiplication is done once.
    return keepView(pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, found->bits.data(), w * 4), x, y, w, h, tint,
                    list);
}

}  // namespace engine
