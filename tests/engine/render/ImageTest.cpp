/*
 * Checks that Image writes and reads PNG and JPEG files correctly and fails cleanly on bad ones.
 * Pictures are built from known pixels, saved into the fixture's folder, loaded again and
 * compared, exactly for PNG and within a tolerance for JPEG. Where Image cannot write the wanted
 * layout, the file is made with libpng directly; broken files are made by damaging the bytes of
 * good ones. The failure tests also count log lines, so an extra message fails them too.
 */
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "RenderTestSupport.h"
#include "platform/FileUtils.h"
#include "render/Image.h"

using namespace engine;
using rendertest::RenderTest;

namespace {

// A 7 × 5 picture whose every pixel differs, with a smooth colour ramp (so that JPEG keeps it
// close) and an alpha ramp from transparent to opaque.
std::vector<uint8_t> rampPixels(int w, int h) {
    // The formulas suit small sizes only: red passes 255 and wraps from x = 11 and green from y =
    // 8, and a single pixel would divide by zero in the alpha. At 7 × 5 the last pixel is 160,
    // 160, 170 with alpha 255 * 34 / 34 = 255.
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.insert(px.end(), {uint8_t(40 + 20 * x), uint8_t(60 + 25 * y), uint8_t(120 + 5 * x + 5 * y),
                                 uint8_t(255 * (y * w + x) / (w * h - 1))});
    return px;
}

std::vector<uint8_t> readFile(const std::string& p) {
    // Stream buffer iterators copy each byte as it is, whitespace included; a file that cannot be
    // opened gives an empty vector.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& p, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // can be read straight away.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

size_t find(const std::vector<uint8_t>& bytes, std::initializer_list<uint8_t> marker) {
    auto it = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    // Returns the offset of the marker's first byte. Callers must test for npos before they index
    // with it.
    return it == bytes.end() ? std::string::npos : size_t(it - bytes.begin());
}

}  // namespace

using ImageFile = RenderTest;

TEST_F(ImageFile, SurvivesAWriteReadRoundTripInEachFormat) {
    const int w = 7, h = 5;
    std::vector<uint8_t> src = rampPixels(w, h);
    Image image;
    ASSERT_TRUE(image.initWithRawData(src.data(), w, h));

    struct Case {
        const char* name;
        bool isRGBA;
        bool expectAlpha;
        int tolerance;  // per channel; JPEG is lossy
    } cases[] = {
        {"rgba.png", true, true, 0},
        {"rgb.png", false, false, 0},
        {"photo.jpg", true, false, 16},
        {"photo.JPEG", true, false, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(image.saveToFile(path(c.name), c.isRGBA));
        Image back;
        ASSERT_TRUE(back.initWithImageFile(path(c.name)));
        EXPECT_EQ(back.getWidth(), w);
        EXPECT_EQ(back.getHeight(), h);
        EXPECT_EQ(back.hasAlpha(), c.expectAlpha);
        // A fatal check, because the loop below indexes the data by the expected size of 7 * 5 * 4
        // = 140 bytes.
        ASSERT_EQ(back.getDataLen(), size_t(w * h * 4));
        int worst = 0;
        for (int i = 0; i < w * h; ++i) {
            // Alpha is left out here and compared exactly below. The first pixel has alpha 0, and
            // its colour of 40, 60, 120 must still come back from the PNG, so colours may not be
            // multiplied by alpha on the way.
            for (int ch = 0; ch < 3; ++ch) worst = std::max(worst, std::abs(back.getData()[i * 4 + ch] - src[i * 4 + ch]));
            uint8_t alpha = c.expectAlpha ? src[i * 4 + 3] : 255;
            ASSERT_EQ(back.getData()[i * 4 + 3], alpha) << "pixel " << i;
        }
        EXPECT_LE(worst, c.tolerance);
    }
    // Nothing but the pictures is left in the folder: the temporary files were renamed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 4);
}

// Noise does not compress: the PNG comes out larger than the pixels, fast or hard, and still
// reads back exactly.
TEST_F(ImageFile, APngOfNoiseRoundTripsCompressedFastOrHard) {
    const int w = 257, h = 131;
    std::vector<uint8_t> noise(size_t(w) * h * 4);
    uint32_t state = 12345;
    // A generator with a fixed seed, so every run gets the same bytes. Unsigned overflow wraps by
    // definition, and the top eight bits are taken because the low bits of such a generator repeat
    // after short cycles.
    for (uint8_t& byte : noise) byte = uint8_t((state = state * 1664525u + 1013904223u) >> 24);
    Image image;
    ASSERT_TRUE(image.initWithRawData(noise.data(), w, h));
    for (bool smallest : {false, true}) {
        SCOPED_TRACE(smallest ? "smallest" : "fast");
        const std::string file = path(smallest ? "hard.png" : "fast.png");
        ASSERT_TRUE(image.saveToFile(file, true, smallest));
        // Confirms that the data really is incompressible, so that the save has to cope with
        // output longer than the 257 * 131 * 4 = 134668 bytes of input.
        EXPECT_GT(readFile(file).size(), noise.size());
        Image back;
        ASSERT_TRUE(back.initWithImageFile(file));
        ASSERT_EQ(back.getDataLen(), noise.size());
        EXPECT_EQ(std::memcmp(back.getData(), noise.data(), noise.size()), 0);
    }
}

TEST_F(ImageFile, ReadsAnAssetNameAlongTheSearchPaths) {
    Image* image = rendertest::solidImage(3, 2, {10, 20, 30, 255});
    // saveToFile does not create folders, so this one has to exist first.
    std::filesystem::create_directories(dir.path("pics"));
    ASSERT_TRUE(image->saveToFile(path("pics/a.png")));
    FileUtils::getInstance()->setSearchPaths({dir.path()});
    Image back;
    EXPECT_TRUE(back.initWithImageFile("pics/a.png"));
    // The image reports the resolved path and not the asset name it was asked for.
    EXPECT_EQ(back.getFilePath(), path("pics/a.png"));
    EXPECT_TRUE(rendertest::near(rendertest::pixelAt(&back, 2, 1), {10, 20, 30, 255}, 0));
    // Takes this test's folder off the search paths of the shared instance again.
    FileUtils::getInstance()->setSearchPaths({});
}

// Palette, grey, 16-bit and transparency-chunk PNGs all come out as 8-bit RGBA.
TEST_F(ImageFile, NormalisesEveryPngLayoutToRgba8888) {
    struct Case {
        const char* name;
        png_uint_32 format;
        std::vector<uint8_t> bytes;  // two pixels in the file's layout
        std::vector<uint8_t> colormap;
        bool expectAlpha;
        Color4B first, second;
    } cases[] = {
        {"grey", PNG_FORMAT_GRAY, {0, 200}, {}, false, {0, 0, 0, 255}, {200, 200, 200, 255}},
        {"grey-alpha", PNG_FORMAT_GA, {90, 0, 250, 128}, {}, true, {90, 90, 90, 0}, {250, 250, 250, 128}},
        {"16-bit", PNG_FORMAT_LINEAR_RGB_ALPHA, {0, 0, 0xff, 0xff, 0, 0, 0xff, 0xff, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff},
         {}, true, {0, 255, 0, 255}, {0, 0, 255, 255}},
        {"palette", PNG_FORMAT_RGBA_COLORMAP, {1, 0}, {255, 0, 0, 255, 0, 0, 255, 64}, true, {0, 0, 255, 64},
         {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        png_image png;
        // libpng requires the control structure to be zeroed and its version set before use.
        std::memset(&png, 0, sizeof png);
        png.version = PNG_IMAGE_VERSION;
        png.width = 2;
        png.height = 1;
        png.format = c.format;
        // Four bytes per map entry, so the palette's eight bytes make two entries; the other
        // layouts get 0 and a null map.
        png.colormap_entries = png_uint_32(c.colormap.size() / 4);
        const void* colormap = c.colormap.empty() ? nullptr : c.colormap.data();
        // The first 0 keeps 16-bit data from being reduced to 8 bits; the second is the row
        // stride, where 0 means rows without padding.
        ASSERT_TRUE(png_image_write_to_file(&png, path("in.png").c_str(), 0, c.bytes.data(), 0, colormap)) << png.message;
        Image image;
        ASSERT_TRUE(image.initWithImageFile(path("in.png")));
        EXPECT_EQ(image.hasAlpha(), c.expectAlpha);
        EXPECT_TRUE(rendertest::near(rendertest::pixelAt(&image, 0, 0), c.first, 0));
        EXPECT_TRUE(rendertest::near(rendertest::pixelAt(&image, 1, 0), c.second, 0));
    }
}

// Every broken file fails with exactly one log line naming it, and nothing crashes (the
// sanitizer build runs this too).
TEST_F(ImageFile, BrokenOrMissingFilesFailWithOneLogLine) {
    Image* good = rendertest::solidImage(16, 16, {200, 30, 30, 255});
    ASSERT_TRUE(good->saveToFile(path("good.png")));
    ASSERT_TRUE(good->saveToFile(path("good.jpg")));
    std::vector<uint8_t> png = readFile(path("good.png")), jpg = readFile(path("good.jpg"));

    auto truncated = [](std::vector<uint8_t> b) { b.resize(b.size() / 2); return b; };
    std::vector<uint8_t> pngCorrupt = png;
    size_t idat = find(pngCorrupt, {'I', 'D', 'A', 'T'});
    ASSERT_NE(idat, std::string::npos);
    pngCorrupt[idat + 6] ^= 0x5a;  // compressed data no longer matches its checksum
    std::vector<uint8_t> jpgCorrupt = jpg;
    size_t sof = find(jpgCorrupt, {0xFF, 0xC0});
    ASSERT_NE(sof, std::string::npos);
    // After the two marker bytes come two of length and one of precision, so the height is at +5
    // and +6.
    jpgCorrupt[sof + 5] = jpgCorrupt[sof + 6] = 0;  // a frame zero rows high

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // False only for the file that is never written, which separates a missing file from an
        // empty one.
        bool create = true;
    } cases[] = {
        {"truncated.png", truncated(png)},
        {"corrupt.png", pngCorrupt},
        {"truncated.jpg", truncated(jpg)},
        {"corrupt.jpg", jpgCorrupt},
        {"empty.png", {}},
        {"text.png", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"missing.png", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.create) writeFile(path(c.name), c.bytes);
        LogCapture logs;
        Image image;
        EXPECT_FALSE(image.initWithImageFile(path(c.name)));
        // A failed load must leave no pixel data behind.
        EXPECT_EQ(image.getData(), nullptr);
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_NE(logs.texts()[0].find(path(c.name)), std::string::npos) << logs.texts()[0];
        // The factory below goes through its own load and must log its own single line.
        logs.clear();
        EXPECT_EQ(Image::createWithImageFile(path(c.name)), nullptr);
        EXPECT_EQ(logs.lines().size(), 1u);
    }
}

TEST_F(ImageFile, SaveToAnUnwritablePlaceFailsAndLeavesTheOldFile) {
    Image* image = rendertest::solidImage(2, 2, {1, 2, 3, 255});
    ASSERT_TRUE(image->saveToFile(path("keep.png")));
    std::vector<uint8_t> before = readFile(path("keep.png"));
    LogCapture logs;
    EXPECT_FALSE(image->saveToFile(path("no-such-folder/x.png")));
    // Fails because of the ending: .bmp is not a format that can be saved.
    EXPECT_FALSE(image->saveToFile(path("keep.bmp")));
    EXPECT_EQ(logs.lines().size(), 2u);
    Image empty;
    // An image without pixels is aimed at the existing file on purpose, so the check below shows
    // that the refusal comes before the old file is touched.
    EXPECT_FALSE(empty.saveToFile(path("keep.png")));
    EXPECT_EQ(readFile(path("keep.png")), before);
}
