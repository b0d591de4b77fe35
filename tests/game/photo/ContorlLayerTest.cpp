#include "photo/ContorlLayer.h"

#include <gtest/gtest.h>

#include "../frame/ControlTestSupport.h"
#include "render/Image.h"
#include "scene/ClippingNode.h"
#include "scene/LayerColor.h"
#include "scene/RenderTexture.h"

using namespace engine;
using namespace flowtest;

namespace {

// The character screen on stage in its scene, with a red page standing in for the picker inside
// the clipping node.
class CharacterScreen : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        host = ContorlLayer::create();
        ASSERT_NE(host, nullptr);
        page = LayerColor::create(Color4B(255, 0, 0, 255), 640, 960);
        host->getClipNode()->addChild(page, 0);
        scene = startWith(host);
    }

    // Alpha of the drawn host at the design point, measured from the lower-left corner.
    int alphaAt(int x, int y) {
        RenderTexture* picture = RenderTexture::create(640, 960);
        picture->begin();
        picture->visit(host);
        picture->end();
        Image* image = picture->newImage(false);
        const int alpha = image->getData()[(size_t(y) * image->getWidth() + x) * 4 + 3];
        image->release();
        return alpha;
    }
    // Drawn inside the camera window, and drawn around it.
    void expectWindow(bool cut) {
        for (auto [x, y] : {std::pair{96, 190}, {553, 679}, {320, 430}})
            EXPECT_EQ(alphaAt(x, y), cut ? 0 : 255) << x << "," << y;
        for (auto [x, y] : {std::pair{93, 400}, {556, 400}, {320, 187}, {320, 682}, {10, 10}})
            EXPECT_EQ(alphaAt(x, y), 255) << x << "," << y;
    }

    ContorlLayer* host = nullptr;
    LayerColor* page = nullptr;
    BaseScene* scene = nullptr;
};

TEST_F(CharacterScreen, HoldsThePageInAnInvertedClipAndLogsTheMissingPicker) {
    ClippingNode* clip = host->getClipNode();
    EXPECT_EQ(clip->getParent(), host);
    EXPECT_EQ(clip->getLocalZOrder(), ContorlLayer::kClipZOrder);
    EXPECT_TRUE(clip->isInverted());
    EXPECT_EQ(clip->getStencil(), host->getMaskStencil());
    EXPECT_TRUE(host->getMaskStencil()->getChildren().empty());
    EXPECT_EQ(host->getPeopleLayer(), nullptr);
    EXPECT_EQ(h.log().count("PeopleLayer is not built yet"), 1u);
}

// The window is cut only while asked; a second cut leaves the same window and one clearing
// makes the page whole.
TEST_F(CharacterScreen, CutsTheCameraWindowOutOfThePageUntilCleared) {
    expectWindow(false);
    host->addMask();
    h.step();
    expectWindow(true);
    host->addMask();
    expectWindow(true);
    host->hidMask();
    EXPECT_TRUE(host->getMaskStencil()->getChildren().empty());
    h.step();
    expectWindow(false);
}

TEST_F(CharacterScreen, BackKeyWithoutPopupAsksToStartOver) {
    h.backKey();
    h.step();
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(h.runningScene(), scene);
}

TEST_F(CharacterScreen, PopupsNotYetInTheGameAreLogged) {
    host->goToPhoToLayer();  // the camera bridge always answers usable here
    host->goToAdjustLayer();
    host->goToShare();
    for (const char* line : {"PhotoLayer is not built yet", "AdjustLayer is not built yet", "SharePeople2 is not built yet"})
        EXPECT_EQ(h.log().count(line), 1u) << line;
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(host->getChildrenCount(), 1u);
}

}  // namespace
