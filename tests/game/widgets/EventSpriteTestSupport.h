#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/FileUtils.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "support/Harness.h"
#include "widgets/EventSprite.h"

namespace widgetstest {

// A w × h white picture whose alpha at (x from the left, y from the bottom) is `alpha(x, y)`.
inline engine::Texture2D* picture(int w, int h, const std::function<uint8_t(int x, int y)>& alpha) {
    std::vector<uint8_t> px;
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) px.insert(px.end(), {255, 255, 255, alpha(x, h - 1 - row)});
    engine::Image* image = new engine::Image();
    image->initWithRawData(px.data(), w, h);
    engine::Texture2D* texture = engine::Texture2D::createWithImage(image);
    image->release();
    return texture;
}

inline engine::Texture2D* opaquePicture(int w = 100, int h = 100) {
    return picture(w, h, [](int, int) { return uint8_t(255); });
}

// Writes each report into `log`: B began, M moved, E ended over, O ended away or cancelled.
// The began callback answers `accept`.
inline void record(EventSprite* sprite, std::string& log, bool accept = true) {
    sprite->beganCallback = [&log, accept](EventSprite*, int, engine::Touch*) { return log += 'B', accept; };
    sprite->movedCallback = [&log](EventSprite*, int, engine::Touch*) { log += 'M'; };
    sprite->endedCallback = [&log](EventSprite*, int, engine::Touch*) { log += 'E'; };
    sprite->endedOutsideCallback = [&log](EventSprite*, int, engine::Touch*) { log += 'O'; };
}

// A running scene with one screen layer, on a 640 × 960 frame, reading the built asset pack.
class WidgetTest : public ::testing::Test {
protected:
    WidgetTest() {
        engine::FileUtils::getInstance()->setSearchPaths({FROTHY_BINARY_DIR "/assets"});
        scene = engine::Scene::create();
        screen = engine::Layer::create();
        scene->addChild(screen);
        harness.run(scene);
    }
    ~WidgetTest() override {
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::destroyInstance();
    }

    engine::test::Harness harness;
    engine::Scene* scene = nullptr;
    engine::Layer* screen = nullptr;
};

}  // namespace widgetstest
