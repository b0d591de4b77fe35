#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "armature/ArmatureDataManager.h"
#include "base/Geometry.h"
#include "platform/FileUtils.h"
#include "render/Image.h"
#include "render/TextureCache.h"
#include "support/Harness.h"

namespace packtest {

// The pack as the build assembled it: generated pictures, sounds and the font, with the
// hand-written content copied over them.
inline std::filesystem::path packDir() { return std::filesystem::path(FROTHY_BINARY_DIR) / "assets"; }

// True when the pack holds a file at exactly this relative path.
inline bool packHas(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    return std::filesystem::is_regular_file(packDir() / path);
}

// Every "%d" of `pattern` replaced by each of first..last in turn.
inline std::vector<std::string> expandNumbers(const std::string& pattern, int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) {
        std::string s = pattern;
        for (size_t at = s.find("%d"); at != std::string::npos; at = s.find("%d", at)) {
            s.replace(at, 2, std::to_string(i));
        }
        out.push_back(s);
    }
    return out;
}

inline bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

inline bool isPicturePath(const std::string& s) { return endsWith(s, ".png") || endsWith(s, ".jpg"); }

// "x,y" as the catalogues write a point; false when it is not two numbers.
inline bool parsePoint(const std::string& text, engine::Vec2& out) {
    float x = 0, y = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%f,%f%c", &x, &y, &rest) != 2) return false;
    out = {x, y};
    return true;
}

// "x,y;x,y;..." as the catalogues write a list of points.
inline bool parsePoints(const std::string& text, std::vector<engine::Vec2>& out) {
    size_t start = 0;
    while (true) {
        size_t end = text.find(';', start);
        engine::Vec2 p;
        if (!parsePoint(text.substr(start, end == std::string::npos ? end : end - start), p)) return false;
        out.push_back(p);
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

// Points inside both rectangles, not just on a shared edge.
inline bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

inline std::string describe(const engine::Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g) %g x %g", r.origin.x, r.origin.y, r.size.width, r.size.height);
    return text;
}

// A headless director with the built pack as the only search path, so the engine's own loaders
// read exactly what the game will read.
class PackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::is_directory(packDir())) << packDir() << " is missing: build the assets target";
        engine::ArmatureDataManager::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths({packDir().string()});
    }

    void TearDown() override {
        engine::ArmatureDataManager::destroyInstance();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::destroyInstance();
    }

    // The engine log since the last call, one line per entry; empty when the loaders were silent.
    std::string takeLog() {
        std::string out;
        for (const std::string& line : harness.log().texts()) out += line + "\n";
        harness.log().clear();
        return out;
    }

    engine::test::Harness harness;
};

// A decoded picture of the pack, read by the engine's image reader.
struct Picture {
    engine::RefPtr<engine::Image> image;

    explicit Picture(const std::string& path) {
        auto* img = new engine::Image();
        if (img->initWithImageFile((packDir() / path).string())) image = img;
        img->release();
    }
    bool ok() const { return image.get() != nullptr; }
    int width() const { return image->getWidth(); }
    int height() const { return image->getHeight(); }
    // Alpha at (x, y) measured from the bottom-left corner, y up, as the game measures points.
    int alpha(int x, int y) const {
        return image->getData()[(static_cast<size_t>(height() - 1 - y) * width() + x) * 4 + 3];
    }
};

}  // namespace packtest
