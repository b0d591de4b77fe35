#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "director/Device.h"
#include "frame/GameControl.h"
#include "frame/MyGameScene.h"
#include "frame/VbVisibleRect.h"
#include "scene/Node.h"
#include "steps/AddStepLayer.h"
#include "steps/Flavor.h"
#include "support/GameFixture.h"
#include "ui/Helper.h"
#include "widgets/AccelSprite.h"

namespace ingredientstest {

using engine::Vec2;
using namespaceVb::VbVisibleRect;
using gametest::kToolButtonAt;

// The chooser's two blender buttons on the tall frame.
constexpr Vec2 kNormalBlenderAt = gametest::kNormalToolAt;
constexpr Vec2 kSpecialBlenderAt = gametest::kSpecialToolAt;
// The jar's place and its drop rectangle, in design points.
constexpr Vec2 kJarAt(219.5f, 385.5f);
constexpr float kJarRect[4] = {72, 476, 202, 248};
constexpr int kMintFlavor = 2;

// The ingredients screen with a step list of the test's choosing, and steps that can be made to
// only record that they ran.
class IngredientsProbe : public AddStepLayer {
public:
    void setSteps(std::vector<std::string> steps) { addThings = std::move(steps); }
    void setStep(const std::string& name, std::function<void()> step) { addActions[name] = std::move(step); }
    // The step records its name; with `chain` it then goes on to the next, as a finished step does.
    void recordStep(const std::string& name, std::vector<std::string>* ran, bool chain = false) {
        addActions[name] = [this, name, ran, chain] {
            ran->push_back(name);
            if (chain) showNextAdd();
        };
    }
    const std::map<std::string, std::function<void()>>& steps() const { return addActions; }
    engine::ui::Widget* layout() const { return layoutRoot; }
    engine::ui::Widget* widget(const std::string& name) const {
        return engine::ui::Helper::seekWidgetByName(layoutRoot, name);
    }
    engine::Sprite* glass() const { return jarGlass; }
    engine::ParticleSystem* milk() const { return milkParticle; }
};

// The ingredients screen through the scene controller in its MyGameScene, on the tall frame, for
// the mint flavour, with the accelerometer on; its entrance has just ended.
class IngredientsScreen : public gametest::MakingFixture {
protected:
    IngredientsScreen() : savedFlavor(Flavor::getInstance()->getFlavor()) {
        Flavor::getInstance()->setFlavor(kMintFlavor);
        engine::Device::setAccelerometerEnabled(true);
        screen = engine::createInstance<IngredientsProbe>();
        EXPECT_NE(screen, nullptr);
        scene = MyGameScene::create(screen);
        GameControl::getInstance()->setNextScene(scene);
        GameControl::getInstance()->change(false, false);
        h.step();
    }
    ~IngredientsScreen() override {
        engine::Device::setAccelerometerEnabled(false);
        Flavor::getInstance()->setFlavor(savedFlavor);
    }

    static Vec2 real(const Vec2& design) { return VbVisibleRect::getRealPoint(design); }

    // The main character is in and the chooser is open.
    void settle() { h.advance(1.1); }
    // A blender from the open chooser; the chooser has closed and the jar is in.
    void chooseBlender(Vec2 at) {
        h.tap(at);
        h.advance(1.1);
    }
    // The children of the screen that are T, in drawing order.
    template <class T>
    std::vector<T*> childrenOf() const {
        std::vector<T*> found;
        for (engine::Node* child : screen->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) found.push_back(t);
        return found;
    }
    size_t tiltHints() const {
        size_t n = 0;
        for (engine::Node* child : scene->getChildren()) n += child->getTag() == AccelSprite::kTiltHintTag;
        return n;
    }

    int savedFlavor;
    IngredientsProbe* screen = nullptr;
    MyGameScene* scene = nullptr;
};

}  // namespace ingredientstest
