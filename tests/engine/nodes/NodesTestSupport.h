#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "platform/FileUtils.h"
#include "render/Image.h"
#include "render/RenderTarget.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "support/Harness.h"
#include "support/Pixels.h"
#include "support/TestFolder.h"

namespace nodestest {

// A headless director with a 64 × 96 screen of one pixel per point, a fresh folder that is both
// a search path and the writable directory, and an empty texture cache afterwards.
class NodesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setSearchPaths({dir.path()});
        engine::FileUtils::getInstance()->setWritablePath(dir.path());
    }
    void TearDown() override {
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::destroyInstance();
    }
    std::string path(const std::string& name) const { return dir.path(name); }

    engine::test::Harness harness{{64, 96}, {64, 96}};
    engine::test::TestFolder dir;
};

using engine::test::near;
using engine::test::pictureImage;
using engine::test::pixelAt;

inline engine::Texture2D* pictureTexture(int w, int h, const std::function<engine::Color4B(int x, int y)>& colour) {
    return engine::Texture2D::createWithImage(pictureImage(w, h, colour));
}

inline engine::Texture2D* solidTexture(int w, int h, engine::Color4B c) {
    return engine::Texture2D::createWithImage(engine::test::solidImage(w, h, c));
}

constexpr engine::Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};

// The pixels as text, one string per row from the top: '.' where alpha <= 127, else the letter
// of the nearest of red, green, blue and white (R, G, B, W). Reads like the pictures in the tests.
inline std::vector<std::string> colours(const engine::RenderTarget* target) {
    const std::pair<char, engine::Color4B> palette[] = {{'R', kRed}, {'G', kGreen}, {'B', kBlue}, {'W', kWhite}};
    engine::Image* image = target->readImage();
    std::vector<std::string> rows;
    for (int y = 0; y < image->getHeight(); ++y) {
        std::string row;
        for (int x = 0; x < image->getWidth(); ++x) {
            const engine::Color4B p = pixelAt(image, x, y);
            if (p.a <= 127) {
                row += '.';
                continue;
            }
            char best = '?';
            int bestDistance = 1 << 30;
            for (const auto& [letter, c] : palette) {
                int d = (p.r - c.r) * (p.r - c.r) + (p.g - c.g) * (p.g - c.g) + (p.b - c.b) * (p.b - c.b);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = letter;
                }
            }
            row += best;
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace nodestest
