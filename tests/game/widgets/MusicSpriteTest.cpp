/*
 * Drives a slider with simulated touches and checks where its fill ends and which percentages
 * reach valueCallback. A percentage p from 0 to 1 maps to a raw value of 0.1 + 0.885 · p, and the
 * raw value times the 200-unit width gives the edge of the fill. The fixture puts the slider on
 * the screen and records the reports, so a test moves the finger or sets a value and then
 * compares.
 */
#include <vector>

#include "GridTestSupport.h"
#include "widgets/MusicSprite.h"

using namespace engine;

namespace {

// A 200 × 40 slider centred at (320, 480): its bar runs from x = 220 to 420.
class SliderTest : public widgetstest::WidgetTest {
protected:
    SliderTest() {
        widgetstest::cachePicture("test/slider.png", 200, 40);
        slider = MusicSprite::create("test/slider.png");
        slider->setTag(7);
        slider->setPosition(Vec2(320, 480));
        slider->valueCallback = [this](int tag, float percent) {
            tags.push_back(tag);
            reports.push_back(percent);
        };
        screen->addChild(slider);
    }
    // The right edge of the fill, in the slider's coordinates.
    float fillEdge() const { return slider->getFillSprite()->getPositionX(); }
    void drag(float fromX, const std::vector<float>& moves) {
        harness.touchDown(0, Vec2(fromX, 480));
        for (float x : moves) harness.touchMove(0, Vec2(x, 480));
        harness.touchUp(0, Vec2(moves.empty() ? fromX : moves.back(), 480));
    }

    MusicSprite* slider = nullptr;
    std::vector<int> tags;
    std::vector<float> reports;
};

TEST_F(SliderTest, StartsFullWithoutAReport) {
    EXPECT_EQ(slider->getContentSize(), Size(200, 40));
    EXPECT_EQ(slider->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The full value is 0.985 rather than 1, so the edge stops at 0.985 · 200 = 197.
    EXPECT_FLOAT_EQ(slider->getCurentValue(), 0.985f);
    EXPECT_FLOAT_EQ(fillEdge(), 197);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(MusicSprite::create("test/missing.png"), nullptr);
}

TEST_F(SliderTest, DraggingPastEitherEndStopsTheFillAndReportsTheEndsExactly) {
    // The edge moves by the finger's travel from 400: at 350 it is 197 − 50 = 147, or 0.735 of the
    // width. The moves to 0 and 640 find the value already at its limit, so five moves give three
    // reports.
    drag(400, {350, 10, 0, 600, 640});
    EXPECT_FLOAT_EQ(fillEdge(), 197);
    // 400 → 350: 0.735; past the left end: 0.1; further left and further right are no change.
    const std::vector<float> expected{(0.735f - 0.1f) / 0.885f, 0, 1};
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_NEAR(reports[0], expected[0], 1e-5);
    EXPECT_EQ(reports[1], 0.0f);
    EXPECT_EQ(reports[2], 1.0f);
    EXPECT_EQ(tags, std::vector<int>(3, 7));

    slider->setCurentPercent(0);
    EXPECT_FLOAT_EQ(fillEdge(), 20);
}

TEST_F(SliderTest, ATouchOnTheEmptyPartIsNotTaken) {
    slider->setCurentPercent(0);  // filled up to x = 240
    reports.clear();
    drag(300, {350});
    EXPECT_TRUE(reports.empty());
    EXPECT_FLOAT_EQ(fillEdge(), 20);

    // Inside the fill, the edge moves by the finger's 100 units and does not jump to the finger:
    // 20 + 100 = 120.
    drag(230, {330});
    EXPECT_FLOAT_EQ(fillEdge(), 120);
    EXPECT_EQ(reports.size(), 1u);
}

// A report that sets another value leaves the fill showing that value, and a later change back
// is reported again.
TEST_F(SliderTest, AReportThatSetsAnotherValueIsNotUndone) {
    bool nested = false;
    slider->valueCallback = [&](int, float percent) {
        reports.push_back(percent);
        if (!nested) {
            nested = true;
            slider->setCurentPercent(0.5f);
        }
    };
    slider->setCurentPercent(0);
    // 0.1 + 0.885 · 0.5 = 0.5425, which puts the edge at 108.5. The outer call must not write its
    // own 0.1 after the report returns.
    EXPECT_NEAR(slider->getCurentValue(), 0.5425f, 1e-6);
    EXPECT_NEAR(fillEdge(), 108.5f, 1e-4);
    slider->setCurentPercent(0);
    EXPECT_FLOAT_EQ(fillEdge(), 20);
    EXPECT_EQ(reports.size(), 3u);
}

TEST_F(SliderTest, ADisabledSliderTakesNoTouchEvenWhenDisabledBeforeItShows) {
    MusicSprite* other = MusicSprite::create("test/slider.png");
    other->setEnable(false);
    other->setPosition(Vec2(320, 200));
    other->valueCallback = [this](int, float percent) { reports.push_back(percent); };
    screen->addChild(other);
    harness.touchDown(0, Vec2(400, 200));
    harness.touchMove(0, Vec2(300, 200));
    harness.touchUp(0, Vec2(300, 200));
    EXPECT_TRUE(reports.empty());

    other->setEnable(true);
    harness.touchDown(0, Vec2(400, 200));
    harness.touchMove(0, Vec2(300, 200));
    harness.touchUp(0, Vec2(300, 200));
    EXPECT_EQ(reports.size(), 1u);
}

}  // namespace
