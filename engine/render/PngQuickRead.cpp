#include "render/PngQuickRead.h"

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine {
namespace {

uint32_t bigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

bool isType(const uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// Each thread keeps one decompressor: it is a few tens of kilobytes and stateless between files.
libdeflate_decompressor* threadDecompressor() {
    struct Free {
        void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
    };
    thread_local std::unique_ptr<libdeflate_decompressor, Free> decompressor(libdeflate_alloc_decompressor());
    return decompressor.get();
}

// The rows are inflated into the back of the caller's buffer and unfiltered, a pixel at a time,
// into RGBA rows from its front: each output pixel lands at or before the input bytes still to
// be read, so one buffer does for both. A row's prior (the row above) is read from the output,
// always four bytes a pixel.
#ifdef __SSE2__
// Four bytes from `p` as 16-bit lanes (a three-byte pixel brings its neighbour's first byte,
// which lands in the alpha lane and is replaced).
__m128i load4(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(v)), _mm_setzero_si128());
}

__m128i abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

template <int InBpp, int Filter>
void unfilterRow(const uint8_t* in, const uint8_t* prior, uint8_t* out, uint32_t width) {
    const __m128i low = _mm_set1_epi16(0xff);
    // Pictures without alpha get an opaque alpha lane.
    const __m128i keep = InBpp == 4 ? _mm_set1_epi16(-1) : _mm_set_epi16(0, 0, 0, 0, 0, -1, -1, -1);
    const __m128i opaque = InBpp == 4 ? _mm_setzero_si128() : _mm_set_epi16(0, 0, 0, 0, 0xff, 0, 0, 0);
    __m128i a = _mm_setzero_si128(), c = _mm_setzero_si128();
    for (uint32_t x = 0; x < width; ++x) {
        __m128i value = load4(in + size_t(x) * InBpp);
        const __m128i b = Filter >= 2 ? load4(prior + size_t(x) * 4) : _mm_setzero_si128();
        if constexpr (Filter == 1) value = _mm_add_epi16(value, a);
        if constexpr (Filter == 2) value = _mm_add_epi16(value, b);
        if constexpr (Filter == 3) value = _mm_add_epi16(value, _mm_srli_epi16(_mm_add_epi16(a, b), 1));
        if constexpr (Filter == 4) {
            const __m128i p = _mm_sub_epi16(b, c), q = _mm_sub_epi16(a, c);
            const __m128i pa = abs16(p), pb = abs16(q), pc = abs16(_mm_add_epi16(p, q));
            const __m128i smallest = _mm_min_epi16(_mm_min_epi16(pa, pb), pc);
            // a where pa is smallest, else b where pb is, else c: the format's order of ties.
            const __m128i useA = _mm_cmpeq_epi16(pa, smallest), useB = _mm_cmpeq_epi16(pb, smallest);
            __m128i predicted = _mm_or_si128(_mm_and_si128(useB, b), _mm_andnot_si128(useB, c));
            predicted = _mm_or_si128(_mm_and_si128(useA, a), _mm_andnot_si128(useA, predicted));
            value = _mm_add_epi16(value, predicted);
        }
        value = _mm_or_si128(_mm_and_si128(_mm_and_si128(value, low), keep), opaque);
        const uint32_t packed = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(value, value)));
        std::memcpy(out + size_t(x) * 4, &packed, 4);
        a = value;
        c = b;
    }
}
#else
int paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

template <int InBpp, int Filter>
void unfilterRow(const uint8_t* in, const uint8_t* prior, uint8_t* out, uint32_t width) {
    uint8_t left[4] = {0, 0, 0, 0}, upLeft[4] = {0, 0, 0, 0};
    for (uint32_t x = 0; x < width; ++x) {
        uint8_t value[4] = {0, 0, 0, 0xff}, up[4] = {0, 0, 0, 0};
        std::memcpy(value, in + size_t(x) * InBpp, InBpp);
        if (Filter >= 2) std::memcpy(up, prior + size_t(x) * 4, 4);
        for (int ch = 0; ch < InBpp; ++ch) {
            const int predicted = Filter == 1 ? left[ch]
                                  : Filter == 2 ? up[ch]
                                  : Filter == 3 ? (left[ch] + up[ch]) >> 1
                                  : Filter == 4 ? paeth(left[ch], up[ch], upLeft[ch])
                                                : 0;
            value[ch] = uint8_t(value[ch] + predicted);
        }
        std::memcpy(out + size_t(x) * 4, value, 4);
        std::memcpy(left, value, 4);
        std::memcpy(upLeft, up, 4);
    }
}
#endif

template <int InBpp>
bool unfilterRow(uint8_t filter, const uint8_t* in, const uint8_t* prior, uint8_t* out, uint32_t width) {
    switch (filter) {
    case 0: unfilterRow<InBpp, 0>(in, prior, out, width); return true;
    case 1: unfilterRow<InBpp, 1>(in, prior, out, width); return true;
    case 2: unfilterRow<InBpp, 2>(in, prior, out, width); return true;
    case 3: unfilterRow<InBpp, 3>(in, prior, out, width); return true;
    case 4: unfilterRow<InBpp, 4>(in, prior, out, width); return true;
    default: return false;
    }
}

}  // namespace

bool PngQuickRead::open(const uint8_t* data, size_t size, uint32_t maxSide, uint64_t maxPixels) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    _compressed.clear();
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return false;

    // The chunks: a header first, the compressed rows in consecutive data chunks, an end chunk.
    bool header = false, ended = false, inData = false, dataDone = false;
    for (size_t pos = 8; !ended;) {
        if (size - pos < 12) return false;
        const uint32_t length = bigEndian32(data + pos);
        if (length > 0x7fffffffu || size - pos - 12 < length) return false;
        const uint8_t* type = data + pos + 4;
        const uint8_t* body = type + 4;
        if (libdeflate_crc32(0, type, length + 4) != bigEndian32(body + length)) return false;
        pos += 12 + size_t(length);
        if (!header) {
            if (!isType(type, "IHDR") || length != 13) return false;
            width = bigEndian32(body);
            height = bigEndian32(body + 4);
            const uint8_t depth = body[8], colour = body[9];
            if (width == 0 || height == 0 || width > maxSide || height > maxSide ||
                uint64_t(width) * height > maxPixels)
                return false;
            if (depth != 8 || (colour != 2 && colour != 6) || body[10] != 0 || body[11] != 0 || body[12] != 0)
                return false;
            _channels = colour == 6 ? 4 : 3;
            hasAlpha = colour == 6;
            header = true;
            continue;
        }
        if (isType(type, "IDAT")) {
            if (dataDone) return false;
            inData = true;
            _compressed.insert(_compressed.end(), body, body + length);
        } else {
            if (inData) dataDone = true;
            if (isType(type, "IEND")) ended = true;
            // A palette or a transparent colour changes the pixels, and critical chunks (upper
            // case first letter) the general reader must judge: both are left to it.
            else if (isType(type, "tRNS") || isType(type, "PLTE") || (type[0] & 0x20) == 0)
                return false;
        }
    }
    return dataDone;
}

size_t PngQuickRead::inflatedBytes() const { return size_t(height) * (size_t(width) * _channels + 1); }

size_t PngQuickRead::bufferBytes() const {
    // Room before the inflated rows so that no output pixel overtakes the input (none is needed
    // with alpha, a byte a pixel less one per row without), and a spare byte after them.
    const size_t before = _channels == 4 ? 0 : size_t(height) * (width - 1);
    return before + inflatedBytes() + 1;
}

bool PngQuickRead::decode(uint8_t* buffer, const std::function<void(uint8_t* row, uint32_t y)>& rowDone) {
    const size_t inflated = inflatedBytes();
    uint8_t* rows = buffer + bufferBytes() - 1 - inflated;
    rows[inflated] = 0;
    size_t consumed = 0;
    if (libdeflate_zlib_decompress_ex(threadDecompressor(), _compressed.data(), _compressed.size(), rows, inflated,
                                      &consumed, nullptr) != LIBDEFLATE_SUCCESS ||
        consumed != _compressed.size())
        return false;

    const size_t inRow = size_t(width) * _channels + 1, outRow = size_t(width) * 4;
    std::vector<uint8_t> zeros(outRow, 0);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* in = rows + size_t(y) * inRow;
        uint8_t* out = buffer + size_t(y) * outRow;
        const uint8_t* prior = y == 0 ? zeros.data() : out - outRow;
        const bool known = _channels == 4 ? unfilterRow<4>(in[0], in + 1, prior, out, width)
                                          : unfilterRow<3>(in[0], in + 1, prior, out, width);
        if (!known) return false;
        if (rowDone && y > 0) rowDone(out - outRow, y - 1);
    }
    if (rowDone) rowDone(buffer + size_t(height - 1) * outRow, height - 1);
    return true;
}

bool PngQuickRead::read(const uint8_t* data, size_t size, uint32_t maxSide, uint64_t maxPixels,
                        PixelBuffer<uint8_t>* rgba) {
    if (!open(data, size, maxSide, maxPixels)) return false;
    PixelBuffer<uint8_t> pixels(bufferBytes());
    if (!decode(pixels.data())) return false;
    pixels.resize(size_t(width) * height * 4);
    *rgba = std::move(pixels);
    return true;
}

}  // namespace engine
