/*
 * Draws nodes into off-screen targets and checks the pixels, the images read back and the files
 * saved. A test usually brackets its visit calls with begin and end, or with beginWithClear to
 * fill the target first, and then reads the target as text rows or as an image. Saving has a
 * second stage: saveToFile only files a request, and the next render writes the file and calls the
 * callback. The remaining tests cover the opacity probe, the scaled snapshot of a running screen
 * and the sprite that shows a target's picture.
 */
#include <filesystem>
#include <string>

#include "NodesTestSupport.h"
#include "director/Director.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/SpriteFrame.h"
#include "scene/ClippingNode.h"
#include "scene/Layer.h"
#include "scene/LayerColor.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace engine;
using namespace nodestest;

namespace {

using RenderTextures = NodesTest;

// The opacity test of the pixel-exact buttons, call for call: a fresh sprite of the button's
// frame, anchored at the tested point and placed at (3, 3), drawn into a 6 × 6 target; the
// answer is the alpha of the top-left pixel of the image read back top row first.
float opacityAt(Sprite* button, const Vec2& point) {
    Sprite* probe = Sprite::createWithSpriteFrame(button->getSpriteFrame());
    const Size size = probe->getContentSize();
    // An anchor is a fraction of the size: point (14, 15) of a 20 × 20 frame gives (0.7, 0.75),
    // which brings that point to (3, 3) in the target.
    probe->setAnchorPoint(Vec2(point.x / size.width, point.y / size.height));
    probe->setPosition(3, 3);
    RenderTexture* rt = RenderTexture::create(6, 6, PixelFormat::RGBA8888);
    rt->begin();
    rt->visit(probe);
    rt->end();
    Director::getInstance()->getRenderer()->render();
    Image* image = rt->newImage(true);
    // The fourth byte of the first pixel, which is alpha because the target was created as
    // RGBA8888. It is copied out before the image is released.
    const uint8_t alpha = image->getData()[3];
    image->release();
    return alpha != 0 ? float(alpha) : 0.0f;
}

}  // namespace

TEST_F(RenderTextures, TheOpacityTestReadsThePixelUpAndLeftOfThePoint) {
    // 20 × 20: transparent below y = 10; above it alpha 100 left of x = 10 and 200 right of it.
    Sprite* button = Sprite::createWithTexture(pictureTexture(20, 20, [](int x, int y) {
        if (y < 10) return Color4B(0, 0, 0, 0);
        return Color4B(255, 255, 255, x < 10 ? 100 : 200);
    }));
    button->setScale(3);  // the probe is unscaled whatever the button's own scale
    button->setRotation(40);
    struct Case {
        Vec2 point;
        float expected;
        const char* why;
    };
    // The top-left pixel of the 6 × 6 target has its centre at (0.5, 5.5), which is 2.5 left of
    // and 2.5 above (3, 3). So (12, 15) samples (9.5, 17.5) in the left half, (5, 8) samples (2.5,
    // 10.5) just inside the opaque part, and (1, 15) samples x = -1.5, outside the picture.
    const Case cases[] = {
        {{14, 15}, 200, "inside the right half"},
        {{12, 15}, 100, "2.5 points to the left lies the left half"},
        {{5, 8}, 100, "a transparent point 2.5 points below the opaque half still reads it"},
        {{5, 6}, 0, "transparent"},
        {{1, 15}, 0, "2.5 points left of the picture's edge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // An exact comparison works because whole alpha values up to 255 have exact float forms.
        EXPECT_EQ(opacityAt(button, c.point), c.expected);
    }
}

TEST_F(RenderTextures, VisitingUsesOnlyTheNodesOwnTransform) {
    Sprite* sprite = Sprite::createWithTexture(solidTexture(2, 2, kRed));
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(1, 0);
    Node* parent = Node::create();
    // If the parent's transform were applied, the sprite would start at (35, 40), far outside the
    // 4 × 3 target.
    parent->setPosition(30, 40);
    parent->setScale(5);
    parent->addChild(sprite);
    Sprite* child = Sprite::createWithTexture(solidTexture(1, 1, kBlue));
    child->setAnchorPoint(Vec2(0, 0));
    child->setPosition(2, 1);
    sprite->addChild(child);  // children come along, in the node's space

    RenderTexture* rt = RenderTexture::create(4, 3);
    // A new target reads as fully transparent before anything is drawn.
    EXPECT_EQ(colours(rt->getRenderTarget()), (std::vector<std::string>{"....", "....", "...."}));
    rt->begin();
    rt->visit(sprite);
    rt->end();
    // The sprite covers x 1 to 3 and y 0 to 2. The child's (2, 1) is counted from the sprite's
    // corner, so it lands at (3, 1), in the middle row.
    EXPECT_EQ(colours(rt->getRenderTarget()), (std::vector<std::string>{"....", ".RRB", ".RR."}));

    Image* topFirst = rt->newImage();
    Image* bottomFirst = rt->newImage(false);
    // Blue sits in the middle of three rows, so both row orders find it at row 1. Red at y = 0
    // tells them apart: row 2 from the top, row 0 from the bottom.
    EXPECT_TRUE(near(pixelAt(topFirst, 3, 1), kBlue, 0));
    EXPECT_TRUE(near(pixelAt(bottomFirst, 3, 1), kBlue, 0));
    EXPECT_TRUE(near(pixelAt(topFirst, 1, 2), kRed, 0));
    EXPECT_TRUE(near(pixelAt(bottomFirst, 1, 0), kRed, 0));
    topFirst->release();
    bottomFirst->release();

    // Clearing replaces the earlier drawing, even with no visit before end.
    rt->beginWithClear(0, 0, 1, 1);
    rt->end();
    EXPECT_EQ(colours(rt->getRenderTarget()), (std::vector<std::string>{"BBBB", "BBBB", "BBBB"}));
}

TEST_F(RenderTextures, AFaceCutOutIsSavedAsAPngWithAlphaAtTheNextRender) {
    // A 6 × 4 mask whose right half is transparent; a photo behind it covering the whole target.
    Sprite* mask = Sprite::createWithTexture(
        pictureTexture(6, 4, [](int x, int) { return Color4B(255, 255, 255, x < 3 ? 255 : 0); }));
    mask->setAnchorPoint(Vec2(0, 0));
    ClippingNode* clipper = ClippingNode::create(mask);
    // The mask's alpha is either 0 or 1, so this threshold keeps the left three columns and drops
    // the right three.
    clipper->setAlphaThreshold(0.05f);
    Sprite* photo = Sprite::createWithTexture(solidTexture(10, 10, kGreen));
    // A fifth of 10 is 2, so the photo spans -2 to 8 on both axes and overlaps the target on every
    // side. Transparent pixels can then come only from the mask.
    photo->setAnchorPoint(Vec2(0.2f, 0.2f));
    photo->setPosition(0, 0);
    clipper->addChild(photo);

    const Size maskSize = mask->getContentSize();
    RenderTexture* rt = RenderTexture::create(int(maskSize.width), int(maskSize.height), PixelFormat::RGBA8888,
                                              RenderTexture::DepthStencil::Depth24Stencil8);
    rt->begin();
    rt->visit(clipper);
    rt->end();
    Director::getInstance()->getRenderer()->render();

    // The callback writes to this variable by reference during the later render, so it must stay
    // alive until then.
    std::string written;
    // True means that the request was accepted, not that the file exists; success is reported
    // through saved.
    ASSERT_TRUE(rt->saveToFile("myHead1.png", Image::Format::PNG, true,
                               [&](const std::string& fullPath, bool saved) { written = saved ? fullPath : "failed"; }));
    const std::string expected = FileUtils::getInstance()->getWritablePath() + "myHead1.png";
    EXPECT_FALSE(std::filesystem::exists(expected)) << "written only when the renderer renders";
    Director::getInstance()->getRenderer()->render();
    EXPECT_EQ(written, expected);

    Image* file = Image::createWithImageFile(expected);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getWidth(), 6);
    EXPECT_EQ(file->getHeight(), 4);
    EXPECT_TRUE(file->hasAlpha());
    // Columns 2 and 3 are the two sides of the cut. PNG is lossless, so the green must match
    // exactly.
    EXPECT_TRUE(near(pixelAt(file, 0, 0), kGreen, 0));
    EXPECT_TRUE(near(pixelAt(file, 2, 3), kGreen, 0));
    EXPECT_EQ(pixelAt(file, 3, 0).a, 0);
    EXPECT_EQ(pixelAt(file, 5, 3).a, 0);
}

TEST_F(RenderTextures, SavesInEachFormatAndTheDirectorsFrameCompletesTheSave) {
    struct Case {
        const char* name;
        Image::Format format;
        bool isRGBA;
        bool alphaInFile;
    };
    // Alpha reaches the file only when it is asked for and the format can hold it: the second PNG
    // is saved without it, and JPEG has none to store even with isRGBA true.
    const Case cases[] = {
        {"picture.png", Image::Format::PNG, true, true},
        {"opaque.png", Image::Format::PNG, false, false},
        {"album.jpg", Image::Format::JPEG, true, false},
    };
    RefPtr<RenderTexture> rt = RenderTexture::create(5, 3);  // outlives the frames below
    rt->beginWithClear(1, 0, 0, 1);
    rt->end();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bare name resolves to the writable folder, which path(c.name) names below. The
        // target is filled once and saved three times.
        ASSERT_TRUE(rt->saveToFile(c.name, c.format, c.isRGBA));
        harness.step();  // a frame renders, and so writes the file
        Image* file = Image::createWithImageFile(path(c.name));
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->getWidth(), 5);
        EXPECT_EQ(file->getHeight(), 3);
        EXPECT_EQ(file->hasAlpha(), c.alphaInFile);
        // The tolerance of 8 allows for JPEG's lossy colours.
        EXPECT_TRUE(near(pixelAt(file, 4, 2), kRed, 8));
    }
}

TEST_F(RenderTextures, ASnapshotScalesAScreenLayerFromItsLowerLeftCorner) {
    // The share picture: the screen layer anchored at (0, 0) and scaled, drawn into a smaller
    // target. A red block fills the screen's lower-left quarter.
    Scene* scene = Scene::create();
    Layer* screenLayer = Layer::create();
    screenLayer->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 32, 48));
    scene->addChild(screenLayer);
    harness.run(scene);

    const float s = 0.5f;
    RenderTexture* rt = RenderTexture::create(int(64 * s), int(96 * s), PixelFormat::RGBA8888,
                                              RenderTexture::DepthStencil::Depth24Stencil8);
    // Scaling by half about the centre (32, 48) would put the lower-left corner at (16, 24); from
    // the corner itself it stays at (0, 0) and the screen fills the 32 × 48 target.
    screenLayer->setAnchorPoint(Vec2(0, 0));
    screenLayer->setScale(s);
    rt->begin();
    rt->visit(screenLayer);
    rt->end();
    Director::getInstance()->getRenderer()->render();
    // The layer still belongs to the running scene, so its scale and anchor are put back once the
    // picture has been taken.
    screenLayer->setScale(1);
    screenLayer->setAnchorPoint(Vec2(0.5f, 0.5f));

    // The 32 × 48 block shrinks to 16 × 24: the left 16 columns of the lower 24 rows, which are
    // rows 24 to 47 from the top.
    std::vector<std::string> rows = colours(rt->getRenderTarget());
    ASSERT_EQ(rows.size(), 48u);
    EXPECT_EQ(rows[0], std::string(32, '.'));
    EXPECT_EQ(rows[23], std::string(32, '.'));
    EXPECT_EQ(rows[24], std::string(16, 'R') + std::string(16, '.'));
    EXPECT_EQ(rows[47], std::string(16, 'R') + std::string(16, '.'));
}

TEST_F(RenderTextures, ItsSpriteShowsThePictureLive) {
    RenderTexture* rt = RenderTexture::create(2, 2);
    // The sprite is taken before the target is filled, yet it must show the later green, so it
    // cannot be a copy of the picture at this moment.
    Sprite* view = rt->getSprite();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getContentSize(), Size(2, 2));
    rt->beginWithClear(0, 1, 0, 1);
    rt->end();
    view->setAnchorPoint(Vec2(0, 0));
    RenderTexture* other = RenderTexture::create(2, 2);
    other->begin();
    other->visit(view);
    other->end();
    EXPECT_EQ(colours(other->getRenderTarget()), (std::vector<std::string>{"GG", "GG"}));
}
