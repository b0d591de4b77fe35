#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/PixelBuffer.h"

namespace engine {

// The pictures a screen is built from are nearly all the same kind of PNG: 8-bit RGB or RGBA,
// not interlaced, without a palette or transparency chunk. This reads exactly that kind, with a
// fast inflate, into straight RGBA8888 rows (an RGB picture gets opaque alpha), the same bytes
// the general reader gives.
//
// It takes the file only when every chunk is whole and its checksum right, the compressed data
// inflates to exactly the rows the header promises and every row's filter is known. Anything
// else returns false with `rgba` untouched, and the caller reads the file the general way,
// which also says what is wrong with it.
struct PngQuickRead {
    uint32_t width = 0;
    uint32_t height = 0;
    bool hasAlpha = false;

    // `maxSide` and `maxPixels` are the general reader's limits; a larger picture is left to it.
    bool read(const uint8_t* data, size_t size, uint32_t maxSide, uint64_t maxPixels, PixelBuffer<uint8_t>* rgba);
};

}  // namespace engine
