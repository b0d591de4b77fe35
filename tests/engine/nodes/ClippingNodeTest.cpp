/*
 * Draws clipping nodes and compares the pixels as strings with one letter for each colour and a
 * dot where nothing was drawn. The first tests render a single row into an off-screen texture,
 * which needs no scene. The later ones put the clipping node in a running scene to follow the
 * stencil's life on stage and its changes from frame to frame.
 */
#include <functional>

#include "NodesTestSupport.h"
#include "action/ActionInterval.h"
#include "director/View.h"
#include "render/RenderTarget.h"
#include "scene/ClippingNode.h"
#include "scene/DrawNode.h"
#include "scene/Layer.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace engine;
using namespace nodestest;

namespace {

// Alpha of each column of the 8 × 1 stencil picture: 0, 10 (just under 0.05), 20 (just over
// it), 40, 128 (just over one half), 200, 255, 255.
const uint8_t kStencilAlpha[8] = {0, 10, 20, 40, 128, 200, 255, 255};

Sprite* gradientStencil() {
    Sprite* s = Sprite::createWithTexture(
        pictureTexture(8, 1, [](int x, int) { return Color4B(255, 255, 255, kStencilAlpha[x]); }));
    // Anchored at the corner, so that column x of the picture lands on pixel x of the drawn row.
    s->setAnchorPoint(Vec2(0, 0));
    return s;
}

Sprite* solid(float w, float h, Color4B c) {
    Sprite* s = Sprite::createWithTexture(solidTexture(int(w), int(h), c));
    s->setAnchorPoint(Vec2(0, 0));
    return s;
}

// Draws the node into a target one pixel high, so the only row, at index 0, is the whole result.
std::string drawnRow(Node* node, int width) {
    RenderTexture* rt = RenderTexture::create(width, 1);
    rt->begin();
    rt->visit(node);
    rt->end();
    return colours(rt->getRenderTarget())[0];
}

using Clipping = NodesTest;

}  // namespace

TEST_F(Clipping, ShowsContentWhereTheStencilAlphaIsAboveTheThreshold) {
    struct Case {
        const char* name;
        // A factory and not a node, so that each case builds its own stencil when its turn comes.
        std::function<Node*()> stencil;
        float threshold;  // < 0: the default
        bool inverted;
        const char* expected;
    };
    // Alpha runs to 255, so 0.05 lies at 12.75: column 1 (10) is cut and column 2 (20) passes. One
    // half lies at 127.5, which column 4 (128) just clears. With the default even alpha 10 passes,
    // yet column 0, at alpha 0, does not. A missing, empty or hidden stencil counts as covering
    // nothing.
    const Case cases[] = {
        {"default: wherever the stencil is drawn", gradientStencil, -1, false, ".GGGGGGG"},
        {"above 0.05", gradientStencil, 0.05f, false, "..GGGGGG"},
        {"above one half", gradientStencil, 0.5f, false, "....GGGG"},
        {"inverted, above 0.05", gradientStencil, 0.05f, true, "GG......"},
        {"inverted, default", gradientStencil, -1, true, "G......."},
        {"empty stencil", [] { return Layer::create(); }, 0.05f, false, "........"},
        {"empty stencil, inverted", [] { return Layer::create(); }, 0.05f, true, "GGGGGGGG"},
        {"no stencil", [] { return static_cast<Node*>(nullptr); }, 0.05f, false, "........"},
        {"no stencil, inverted", [] { return static_cast<Node*>(nullptr); }, 0.05f, true, "GGGGGGGG"},
        {"hidden stencil",
         [] {
             Node* s = gradientStencil();
             s->setVisible(false);
             return s;
         },
         0.05f, false, "........"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClippingNode* clipper = ClippingNode::create(c.stencil());
        if (c.threshold >= 0) clipper->setAlphaThreshold(c.threshold);
        clipper->setInverted(c.inverted);
        clipper->addChild(solid(8, 1, kGreen));
        EXPECT_EQ(drawnRow(clipper, 8), c.expected);
    }
}

TEST_F(Clipping, TheStencilLivesInTheClippingNodesSpace) {
    // Moving the clipping node moves stencil and content together; moving a child moves only it.
    ClippingNode* clipper = ClippingNode::create(solid(3, 1, kWhite));
    clipper->addChild(solid(8, 1, kGreen));
    // The stencil is 3 wide and moves along, so columns 2 to 4 show.
    clipper->setPosition(2, 0);
    EXPECT_EQ(drawnRow(clipper, 8), "..GGG...");

    Sprite* content = solid(2, 1, kBlue);
    // The content covers columns 2 and 3 and the unmoved stencil 0 to 2; they share only column 2.
    content->setPosition(2, 0);
    ClippingNode* shifted = ClippingNode::create(solid(3, 1, kWhite));
    shifted->addChild(content);
    EXPECT_EQ(drawnRow(shifted, 8), "..B.....");
}

TEST_F(Clipping, TheStencilIsNoChildButEntersAndLeavesWithTheClippingNode) {
    Scene* scene = Scene::create();
    harness.run(scene);
    RefPtr<Sprite> stencil = solid(2, 2, kWhite);  // looked at after the clipping node lets it go
    ClippingNode* clipper = ClippingNode::create(stencil);
    EXPECT_EQ(clipper->getChildrenCount(), 0u);
    EXPECT_EQ(stencil->getParent(), nullptr);

    scene->addChild(clipper);
    EXPECT_TRUE(stencil->isRunning());
    EXPECT_TRUE(stencil->isEntranceFinished());

    // Its actions run while on stage: a mask that moves, as a falling drink level does.
    stencil->runAction(MoveBy::create(0.1f, Vec2(10, 0)));
    // Runs past the 0.1 s of the move, so the stencil has come to rest at its goal.
    harness.advance(0.2);
    EXPECT_EQ(stencil->getPosition(), Vec2(10, 0));

    // A new stencil comes on stage, the old one leaves.
    Sprite* next = solid(2, 2, kWhite);
    clipper->setStencil(next);
    EXPECT_TRUE(next->isRunning());
    EXPECT_FALSE(stencil->isRunning());

    // The stencil is not among the children, so the clipping node has to pass the exit on to it
    // itself.
    clipper->removeFromParent();
    EXPECT_FALSE(next->isRunning());
}

TEST_F(Clipping, StencilChangesShowAtTheNextFrameOnScreen) {
    // A camera hole: an inverted window whose stencil layer gets a polygon at run time, and a
    // face window: the same layer not inverted.
    Scene* scene = Scene::create();
    Layer* holes = Layer::create();
    ClippingNode* inverted = ClippingNode::create(holes);
    inverted->setInverted(true);
    inverted->addChild(solid(64, 96, kRed));
    scene->addChild(inverted);
    harness.run(scene);

    RenderTarget* screenTarget = harness.view()->getRenderTarget();
    // Rows are listed from the top of the 96-pixel-high screen, so a height of 10 from the bottom
    // is row 95 − 10 = 85. The target is read anew at each call and shows the last frame stepped.
    auto rowAt = [&](int yFromBottom) { return colours(screenTarget)[size_t(95 - yFromBottom)]; };
    EXPECT_EQ(rowAt(10), std::string(64, 'R'));

    DrawNode* hole = DrawNode::create();
    // Spans x from 8 to 24 and y from 0 to 20, so the row at height 10 crosses it: 8 pixels
    // before, 16 inside and 40 after make up the width of 64.
    const Vec2 corners[] = {{8, 0}, {8, 20}, {24, 20}, {24, 0}};
    hole->drawPolygon(corners, 4, Color4F(1, 1, 1, 1), 0, Color4F(1, 1, 1, 1));
    holes->addChild(hole);
    harness.step();
    EXPECT_EQ(rowAt(10), std::string(8, 'R') + std::string(16, '.') + std::string(40, 'R'));

    inverted->setInverted(false);
    harness.step();
    EXPECT_EQ(rowAt(10), std::string(8, '.') + std::string(16, 'R') + std::string(40, '.'));

    // Leaves the stencil layer empty again; not inverted, that hides all the content.
    hole->removeFromParent();
    harness.step();
    EXPECT_EQ(rowAt(10), std::string(64, '.'));
}
