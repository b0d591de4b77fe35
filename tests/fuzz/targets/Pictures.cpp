#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "render/Image.h"
#include "render/Texture2D.h"

using namespace engine;

namespace fuzz {

namespace {

// A photo from the album or a picture of the pack: decoded, then made a texture as a sprite would.
int loadPicture(const uint8_t* data, size_t size) {
    quietEngine();
    auto* image = new Image;
    if (image->initWithImageData(data, size)) Texture2D::createWithImage(image);
    image->release();
    endFrame();
    return 0;
}

}  // namespace

int loadPng(const uint8_t* data, size_t size) { return loadPicture(data, size); }
int loadJpeg(const uint8_t* data, size_t size) { return loadPicture(data, size); }

}  // namespace fuzz
