#include <cmath>
#include <functional>

#include "RenderTestSupport.h"
#include "render/Renderer.h"
#include "render/RenderTarget.h"
#include "render/Texture2D.h"

using namespace engine;
using rendertest::coverage;
using rendertest::near;
using rendertest::pixelAt;
using rendertest::RenderTest;

namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

// The picture whose four pixels tell its corners apart: red top-left, green top-right,
// blue bottom-left, white bottom-right. With `padLeft` it sits in the right half of a wider
// texture whose left half is yellow, which must never bleed in.
Texture2D* cornersTexture(bool padLeft = false) {
    const Color4B yellow{255, 255, 0, 255};
    std::vector<Color4B> rows[2] = {{kRed, kGreen}, {kBlue, kWhite}};
    std::vector<uint8_t> px;
    for (auto& row : rows) {
        if (padLeft) row.insert(row.begin(), {yellow, yellow});
        for (const Color4B& c : row) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    }
    Image image;
    image.initWithRawData(px.data(), padLeft ? 4 : 2, 2);
    return Texture2D::createWithImage(&image);
}

Texture2D* solidTexture(Color4B c, int w = 2, int h = 2) {
    return Texture2D::createWithImage(rendertest::solidImage(w, h, c));
}

// Draws into a fresh target of the given size and reads it back.
class Drawing : public RenderTest {
protected:
    RenderTarget* begin(int w, int h) {
        target = RenderTarget::create(w, h);
        renderer->pushTarget(target);
        return target;
    }
    Image* finish() {
        renderer->popTarget();
        return target->readImage();
    }
    void fillAll(const Color4B& c) {
        renderer->fillRect(Rect(0, 0, float(target->getWidth()), float(target->getHeight())),
                           AffineTransform::identity(), c);
    }

    Renderer* renderer = Renderer::getInstance();
    RenderTarget* target = nullptr;
};

}  // namespace

using Compositor = Drawing;

TEST_F(Compositor, AFreshTargetIsTransparentAndReadsBackTopRowFirst) {
    begin(3, 2);
    Image* fresh = target->readImage();
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(near(pixelAt(fresh, i % 3, i / 3), {0, 0, 0, 0}, 0));
    // The point (0, 0) is the lower-left corner: the last row of the image.
    renderer->fillRect(Rect(0, 0, 1, 1), AffineTransform::identity(), Color4B(255, 0, 0, 128));
    Image* image = finish();
    EXPECT_TRUE(image->hasAlpha());
    EXPECT_TRUE(near(pixelAt(image, 0, 1), {255, 0, 0, 128}, 0));  // straight, not premultiplied
    EXPECT_EQ(coverage(target), (std::vector<std::string>{"...", "#.."}));
}

TEST_F(Compositor, PictureCornersLandWhereTheTransformPutsThem) {
    struct Case {
        const char* name;
        AffineTransform transform;
        bool padded;
        int tl[2], tr[2], bl[2], br[2];  // pixel (column, row from top) of each picture corner
        int area;                        // pixels touched
    } cases[] = {
        {"translated", AffineTransform::translation(3, 2), false, {3, 4}, {4, 4}, {3, 5}, {4, 5}, 4},
        {"part of a wider texture", AffineTransform::translation(3, 2), true, {3, 4}, {4, 4}, {3, 5}, {4, 5}, 4},
        {"scaled by 2", {2, 0, 0, 2, 1, 1}, false, {1, 3}, {4, 3}, {1, 6}, {4, 6}, 16},
        {"mirrored", {-1, 0, 0, 1, 5, 2}, false, {4, 4}, {3, 4}, {4, 5}, {3, 5}, 4},
        {"turned 90 degrees clockwise", {0, -1, 1, 0, 3, 5}, false, {4, 3}, {4, 4}, {3, 3}, {3, 4}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin(8, 8);
        Texture2D* texture = cornersTexture(c.padded);
        renderer->drawTexture(texture, Rect(c.padded ? 2 : 0, 0, 2, 2), Size(2, 2), c.transform, Color3B::WHITE(), 255);
        Image* image = finish();
        // A corner pixel may be softened by filtering at the edge, but keeps its colour.
        auto expectCorner = [&](const int* at, Color4B colour) {
            Color4B got = pixelAt(image, at[0], at[1]);
            EXPECT_GT(got.a, 127) << "at " << at[0] << "," << at[1];
            EXPECT_TRUE(near(Color4B(got.r, got.g, got.b, 255), colour, 2)) << "at " << at[0] << "," << at[1];
        };
        expectCorner(c.tl, kRed);
        expectCorner(c.tr, kGreen);
        expectCorner(c.bl, kBlue);
        expectCorner(c.br, kWhite);
        int touched = 0;
        for (int i = 0; i < 64; ++i) touched += pixelAt(image, i % 8, i / 8).a > 0;
        EXPECT_EQ(touched, c.area);
    }
}

// A red texel beside a blue one: a target pixel whose centre falls between two texel centres
// gets both, weighted by distance, and past the picture's edge it fades into nothing.
TEST_F(Compositor, PixelsBetweenTexelsBlendThem) {
    struct Case {
        const char* name;
        AffineTransform transform;
        std::vector<Color4B> row;  // straight RGBA read back, left to right
    } cases[] = {
        {"half a pixel to the right", AffineTransform::translation(0.5f, 0),
         {{255, 0, 0, 128}, {128, 0, 128, 255}, {0, 0, 255, 128}, {}}},
        {"stretched to twice its width", {2, 0, 0, 1, 0, 0},
         {{255, 0, 0, 191}, {191, 0, 64, 255}, {64, 0, 191, 255}, {0, 0, 255, 191}}},
    };
    std::vector<uint8_t> px = {255, 0, 0, 255, 0, 0, 255, 255};
    Image image;
    ASSERT_TRUE(image.initWithRawData(px.data(), 2, 1));
    Texture2D* texture = Texture2D::createWithImage(&image);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin(4, 1);
        renderer->drawTexture(texture, Rect(0, 0, 2, 1), Size(2, 1), c.transform, Color3B::WHITE(), 255);
        Image* drawn = finish();
        for (int x = 0; x < 4; ++x) EXPECT_TRUE(near(pixelAt(drawn, x, 0), c.row[size_t(x)], 3)) << "pixel " << x;
    }
}

TEST_F(Compositor, TintAndOpacityMultiply) {
    struct Case {
        const char* name;
        Color4B picture;
        Color3B tint;
        uint8_t opacity;
        Color4B background;
        Color4B expected;
    } cases[] = {
        {"untinted", {200, 100, 50, 255}, {255, 255, 255}, 255, {}, {200, 100, 50, 255}},
        {"tinted", {200, 100, 50, 255}, {128, 255, 0}, 255, {}, {100, 100, 0, 255}},
        {"half opacity", {200, 100, 50, 255}, {255, 255, 255}, 128, {}, {200, 100, 50, 128}},
        {"tinted at half opacity", {200, 100, 50, 255}, {128, 255, 0}, 128, {}, {100, 100, 0, 128}},
        {"half-transparent picture at half opacity", {200, 100, 50, 128}, {255, 255, 255}, 128, {}, {200, 100, 50, 64}},
        // A dark tint darkens the picture; it does not let the background through.
        {"black tint over blue", {255, 255, 255, 255}, {0, 0, 0}, 255, {0, 0, 255, 255}, {0, 0, 0, 255}},
        {"grey tint at half opacity over blue", {255, 255, 255, 255}, {166, 166, 166}, 128, {0, 0, 255, 255},
         {83, 83, 210, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin(2, 2);
        if (c.background.a) fillAll(c.background);
        renderer->drawTexture(solidTexture(c.picture), Rect(0, 0, 2, 2), Size(2, 2), AffineTransform::identity(),
                              c.tint, c.opacity);
        Image* image = finish();
        EXPECT_TRUE(near(pixelAt(image, 1, 1), c.expected, 2));
    }
}

// Each tint of a picture is drawn from a copy of its own; more tints in one frame than are kept
// per picture still each draw right, and the picture itself stays untinted.
TEST_F(Compositor, ManyTintsOfOnePictureInOneFrameEachDrawRight) {
    constexpr int kTints = 12;
    begin(kTints + 1, 1);
    Texture2D* picture = solidTexture({200, 100, 250, 255}, 1, 1);
    auto tintOf = [](int i) { return Color3B(uint8_t(255 - 20 * i), uint8_t(20 * i), 128); };
    for (int round = 0; round < 2; ++round) {  // the second frame reuses what the first made
        SCOPED_TRACE(round);
        for (int i = 0; i < kTints; ++i)
            renderer->drawTexture(picture, Rect(0, 0, 1, 1), Size(1, 1), AffineTransform::translation(float(i), 0),
                                  tintOf(i), 255);
        renderer->drawTexture(picture, Rect(0, 0, 1, 1), Size(1, 1), AffineTransform::translation(kTints, 0),
                              Color3B::WHITE(), 255);
        renderer->flush();
        Image* image = target->readImage();
        for (int i = 0; i < kTints; ++i) {
            const Color3B t = tintOf(i);
            const Color4B expected{uint8_t(200 * t.r / 255), uint8_t(100 * t.g / 255), uint8_t(250 * t.b / 255), 255};
            EXPECT_TRUE(near(pixelAt(image, i, 0), expected, 2)) << "tint " << i;
        }
        EXPECT_TRUE(near(pixelAt(image, kTints, 0), {200, 100, 250, 255}, 0));
    }
    finish();
}

// A turned, magnified picture is drawn only where it can reach, row by row: within the box of
// its corners, every pixel whose centre samples within 0.4 of a texel of the picture gets some
// of it (the filtered edge), and none past 0.6 of a texel does.
TEST_F(Compositor, ATurnedPictureKeepsAllOfItsFilteredEdge) {
    constexpr int kSide = 4, kZoom = 10, kW = 80, kH = 100;
    Texture2D* picture = solidTexture(kWhite, kSide, kSide);
    for (float degrees : {7.0f, 30.0f, 45.0f, 100.0f}) {
        SCOPED_TRACE(degrees);
        const float r = degrees * 3.14159265f / 180, cs = std::cos(r), sn = std::sin(r);
        // Local (0, 0)..(40, 40) turned about its centre, which lands on (40, 50).
        const float half = kSide * kZoom / 2.0f;
        const AffineTransform t{cs, sn, -sn, cs, 40 - (cs * half - sn * half), 50 - (sn * half + cs * half)};
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;  // the corners in pixels, rows down
        for (float lx : {0.0f, 2 * half}) {
            for (float ly : {0.0f, 2 * half}) {
                const double x = cs * lx - sn * ly + t.tx, y = kH - (sn * lx + cs * ly + t.ty);
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
        for (int bands : {1, 3}) {
            renderer->setBandCount(bands);
            begin(kW, kH);
            renderer->drawTexture(picture, Rect(0, 0, kSide, kSide), Size(kSide * kZoom, kSide * kZoom), t,
                                  Color3B::WHITE(), 255);
            Image* image = finish();
            renderer->setBandCount(0);
            int missing = 0, extra = 0, edge = 0;
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    // The pixel's centre, back in local points, then in texels.
                    const double px = x + 0.5 - t.tx, py = (kH - y - 0.5) - t.ty;
                    const double u = (cs * px + sn * py) / kZoom, v = (-sn * px + cs * py) / kZoom;
                    auto within = [&](double m) { return u > -m && u < kSide + m && v > -m && v < kSide + m; };
                    const bool inBox = x >= std::floor(minX) && x < std::ceil(maxX) && y >= std::floor(minY) &&
                                       y < std::ceil(maxY);
                    const uint8_t a = pixelAt(image, x, y).a;
                    if (within(0.4) && inBox && a == 0) ++missing;
                    if (!within(0.6) && a != 0) ++extra;
                    if (!within(0) && a != 0) ++edge;
                }
            }
            EXPECT_EQ(missing, 0) << bands << " bands";
            EXPECT_EQ(extra, 0) << bands << " bands";
            EXPECT_GT(edge, 20) << bands << " bands";  // the fade past the corners' edges is there
        }
    }
}

// A 16-bit picture scaled or placed between pixels is filtered from a 32-bit copy: it draws
// what its 32-bit twin draws, and its own pixels stay 16-bit.
TEST_F(Compositor, ASixteenBitPictureFilteredDrawsLikeItsThirtyTwoBitTwin) {
    Image* image = rendertest::solidImage(2, 2, kRed);
    Texture2D* wide = Texture2D::createWithImage(image);
    Texture2D* narrow = Texture2D::createWithImage(image, PixelFormat::RGB565);
    const AffineTransform transforms[] = {{1.5f, 0, 0, 1.5f, 0.25f, 0.5f}, AffineTransform::translation(1.5f, 1),
                                          AffineTransform::translation(1, 1)};
    for (const AffineTransform& t : transforms) {
        std::vector<Color4B> drawn[2];
        for (int i = 0; i < 2; ++i) {
            begin(6, 6);
            fillAll(kBlue);
            renderer->drawTexture(i ? narrow : wide, Rect(0, 0, 2, 2), Size(2, 2), t, Color3B(255, 255, 128), 200);
            Image* out = finish();
            for (int p = 0; p < 36; ++p) drawn[i].push_back(pixelAt(out, p % 6, p / 6));
        }
        for (int p = 0; p < 36; ++p) EXPECT_TRUE(near(drawn[1][size_t(p)], drawn[0][size_t(p)], 1)) << "pixel " << p;
    }
    EXPECT_EQ(narrow->getPixelFormat(), PixelFormat::RGB565);
}

TEST_F(Compositor, AdditiveAndEraseBlends) {
    struct Case {
        const char* name;
        Color4B background, picture;
        uint8_t opacity;
        BlendMode blend;
        Color4B expected;
    } cases[] = {
        {"normal covers", {100, 50, 0, 255}, {100, 100, 100, 255}, 255, BlendMode::Normal, {100, 100, 100, 255}},
        {"additive adds", {100, 50, 0, 255}, {100, 100, 100, 255}, 255, BlendMode::Additive, {200, 150, 100, 255}},
        {"additive saturates", {200, 200, 200, 255}, {100, 100, 100, 255}, 255, BlendMode::Additive, {255, 255, 255, 255}},
        {"additive onto nothing", {}, {100, 100, 100, 128}, 255, BlendMode::Additive, {100, 100, 100, 128}},
        {"erase cuts a hole", {255, 0, 0, 255}, {0, 0, 0, 255}, 255, BlendMode::Erase, {0, 0, 0, 0}},
        {"erase with a half-transparent picture", {255, 0, 0, 255}, {9, 9, 9, 128}, 255, BlendMode::Erase,
         {255, 0, 0, 127}},
        {"erase at half opacity", {255, 0, 0, 255}, {0, 0, 0, 255}, 128, BlendMode::Erase, {255, 0, 0, 127}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin(2, 2);
        if (c.background.a) fillAll(c.background);
        renderer->drawTexture(solidTexture(c.picture), Rect(0, 0, 2, 2), Size(2, 2), AffineTransform::identity(),
                              Color3B::WHITE(), c.opacity, c.blend);
        EXPECT_TRUE(near(pixelAt(finish(), 0, 0), c.expected, 2));
    }
}

TEST_F(Compositor, PolygonsFillTheirInsideConcaveOrNot) {
    struct Case {
        const char* name;
        std::vector<Vec2> points;
        AffineTransform transform;
        std::vector<std::string> expected;
    } cases[] = {
        {"L shape", {{1, 0}, {5, 0}, {5, 1}, {2, 1}, {2, 3}, {1, 3}}, AffineTransform::identity(),
         {"......", ".#....", ".#....", ".####."}},
        {"moved square, clockwise", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, AffineTransform::translation(3, 1),
         {"......", "...##.", "...##.", "......"}},
        {"U shape", {{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 1}, {2, 1}, {2, 4}, {0, 4}}, AffineTransform::identity(),
         {"##..##", "##..##", "##..##", "######"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin(6, 4);
        renderer->fillPolygon(c.points, c.transform, Color4F(1, 1, 1, 1));
        finish();
        EXPECT_EQ(coverage(target), c.expected);
    }
}

// A stencil of four columns with alpha 255, 200, 10 and 0 over the middle of a 6 × 4 target;
// then the whole target is filled through the clip it makes.
TEST_F(Compositor, StencilsClipByThresholdInvertedOrNot) {
    struct Case {
        const char* name;
        bool drawStencil;
        float threshold;
        bool inverted;
        std::vector<std::string> expected;
    } cases[] = {
        {"threshold 0.05", true, 0.05f, false, {"......", ".##...", ".##...", "......"}},
        {"threshold 0.05 inverted", true, 0.05f, true, {"######", "#..###", "#..###", "######"}},
        {"threshold 0.9", true, 0.9f, false, {"......", ".#....", ".#....", "......"}},
        {"threshold 1 counts all that was drawn", true, 1.0f, false, {"......", ".###..", ".###..", "......"}},
        {"empty stencil hides everything", false, 0.05f, false, {"......", "......", "......", "......"}},
        {"empty inverted stencil hides nothing", false, 0.05f, true, {"######", "######", "######", "######"}},
    };
    std::vector<uint8_t> px;
    for (int y = 0; y < 2; ++y)
        for (uint8_t a : {255, 200, 10, 0}) px.insert(px.end(), {255, 255, 255, a});
    Image stencilImage;
    ASSERT_TRUE(stencilImage.initWithRawData(px.data(), 4, 2));
    Texture2D* stencil = Texture2D::createWithImage(&stencilImage);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin(6, 4);
        renderer->beginStencil();
        if (c.drawStencil)
            renderer->drawTexture(stencil, Rect(0, 0, 4, 2), Size(4, 2), AffineTransform::translation(1, 1),
                                  Color3B::WHITE(), 255);
        renderer->endStencil(c.threshold, c.inverted);
        fillAll(kRed);
        renderer->popClip();
        finish();
        EXPECT_EQ(coverage(target), c.expected);
    }
}

TEST_F(Compositor, NestedClipsIntersectAndPopRestoresTheOuterOne) {
    begin(6, 4);
    renderer->pushClipRect(Rect(0, 0, 3, 4), AffineTransform::identity());  // the left half
    renderer->beginStencil();
    renderer->fillRect(Rect(2, 1, 4, 2), AffineTransform::identity(), kWhite);
    renderer->endStencil(0.05f, false);
    auto fillWith = [&](const Color4B& c) {
        renderer->drawTexture(solidTexture(c, 6, 4), Rect(0, 0, 6, 4), Size(6, 4), AffineTransform::identity(),
                              Color3B::WHITE(), 255);
    };
    fillWith(kRed);
    EXPECT_EQ(coverage(target), (std::vector<std::string>{"......", "..#...", "..#...", "......"}));
    renderer->popClip();
    fillWith(kBlue);
    renderer->popClip();
    renderer->fillPolygon({{5, 0}, {6, 0}, {6, 1}, {5, 1}}, AffineTransform::identity(), Color4F(0, 1, 0, 1));
    Image* image = finish();
    EXPECT_TRUE(near(pixelAt(image, 2, 1), kBlue, 0));
    EXPECT_TRUE(near(pixelAt(image, 0, 0), kBlue, 0));
    EXPECT_TRUE(near(pixelAt(image, 3, 1), {0, 0, 0, 0}, 0));
    EXPECT_TRUE(near(pixelAt(image, 5, 3), kGreen, 0));
    EXPECT_EQ(target->getClipDepth(), 0u);
}

// Whatever the target got before an opaque picture over all of it is hidden by it, clips and
// stencils included; a picture or fill that only seems to cover (inside a clip, or inside an
// inverted stencil whose box is the whole target) leaves what was under it.
TEST_F(Compositor, AnOpaqueCoverHidesWhatCameBeforeItAndOnlyThat) {
    const Color4B clear{0, 0, 0, 0};
    struct Case {
        const char* name;
        std::function<void()> draw;
        std::vector<Color4B> row1;  // the second row from the top, left to right
    };
    auto cover = [&] {
        renderer->drawTexture(solidTexture(kGreen, 6, 4), Rect(0, 0, 6, 4), Size(6, 4), AffineTransform::identity(),
                              Color3B::WHITE(), 255);
    };
    auto centreStencil = [&](bool inverted) {
        renderer->beginStencil();
        renderer->fillRect(Rect(2, 1, 2, 2), AffineTransform::identity(), kWhite);
        renderer->endStencil(0.05f, inverted);
    };
    const Case cases[] = {
        {"hidden draws, then a clipped draw on top",
         [&] {
             renderer->clear(Color4F(0, 0, 1, 1));
             renderer->fillPolygon({{0, 0}, {6, 0}, {3, 4}}, AffineTransform::identity(), Color4F(1, 0, 0, 1));
             centreStencil(false);
             fillAll(kRed);
             renderer->popClip();
             renderer->drawTexture(cornersTexture(), Rect(0, 0, 2, 2), Size(2, 2), AffineTransform::identity(),
                                   Color3B(255, 0, 0), 128);
             cover();
             renderer->pushClipRect(Rect(0, 0, 1, 4), AffineTransform::identity());
             fillAll(kWhite);
             renderer->popClip();
         },
         {kWhite, kGreen, kGreen, kGreen, kGreen, kGreen}},
        {"a cover inside a clip",
         [&] {
             fillAll(kBlue);
             renderer->pushClipRect(Rect(0, 0, 3, 4), AffineTransform::identity());
             cover();
             renderer->popClip();
         },
         {kGreen, kGreen, kGreen, kBlue, kBlue, kBlue}},
        {"a fill inside an inverted stencil",
         [&] {
             renderer->clear(Color4F(0, 0, 0, 0));
             centreStencil(true);
             fillAll(kRed);
             renderer->popClip();
         },
         {kRed, kRed, clear, clear, kRed, kRed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin(6, 4);
        target->clear(Color4F(1, 1, 0, 1));  // what an earlier frame left
        c.draw();
        Image* image = finish();
        for (int x = 0; x < 6; ++x) EXPECT_TRUE(near(pixelAt(image, x, 1), c.row1[size_t(x)], 0)) << "x " << x;
        EXPECT_EQ(target->getClipDepth(), 0u);
    }
}

TEST_F(Compositor, ClippingWorksInsideANestedTarget) {
    begin(4, 4);
    renderer->pushClipRect(Rect(0, 0, 1, 1), AffineTransform::identity());
    RenderTarget* inner = RenderTarget::create(2, 2);
    renderer->pushTarget(inner);
    renderer->beginStencil();
    renderer->fillRect(Rect(0, 0, 1, 2), AffineTransform::identity(), kWhite);
    renderer->endStencil(0, true);
    renderer->fillRect(Rect(0, 0, 2, 2), AffineTransform::identity(), kRed);  // the screen's clip does not apply
    renderer->popClip();
    renderer->popTarget();
    renderer->popClip();
    finish();
    EXPECT_EQ(coverage(inner), (std::vector<std::string>{".#", ".#"}));
    EXPECT_EQ(coverage(target), (std::vector<std::string>{"....", "....", "....", "...."}));
}

namespace {

// A 4-column, 64-row target drawn in 4 bands of 16 rows.
class Banded : public Drawing {
protected:
    void SetUp() override {
        Drawing::SetUp();
        renderer->setBandCount(4);
    }
    void TearDown() override {
        renderer->setBandCount(0);
        Drawing::TearDown();
    }
};

}  // namespace

// A clip still open when another target is drawn into holds on after it, in every band.
TEST_F(Banded, AClipOpenAcrossANestedTargetHoldsAfterIt) {
    begin(4, 64);
    renderer->beginStencil();
    renderer->fillRect(Rect(0, 10, 2, 44), AffineTransform::identity(), kWhite);  // rows 10 to 53 from the top
    renderer->endStencil(0.05f, false);
    renderer->pushTarget(RenderTarget::create(2, 2));
    renderer->fillRect(Rect(0, 0, 2, 2), AffineTransform::identity(), kRed);
    renderer->popTarget();
    fillAll(kRed);
    renderer->popClip();
    renderer->fillRect(Rect(3, 0, 1, 64), AffineTransform::identity(), kBlue);
    Image* image = finish();
    for (int y = 0; y < 64; ++y) {
        SCOPED_TRACE(y);
        const bool inside = y >= 10 && y < 54;
        EXPECT_TRUE(near(pixelAt(image, 0, y), inside ? kRed : Color4B(0, 0, 0, 0), 0));
        EXPECT_TRUE(near(pixelAt(image, 2, y), {0, 0, 0, 0}, 0));
        EXPECT_TRUE(near(pixelAt(image, 3, y), kBlue, 0));
    }
}

// A clear under an opaque picture is only left out when the picture leaves no pixel of the
// target unsampled: shifted by a pixel, scaled up past the edge or faded, the clear still holds.
TEST_F(Banded, AClearStaysUnderAPictureThatDoesNotCoverEveryPixel) {
    struct Case {
        const char* name;
        AffineTransform transform;
        Size quad;
        uint8_t opacity;
        bool cleared;  // the top-left pixel shows the clear rather than the old pixels
    } cases[] = {
        {"covering", AffineTransform::identity(), Size(4, 64), 255, false},
        {"scaled up over every pixel", {2, 0, 0, 2, -2, -32}, Size(4, 64), 255, false},
        {"shifted a pixel right", AffineTransform::translation(1, 0), Size(4, 64), 255, true},
        {"faded", AffineTransform::identity(), Size(4, 64), 128, true},
    };
    Texture2D* picture = solidTexture(kGreen, 4, 64);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin(4, 64);
        target->clear(Color4F(1, 0, 0, 1));  // what an earlier frame left
        renderer->clear(Color4F(0, 0, 0, 0));
        renderer->drawTexture(picture, Rect(0, 0, 4, 64), c.quad, c.transform, Color3B::WHITE(), c.opacity);
        Image* image = finish();
        Color4B corner = pixelAt(image, 0, 0);
        if (c.cleared) {
            EXPECT_NE(corner.r, 255);
        } else {
            EXPECT_TRUE(near(corner, kGreen, 0));
        }
        EXPECT_TRUE(near(pixelAt(image, 3, 40), c.opacity == 255 ? kGreen : Color4B(0, 255, 0, 128), 1));
    }
}

// Bands take rows by the work in them, so that a band may hold a few rows of heavy drawing and
// the next most of the target; the pixels are still those of one band.
TEST_F(Banded, BandsSplitByWorkDrawWhatOneBandDraws) {
    Texture2D* picture = cornersTexture();
    auto draw = [&](int bands) {
        renderer->setBandCount(bands);
        RenderTarget* into = begin(40, 256);
        renderer->clear(Color4F(0.2f, 0.3f, 0.4f, 1));
        // Turned, tinted, faded pictures crowd the top rows; one plain fill covers the rest.
        for (int i = 0; i < 12; ++i) {
            const float r = 0.3f * float(i), cs = std::cos(r), sn = std::sin(r);
            renderer->drawTexture(picture, Rect(0, 0, 2, 2), Size(14, 9), {cs, sn, -sn, cs, 3.0f * float(i), 240},
                                  Color3B(255, uint8_t(40 * (i % 6)), 90), uint8_t(i % 2 ? 255 : 150));
        }
        renderer->beginStencil();
        renderer->fillPolygon({{2, 200}, {38, 250}, {5, 252}}, AffineTransform::identity(), Color4F(1, 1, 1, 1));
        renderer->endStencil(0.05f, false);
        fillAll(kBlue);
        renderer->popClip();
        renderer->fillRect(Rect(0, 0, 40, 190), AffineTransform::identity(), Color4B(0, 200, 0, 100));
        finish();
        return std::vector<uint32_t>(into->getPixels(), into->getPixels() + 40 * 256);
    };
    const std::vector<uint32_t> one = draw(1);
    EXPECT_EQ(draw(4), one);
    EXPECT_EQ(draw(8), one);
}
