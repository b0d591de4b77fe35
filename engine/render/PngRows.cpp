/*
 * Rebuilds a PNG row by adding to each filtered byte a prediction made from the pixels to the
 * left, above and above left. unfilter takes the vector or the plain version, fixed when the
 * program is built; byFilter turns the row's filter number into a template constant, and a loop
 * compiled for it and the pixel size does the work. The left and upper left pixels are carried in
 * locals, so a row runs left to right, and rows go top first because `prior` is finished output.
 */
#include "render/PngRows.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine::pngRows {
namespace {

// `a` is left, `b` above, `c` above left; the one closest to a + b - c wins. For 10, 20 and 12
// that target is 18, the distances are 8, 2 and 6, and the result is 20.
int paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    // Ties go to a, then b, then c; another order would decode different pixels.
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

template <int InBpp, int Filter>
void portablePixels(const uint8_t* in, const uint8_t* prior, uint8_t* out, uint32_t width) {
    uint8_t left[4] = {0, 0, 0, 0}, upLeft[4] = {0, 0, 0, 0};
    for (uint32_t x = 0; x < width; ++x) {
        // With three-byte input nothing below writes the fourth byte, so alpha stays 0xff.
        uint8_t value[4] = {0, 0, 0, 0xff}, up[4] = {0, 0, 0, 0};
        std::memcpy(value, in + size_t(x) * InBpp, InBpp);
        // Filters 0 and 1 never read `prior`.
        if (Filter >= 2) std::memcpy(up, prior + size_t(x) * 4, 4);
        for (int ch = 0; ch < InBpp; ++ch) {
            // The average is taken in int, so 200 and 100 give 150 with no carry lost.
            const int predicted = Filter == 1 ? left[ch]
                                  : Filter == 2 ? up[ch]
                                  : Filter == 3 ? (left[ch] + up[ch]) >> 1
                                  : Filter == 4 ? paeth(left[ch], up[ch], upLeft[ch])
                                                : 0;
            // The sum wraps modulo 256, as the format wants: 250 + 10 becomes 4.
            value[ch] = uint8_t(value[ch] + predicted);
        }
        std::memcpy(out + size_t(x) * 4, value, 4);
        std::memcpy(left, value, 4);
        std::memcpy(upLeft, up, 4);
    }
}

// Runs `pixels` with the row's filter type as a constant; false for a type the format lacks.
template <class Pixels>
bool byFilter(uint8_t filter, Pixels pixels) {
    switch (filter) {
    case 0: pixels(std::integral_constant<int, 0>{}); return true;
    case 1: pixels(std::integral_constant<int, 1>{}); return true;
    case 2: pixels(std::integral_constant<int, 2>{}); return true;
    case 3: pixels(std::integral_constant<int, 3>{}); return true;
    case 4: pixels(std::integral_constant<int, 4>{}); return true;
    default: return false;
    }
}

#ifdef __SSE2__
// Four bytes from `p` as 16-bit lanes (a three-byte pixel brings its neighbour's first byte,
// which lands in the alpha lane and is replaced).
__m128i load4(const uint8_t* p) {
    // Copied through an integer because `p` need not be aligned.
    uint32_t v;
    std::memcpy(&v, p, 4);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(v)), _mm_setzero_si128());
}

// SSE2 has no 16-bit absolute value; the larger of v and -v gives it.
__m128i abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

// The same sums as portablePixels, one channel to a lane: `a` is left, `b` above, `c` above left.
// Lanes never mix, so the stray byte in a three-byte pixel's alpha lane cannot reach its colours.
template <int InBpp, int Filter>
void vectorPixels(const uint8_t* in, const uint8_t* prior, uint8_t* out, uint32_t width) {
    const __m128i low = _mm_set1_epi16(0xff);
    // Pictures without alpha get an opaque alpha lane.
    const __m128i keep = InBpp == 4 ? _mm_set1_epi16(-1) : _mm_set_epi16(0, 0, 0, 0, 0, -1, -1, -1);
    // The arguments run from the highest lane down, so 0xff lands in lane 3, alpha.
    const __m128i opaque = InBpp == 4 ? _mm_setzero_si128() : _mm_set_epi16(0, 0, 0, 0, 0xff, 0, 0, 0);
    __m128i a = _mm_setzero_si128(), c = _mm_setzero_si128();
    for (uint32_t x = 0; x < width; ++x) {
        __m128i value = load4(in + size_t(x) * InBpp);
        const __m128i b = Filter >= 2 ? load4(prior + size_t(x) * 4) : _mm_setzero_si128();
        if constexpr (Filter == 1) value = _mm_add_epi16(value, a);
        if constexpr (Filter == 2) value = _mm_add_epi16(value, b);
        if constexpr (Filter == 3) value = _mm_add_epi16(value, _mm_srli_epi16(_mm_add_epi16(a, b), 1));
        if constexpr (Filter == 4) {
            // With p = b - c and q = a - c, the third distance a + b - 2c is p + q, at most 510
            // either way, which fits a 16-bit lane.
            const __m128i p = _mm_sub_epi16(b, c), q = _mm_sub_epi16(a, c);
            const __m128i pa = abs16(p), pb = abs16(q), pc = abs16(_mm_add_epi16(p, q));
            const __m128i smallest = _mm_min_epi16(_mm_min_epi16(pa, pb), pc);
            // a where pa is smallest, else b where pb is, else c: the format's order of ties.
            const __m128i useA = _mm_cmpeq_epi16(pa, smallest), useB = _mm_cmpeq_epi16(pb, smallest);
            // Chosen from the last preference to the first, so that `a` overrides b where both are
            // smallest.
            __m128i predicted = _mm_or_si128(_mm_and_si128(useB, b), _mm_andnot_si128(useB, c));
            predicted = _mm_or_si128(_mm_and_si128(useA, a), _mm_andnot_si128(useA, predicted));
            value = _mm_add_epi16(value, predicted);
        }
        // The next pixel predicts from the bytes; the alpha a picture without it shows is set
        // beside that chain, not in it.
        value = _mm_and_si128(value, low);
        const __m128i shown = _mm_or_si128(_mm_and_si128(value, keep), opaque);
        // The lanes are already 0 to 255, so the saturating pack clamps nothing.
        const uint32_t packed = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(shown, shown)));
        std::memcpy(out + size_t(x) * 4, &packed, 4);
        a = value;
        c = b;
    }
}
#endif

}  // namespace

bool unfilterPortable(uint8_t filter, int inBpp, const uint8_t* in, const uint8_t* prior, uint8_t* out,
                      uint32_t width) {
    // An unknown filter returns false before any pixel is written.
    return byFilter(filter, [&](auto type) {
        inBpp == 4 ? portablePixels<4, type>(in, prior, out, width) : portablePixels<3, type>(in, prior, out, width);
    });
}

#ifdef __SSE2__
bool unfilterVector(uint8_t filter, int inBpp, const uint8_t* in, const uint8_t* prior, uint8_t* out,
                    uint32_t width) {
    return byFilter(filter, [&](auto type) {
        inBpp == 4 ? vectorPixels<4, type>(in, prior, out, width) : vectorPixels<3, type>(in, prior, out, width);
    });
}
#endif

bool unfilter(uint8_t filter, int inBpp, const uint8_t* in, const uint8_t* prior, uint8_t* out, uint32_t width) {
#ifdef __SSE2__
    return unfilterVector(filter, inBpp, in, prior, out, width);
#else
    return unfilterPortable(filter, inBpp, in, prior, out, width);
#endif
}

}  // namespace engine::pngRows
