// Time to run and draw one frame of a busy screen at 640 × 960: a full-screen background,
// 40 pictures of 100 to 300 points with soft alpha edges (some turned, faded or tinted), one
// picture seen through a cup-shaped mask and one caption. A 60 fps frame has 16.7 ms.
// The argument is the number of bands the frame is played back in (0: one per worker).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "director/Director.h"
#include "director/View.h"
#include "render/Image.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"
#include "scene/ClippingNode.h"
#include "scene/Label.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A w × h picture: `alpha(u, v)` with u, v from −1 to 1 across it, colour (r, g, b).
template <class Alpha>
Texture2D* picture(int w, int h, uint8_t r, uint8_t g, uint8_t b, Alpha alpha) {
    std::vector<uint8_t> px;
    px.reserve(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float u = (x + 0.5f) / w * 2 - 1, v = (y + 0.5f) / h * 2 - 1;
            px.insert(px.end(), {r, g, b, alpha(u, v)});
        }
    }
    Image image;
    image.initWithRawData(px.data(), w, h);
    return Texture2D::createWithImage(&image);
}

// An ellipse filling the picture, its edge fading over the outer tenth.
uint8_t softDisc(float u, float v) {
    float d = std::sqrt(u * u + v * v);
    if (d >= 1) return 0;
    if (d <= 0.9f) return 255;
    return uint8_t((1 - d) / 0.1f * 255);
}

// The same small generator every run, so every run draws the same screen.
struct Lcg {
    uint32_t state = 12345;
    float next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    }
};

Scene* busyScreen() {
    Scene* scene = Scene::create();

    Sprite* background = Sprite::createWithTexture(
        picture(640, 960, 120, 190, 230, [](float, float) { return uint8_t(255); }));
    background->setPosition(320, 480);
    scene->addChild(background, -1);

    // A few shared pictures, as a screen's props share their files.
    std::vector<Texture2D*> props;
    const int sizes[][2] = {{100, 100}, {160, 120}, {200, 260}, {300, 220}, {240, 300}, {120, 180}};
    for (int i = 0; i < 6; ++i) {
        props.push_back(picture(sizes[i][0], sizes[i][1], uint8_t(60 + 30 * i), uint8_t(200 - 25 * i),
                                uint8_t(90 + 20 * i), softDisc));
    }
    Lcg random;
    for (int i = 0; i < 40; ++i) {
        Sprite* prop = Sprite::createWithTexture(props[size_t(i) % props.size()]);
        prop->setPosition(40 + random.next() * 560, 60 + random.next() * 840);
        if (i % 5 == 0) prop->setRotation(random.next() * 40 - 20);
        if (i % 4 == 1) prop->setScale(0.8f + random.next() * 0.4f);
        if (i % 6 == 2) prop->setOpacity(180);
        if (i % 7 == 3) prop->setColor(Color3B(255, 200, 160));
        scene->addChild(prop, i % 3);
    }

    // The drink seen through its cup.
    Sprite* cup = Sprite::createWithTexture(picture(220, 300, 255, 255, 255, [](float u, float v) {
        return uint8_t(std::fabs(u) < 0.75f + 0.25f * v ? 255 : 0);
    }));
    ClippingNode* drink = ClippingNode::create(cup);
    drink->setAlphaThreshold(0.05f);
    drink->setPosition(320, 360);
    Sprite* liquid =
        Sprite::createWithTexture(picture(260, 300, 240, 150, 180, [](float, float) { return uint8_t(230); }));
    liquid->setPosition(0, -40);
    drink->addChild(liquid);
    scene->addChild(drink, 3);

    Label* caption = Label::createWithTTF("Pour it into the cup!", kFont, 32, Size(400, 160), TextHAlignment::Center,
                                          TextVAlignment::Center);
    if (caption) {
        caption->setPosition(320, 860);
        scene->addChild(caption, 4);
    }
    return scene;
}

void BM_BusyScreenFrame(benchmark::State& state) {
    setLogEcho(false);
    Renderer::getInstance()->setBandCount(int(state.range(0)));
    Director* director = Director::getInstance();
    director->reset();
    View* view = View::create("bench");
    view->setFrameSize(640, 960);
    view->setDesignResolutionSize(640, 960, ResolutionPolicy::NO_BORDER);
    director->setOpenGLView(view);
    director->runWithScene(busyScreen());
    director->mainLoop(1.0f / 60);  // the scene enters
    Image* shot = view->getRenderTarget()->readImage();
    if (!shot || shot->getData()[(size_t(480) * 640 + 320) * 4 + 3] != 255) {
        state.SkipWithError("the screen was not drawn");
        director->reset();
        return;
    }

    for (auto _ : state) director->mainLoop(1.0f / 60);

    director->reset();
    AutoreleasePool::getInstance()->clear();
    Renderer::getInstance()->setBandCount(0);
}

}  // namespace

BENCHMARK(BM_BusyScreenFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
