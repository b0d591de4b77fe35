/*
 * Checks how picture files and raw pixels become textures, who keeps those textures alive, and
 * what they look like when drawn. Most tests write small pictures into a temporary folder, load
 * them by bare name through the search path, draw them into a render target and compare the pixels
 * read back. The last test skips drawing and reads the pixman words directly, because it checks
 * exact rounding. The texture cache is a singleton that outlives each test, so the fixture empties
 * it afterwards.
 */
#include <pixman.h>

#include <cstring>

#include "RenderTestSupport.h"
#include "platform/FileUtils.h"
#include "render/Renderer.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

using namespace engine;
using rendertest::near;
using rendertest::pixelAt;
using rendertest::RenderTest;

namespace {

class Textures : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        FileUtils::getInstance()->setSearchPaths({dir.path()});
    }
    // Entries left in the shared cache would be counted by the next test's getTextureCount, and
    // would still answer for names whose folder no longer belongs to the running test.
    void TearDown() override {
        cache->removeAllTextures();
        FileUtils::getInstance()->setSearchPaths({});
        RenderTest::TearDown();
    }
    void writePicture(const std::string& name, Color4B colour) {
        ASSERT_TRUE(rendertest::solidImage(2, 2, colour)->saveToFile(path(name)));
    }
    // The colour a texture draws at its lower-left pixel.
    Color4B drawn(Texture2D* texture, AffineTransform t = AffineTransform::identity()) {
        // The target is exactly as large as the texture, so each texel lands on one pixel. Drawing
        // counts y upwards while the image read back starts at the top row, so the lower-left
        // pixel is in row height - 1.
        RenderTarget* target = RenderTarget::create(texture->getPixelsWide(), texture->getPixelsHigh());
        Renderer::getInstance()->pushTarget(target);
        Renderer::getInstance()->drawTexture(texture, Rect(Vec2(), texture->getContentSize()),
                                             texture->getContentSize(), t, Color3B::WHITE(), 255);
        Renderer::getInstance()->popTarget();
        return pixelAt(target->readImage(), 0, texture->getPixelsHigh() - 1);
    }

    TextureCache* cache = TextureCache::getInstance();
};

}  // namespace

TEST_F(Textures, TheCacheSharesOneTexturePerFile) {
    writePicture("cup.png", {255, 0, 0, 255});
    Texture2D* byName = cache->addImage("cup.png");
    ASSERT_NE(byName, nullptr);
    // The bare name and the full path must reach the same entry; otherwise one file could be
    // decoded and held twice.
    EXPECT_EQ(cache->addImage(path("cup.png")), byName);
    EXPECT_EQ(cache->getTextureForKey("cup.png"), byName);
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_EQ(byName->getContentSize(), Size(2, 2));

    LogCapture logs;
    EXPECT_EQ(cache->addImage("nothing-here.png"), nullptr);
    // The count is taken before the lookup below, so the single line belongs to the failed load
    // alone.
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(cache->getTextureForKey("nothing-here.png"), nullptr);

    Image* made = rendertest::solidImage(1, 1, {1, 2, 3, 255});
    Texture2D* keyed = cache->addImage(made, "snapshot");
    ASSERT_NE(keyed, nullptr);
    // A key already in use wins over the new image: the second picture is ignored and the first
    // texture is returned, so a caller who wants new content under an old key has to remove that
    // key first.
    EXPECT_EQ(cache->addImage(rendertest::solidImage(1, 1, {9, 9, 9, 255}), "snapshot"), keyed);
    EXPECT_EQ(cache->getTextureForKey("snapshot"), keyed);
}

TEST_F(Textures, ARemovedTextureStaysValidForItsHoldersAndTheNextLoadDecodesAfresh) {
    writePicture("cream.png", {255, 0, 0, 255});
    RefPtr<Texture2D> held = cache->addImage("cream.png");
    cache->removeTexture(held);
    EXPECT_EQ(cache->getTextureForKey("cream.png"), nullptr);
    // With the cache's reference gone, the RefPtr here is the only one left. A count of 2 would
    // mean that removal forgot the entry but leaked its reference.
    EXPECT_EQ(held->getReferenceCount(), 1u);
    // Drawing makes sure that the red pixels are decoded before the same file is overwritten with
    // blue below.
    EXPECT_TRUE(near(drawn(held), {255, 0, 0, 255}, 0));

    writePicture("cream.png", {0, 0, 255, 255});
    Texture2D* fresh = cache->addImage("cream.png");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, held.get());
    EXPECT_TRUE(near(drawn(fresh), {0, 0, 255, 255}, 0));
    EXPECT_TRUE(near(drawn(held), {255, 0, 0, 255}, 0));

    // Removal accepts the full path even though the texture was added by its bare name. The count
    // of 0 then shows that no second entry was left under either spelling.
    cache->removeTextureForKey(path("cream.png"));
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(Textures, RemovingUnusedTexturesKeepsTheOnesStillHeld) {
    writePicture("a.png", {255, 0, 0, 255});
    writePicture("b.png", {0, 255, 0, 255});
    RefPtr<Texture2D> held = cache->addImage("a.png");
    // The returned pointer is dropped on purpose: the cache then holds the only reference to this
    // texture, which is what makes it unused. It must not be touched after the next call.
    cache->addImage("b.png");
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("a.png"), held.get());
    EXPECT_EQ(cache->getTextureForKey("b.png"), nullptr);
    EXPECT_EQ(cache->getTextureCount(), 1u);
}

TEST_F(Textures, Rgb565DropsAlphaAndDrawsOpaque) {
    // The red pixel has alpha 0 and the other alpha 128. Both must come out at full strength, so
    // the conversion to 16 bits may neither premultiply the colours nor keep any trace of the
    // alpha.
    std::vector<uint8_t> px = {255, 0, 0, 0, 100, 150, 200, 128};
    Image image;
    ASSERT_TRUE(image.initWithRawData(px.data(), 2, 1));
    Texture2D* texture = Texture2D::createWithImage(&image, PixelFormat::RGB565);
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->hasAlpha());
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::RGB565);
    RenderTarget* target = RenderTarget::create(4, 1);
    Renderer* renderer = Renderer::getInstance();
    renderer->pushTarget(target);
    // Mirrored at an odd column, so that the 16-bit picture is read from a part of it.
    renderer->drawTexture(texture, Rect(1, 0, 1, 1), Size(1, 1), {-1, 0, 0, 1, 2, 0}, Color3B::WHITE(), 255);
    renderer->drawTexture(texture, Rect(0, 0, 1, 1), Size(1, 1), AffineTransform::translation(3, 0),
                          Color3B::WHITE(), 255);
    renderer->popTarget();
    Image* back = target->readImage();
    // The mirroring transform sends x to 2 - x, so its one-point square covers column 1, and the
    // translated one covers column 3. Columns 0 and 2 stay clear, which catches a draw that is off
    // by one or reads a neighbouring texel.
    EXPECT_TRUE(near(pixelAt(back, 0, 0), {0, 0, 0, 0}, 0));
    EXPECT_TRUE(near(pixelAt(back, 1, 0), {100, 150, 200, 255}, 4));  // 5-6-5 bits of colour
    EXPECT_TRUE(near(pixelAt(back, 2, 0), {0, 0, 0, 0}, 0));
    EXPECT_TRUE(near(pixelAt(back, 3, 0), {255, 0, 0, 255}, 0));
}

TEST_F(Textures, AFrameIsATexturePartAndHoldsItsTexture) {
    Texture2D* texture = Texture2D::createWithImage(rendertest::solidImage(8, 4, {1, 1, 1, 255}));
    // The count is compared relative to this value, so the test does not depend on how many
    // references a newly created texture starts with.
    unsigned before = texture->getReferenceCount();
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(2, 1, 4, 2));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture(), texture);
    EXPECT_EQ(frame->getRect(), Rect(2, 1, 4, 2));
    EXPECT_EQ(frame->getOriginalSize(), Size(4, 2));
    EXPECT_EQ(texture->getReferenceCount(), before + 1);
    // A rectangle reaching past the texture is cut to what exists: from x = 6 in a picture 8 wide
    // only 2 columns remain, and the height of 10 becomes 4.
    EXPECT_EQ(SpriteFrame::create(texture, Rect(6, 0, 10, 10))->getRect(), Rect(6, 0, 2, 4));
    EXPECT_EQ(SpriteFrame::create(nullptr, Rect(0, 0, 1, 1)), nullptr);
}

// A render target saved with alpha reads back as drawn; saved without, it is opaque.
TEST_F(Textures, ARenderTargetSavesWhatWasDrawn) {
    RenderTarget* target = RenderTarget::create(3, 2);
    Renderer* renderer = Renderer::getInstance();
    renderer->pushTarget(target);
    // The rectangle fills y from 1 to 2, the upper of the two rows, so it appears in row 0 of the
    // saved files, in columns 0 and 1.
    renderer->fillRect(Rect(0, 1, 2, 1), AffineTransform::identity(), Color4B(0, 200, 0, 200));
    renderer->popTarget();
    ASSERT_TRUE(target->saveToFile(path("face.png"), true));
    ASSERT_TRUE(target->saveToFile(path("share.png"), false));
    Image face, share;
    ASSERT_TRUE(face.initWithImageFile(path("face.png")));
    ASSERT_TRUE(share.initWithImageFile(path("share.png")));
    EXPECT_TRUE(face.hasAlpha());
    EXPECT_FALSE(share.hasAlpha());
    EXPECT_TRUE(near(pixelAt(&face, 1, 0), {0, 200, 0, 200}, 1));
    EXPECT_TRUE(near(pixelAt(&face, 2, 0), {0, 0, 0, 0}, 0));
    EXPECT_TRUE(near(pixelAt(&face, 0, 1), {0, 0, 0, 0}, 0));
    // Dropping the alpha must keep the straight green of 200. A file written from the
    // premultiplied value would show about 200 × 200 / 255 = 157 instead.
    EXPECT_TRUE(near(pixelAt(&share, 1, 0), {0, 200, 0, 255}, 1));
    EXPECT_TRUE(near(pixelAt(&share, 0, 1), {0, 0, 0, 255}, 0));
}

// A picture file's texture has its size at once; its pixels, decoded on the worker pool, are
// there wherever they are drawn. A file damaged past its header gives a transparent texture and
// the decoder's log line; one released before its pixels came leaves nothing behind.
TEST_F(Textures, PicturesFromFilesKnowTheirSizeAtOnceAndDrawOnceDecoded) {
    // Width and height differ so that swapping them would be noticed.
    ASSERT_TRUE(rendertest::solidImage(5, 3, {10, 200, 30, 255})->saveToFile(path("wide.png")));
    Texture2D* wide = cache->addImage("wide.png");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->getPixelsWide(), 5);
    EXPECT_EQ(wide->getPixelsHigh(), 3);
    EXPECT_TRUE(near(drawn(wide), {10, 200, 30, 255}, 0));
    EXPECT_TRUE(wide->isOpaque());

    std::string bytes = rendertest::readBytes(path("wide.png"));
    // More than 60 bytes less 30 leaves at least 31, while a PNG's width and height end at byte
    // 24, so the size can still be read. The closing IEND chunk takes only 12 bytes, so the cut
    // reaches further back than that.
    ASSERT_GT(bytes.size(), 60u);
    bytes.resize(bytes.size() - 30);  // the pixel data cut short
    rendertest::writeBytes(path("cut.png"), bytes);
    LogCapture log;
    Texture2D* cut = cache->addImage("cut.png");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->getPixelsWide(), 5);
    EXPECT_TRUE(near(drawn(cut), {0, 0, 0, 0}, 0));
    // The log is read after the draw, because the damage shows only when the pixels are decoded;
    // loading by itself still succeeds with the right size.
    ASSERT_EQ(log.texts().size(), 1u);
    // Finding the text with rfind at position 0 is a test for a prefix. The words after "PNG: "
    // come from the decoder and are left open, but are printed if the check fails.
    EXPECT_EQ(log.texts()[0].rfind("Image: cannot load \"" + path("cut.png") + "\": PNG: ", 0), 0u) << log.texts()[0];

    ASSERT_TRUE(rendertest::solidImage(64, 64, {10, 200, 30, 255})->saveToFile(path("wide.jpg")));
    bytes = rendertest::readBytes(path("wide.jpg"));
    bytes.resize(bytes.size() - 30);  // the picture's data cut short, its header whole
    rendertest::writeBytes(path("cut.jpg"), bytes);
    // Without clearing, the PNG's line would still be there and the count of 1 below would fail.
    log.clear();
    Texture2D* cutPhoto = cache->addImage("cut.jpg");
    ASSERT_NE(cutPhoto, nullptr);
    EXPECT_TRUE(near(drawn(cutPhoto), {0, 0, 0, 0}, 0));
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_EQ(log.texts()[0].rfind("Image: cannot load \"" + path("cut.jpg") + "\": JPEG: ", 0), 0u) << log.texts()[0];

    // The first pass finds the entry made at the top of the test and releases it, so the pointer
    // `wide` must not be used from here on. The other 19 passes load anew and let the texture go
    // at once, possibly while its decoding is still pending.
    for (int i = 0; i < 20; ++i) {
        cache->addImage("wide.png");
        cache->removeTextureForKey("wide.png");
    }
    EXPECT_EQ(cache->addImage("nothing.png"), nullptr);
    // Unlike the files cut short above, this one has no header to take a size from, so the load
    // itself fails and gives null.
    rendertest::writeBytes(path("not-a-picture.png"), "hello");
    EXPECT_EQ(cache->addImage("not-a-picture.png"), nullptr);
}

TEST_F(Textures, PicturesOfTheirOwnFromFilesDrawAsTheDecodedFileDoesInBothFormats) {
    // Three columns (a 16-bit row padded to whole words), colours and alpha of every kind.
    const std::vector<uint8_t> px = {255, 0,  0,   255, 100, 150, 200, 128, 0,  0,   0,   0,
                                     7,   99, 201, 255, 255, 255, 255, 1,   33, 66,  99,  254};
    Image source;
    ASSERT_TRUE(source.initWithRawData(px.data(), 3, 2));
    ASSERT_TRUE(source.saveToFile(path("mixed.png")));
    // JPEG changes the colours and drops the alpha, which does no harm here: both textures
    // compared below come from this same file, never from the bytes in px.
    ASSERT_TRUE(source.saveToFile(path("mixed.jpg")));
    auto drawnBytes = [](Texture2D* texture) {
        RenderTarget* target = RenderTarget::create(texture->getPixelsWide(), texture->getPixelsHigh());
        Renderer::getInstance()->pushTarget(target);
        Renderer::getInstance()->drawTexture(texture, Rect(Vec2(), texture->getContentSize()),
                                             texture->getContentSize(), AffineTransform::identity(),
                                             Color3B::WHITE(), 255);
        Renderer::getInstance()->popTarget();
        Image* back = target->readImage();
        return std::vector<uint8_t>(back->getData(), back->getData() + back->getDataLen());
    };
    for (const std::string name : {"mixed.png", "mixed.jpg"})
    for (PixelFormat format : {PixelFormat::RGBA8888, PixelFormat::RGB565}) {
        SCOPED_TRACE(name);
        Image decoded;
        ASSERT_TRUE(decoded.initWithImageFile(name));
        Texture2D* expected = Texture2D::createWithImage(&decoded, format);
        Texture2D* own = Texture2D::createWithImageFile(name, format);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->getPixelsWide(), 3);
        EXPECT_EQ(own->getPixelsHigh(), 2);
        EXPECT_EQ(own->getPixelFormat(), format);
        EXPECT_EQ(own->hasAlpha(), expected->hasAlpha());
        // The texture was asked for by bare name but reports the full path found through the
        // search path.
        EXPECT_EQ(own->getFilePath(), path(name));
        EXPECT_EQ(drawnBytes(own), drawnBytes(expected)) << int(format);
        // Asked after both textures have been drawn, when the pixels that decide the answer are
        // there.
        EXPECT_EQ(own->isOpaque(), expected->isOpaque());
        // Each call makes a texture of its own, and the cache never holds it.
        EXPECT_NE(Texture2D::createWithImageFile(name, format), own);
        EXPECT_EQ(cache->getTextureForKey(name), nullptr);
    }
    LogCapture log;
    EXPECT_EQ(Texture2D::createWithImageFile("nothing.png"), nullptr);
    ASSERT_EQ(log.texts().size(), 1u);
    // The message carries the name as it was given, since no full path was found for it.
    EXPECT_EQ(log.texts()[0], "Image: cannot load \"nothing.png\": file not found");
}

// Every colour at every alpha is premultiplied to (c × a + 127) / 255, and every colour rounds
// to 5-6-5 as (c × 31 + 127) / 255 and (c × 63 + 127) / 255, from memory and from a file; only a
// picture with no alpha below 255 counts as opaque. 257 columns: the last pixel of a row is not
// one of a group of four.
TEST_F(Textures, EveryColourIsConvertedExactlyInBothFormats) {
    // The row is the alpha, so all 256 values occur, and red and green run through every value in
    // opposite directions. Blue does too, because 7 is odd and x × 7 modulo 256 repeats only after
    // 256 columns. Column 256 wraps round to red 0.
    const int w = 257, h = 256;
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.insert(px.end(), {uint8_t(x), uint8_t(255 - x), uint8_t(x * 7), uint8_t(y)});
    Image source;
    ASSERT_TRUE(source.initWithRawData(px.data(), w, h));
    ASSERT_TRUE(source.saveToFile(path("every.png")));
    auto expectPremultiplied = [&](Texture2D* texture) {
        ASSERT_NE(texture, nullptr);
        // Each pixel is one 32-bit word with alpha in the top byte, then red, green and blue. The
        // stride is given in bytes, hence the division by 4, and a row may be longer than w words.
        const uint32_t* words = pixman_image_get_data(texture->getPixmanImage());
        const int stride = pixman_image_get_stride(texture->getPixmanImage()) / 4;
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = &px[size_t(y * w + x) * 4];
                // For example, colour 200 at alpha 128 gives (25600 + 127) / 255 = 100. Alpha 255
                // returns the colour unchanged and alpha 0 gives 0, so neither end needs a special
                // case.
                auto times = [&](uint32_t c) { return (c * p[3] + 127) / 255; };
                const uint32_t want = uint32_t(p[3]) << 24 | times(p[0]) << 16 | times(p[1]) << 8 | times(p[2]);
                // Every wrong pixel is counted but only the first three are printed, as a broken
                // conversion could otherwise report all 65,792.
                if (words[y * stride + x] != want && wrong++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << words[y * stride + x] << " not " << want;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_FALSE(texture->isOpaque());
    };
    expectPremultiplied(Texture2D::createWithImage(&source, PixelFormat::RGBA8888));
    // Nothing has drawn this texture, so getPixmanImage itself has to deliver finished pixels
    // although the file is decoded elsewhere. PNG loses nothing, so the words must equal those
    // made from memory.
    expectPremultiplied(Texture2D::createWithImageFile("every.png"));

    auto expect565 = [&](Texture2D* texture) {
        ASSERT_NE(texture, nullptr);
        auto* bytes = reinterpret_cast<const uint8_t*>(pixman_image_get_data(texture->getPixmanImage()));
        const int stride = pixman_image_get_stride(texture->getPixmanImage());
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = &px[size_t(y * w + x) * 4];
                // Division binds tighter than the shifts, and those tighter than the ors. The
                // colour (100, 150, 200) becomes 12, 37 and 24, packed as 12 << 11 | 37 << 5 | 24
                // = 25784. Alpha p[3] plays no part.
                const uint16_t want = uint16_t((p[0] * 31u + 127) / 255 << 11 | (p[1] * 63u + 127) / 255 << 5 |
                                               (p[2] * 31u + 127) / 255);
                uint16_t got;
                // The row is addressed in bytes because 257 pixels take 514 of them and pixman
                // pads rows to a multiple of 4. Copying with memcpy avoids reading the 32-bit
                // buffer through a pointer to another type.
                std::memcpy(&got, bytes + y * stride + x * 2, 2);
                if (got != want && wrong++ < 3) ADD_FAILURE() << "pixel " << x << "," << y << ": " << got << " not " << want;
            }
        EXPECT_EQ(wrong, 0);
    };
    expect565(Texture2D::createWithImage(&source, PixelFormat::RGB565));
    expect565(Texture2D::createWithImageFile("every.png", PixelFormat::RGB565));

    // Both checking lambdas refer to px itself, so it may be changed only now, after their last
    // use.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    Image opaque;
    ASSERT_TRUE(opaque.initWithRawData(px.data(), w, h));
    EXPECT_TRUE(Texture2D::createWithImage(&opaque, PixelFormat::RGBA8888)->isOpaque());
    px[(h - 1) * w * 4 + (w - 1) * 4 + 3] = 254;  // the very last pixel, past the groups of four
    ASSERT_TRUE(opaque.initWithRawData(px.data(), w, h));
    EXPECT_FALSE(Texture2D::createWithImage(&opaque, PixelFormat::RGBA8888)->isOpaque());
}
