/*
 * Gives event tests a running scene, helpers to build nodes and touch listeners, and a shared log
 * of what the listeners heard. A test adds nodes, attaches listeners, sends touches to the
 * dispatcher and compares the joined text from takeHeard.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventCustom.h"
#include "event/EventListenerCustom.h"
#include "event/EventListenerTouchOneByOne.h"
#include "event/Touch.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "support/Harness.h"

namespace engine::test {

// A running scene and a record of which listener heard what, as "name phase".
class DispatchTest : public ::testing::Test {
public:
    // The extra step completes a frame before the test begins. If the scene is not running, the
    // fatal assertion keeps the test body from being run.
    void SetUp() override {
        scene = Scene::create();
        harness.run(scene);
        harness.step();
        dispatcher = Director::getInstance()->getEventDispatcher();
        ASSERT_TRUE(scene->isRunning());
    }

    // The name matters: listen() uses it as the label in the record.
    Node* addNode(Node* parent, const std::string& name, int z = 0) {
        Node* node = Node::create();
        node->setName(name);
        parent->addChild(node, z);
        return node;
    }

    // A touch listener on `node` that records every call under the node's name.
    EventListenerTouchOneByOne* listen(Node* node, bool claim, bool swallow = false) {
        return listenAs(node->getName(), node, claim, swallow);
    }

    // Takes the label separately, so several listeners on one node can be told apart. With a null
    // node the listener is set up but not registered, and the caller has to add it to the
    // dispatcher.
    EventListenerTouchOneByOne* listenAs(const std::string& name, Node* node, bool claim, bool swallow) {
        auto* listener = EventListenerTouchOneByOne::create();
        // The label and the claim are copied into the callback, while the record is reached
        // through this, so listeners must not fire after the fixture is gone.
        listener->onTouchBegan = [this, name, claim](Touch*, Event*) {
            heard.push_back(name + " began");
            return claim;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { heard.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { heard.push_back(name + " ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { heard.push_back(name + " cancelled"); };
        listener->setSwallowTouches(swallow);
        if (node) dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // Everything heard since the last call, joined with ", ".
    std::string takeHeard() {
        std::string out;
        for (const std::string& s : heard) out += (out.empty() ? "" : ", ") + s;
        heard.clear();
        return out;
    }

    // Both calls use the same finger and point, so the pair forms one complete touch with no
    // movement.
    void tap(int finger = 0, Vec2 at = {10, 10}) {
        dispatcher->touchBegan(finger, at);
        dispatcher->touchEnded(finger, at);
    }

    Harness harness;
    Scene* scene = nullptr;
    EventDispatcher* dispatcher = nullptr;
    std::vector<std::string> heard;
};

}  // namespace engine::test
