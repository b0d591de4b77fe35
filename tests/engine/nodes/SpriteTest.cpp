/*
 * Draws sprites into small targets and compares the pixels with pictures written out as text. The
 * placement test uses a picture with four different quadrants, so a wrong turn or mirror shows as
 * letters in the wrong place, and the colour test blends a single pixel over a chosen background.
 * The other tests cover where a sprite's picture comes from, what happens to its size when that
 * picture is replaced or removed, and what a missing file leaves behind. Most sprites get a
 * lower-left anchor so that they start at the target's corner.
 */
#include <functional>

#include "NodesTestSupport.h"
#include "render/Image.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"

using namespace engine;
using namespace nodestest;

namespace {

// 4 × 4 points in four 2 × 2 quadrants: red top-left, green top-right, blue bottom-left, white
// bottom-right, so every turn and mirror of it looks different.
Texture2D* quadrantsTexture() {
    // Here y counts up from the bottom, so y >= 2 is the upper half, while the expected rows are
    // listed from the top.
    return pictureTexture(4, 4, [](int x, int y) {
        if (y >= 2) return x < 2 ? kRed : kGreen;
        return x < 2 ? kBlue : kWhite;
    });
}

// The default 8 × 8 target leaves room around a 4 × 4 picture, so a shift in any direction shows.
std::vector<std::string> drawn(Node* node, int w = 8, int h = 8) {
    RenderTexture* rt = RenderTexture::create(w, h);
    rt->begin();
    rt->visit(node);
    rt->end();
    return colours(rt->getRenderTarget());
}

Color4B drawnPixel(Node* node, const Color4B& background = Color4B()) {
    RenderTexture* rt = RenderTexture::create(1, 1);
    // The clear takes channels from 0 to 1, so the byte values are divided by 255. The default
    // background is transparent.
    rt->beginWithClear(background.r / 255.0f, background.g / 255.0f, background.b / 255.0f, background.a / 255.0f);
    rt->visit(node);
    rt->end();
    Image* image = rt->newImage();
    Color4B c = pixelAt(image, 0, 0);
    image->release();
    return c;
}

using Sprites = NodesTest;

}  // namespace

TEST_F(Sprites, CornersLandWhereTheTransformPutsThem) {
    struct Case {
        const char* name;
        std::function<void(Sprite*)> place;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"lower-left anchor, translated",
         [](Sprite* s) {
             // The picture covers x 1 to 5 and y 2 to 6, which is columns 1 to 4 of rows 2 to 5
             // from the top.
             s->setAnchorPoint(Vec2(0, 0));
             s->setPosition(1, 2);
         },
         {"........", "........", ".RRGG...", ".RRGG...", ".BBWW...", ".BBWW...", "........", "........"}},
        {"centred on its anchor",
         [](Sprite* s) { s->setPosition(4, 4); },
         {"........", "........", "..RRGG..", "..RRGG..", "..BBWW..", "..BBWW..", "........", "........"}},
        {"anchor at its top-right corner",
         [](Sprite* s) {
             s->setAnchorPoint(Vec2(1, 1));
             s->setPosition(8, 8);
         },
         {"....RRGG", "....RRGG", "....BBWW", "....BBWW", "........", "........", "........", "........"}},
        {"scaled about a lower-left anchor",
         [](Sprite* s) {
             s->setAnchorPoint(Vec2(0, 0));
             s->setScale(2);
         },
         {"RRRRGGGG", "RRRRGGGG", "RRRRGGGG", "RRRRGGGG", "BBBBWWWW", "BBBBWWWW", "BBBBWWWW", "BBBBWWWW"}},
        {"mirrored by a negative x scale",
         [](Sprite* s) {
             // The mirror line is the anchor at x = 4, so the picture keeps its place and red and
             // green swap sides.
             s->setPosition(4, 4);
             s->setScaleX(-1);
         },
         {"........", "........", "..GGRR..", "..GGRR..", "..WWBB..", "..WWBB..", "........", "........"}},
        {"turned a quarter clockwise",
         [](Sprite* s) {
             // A positive angle turns clockwise: red moves from top-left to top-right and blue
             // takes its place.
             s->setPosition(4, 4);
             s->setRotation(90);
         },
         {"........", "........", "..BBRR..", "..BBRR..", "..WWGG..", "..WWGG..", "........", "........"}},
        {"turned half way about an off-centre anchor",
         [](Sprite* s) {
             // Without the turn the picture would fill the upper-right quarter. Half a turn about
             // its own corner at (4, 4) swings it into the lower-left one.
             s->setAnchorPoint(Vec2(0, 0));
             s->setPosition(4, 4);
             s->setRotation(180);
         },
         {"........", "........", "........", "........", "WWBB....", "WWBB....", "GGRR....", "GGRR...."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sprite for each case, so no transform carries over into the next.
        Sprite* sprite = Sprite::createWithTexture(quadrantsTexture());
        c.place(sprite);
        EXPECT_EQ(drawn(sprite), c.expected);
    }
}

TEST_F(Sprites, ColourTintsOpacityFadesAndTheBlendModeApplies) {
    const Color4B picture{200, 100, 50, 255};
    const Color4B red{255, 0, 0, 255};
    struct Case {
        const char* name;
        Color3B tint;
        uint8_t opacity;
        BlendMode blend;
        Color4B background;
        Color4B expected;
    };
    // The tint multiplies each channel: 100 × 128 / 255 is about 50. Over a transparent
    // background, fading lowers only the alpha that is read back. Over red at opacity 128, the red
    // channel becomes 200 × 128 / 255 + 255 × 127 / 255, about 227. Additive stops at 255 where
    // 200 + 255 would pass it, and an opaque erase removes colour and alpha alike.
    const Case cases[] = {
        {"as drawn", Color3B::WHITE(), 255, BlendMode::Normal, {}, picture},
        {"tinted", Color3B(255, 128, 0), 255, BlendMode::Normal, {}, {200, 50, 0, 255}},
        {"half faded keeps its colour", Color3B::WHITE(), 128, BlendMode::Normal, {}, {200, 100, 50, 128}},
        {"tinted and faded", Color3B(0, 255, 255), 64, BlendMode::Normal, {}, {0, 100, 50, 64}},
        {"invisible at opacity 0", Color3B::WHITE(), 0, BlendMode::Normal, {}, {0, 0, 0, 0}},
        {"half faded over red", Color3B::WHITE(), 128, BlendMode::Normal, red, {227, 50, 25, 255}},
        {"added to red", Color3B::WHITE(), 255, BlendMode::Additive, red, {255, 100, 50, 255}},
        {"erasing red", Color3B::WHITE(), 255, BlendMode::Erase, red, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = Sprite::createWithTexture(solidTexture(1, 1, picture));
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setColor(c.tint);
        sprite->setOpacity(c.opacity);
        sprite->setBlendMode(c.blend);
        // The tolerance of 2 absorbs rounding in the blend and the read-back.
        EXPECT_TRUE(near(drawnPixel(sprite, c.background), c.expected, 2));
    }
}

TEST_F(Sprites, PicturesComeFromFilesTexturesAndFramesOrNotAtAll) {
    ASSERT_TRUE(pictureImage(4, 4, [](int x, int y) { return y >= 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite); })
                    ->saveToFile(path("quads.png")));

    Sprite* fromFile = Sprite::create("quads.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getContentSize(), Size(4, 4));
    EXPECT_EQ(fromFile->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The cache key is the name as it was asked for, not the full path in the test folder.
    EXPECT_EQ(fromFile->getTexture(), TextureCache::getInstance()->getTextureForKey("quads.png"));
    EXPECT_EQ(fromFile->getDescriptionPicture(), "quads.png");

    // The frame of a sprite carries its picture to another sprite.
    fromFile->setPosition(4, 4);
    Sprite* fromFrame = Sprite::createWithSpriteFrame(fromFile->getSpriteFrame());
    ASSERT_NE(fromFrame, nullptr);
    fromFrame->setPosition(4, 4);
    // Both sprites are centred on (4, 4), so equal drawings mean that the frame brought the same
    // picture along.
    EXPECT_EQ(drawn(fromFrame), drawn(fromFile));
    EXPECT_EQ(fromFrame->getDescriptionPicture(), "quads.png");

    // A part of the texture (texture pixels from the top-left): the green quadrant.
    Sprite* part = Sprite::createWithTexture(fromFile->getTexture(), Rect(2, 0, 2, 2));
    part->setAnchorPoint(Vec2(0, 0));
    // The size is that of the chosen part, not of the whole 4 × 4 texture.
    EXPECT_EQ(part->getContentSize(), Size(2, 2));
    EXPECT_EQ(drawn(part, 2, 2), (std::vector<std::string>{"GG", "GG"}));

    // Drops earlier log lines so that only the failed load is counted.
    harness.log().clear();
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
    EXPECT_EQ(harness.log().texts().size(), 1u);
}

TEST_F(Sprites, AnEmptySpriteDrawsNothingAndKeepsItsSize) {
    Sprite* empty = Sprite::create();
    empty->setContentSize(Size(8, 8));
    empty->setAnchorPoint(Vec2(0, 0));
    EXPECT_EQ(empty->getSpriteFrame(), nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(drawn(empty), std::vector<std::string>(8, "........"));

    // Taking the picture away from a sprite leaves its size.
    Sprite* sprite = Sprite::createWithTexture(quadrantsTexture());
    sprite->setAnchorPoint(Vec2(0, 0));
    // A null frame is accepted and removes the picture; the 4 × 4 size it had set stays.
    sprite->setSpriteFrame(nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(4, 4));
    EXPECT_EQ(drawn(sprite), std::vector<std::string>(8, "........"));
}

TEST_F(Sprites, ReplacingThePictureTakesTheNewSize) {
    Sprite* sprite = Sprite::createWithTexture(solidTexture(2, 2, kRed));
    sprite->setAnchorPoint(Vec2(0, 0));
    Texture2D* blue = solidTexture(4, 3, kBlue);
    sprite->setTexture(blue);
    EXPECT_EQ(sprite->getContentSize(), Size(4, 3));
    // The 5 × 4 target is one point wider and higher than the new picture, so a picture drawn too
    // large would show in the free column or row.
    EXPECT_EQ(drawn(sprite, 5, 4), (std::vector<std::string>{".....", "BBBB.", "BBBB.", "BBBB."}));

    SpriteFrame* green = SpriteFrame::createWithTexture(solidTexture(1, 2, kGreen));
    sprite->setSpriteFrame(green);
    // Checked here so that the same check after the failed load proves the frame was kept.
    EXPECT_TRUE(sprite->isFrameDisplayed(green));
    EXPECT_EQ(sprite->getContentSize(), Size(1, 2));

    // A file that cannot be read leaves the picture as it was.
    sprite->setTexture("missing.png");
    EXPECT_TRUE(sprite->isFrameDisplayed(green));
}
