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
#include "support/TestFolder.h"

namespace servicestest {

// A headless engine on a 640 × 960 frame reading the built asset pack, with a fresh writable
// folder and the visible-rect mapping set up the way start-up does it.
class ServicesTest : public ::testing::Test {
protected:
    explicit ServicesTest(engine::Size frame = {640, 960}) : harness(frame, {640, 960}) {
        engine::FileUtils::getInstance()->setSearchPaths({FROTHY_BINARY_DIR "/assets"});
        engine::FileUtils::getInstance()->setWritablePath(folder.path());
        engine::UserDefault::destroyInstance();
        engine::AudioEngine::destroyInstance();
        namespaceVb::VbVisibleRect::setupVisibleRect(frame, {640, 960});
    }
    ~ServicesTest() override {
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::UserDefault::destroyInstance();
        engine::AudioEngine::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    engine::test::Harness harness;
    engine::test::TestFolder folder;
};

}  // namespace servicestest
