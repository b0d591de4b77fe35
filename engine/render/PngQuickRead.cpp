#include "render/PngQuickRead.h"

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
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

#ifdef __SSE2__
// One pixel's bytes as 16-bit lanes. Three-byte pixels read a fourth byte, which every buffer
// here has after its last pixel, and write only their own three.
template <int Bpp>
__m128i loadPixel(const uint8_t* p) {
    uint32_t v = 0;
    std::memcpy(&v, p, Bpp == 4 ? 4 : 3);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(v)), _mm_setzero_si128());
}

template <int Bpp>
void storePixel(uint8_t* p, __m128i v) {
    const uint32_t packed = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
    std::memcpy(p, &packed, Bpp);
}

__m128i abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

// The average and Paeth filters predict each pixel from the one before it, so they run a pixel
// at a time with its channels side by side.
template <int Bpp>
void unfilterAverage(uint8_t* row, const uint8_t* prior, size_t bytes) {
    const __m128i mask = _mm_set1_epi16(0xff);
    __m128i a = _mm_setzero_si128();
    for (size_t i = 0; i < bytes; i += Bpp) {
        const __m128i b = loadPixel<Bpp>(prior + i);
        const __m128i x = _mm_add_epi16(loadPixel<Bpp>(row + i), _mm_srli_epi16(_mm_add_epi16(a, b), 1));
        a = _mm_and_si128(x, mask);
        storePixel<Bpp>(row + i, a);
    }
}

template <int Bpp>
void unfilterPaeth(uint8_t* row, const uint8_t* prior, size_t bytes) {
    const __m128i mask = _mm_set1_epi16(0xff);
    __m128i a = _mm_setzero_si128(), c = _mm_setzero_si128();
    for (size_t i = 0; i < bytes; i += Bpp) {
        const __m128i b = loadPixel<Bpp>(prior + i);
        const __m128i p = _mm_sub_epi16(b, c), q = _mm_sub_epi16(a, c);
        const __m128i pa = abs16(p), pb = abs16(q), pc = abs16(_mm_add_epi16(p, q));
        const __m128i smallest = _mm_min_epi16(_mm_min_epi16(pa, pb), pc);
        // a where pa is smallest, else b where pb is, else c: the format's order of ties.
        const __m128i useA = _mm_cmpeq_epi16(pa, smallest), useB = _mm_cmpeq_epi16(pb, smallest);
        __m128i predicted = _mm_or_si128(_mm_and_si128(useB, b), _mm_andnot_si128(useB, c));
        predicted = _mm_or_si128(_mm_and_si128(useA, a), _mm_andnot_si128(useA, predicted));
        a = _mm_and_si128(_mm_add_epi16(loadPixel<Bpp>(row + i), predicted), mask);
        storePixel<Bpp>(row + i, a);
        c = b;
    }
}
#else
uint8_t paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

template <int Bpp>
void unfilterAverage(uint8_t* row, const uint8_t* prior, size_t bytes) {
    for (size_t i = 0; i < Bpp; ++i) row[i] = uint8_t(row[i] + (prior[i] >> 1));
    for (size_t i = Bpp; i < bytes; ++i) row[i] = uint8_t(row[i] + ((row[i - Bpp] + prior[i]) >> 1));
}

template <int Bpp>
void unfilterPaeth(uint8_t* row, const uint8_t* prior, size_t bytes) {
    for (size_t i = 0; i < Bpp; ++i) row[i] = uint8_t(row[i] + prior[i]);
    for (size_t i = Bpp; i < bytes; ++i) row[i] = uint8_t(row[i] + paeth(row[i - Bpp], prior[i], prior[i - Bpp]));
}
#endif

// Undoes one row's filter in place. `prior` is the row above, already unfiltered (zeros for the
// first row). False for a filter type the format does not have.
template <int Bpp>
bool unfilterRow(uint8_t filter, uint8_t* row, const uint8_t* prior, size_t bytes) {
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (size_t i = Bpp; i < bytes; ++i) row[i] = uint8_t(row[i] + row[i - Bpp]);
        return true;
    case 2:
        for (size_t i = 0; i < bytes; ++i) row[i] = uint8_t(row[i] + prior[i]);
        return true;
    case 3:
        unfilterAverage<Bpp>(row, prior, bytes);
        return true;
    case 4:
        unfilterPaeth<Bpp>(row, prior, bytes);
        return true;
    default:
        return false;
    }
}

// The inflated rows (a filter byte, then the row) to straight RGBA.
template <int Bpp>
bool unfilterRows(uint8_t* filtered, uint32_t width, uint32_t height, uint8_t* rgba) {
    const size_t bytes = size_t(width) * Bpp;
    std::vector<uint8_t> zeros(bytes + 1, 0);
    const uint8_t* prior = zeros.data();
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = filtered + size_t(y) * (bytes + 1);
        uint8_t* out = rgba + size_t(y) * width * 4;
        if constexpr (Bpp == 4) {
            // The output row is unfiltered in place and is the next row's prior.
            std::memcpy(out, row + 1, bytes);
            if (!unfilterRow<4>(row[0], out, prior, bytes)) return false;
            prior = out;
        } else {
            if (!unfilterRow<3>(row[0], row + 1, prior, bytes)) return false;
            const uint8_t* in = row + 1;
            for (uint32_t x = 0; x < width; ++x, in += 3, out += 4) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                out[3] = 0xff;
            }
            prior = row + 1;
        }
    }
    return true;
}

}  // namespace

bool PngQuickRead::read(const uint8_t* data, size_t size, uint32_t maxSide, uint64_t maxPixels,
                        PixelBuffer<uint8_t>* rgba) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return false;

    // The chunks: a header first, the compressed rows in consecutive data chunks, an end chunk.
    std::vector<uint8_t> compressed;
    bool header = false, ended = false, inData = false, dataDone = false;
    uint32_t channels = 0;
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
            channels = colour == 6 ? 4 : 3;
            hasAlpha = colour == 6;
            header = true;
            continue;
        }
        if (isType(type, "IDAT")) {
            if (dataDone) return false;
            inData = true;
            compressed.insert(compressed.end(), body, body + length);
        } else {
            if (inData) dataDone = true;
            if (isType(type, "IEND")) ended = true;
            // A palette or a transparent colour changes the pixels, and critical chunks (upper
            // case first letter) the general reader must judge: both are left to it.
            else if (isType(type, "tRNS") || isType(type, "PLTE") || (type[0] & 0x20) == 0)
                return false;
        }
    }
    if (!dataDone) return false;

    const size_t rowBytes = size_t(width) * channels + 1;
    PixelBuffer<uint8_t> filtered(rowBytes * height + 1);  // a spare byte after the last pixel
    filtered.back() = 0;
    size_t consumed = 0;
    if (libdeflate_zlib_decompress_ex(threadDecompressor(), compressed.data(), compressed.size(), filtered.data(),
                                      rowBytes * height, &consumed, nullptr) != LIBDEFLATE_SUCCESS ||
        consumed != compressed.size())
        return false;

    PixelBuffer<uint8_t> pixels(size_t(width) * height * 4);
    const bool ok = channels == 4 ? unfilterRows<4>(filtered.data(), width, height, pixels.data())
                                  : unfilterRows<3>(filtered.data(), width, height, pixels.data());
    if (!ok) return false;
    *rgba = std::move(pixels);
    return true;
}

}  // namespace engine
