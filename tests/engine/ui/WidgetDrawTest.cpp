/*
 * Checks widgets by the pixels they leave: a small JSON layout is loaded with pictures from the
 * test's own folder, drawn into an off-screen target and read back as an image. pixel() draws on
 * first use and then answers from the stored image, so a test that changes a widget after reading
 * a pixel has to call redraw() before it reads again.
 */
#include "UiTestSupport.h"
#include "base/AffineTransform.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"

namespace uitest {
namespace {

using namespace engine::ui;
using engine::Color4B;

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A 64 × 64 layout drawn into a render target of the same size.
class WidgetDrawing : public UiTest {
public:
    // The pictures are written before load(), since the layout names them and the test folder is
    // the only search path. Images, buttons and texts are placed by their centre, panels and
    // scroll views by their lower left corner: the strip in "win" covers x 0 to 30, y 30 to 40.
    void SetUp() override {
        UiTest::SetUp();
        picture("red.png", 8, 8, {255, 0, 0, 255});
        picture("green.png", 10, 10, {0, 255, 0, 255});
        picture("blue.png", 10, 10, {0, 0, 255, 255});
        picture("strip.png", 30, 10, {0, 255, 0, 255});
        root = load(std::string(R"({"root": {"kind": "panel", "size": [64, 64], "children": [
            {"kind": "image", "name": "pic", "position": [8, 56], "picture": "red.png"},
            {"kind": "button", "name": "btn", "position": [40, 56], "normal": "green.png", "pressed": "blue.png",
             "pressedZoom": true},
            {"kind": "panel", "name": "hidden", "position": [50, 30], "size": [14, 14], "visible": false,
             "children": [{"kind": "image", "position": [7, 7], "picture": "red.png"}]},
            {"kind": "scroll", "name": "win", "position": [0, 30], "size": [20, 10], "innerSize": [60, 10],
             "direction": "horizontal",
             "children": [{"kind": "image", "position": [15, 5], "picture": "strip.png"}]},
            {"kind": "text", "name": "caption", "position": [24, 8], "size": [40, 16], "text": "Hi",
             "fontSize": 12, "font": ")") + kFont + R"("}]}})");
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
    }

    // Straight RGBA of the pixel at x from the left and y from the bottom.
    Color4B pixel(int x, int y) {
        if (!image) draw();
        // Image rows run from the top down while y counts from the bottom, four bytes a pixel: (8,
        // 56) is in row 7, at byte (7 × 64 + 8) × 4 = 1824. Both coordinates must lie in 0 to 63.
        const uint8_t* p = image->getData() + (size_t(63 - y) * 64 + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    void draw() {
        engine::RefPtr<engine::RenderTarget> target(engine::RenderTarget::create(64, 64));
        engine::Renderer* renderer = engine::Renderer::getInstance();
        renderer->pushTarget(target.get());
        root->visit(renderer, engine::AffineTransform::identity());
        renderer->popTarget();
        image = target->readImage();
    }

    void redraw() { image = nullptr; }

    Widget* root = nullptr;
    engine::RefPtr<engine::Image> image;
};

TEST_F(WidgetDrawing, PicturesDrawWhereTheLayoutPutsThemAndHiddenPanelsHideTheirs) {
    EXPECT_EQ(pixel(8, 56), Color4B(255, 0, 0, 255));
    EXPECT_EQ(pixel(3, 56).a, 0);
    EXPECT_EQ(pixel(12, 56).a, 0);  // the picture spans 4 … 12
    EXPECT_EQ(pixel(40, 56), Color4B(0, 255, 0, 255));
    EXPECT_EQ(pixel(34, 56).a, 0);
    EXPECT_EQ(pixel(57, 37).a, 0);  // inside the hidden panel
}

TEST_F(WidgetDrawing, APressedButtonShowsItsPressedPictureGrown) {
    auto* btn = dynamic_cast<Button*>(find(root, "btn"));
    btn->setZoomScale(0.5f);  // 15 points wide while pressed: 32.5 … 47.5
    harness.touchDown(0, {40, 56});
    EXPECT_EQ(pixel(40, 56), Color4B(0, 0, 255, 255));
    // At rest the button spans 35 to 45, so column 33 is blue only if the picture has grown.
    EXPECT_EQ(pixel(33, 56), Color4B(0, 0, 255, 255));
    harness.touchUp(0, {40, 56});
    redraw();
    EXPECT_EQ(pixel(40, 56), Color4B(0, 255, 0, 255));
    EXPECT_EQ(pixel(33, 56).a, 0);
}

TEST_F(WidgetDrawing, AScrollViewShowsOnlyWhatIsInItsView) {
    EXPECT_EQ(pixel(10, 35), Color4B(0, 255, 0, 255));
    EXPECT_EQ(pixel(25, 35).a, 0);  // the strip goes on to 30 but the view ends at 20
    // The range is 60 - 20 = 40 points, so at 100 percent the strip lies at -40 to -10.
    dynamic_cast<ScrollView*>(find(root, "win"))->jumpToPercentHorizontal(100);
    redraw();
    EXPECT_EQ(pixel(10, 35).a, 0);  // the strip slid out to the left
}

TEST_F(WidgetDrawing, ATextDrawsItsGlyphsInsideItsBox) {
    int inside = 0, outside = 0;
    // Stops short of y 30, where the scroll view begins, so only the caption can leave colour in
    // these rows.
    for (int y = 0; y < 28; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (pixel(x, y).a == 0) continue;
            bool inBox = x >= 4 && x < 44 && y >= 0 && y < 16;
            (inBox ? inside : outside)++;
        }
    }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(find(root, "caption")->getDescriptionText(), "Hi");
}

}  // namespace
}  // namespace uitest
