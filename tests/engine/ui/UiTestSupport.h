#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerTouchOneByOne.h"
#include "platform/FileUtils.h"
#include "render/Image.h"
#include "render/TextureCache.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "support/Harness.h"
#include "support/Pixels.h"
#include "support/TestFolder.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LayoutReader.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"
#include "ui/Widget.h"

namespace uitest {

using engine::Vec2;
using engine::ui::Widget;

inline const char* typeName(Widget::TouchEventType type) {
    switch (type) {
        case Widget::TouchEventType::BEGAN: return "began";
        case Widget::TouchEventType::MOVED: return "moved";
        case Widget::TouchEventType::ENDED: return "ended";
        case Widget::TouchEventType::CANCELED: return "canceled";
    }
    return "?";
}

inline Widget* find(Widget* root, const std::string& name) {
    return engine::ui::Helper::seekWidgetByName(root, name);
}

// A running 640 × 960 scene, a fresh folder that is the only asset search path, and a record of
// what the widgets and a full-screen "floor" behind everything heard, as "name event".
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setSearchPaths({dir.path()});

        scene = engine::Scene::create();
        harness.run(scene);
        floor = engine::Node::create();
        floor->setContentSize({640, 960});
        scene->addChild(floor, -100);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            heard.push_back("floor began");
            return true;
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, floor);
    }

    void TearDown() override {
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::destroyInstance();
    }

    static engine::EventDispatcher* dispatcher() {
        return engine::Director::getInstance()->getEventDispatcher();
    }

    std::string writeFile(const std::string& name, const std::string& text) const { return dir.write(name, text); }

    // A w × h picture of one colour, saved as a PNG under `name`.
    void picture(const std::string& name, int w, int h, engine::Color4B c) const {
        std::filesystem::create_directories(std::filesystem::path(dir.path(name)).parent_path());
        ASSERT_TRUE(engine::test::solidImage(w, h, c)->saveToFile(dir.path(name)));
    }

    // Writes the layout to "layout.json" and loads it; nullptr when the reader refuses it.
    Widget* load(const std::string& json) {
        writeFile("layout.json", json);
        return engine::ui::LayoutReader::widgetFromJsonFile("layout.json");
    }

    // The widget's callback records its events under its name.
    void record(Widget* widget) {
        ASSERT_NE(widget, nullptr);
        widget->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
            heard.push_back(static_cast<Widget*>(sender)->getName() + " " + typeName(type));
        });
    }

    std::string takeHeard() {
        std::string out;
        for (const std::string& s : heard) out += (out.empty() ? "" : ", ") + s;
        heard.clear();
        return out;
    }

    engine::test::Harness harness;
    engine::test::TestFolder dir;
    engine::Scene* scene = nullptr;
    engine::Node* floor = nullptr;
    std::vector<std::string> heard;
};

}  // namespace uitest
