/*
 * Checks how a Node maps points, orders and finds its children, draws, and lives under reference
 * counting. The geometry tests compare results worked out by hand, with y pointing up and positive
 * rotation going clockwise. Drawing is checked in two ways: by visiting a small tree of nodes that
 * note their labels, and by running a real scene and reading pixels from the view's render target.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Recorder.h"
#include "base/AutoreleasePool.h"
#include "director/Director.h"
#include "director/View.h"
#include "render/RenderTarget.h"
#include "scene/LayerColor.h"
#include "support/Harness.h"

namespace engine::test {
namespace {

::testing::AssertionResult near(Vec2 actual, Vec2 expected) {
    // The tolerance absorbs float error from the rotations. Returning an AssertionResult instead
    // of a bool lets a failed EXPECT_TRUE print both points.
    if (actual.fuzzyEquals(expected, 1e-3f)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                         << expected.y << ")";
}

// The parent point is the local point minus the anchor in points, scaled, rotated, then moved to
// the position. In ScalesAboutTheAnchor, (20, 20) minus (10, 10) is (10, 10), scaled by 2 and 3 it
// is (20, 30), and at position (50, 50) it lands on (70, 80).
struct TransformCase {
    const char* what;
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    Vec2 local, parent;  // a local point and where it lands in the parent
};
void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.what; }

class NodeTransform : public ::testing::TestWithParam<TransformCase> {};

TEST_P(NodeTransform, MapsLocalPointsIntoTheParentAndBack) {
    const TransformCase& c = GetParam();
    Harness h;
    auto* parent = Node::create();
    parent->setPosition(300, 400);
    auto* node = Node::create();
    node->setContentSize(c.size);
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    parent->addChild(node);

    EXPECT_TRUE(near(node->getNodeToParentTransform().apply(c.local), c.parent));
    // The parent is only moved, neither scaled nor turned, so its position is all that separates
    // parent space from world space.
    Vec2 world = c.parent + Vec2(300, 400);
    EXPECT_TRUE(near(node->convertToWorldSpace(c.local), world));
    EXPECT_TRUE(near(node->convertToNodeSpace(world), c.local));
    // This variant measures from the anchor instead of the lower-left corner: for a 40 by 20 node
    // anchored in the middle, it takes off (20, 10).
    EXPECT_TRUE(near(node->convertToNodeSpaceAR(world), c.local - node->getAnchorPointInPoints()));
}

// An ignored anchor still serves as the pivot for scaling, and only the placement changes. In the
// last case the corner is (-50, -50) from the anchor, doubled to (-100, -100); adding the anchor's
// (50, 50) and the position (10, 20) gives (-40, -30).
INSTANTIATE_TEST_SUITE_P(
    Node, NodeTransform,
    ::testing::Values(
        TransformCase{"AnchorIsPlacedAtThePosition", {100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, false, {20, 10}, {100, 50}},
        TransformCase{"RotationIsClockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, false, {10, 0}, {0, -10}},
        TransformCase{"RotatesAboutTheAnchor", {100, 100}, {0.5f, 0.5f}, {20, 20}, 1, 1, 90, false, {20, 10}, {100, 90}},
        TransformCase{"NegativeScaleXMirrors", {100, 0}, {0.5f, 0}, {40, 10}, -1, 1, 0, false, {40, 0}, {80, 0}},
        TransformCase{"ScalesAboutTheAnchor", {50, 50}, {0.5f, 0.5f}, {20, 20}, 2, 3, 0, false, {20, 20}, {70, 80}},
        TransformCase{"IgnoredAnchorPutsTheCornerAtThePosition", {10, 20}, {0.5f, 0.5f}, {100, 100}, 2, 2, 0, true,
                      {0, 0}, {-40, -30}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Node, BoundingBoxIsTheTransformedContentInParentSpace) {
    Harness h;
    auto* node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(100, 100);
    node->setRotation(90);
    // A quarter turn about the centre swaps the sides, so 40 by 20 becomes 20 by 40 around (100,
    // 100), with its lower-left corner at (90, 80).
    Rect box = node->getBoundingBox();
    EXPECT_TRUE(near(box.origin, Vec2(90, 80)));
    EXPECT_TRUE(near(Vec2(box.size.width, box.size.height), Vec2(20, 40)));
}

TEST(Node, AZeroScaleAncestorMapsEveryPointOutsideEveryRectangle) {
    Harness h;
    auto* chooser = Node::create();
    chooser->setScale(0);
    auto* button = Node::create();
    button->setContentSize(Size(100, 100));
    chooser->addChild(button);
    // The collapsed transform has no inverse. An answer of (0, 0) would not do, because a
    // rectangle contains its edges and the button's corner would count as hit.
    Vec2 p = button->convertToNodeSpace(Vec2(0, 0));
    EXPECT_FALSE(Rect(Vec2::ZERO(), button->getContentSize()).containsPoint(p));
    EXPECT_FALSE(Rect(-1e9f, -1e9f, 2e9f, 2e9f).containsPoint(p));
}

TEST(Node, DefaultTagIsMinusOneSoTagZeroFindsOnlyTaggedChildren) {
    Harness h;
    auto* parent = Node::create();
    parent->addChild(Node::create());
    auto* tagged = Node::create();
    parent->addChild(tagged, 0, 1);
    // The overload that takes a string sets the name and leaves the tag at its default.
    parent->addChild(Node::create(), 0, std::string("named"));
    EXPECT_EQ(Node::create()->getTag(), -1);
    EXPECT_EQ(parent->getChildByTag(0), nullptr);
    EXPECT_EQ(parent->getChildByTag(1), tagged);
    EXPECT_EQ(parent->getChildByName("named")->getTag(), -1);
}

// A node that notes when it is drawn.
class Probe : public Node {
public:
    // Keeps a bare pointer to the caller's list, which must outlive the last draw. Null will do
    // for a probe that is never drawn.
    static Probe* create(std::vector<std::string>* drawn, std::string name) {
        auto* p = createInstance<Probe>();
        p->_drawn = drawn;
        p->_label = std::move(name);
        return p;
    }
    void draw(Renderer*, const AffineTransform&) override { _drawn->push_back(_label); }

private:
    std::vector<std::string>* _drawn = nullptr;
    std::string _label;
};

TEST(Node, DrawsByZWithLaterArrivalsOnTopAndReorderPutsANodeLastOfItsZ) {
    Harness h;
    std::vector<std::string> drawn;
    auto* root = Probe::create(&drawn, "parent");
    auto* a = Probe::create(&drawn, "a");
    auto* b = Probe::create(&drawn, "b");
    auto* c = Probe::create(&drawn, "c");
    auto* below = Probe::create(&drawn, "below");
    auto* hidden = Probe::create(&drawn, "hidden");
    root->addChild(a, 5);
    root->addChild(b, 5);
    root->addChild(c, 1);
    root->addChild(below, -1);
    root->addChild(hidden, 9);
    hidden->addChild(Probe::create(&drawn, "underHidden"));
    // Hiding a node leaves out its whole subtree, so neither "hidden" nor "underHidden" appears in
    // any expected order.
    hidden->setVisible(false);

    // The steps build on one another. Reordering a within z 5 puts it after b; b then goes to 500
    // and returns to 5 as the latest arrival, so it stays behind a. Children with a negative z are
    // drawn before their parent, which is why c moves to the front at -2.
    struct Step {
        std::function<void()> change;
        std::vector<std::string> order;
    } steps[] = {
        {[] {}, {"below", "parent", "c", "a", "b"}},
        {[&] { root->reorderChild(a, 5); }, {"below", "parent", "c", "b", "a"}},
        {[&] { b->setLocalZOrder(500); }, {"below", "parent", "c", "a", "b"}},
        {[&] { b->setLocalZOrder(5); }, {"below", "parent", "c", "a", "b"}},
        {[&] { c->setLocalZOrder(-2); }, {"c", "below", "parent", "a", "b"}},
    };
    for (auto& s : steps) {
        s.change();
        drawn.clear();
        root->visit(Director::getInstance()->getRenderer(), AffineTransform::identity());
        EXPECT_EQ(drawn, s.order);
    }
}

TEST(Node, AutoreleasedObjectsAreFreedAtTheEndOfTheFrameUnlessRetained) {
    Journal journal;
    Harness h;
    // Nothing but the pool refers to this node, so it is the one that the step frees.
    RecordedNode::create(&journal, "loose");
    auto* kept = RecordedNode::create(&journal, "kept");
    kept->retain();
    auto* child = RecordedNode::create(&journal, "child");
    kept->addChild(child);
    EXPECT_TRUE(journal.empty());
    h.step();
    EXPECT_EQ(journal, (Journal{"loose.freed"}));
    // The pool's reference is gone and only the parent's is left, so releasing the parent below
    // frees the child too.
    EXPECT_EQ(child->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(journal, (Journal{"loose.freed", "kept.freed", "child.freed"}));
    EXPECT_EQ(AutoreleasePool::getInstance()->size(), 0u);
}

TEST(Node, ClassNameIsTheMostDerivedWithoutNamespace) {
    Harness h;
    EXPECT_EQ(Node::create()->getClassName(), "Node");
    EXPECT_EQ(LayerColor::create(Color4B())->getClassName(), "LayerColor");
    // Probe sits in an unnamed namespace within two named ones, so there are several qualifiers to
    // strip.
    EXPECT_EQ(Probe::create(nullptr, "p")->getClassName(), "Probe");
}

TEST(Node, LayersCoverTheScreenAndAColourLayersOpacityStaysItsOwn) {
    Harness h(Size(1080, 1920));
    auto* layer = LayerColor::create(Color4B(0, 0, 0, 125));
    // A layer takes the full design size, not the 540 by 960 that this frame leaves visible.
    EXPECT_EQ(layer->getContentSize(), Size(640, 960));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(layer->getOpacity(), 125);
    // The tool chooser: a colour layer faded out with its buttons still showing.
    auto* button = LayerColor::create(Color4B(255, 0, 0, 255), 100, 100);
    button->setPosition(100, 100);
    layer->addChild(button);
    layer->setOpacity(0);
    EXPECT_EQ(layer->getDisplayColor(), Color4B(0, 0, 0, 0));
    EXPECT_EQ(button->getOpacity(), 255);
    EXPECT_EQ(LayerColor::create(Color4B(), 10, 20)->getContentSize(), Size(10, 20));

    auto* scene = Scene::create();
    scene->addChild(layer);
    h.run(scene);
    // The pixels lie row by row from the top-left. Design point (150, 150) is frame pixel (200,
    // 1620) at scale 2, so its index is 1620 * 1080 + 200.
    auto pixelAt = [&](Vec2 design) {
        Vec2 p = h.view()->convertToFrame(design);
        RenderTarget* screen = h.view()->getRenderTarget();
        return screen->getPixels()[static_cast<int>(p.y) * screen->getWidth() + static_cast<int>(p.x)];
    };
    // The button covers 100 to 200 on both axes, so this point shows its opaque red, with alpha in
    // the top byte. The centre of the screen lies under the faded layer alone, which must leave
    // the pixel untouched at 0.
    EXPECT_EQ(pixelAt({150, 150}), 0xffff0000u);
    EXPECT_EQ(pixelAt({320, 480}), 0u);
}

}  // namespace
}  // namespace engine::test
