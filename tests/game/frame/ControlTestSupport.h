#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/Harness.h"
#include "director/Director.h"
#include "director/View.h"
#include "event/EventDispatcher.h"
#include "frame/BaseScene.h"
#include "frame/BaseStepLayer.h"
#include "frame/GameControl.h"
#include "frame/MyDialog.h"
#include "frame/MyGameScene.h"
#include "frame/VbVisibleRect.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "scene/Node.h"
#include "widgets/EventSprite.h"

namespace flowtest {

// A screen layer that records its lifecycle and answers the back key as told.
class ProbeScreen : public BaseStepLayer {
public:
    static ProbeScreen* make(bool consumesBack = false) {
        ProbeScreen* screen = engine::createInstance<ProbeScreen>();
        screen->consumesBack = consumesBack;
        return screen;
    }

    bool onBack() override {
        ++backAsked;
        return consumesBack;
    }
    void onEnterTransitionDidFinish() override {
        BaseStepLayer::onEnterTransitionDidFinish();
        ++entrances;
        changingAtEntrance = GameControl::getInstance()->isChanging();
        if (onEntrance) onEntrance();
    }
    void onExitTransitionDidStart() override {
        ++exitStarts;
        BaseStepLayer::onExitTransitionDidStart();
    }
    engine::Sprite* background() const { return bgSprite; }

    bool consumesBack = false;
    int backAsked = 0;
    int entrances = 0;
    int exitStarts = 0;
    bool changingAtEntrance = true;
    std::function<void()> onEntrance;
};

// The first node below `root` (depth first, root included) of type T that `match` accepts.
template <class T>
T* findNode(engine::Node* root, const std::function<bool(T*)>& match = {}) {
    if (!root) return nullptr;
    if (auto* node = dynamic_cast<T*>(root); node && (!match || match(node))) return node;
    for (engine::Node* child : root->getChildren())
        if (T* found = findNode<T>(child, match)) return found;
    return nullptr;
}

// The world point at the centre of the node's content.
inline engine::Vec2 centreOf(engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// The engine on a 640 × 960 frame with the asset pack, and a scene controller that holds nothing.
class FlowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setSearchPaths({FROTHY_BINARY_DIR "/assets"});
        engine::AudioEngine::destroyInstance();
        control->reset();
        namespaceVb::VbVisibleRect::setupVisibleRect(h.view()->getFrameSize(), engine::Size(640, 960));
    }
    void TearDown() override { control->reset(); }

    // Starts the game's first screen the way start-up does: queued, then changed to without a fade.
    BaseScene* startWith(BaseStepLayer* layer) {
        BaseScene* scene = MyGameScene::create(layer);
        control->setNextScene(scene);
        control->change(false, false);
        h.step(2);  // the scene enters, then its first action update ends the change
        return scene;
    }
    // Queues the scene and fades to it; returns once the new scene is running.
    void fadeTo(BaseScene* scene) {
        control->setNextScene(scene);
        control->change(false, true);
        finishFade(scene);
    }
    // Steps frames until the engine runs `scene` (at most two seconds).
    void finishFade(engine::Scene* scene) {
        for (int i = 0; i < 120 && h.runningScene() != scene; ++i) h.step();
        ASSERT_EQ(h.runningScene(), scene);
    }
    bool inputOn() const { return engine::Director::getInstance()->getEventDispatcher()->isEnabled(); }
    size_t effectsPlayed(const std::string& path) const {
        size_t n = 0;
        for (const engine::AudioRecord& r : engine::AudioEngine::getInstance()->getTrace())
            if (r.kind == engine::AudioRecord::Kind::PlayEffect && r.path == path) ++n;
        return n;
    }
    MyDialog* dialog() { return findNode<MyDialog>(h.runningScene()); }
    // Waits out the dialog's opening, then taps its button 0 (yes) or 1 (no) and lets it close.
    void answer(int button) {
        h.advance(0.2);
        auto* sprite = findNode<EventSprite>(dialog(), [&](EventSprite* s) { return s->getTag() == button; });
        ASSERT_NE(sprite, nullptr);
        h.tap(centreOf(sprite));
        h.advance(0.3);
    }

    engine::test::Harness h;
    GameControl* control = GameControl::getInstance();
};

// True when some node below `root` shows exactly this text.
inline bool showsText(engine::Node* root, const std::string& text) {
    return findNode<engine::Node>(root, [&](engine::Node* n) { return n->getDescriptionText() == text; }) != nullptr;
}

}  // namespace flowtest
