/*
 * Checks how a query picks a node out of a scene tree, how the box to aim at is measured and which
 * layer counts as the screen. Each test builds a small tree by hand, with no game running, and
 * asks the host functions about it. Visibility, names and tags change between the questions, so
 * the steps of a test cannot be reordered.
 */
#include <gtest/gtest.h>

#include "base/AutoreleasePool.h"
#include "runtime/SceneQuery.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

using namespace engine;

namespace {

Node* child(Node* parent, const std::string& name, int z, Vec2 position, Size size = Size(10, 10)) {
    Node* node = Node::create();
    node->setName(name);
    node->setPosition(position);
    node->setContentSize(size);
    parent->addChild(node, z);
    return node;
}

// The term has to be readable, since the parsed query is dereferenced without a look at error.
host::NodeQuery query(const std::string& term) {
    std::string error;
    return *host::NodeQuery::parse({term}, error);
}

// Nodes made here are autoreleased; no frame drains the pool, so each test does.
class SceneQuery : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::getInstance()->clear(); }
};

// The tree a person looks at: matches drawn later are in front, a hidden ancestor hides a
// node, and a child of negative z lies behind its parent.
TEST_F(SceneQuery, FindsTheFrontMostNodeVisibleWithAllItsAncestors) {
    RefPtr<Node> root(Node::create());
    Node* back = child(root.get(), "target", 0, Vec2(1, 1));
    Node* front = child(root.get(), "target", 2, Vec2(2, 2));
    Node* hiddenParent = child(root.get(), "box", 9, Vec2(3, 3));
    child(hiddenParent, "target", 0, Vec2(0, 0));
    hiddenParent->setVisible(false);
    // The box at z 9 would bring its child to the front, but it is hidden, so the target at z 2
    // wins.
    EXPECT_EQ(host::findFrontMost(root.get(), query("name=target")), front);

    front->setVisible(false);
    EXPECT_EQ(host::findFrontMost(root.get(), query("name=target")), back);

    Node* under = child(back, "target", -1, Vec2(0, 0));
    EXPECT_EQ(host::findFrontMost(root.get(), query("name=target")), back);
    back->setName("other");
    EXPECT_EQ(host::findFrontMost(root.get(), query("name=target")), under);
}

TEST_F(SceneQuery, AimsAtTheCentreOfTheNodeAndItsVisibleChildren) {
    RefPtr<Node> root(Node::create());
    Node* panel = child(root.get(), "panel", 0, Vec2(100, 100), Size(100, 50));
    child(panel, "wide", 0, Vec2(0, 0), Size(300, 50));
    Node* hidden = child(panel, "far", 0, Vec2(-1000, -1000), Size(10, 10));
    hidden->setVisible(false);
    // The panel spans x 100 to 400 with its wide child and y 100 to 150, hence 300 by 50. The
    // hidden child, if counted, would pull the origin to (-900, -900).
    Rect bounds = host::visibleWorldBounds(panel);
    EXPECT_EQ(bounds.origin, Vec2(100, 100));
    EXPECT_EQ(bounds.size, Size(300, 50));
}

TEST_F(SceneQuery, TagsMatchInHexOrDecimalAndEveryTermMustHold) {
    RefPtr<Node> root(Node::create());
    Node* node = child(root.get(), "fade", 0, Vec2());
    // Stored as a signed int the tag is -86050082, so the hex term has to match it by the same 32
    // bits.
    node->setTag(static_cast<int>(0xFADEFADEu));
    std::string error;
    auto both = host::NodeQuery::parse({"tag=0xFADEFADE", "class=Node"}, error);
    ASSERT_TRUE(both);
    EXPECT_EQ(host::findFrontMost(root.get(), *both), node);
    auto wrongClass = host::NodeQuery::parse({"tag=0xFADEFADE", "class=Sprite"}, error);
    EXPECT_EQ(host::findFrontMost(root.get(), *wrongClass), nullptr);
    node->setTag(-1);
    EXPECT_EQ(host::findFrontMost(root.get(), query("tag=-1")), node);
}

TEST_F(SceneQuery, TheScreenIsTheFrontMostVisibleLayerDirectlyUnderTheScene) {
    RefPtr<Scene> scene(Scene::create());
    Layer* screen = Layer::create();
    scene->addChild(screen);
    scene->addChild(Node::create(), 5);  // not a layer
    EXPECT_EQ(host::frontScreen(scene.get()), screen);
    // Added after the first layer and with no z given, the dialog is drawn in front of it.
    Layer* dialog = Layer::create();
    scene->addChild(dialog);
    EXPECT_EQ(host::frontScreen(scene.get()), dialog);
    dialog->setVisible(false);
    EXPECT_EQ(host::frontScreen(scene.get()), screen);
}

}  // namespace
