/*
 * Checks the quick PNG reader against libpng, using small pictures made in memory. samplePixels
 * makes the pixels, encode turns them into a PNG, and libpngRgba decodes that file again for the
 * expected bytes. One test compares the two readers over the row filters, and another feeds files
 * the quick reader must refuse and passes them on to Image. Where SSE2 is built in, a last test
 * runs the row filters directly on noise, with no PNG file around them. The seeds are constants,
 * so each run sees the same bytes.
 */
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "render/Image.h"
#include "render/PngQuickRead.h"
#include "render/PngRows.h"

using namespace engine;

namespace {

// Both sides are odd, so a row does not end on a multiple of four or eight pixels: 37 is nine
// groups of four and one left over.
constexpr uint32_t kW = 37, kH = 23;

// Pixels with edges, ramps and noise, so that every filter has something to predict.
std::vector<uint8_t> samplePixels(int channels) {
    std::vector<uint8_t> px;
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x)
            for (int c = 0; c < channels; ++c) {
                // The seed advances for ramp samples too, and its unsigned overflow wraps by
                // definition, so the sequence is the same everywhere.
                seed = seed * 1103515245u + 12345u;
                const uint8_t noise = uint8_t(seed >> 24);
                // Columns 0 to 17 are the ramp and the rest noise. With three channels the ramp
                // peaks at 9 * 17 + 40 * 2 + 22 = 255 and never wraps; a fourth channel can wrap
                // past 255.
                px.push_back(uint8_t(x < kW / 2 ? 9 * x + 40 * c + y : noise));
            }
    return px;
}

// The picture written with libpng's writer, every row with `filters`, or with its default
// choice (the kind of file the asset pack has) when `filters` is 0.
std::vector<uint8_t> encode(const std::vector<uint8_t>& px, int channels, int filters, bool interlaced = false,
                            int depth = 8) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep d, png_size_t n) {
            auto* o = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            o->insert(o->end(), d, d + n);
        },
        nullptr);
    png_set_IHDR(png, info, kW, kH, depth, channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // PNG_FILTER_NONE is a nonzero flag, so asking for unfiltered rows is distinct from passing 0.
    if (filters) png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    png_write_info(png, info);
    const size_t rowBytes = size_t(kW) * channels * (depth / 8);
    std::vector<uint8_t> wide;
    for (uint32_t y = 0; y < kH; ++y) {
        const uint8_t* row = px.data() + size_t(y) * kW * channels;
        if (depth == 16) {
            wide.assign(rowBytes, 0);
            // Doubling a byte, 0x28 to 0x2828, makes the 16-bit sample v * 257, which reduces to
            // exactly v again. Both bytes being equal, their order does not matter.
            for (size_t i = 0; i < size_t(kW) * channels; ++i) wide[2 * i] = wide[2 * i + 1] = row[i];
            row = wide.data();
        }
        if (!interlaced) png_write_row(png, const_cast<uint8_t*>(row));
    }
    // Adam7 passes over the picture seven times, so libpng needs all rows at once instead of one
    // after another. These rows point straight into px, which holds 8-bit samples.
    if (interlaced) {
        std::vector<png_bytep> rows(kH);
        for (uint32_t y = 0; y < kH; ++y) rows[y] = const_cast<uint8_t*>(px.data()) + size_t(y) * kW * channels;
        png_write_image(png, rows.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// What libpng's own reader makes of the file, as straight RGBA.
std::vector<uint8_t> libpngRgba(const std::vector<uint8_t>& file) {
    png_image image;
    // The simplified API wants the struct zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size())) << image.message;
    // The format has to be set before PNG_IMAGE_SIZE, which computes the buffer from it: 37 * 23 *
    // 4 = 3404 bytes. A file without alpha comes out with 255 there.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> out(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) << image.message;
    png_image_free(&image);
    return out;
}

}  // namespace

// Every row filter, for pictures with and without alpha, gives libpng's bytes.
TEST(PngQuickRead, GivesTheGeneralReadersBytesForEveryFilter) {
    struct Case {
        const char* name;
        int filters;
    } cases[] = {{"writer's choice", 0},           {"none", PNG_FILTER_NONE}, {"sub", PNG_FILTER_SUB},
                 {"up", PNG_FILTER_UP},             {"average", PNG_FILTER_AVG}, {"paeth", PNG_FILTER_PAETH},
                 {"mixed", PNG_ALL_FILTERS}};
    for (int channels : {3, 4}) {
        const std::vector<uint8_t> px = samplePixels(channels);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (channels == 4 ? " RGBA" : " RGB"));
            const std::vector<uint8_t> file = encode(px, channels, c.filters);
            PngQuickRead quick;
            PixelBuffer<uint8_t> rgba;
            // A refusal ends the test here, since there would be no pixels to compare.
            ASSERT_TRUE(quick.read(file.data(), file.size(), 16384, 1u << 26, &rgba));
            EXPECT_EQ(quick.width, kW);
            EXPECT_EQ(quick.height, kH);
            EXPECT_EQ(quick.hasAlpha, channels == 4);
            EXPECT_EQ(std::vector<uint8_t>(rgba.begin(), rgba.end()), libpngRgba(file));
        }
    }
}

// Files it does not take are left to the general reader, which still reads the good ones and
// refuses the damaged ones.
TEST(PngQuickRead, LeavesOtherAndDamagedFilesToTheGeneralReader) {
    const std::vector<uint8_t> rgb = samplePixels(3);
    const std::vector<uint8_t> good = encode(rgb, 3, 0);
    std::vector<uint8_t> opaque;  // the same pixels as straight RGBA
    for (size_t i = 0; i < rgb.size(); i += 3) opaque.insert(opaque.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
    auto damaged = [&](size_t at) {
        std::vector<uint8_t> b = good;
        b[at] ^= 0x40;
        return b;
    };
    auto withChunk = [&](const char* type, std::vector<uint8_t> body) {
        // The new chunk goes straight after the header (8 + 25 bytes), with a right checksum.
        std::vector<uint8_t> chunk(12 + body.size(), 0);
        // Only the lowest of the four big-endian length bytes is set, so a body must stay under
        // 256 bytes.
        chunk[3] = uint8_t(body.size());
        std::memcpy(chunk.data() + 4, type, 4);
        std::copy(body.begin(), body.end(), chunk.begin() + 8);
        // A PNG chunk's checksum covers its type and body but not its length, hence the start at
        // offset 4.
        const uint32_t crc = uint32_t(crc32(0, chunk.data() + 4, unsigned(4 + body.size())));
        for (int k = 0; k < 4; ++k) chunk[8 + body.size() + size_t(k)] = uint8_t(crc >> (24 - 8 * k));
        std::vector<uint8_t> b = good;
        b.insert(b.begin() + 33, chunk.begin(), chunk.end());
        return b;
    };
    // The tRNS body names the colour 9, 40, 41. The ramp cannot contain it, as green there is red
    // plus 40, and the expected pixels, all opaque, need the noise to miss it too. Byte 30 lies in
    // the header's checksum (bytes 29 to 32). Counting back 20 bytes skips the 12-byte end chunk
    // and the data chunk's 4-byte checksum, landing in the checksum that closes the zlib stream.
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        bool generalReads;
    } cases[] = {
        {"interlaced", encode(rgb, 3, 0, true), true},
        {"16-bit", encode(rgb, 3, 0, false, 16), true},
        {"transparent colour", withChunk("tRNS", {0, 9, 0, 40, 0, 41}), true},
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2)), false},
        {"header checksum", damaged(30), false},
        {"compressed data", damaged(good.size() - 20), false},
        {"no end chunk", std::vector<uint8_t>(good.begin(), good.end() - 12), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PngQuickRead quick;
        // The marker values show that a refused read leaves the caller's buffer as it was.
        PixelBuffer<uint8_t> rgba = {1, 2, 3};
        EXPECT_FALSE(quick.read(c.file.data(), c.file.size(), 16384, 1u << 26, &rgba));
        EXPECT_EQ(rgba, (PixelBuffer<uint8_t>{1, 2, 3}));
        Image image;
        EXPECT_EQ(image.initWithImageData(c.file.data(), c.file.size()), c.generalReads);
        if (c.generalReads) {
            EXPECT_EQ(std::vector<uint8_t>(image.getData(), image.getData() + image.getDataLen()), opaque);
        }
    }
}

#ifdef __SSE2__
// The vector row filters and the plain ones (what a phone without them runs) agree on every
// filter, pixel size and short or long row, noise included.
TEST(PngQuickRead, PlainAndVectorRowFiltersAgree) {
    uint32_t seed = 99;
    auto noise = [&](size_t n) {
        std::vector<uint8_t> bytes(n);
        for (uint8_t& b : bytes) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
        return bytes;
    };
    for (int inBpp : {3, 4})
        for (uint32_t width : {1u, 2u, 5u, 64u, 333u})
            for (uint8_t filter = 0; filter <= 5; ++filter) {
                SCOPED_TRACE(testing::Message() << inBpp << " bytes, " << width << " wide, filter " << int(filter));
                // The prior row has four bytes per pixel even when the input has three, because it
                // stands for a row already widened to RGBA.
                const std::vector<uint8_t> in = noise(size_t(width) * inBpp + 1), prior = noise(size_t(width) * 4);
                std::vector<uint8_t> plain(size_t(width) * 4), vector(size_t(width) * 4);
                const bool known = filter <= 4;
                EXPECT_EQ(pngRows::unfilterPortable(filter, inBpp, in.data(), prior.data(), plain.data(), width), known);
                EXPECT_EQ(pngRows::unfilterVector(filter, inBpp, in.data(), prior.data(), vector.data(), width), known);
                // After an unknown filter the output rows are not compared; only the return values
                // count.
                if (known) {
                    EXPECT_EQ(plain, vector);
                }
            }
}
#endif
