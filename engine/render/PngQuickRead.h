#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
class PngQuickRead {
public:
    uint32_t width = 0;
    uint32_t height = 0;
    bool hasAlpha = false;

    // Reads the chunks: true when the file is the kind this reader takes. `maxSide` and
    // `maxPixels` are the general reader's limits; a larger picture is left to it.
    bool open(const uint8_t* data, size_t size, uint32_t maxSide, uint64_t maxPixels);
    // The bytes decode needs: at least the width × height × 4 of the RGBA rows.
    size_t bufferBytes() const;
    // After open: the picture as straight RGBA rows from the start of `buffer` (bufferBytes()
    // long; the rest is scratch). `rowDone`, when given, gets each row once nothing reads it
    // any more, to change in place, top first. False when the data turns out damaged (the
    // buffer then holds anything).
    bool decode(uint8_t* buffer, const std::function<void(uint8_t* row, uint32_t y)>& rowDone = {});
    // Both at once into `rgba`, resized to width × height × 4; untouched on false.
    bool read(const uint8_t* data, size_t size, uint32_t maxSide, uint64_t maxPixels, PixelBuffer<uint8_t>* rgba);

private:
    size_t inflatedBytes() const;

    std::vector<uint8_t> _compressed;
    uint32_t _channels = 0;
};

}  // namespace engine
