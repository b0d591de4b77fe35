#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "frame/VbVisibleRect.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "render/TextureCache.h"
#include "support/Harness.h"

namespace servicestest {

// A headless engine on a 640 × 960 frame reading the built asset pack, with a fresh writable
// folder and the visible-rect mapping set up the way start-up does it.
class ServicesTest : public ::testing::Test {
protected:
    explicit ServicesTest(engine::Size frame = {640, 960}) : harness(frame, {640, 960}) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = std::filesystem::temp_directory_path() / ("frothy-services-" + std::to_string(::getpid())) / name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::FileUtils::getInstance()->setSearchPaths({FROTHY_BINARY_DIR "/assets"});
        engine::FileUtils::getInstance()->setWritablePath(dir.string());
        engine::UserDefault::destroyInstance();
        engine::AudioEngine::destroyInstance();
        namespaceVb::VbVisibleRect::setupVisibleRect(frame, {640, 960});
    }
    ~ServicesTest() override {
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::UserDefault::destroyInstance();
        engine::AudioEngine::destroyInstance();
        engine::FileUtils::destroyInstance();
        std::filesystem::remove_all(dir);
    }

    engine::test::Harness harness;
    std::filesystem::path dir;
};

}  // namespace servicestest
