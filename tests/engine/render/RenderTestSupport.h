#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "base/Color.h"
#include "base/Log.h"
#include "render/Image.h"
#include "render/RenderTarget.h"
#include "support/Pixels.h"
#include "support/TestFolder.h"

namespace rendertest {

// A fresh folder per test, removed afterwards; the autorelease pool is drained as a frame would.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { engine::setLogEcho(false); }
    void TearDown() override { engine::AutoreleasePool::getInstance()->clear(); }
    std::string path(const std::string& name) const { return dir.path(name); }

    engine::test::TestFolder dir;
};

using engine::test::near;
using engine::test::pixelAt;
using engine::test::solidImage;

// The target as text, one string per pixel row from the top: '#' where alpha > 127, '+' where
// some alpha, '.' where transparent. Reads like the pictures in the tests.
inline std::vector<std::string> coverage(const engine::RenderTarget* target) {
    std::vector<std::string> rows;
    const uint32_t* px = target->getPixels();
    for (int y = 0; y < target->getHeight(); ++y) {
        std::string row;
        for (int x = 0; x < target->getWidth(); ++x) {
            uint32_t a = px[y * target->getWidth() + x] >> 24;
            row += a > 127 ? '#' : a > 0 ? '+' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace rendertest
