/*
 * Holds what the fuzz entries share: a scratch folder named after the process, one render target
 * and one small texture, each made on first use and kept for later inputs. An entry's bytes become
 * text or a file in that folder, and a node built from them is drawn into the common target.
 * endFrame() empties the autorelease pool, so an entry calls it after its last use of the objects
 * it made.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/AffineTransform.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "render/Image.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"
#include "scene/Node.h"

using namespace engine;

namespace fuzz {

namespace {

// Removes the scratch folder when the process ends normally.
struct Scratch {
    std::string path;
    Scratch() {
        std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("frothy-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        path = dir.string() + "/";
    }
    ~Scratch() {
        // With an error code, remove_all reports a failed removal there, so the destructor does
        // not throw at exit.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

void quietEngine() {
    static const bool quiet = [] {
        setLogEcho(false);
        return true;
    }();
    (void)quiet;
}

std::string asText(const uint8_t* data, size_t size) {
    return size ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
}

const std::string& scratchFolder() {
    static Scratch scratch;
    return scratch.path;
}

std::string writeScratch(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = scratchFolder() + name;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        // Empty input still leaves an empty file behind, replacing what an earlier input wrote
        // under that name.
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

void drawOnce(Node* node) {
    static RenderTarget* target = [] {
        RenderTarget* t = RenderTarget::create(64, 96);
        // Held for good, as the static pointer is used again after endFrame() has cleared the
        // pool.
        t->retain();
        return t;
    }();
    Renderer* renderer = Renderer::getInstance();
    target->clear(Color4F(0, 0, 0, 0));
    renderer->pushTarget(target);
    node->visit(renderer, AffineTransform::identity());
    renderer->popTarget();
    renderer->render();
}

Texture2D* smallTexture() {
    static Texture2D* texture = [] {
        std::vector<uint8_t> pixels(4 * 4 * 4, 0xff);
        auto* image = new Image;
        image->initWithRawData(pixels.data(), 4, 4);
        Texture2D* t = Texture2D::createWithImage(image);
        t->retain();
        image->release();
        return t;
    }();
    return texture;
}

void endFrame() { AutoreleasePool::getInstance()->clear(); }

}  // namespace fuzz
