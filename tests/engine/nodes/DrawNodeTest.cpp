/*
 * Draws one node's shapes into a 10 × 10 target and compares the result as rows of letters, first
 * with a bordered square and a plain rectangle, then after a clear.
 */
#include "NodesTestSupport.h"
#include "scene/DrawNode.h"
#include "scene/RenderTexture.h"

using namespace engine;
using namespace nodestest;

namespace {

std::vector<std::string> drawn(Node* node) {
    RenderTexture* rt = RenderTexture::create(10, 10);
    rt->begin();
    rt->visit(node);
    rt->end();
    return colours(rt->getRenderTarget());
}

using DrawNodes = NodesTest;

}  // namespace

TEST_F(DrawNodes, PolygonsKeepTheirFillAndBorderUntilCleared) {
    DrawNode* shapes = DrawNode::create();
    shapes->setPosition(1, 0);  // drawn in the node's own space
    const Vec2 square[] = {{1, 2}, {1, 8}, {7, 8}, {7, 2}};
    shapes->drawPolygon(square, 4, Color4F(0, 1, 0, 1), 1, Color4F(1, 0, 0, 1));
    shapes->drawSolidRect(Vec2(0, 0), Vec2(2, 1), Color4F(0, 0, 1, 1));

    // The offset of 1 puts the square's sides at x = 2 and x = 8, so red covers 1 to 3 and 7 to 9
    // with green between.
    std::vector<std::string> rows = drawn(shapes);
    EXPECT_EQ(rows[4], ".RRGGGGRR.");  // a band of one point each side of the edges
    EXPECT_EQ(rows[0], "..........");
    EXPECT_EQ(rows[9], ".BB.......");

    shapes->clear();
    EXPECT_EQ(drawn(shapes), std::vector<std::string>(10, ".........."));
}
