#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "base/Log.h"
#include "render/FontRenderer.h"
#include "support/TestFolder.h"

using namespace engine;

namespace {

const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Bounding box of the pixels with any coverage; empty (w = 0) when there is no ink.
struct Ink {
    int left = 0, top = 0, right = 0, bottom = 0;  // right/bottom one past the last inked pixel
    int width() const { return right - left; }
    float midX() const { return (left + right) / 2.0f; }
    float midY() const { return (top + bottom) / 2.0f; }
};

Ink inkOf(const TextBitmap& b) {
    Ink ink{b.width, b.height, 0, 0};
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.at(x, y) > 0) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
    if (ink.right == 0) ink = {};
    return ink;
}

// Which line slots (rows [i * lineHeight, (i + 1) * lineHeight) of top-aligned text) hold ink.
std::vector<bool> inkedLines(const TextBitmap& b, int lineHeight) {
    std::vector<bool> slots(static_cast<size_t>((b.height + lineHeight - 1) / lineHeight), false);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.at(x, y) > 0) slots[static_cast<size_t>(y / lineHeight)] = true;
    return slots;
}

int countInked(const std::vector<bool>& slots) { return static_cast<int>(std::count(slots.begin(), slots.end(), true)); }

class FontRendererTest : public ::testing::Test {
protected:
    void SetUp() override { setLogEcho(false); }
    void TearDown() override { setLogEcho(true); }
    FontRenderer fonts;
};

}  // namespace

TEST_F(FontRendererTest, FitsTheBitmapToTheTextWhenThereIsNoBox) {
    TextBitmap b = fonts.render("Hello", kFont, 32);
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(b.height, fonts.lineHeight(kFont, 32));
    EXPECT_EQ(b.alpha.size(), static_cast<size_t>(b.width) * b.height);
    Ink ink = inkOf(b);
    // The ink nearly fills the bitmap sideways: no box means no slack beyond side bearings.
    EXPECT_LE(ink.left, 4);
    EXPECT_GE(ink.right, b.width - 4);
    EXPECT_GT(ink.width(), 60);
}

TEST_F(FontRendererTest, BoxGivesTheBitmapItsSizeAndKeepsInkInside) {
    TextBitmap b = fonts.render("Are you sure you want to reset?", kFont, 32, Size(400, 160),
                                TextHAlignment::Center, TextVAlignment::Center);
    ASSERT_EQ(b.width, 400);
    ASSERT_EQ(b.height, 160);
    Ink ink = inkOf(b);
    EXPECT_GT(ink.width(), 100);
    EXPECT_GT(ink.top, 0);
    EXPECT_LT(ink.bottom, 160);
    // Too wide for one 400-pixel line: two lines, centred as a block.
    const int lh = fonts.lineHeight(kFont, 32);
    EXPECT_EQ(fonts.render("Are you sure you want to reset?", kFont, 32, Size(400, 0)).height, 2 * lh);
    EXPECT_NEAR(ink.midY(), 80, lh / 2);
}

TEST_F(FontRendererTest, AlignmentPlacesTheInkInTheBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float wantMidX;  // fraction of the box width
        float wantMidY;  // fraction of the box height
    };
    const Case cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, -1, -1},
        {TextHAlignment::Center, TextVAlignment::Center, 0.5f, 0.5f},
        {TextHAlignment::Right, TextVAlignment::Bottom, -1, -1},
    };
    const int W = 300, H = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.h));
        TextBitmap b = fonts.render("Mix", kFont, 40, Size(W, H), c.h, c.v);
        ASSERT_EQ(b.width, W);
        Ink ink = inkOf(b);
        ASSERT_GT(ink.width(), 0);
        switch (c.h) {
            case TextHAlignment::Left: EXPECT_LE(ink.left, 4); break;
            case TextHAlignment::Right: EXPECT_GE(ink.right, W - 4); break;
            case TextHAlignment::Center: EXPECT_NEAR(ink.midX(), W * c.wantMidX, 4); break;
        }
        switch (c.v) {
            case TextVAlignment::Top: EXPECT_LE(ink.top, 12); break;
            case TextVAlignment::Bottom: EXPECT_GE(ink.bottom, H - 14); break;
            // Cap-height text sits a little above the line's middle (room for descenders).
            case TextVAlignment::Center: EXPECT_NEAR(ink.midY(), H * c.wantMidY, 8); break;
        }
    }
    // Same text, same box: centring moves the ink right of where left alignment puts it.
    Ink left = inkOf(fonts.render("Mix", kFont, 40, Size(W, H), TextHAlignment::Left));
    Ink centre = inkOf(fonts.render("Mix", kFont, 40, Size(W, H), TextHAlignment::Center));
    EXPECT_NEAR(centre.left - left.left, (W - left.width()) / 2, 4);
    EXPECT_EQ(centre.width(), left.width());
}

TEST_F(FontRendererTest, WrappingMakesMoreLinesWithinTheWidth) {
    const std::string text = "This app does not have access to your camera.You can enable access in Privacy Setting";
    TextBitmap oneLine = fonts.render(text, kFont, 32);
    TextBitmap wide = fonts.render(text, kFont, 32, Size(700, 0));
    TextBitmap narrow = fonts.render(text, kFont, 32, Size(260, 0));
    const int lh = fonts.lineHeight(kFont, 32);
    EXPECT_EQ(oneLine.height, lh);
    EXPECT_EQ(wide.width, 700);
    EXPECT_GT(narrow.height / lh, wide.height / lh);
    EXPECT_EQ(countInked(inkedLines(narrow, lh)), narrow.height / lh);
    EXPECT_LE(inkOf(narrow).right, 260);

    // A word longer than the box is broken between its letters, and '\n' always breaks.
    TextBitmap longWord = fonts.render("Supercalifragilistic", kFont, 32, Size(120, 0));
    EXPECT_GE(longWord.height / lh, 3);
    EXPECT_EQ(inkedLines(fonts.render("one\ntwo\n\nfour", kFont, 32), lh),
              (std::vector<bool>{true, true, false, true}));
}

TEST_F(FontRendererTest, LinesBeyondTheBoxHeightAreClipped) {
    TextBitmap b = fonts.render("one two three four five six seven eight", kFont, 32, Size(120, 50));
    EXPECT_EQ(b.width, 120);
    EXPECT_EQ(b.height, 50);
    // The first line whole, the second cut by the bottom edge, the rest gone.
    EXPECT_EQ(inkedLines(b, fonts.lineHeight(kFont, 32)), (std::vector<bool>{true, true}));
}

TEST_F(FontRendererTest, NonAsciiTextRenders) {
    TextBitmap b = fonts.render("Crème brûlée", kFont, 24);
    ASSERT_FALSE(b.empty());
    // Malformed UTF-8 still renders the valid parts (the bad byte as a replacement glyph).
    EXPECT_FALSE(fonts.render(std::string("ok\xff"), kFont, 24).empty());
}

TEST_F(FontRendererTest, MissingOrCorruptFontLogsOnceAndGivesNothing) {
    test::TestFolder dir;
    const std::string corrupt = dir.path("corrupt_font.ttf");
    {
        std::ofstream out(corrupt, std::ios::binary);
        out << "\x00\x01\x00\x00 not really a font";
    }
    const std::string truncated = dir.path("truncated_font.ttf");
    {
        std::ifstream in(kFont, std::ios::binary);
        std::vector<char> bytes(2048);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::ofstream out(truncated, std::ios::binary);
        out.write(bytes.data(), in.gcount());
    }
    for (const std::string& path : {std::string("/no/such/font.ttf"), corrupt, truncated}) {
        SCOPED_TRACE(path);
        LogCapture capture;
        TextBitmap b = fonts.render("Hello", path, 32, Size(100, 40));
        EXPECT_TRUE(b.empty());
        EXPECT_EQ(b.width, 0);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_NE(capture.lines()[0].text.find(path), std::string::npos);
    }
    // A good font still works afterwards.
    EXPECT_FALSE(fonts.render("Hello", kFont, 32).empty());
}
