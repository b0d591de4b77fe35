#include "render/PngQuickRead.h"

#include "render/PngRows.h"

#include <libdeflate.h>

#include <cstring>
#include <functional>
#include <memory>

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

// The rows are inflated into the back of the caller's buffer and unfiltered, a pixel at a time,
// into RGBA rows from its front: each output pixel lands at or before the input bytes still to
// be read, so one buffer does for both. A row's prior (the row above) is read from the output,
// always four bytes a pixel.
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
        if (!pngRows::unfilter(in[0], int(_channels), in + 1, prior, out, width)) return false;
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
