/*
 * Checks text by measuring where its ink lands, not by comparing glyph shapes. A label is drawn
 * into a fresh target and read back, and inkOf reduces the picture to a pixel count, bounds and a
 * flag for red. The tests hold these against the label's box for each alignment and against the
 * expected colour after a change. The last test covers a font that cannot be loaded.
 */
#include "NodesTestSupport.h"
#include "render/Image.h"
#include "scene/Label.h"
#include "scene/RenderTexture.h"

using namespace engine;
using namespace nodestest;

namespace {

// An absolute path, because the fixture's search path holds only its own fresh folder. Where this
// font is not installed, the drawing tests stop at their null checks.
const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Where the drawn pixels lie, in target points (y up); empty when nothing was drawn.
struct Ink {
    int count = 0;
    // The starting values lie outside the small targets used here, so the first inked pixel sets
    // all four. With count 0 the bounds mean nothing and allRed is still true, so check count
    // first.
    int left = 1 << 20, right = -1, bottom = 1 << 20, top = -1;  // inclusive pixel bounds
    bool allRed = true;
};

Ink inkOf(Label* label, int w, int h) {
    RenderTexture* rt = RenderTexture::create(w, h);
    rt->begin();
    rt->visit(label);
    rt->end();
    Image* image = rt->newImage();
    Ink ink;
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            Color4B c = pixelAt(image, x, row);
            if (c.a == 0) continue;
            // Image rows run down from the top: in a target 80 high, row 0 becomes y = 79.
            const int y = h - 1 - row;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.bottom = std::min(ink.bottom, y);
            ink.top = std::max(ink.top, y);
            // Faint edge pixels count as ink, but only those more than half opaque are judged for
            // colour.
            if (c.a > 127 && (c.r < 200 || c.g > 40 || c.b > 40)) ink.allRed = false;
        }
    image->release();
    return ink;
}

using Labels = NodesTest;

}  // namespace

TEST_F(Labels, GlyphsAreDrawnInsideTheBoxAlignedAsAsked) {
    struct Case {
        const char* name;
        TextHAlignment h;
        TextVAlignment v;
        // Which part of the 100 × 60 box, placed at (10, 10), the ink's centre lies in.
        bool left, right, low, high;
    };
    const Case cases[] = {
        {"centred both ways", TextHAlignment::Center, TextVAlignment::Center, false, false, false, false},
        {"top left", TextHAlignment::Left, TextVAlignment::Top, true, false, false, true},
        {"bottom right", TextHAlignment::Right, TextVAlignment::Bottom, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label* label = Label::createWithTTF("Hi", kFont, 24, Size(100, 60), c.h, c.v);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), Size(100, 60));
        label->setPosition(60, 40);  // anchor (0.5, 0.5): the box spans (10, 10) to (110, 70)
        Ink ink = inkOf(label, 120, 80);
        ASSERT_GT(ink.count, 20);
        EXPECT_GE(ink.left, 10);
        EXPECT_LT(ink.right, 110);
        EXPECT_GE(ink.bottom, 10);
        EXPECT_LT(ink.top, 70);
        // The box's centre is (60, 40) and the limits lie 15 points to each side and 10 above and
        // below, so centred text must miss all four.
        const float midX = (ink.left + ink.right) / 2.0f, midY = (ink.bottom + ink.top) / 2.0f;
        EXPECT_EQ(midX < 45, c.left);
        EXPECT_EQ(midX > 75, c.right);
        EXPECT_EQ(midY < 30, c.low);
        EXPECT_EQ(midY > 50, c.high);
    }
}

TEST_F(Labels, TextAndColourCanChange) {
    Label* label = Label::createWithTTF("Cool!", kFont, 24, Size(100, 40), TextHAlignment::Center,
                                        TextVAlignment::Center);
    ASSERT_NE(label, nullptr);
    // With no position set, this anchor lays the 100 × 40 box exactly over the target.
    label->setAnchorPoint(Vec2(0, 0));
    EXPECT_EQ(label->getString(), "Cool!");
    EXPECT_EQ(label->getDescriptionText(), "Cool!");

    label->setTextColor(Color4B(255, 0, 0, 255));
    Ink red = inkOf(label, 100, 40);
    EXPECT_GT(red.count, 20);
    EXPECT_TRUE(red.allRed);

    // The node's colour multiplies the text colour: red times blue is black.
    label->setColor(Color3B(0, 0, 255));
    EXPECT_FALSE(inkOf(label, 100, 40).allRed);

    label->setString("");
    EXPECT_EQ(label->getDescriptionText(), "");
    EXPECT_EQ(inkOf(label, 100, 40).count, 0);
    EXPECT_EQ(label->getContentSize(), Size(100, 40));

    // Without a box the label takes the size of its text.
    Label* fitted = Label::createWithTTF("Hi", kFont, 24);
    ASSERT_NE(fitted, nullptr);
    EXPECT_GT(fitted->getContentSize().width, 10);
    EXPECT_LT(fitted->getContentSize().width, 60);
}

TEST_F(Labels, AMissingFontGivesNoLabelAndOneLogLine) {
    // Cleared so that the count below covers this one call.
    harness.log().clear();
    EXPECT_EQ(Label::createWithTTF("Hi", "fonts/missing.ttf", 24), nullptr);
    EXPECT_EQ(harness.log().texts().size(), 1u);
}
