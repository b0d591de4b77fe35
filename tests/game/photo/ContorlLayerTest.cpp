#include "photo/ContorlLayer.h"

#include <gtest/gtest.h>

#include "photo/AdjustLayer.h"
#include "photo/PeopleLayer.h"
#include "photo/PhotoLayer.h"
#include "photo/SharePeople2.h"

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

TEST_F(CharacterScreen, HoldsThePickerInAnInvertedClip) {
    ClippingNode* clip = host->getClipNode();
    EXPECT_EQ(clip->getParent(), host);
    EXPECT_EQ(clip->getLocalZOrder(), ContorlLayer::kClipZOrder);
    EXPECT_TRUE(clip->isInverted());
    EXPECT_EQ(clip->getStencil(), host->getMaskStencil());
    EXPECT_TRUE(host->getMaskStencil()->getChildren().empty());
    ASSERT_NE(host->getPeopleLayer(), nullptr);
    EXPECT_EQ(host->getPeopleLayer()->getParent(), clip);
    EXPECT_EQ(host->getPeopleLayer()->getLocalZOrder(), 0);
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

// Each popup comes onto the host above the clipped picker page, which stays underneath.
TEST_F(CharacterScreen, OpensEachPopupAboveThePicker) {
    host->goToPhoToLayer();  // the camera bridge always answers usable here
    host->goToAdjustLayer();
    host->goToShare();
    h.step();
    EXPECT_EQ(dialog(), nullptr);
    int popups = 0;
    for (Node* child : host->getChildren()) {
        if (child == host->getClipNode()) continue;
        EXPECT_TRUE(dynamic_cast<PhotoLayer*>(child) || dynamic_cast<AdjustLayer*>(child) ||
                    dynamic_cast<SharePeople2*>(child));
        EXPECT_EQ(child->getLocalZOrder(), ContorlLayer::kPopupZOrder);
        ++popups;
    }
    EXPECT_EQ(popups, 3);
    EXPECT_EQ(host->getPeopleLayer()->getParent(), host->getClipNode());
}

}  // namespace
