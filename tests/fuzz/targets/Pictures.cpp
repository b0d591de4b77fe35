#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "render/Image.h"
#include "render/Texture2D.h"

using namespace engine;

namespace fuzz {

namespace {

// A photo from the album or a picture of the pack: decoded, then made a texture as a sprite
// would; and read from a file as a screen's pictures are, decoded ahead straight into a
// texture of each format.
int loadPicture(const uint8_t* data, size_t size, const char* file) {
    quietEngine();
    auto* image = new Image;
    if (image->initWithImageData(data, size)) Texture2D::createWithImage(image);
    image->release();
    const std::string path = writeScratch(file, data, size);
    for (PixelFormat format : {PixelFormat::RGBA8888, PixelFormat::RGB565})
        if (Texture2D* texture = Texture2D::createWithImageFile(path, format)) {
            texture->getPixmanImage();
            texture->isOpaque();
        }
    endFrame();
    return 0;
}

}  // namespace

int loadPng(const uint8_t* data, size_t size) { return loadPicture(data, size, "picture.png"); }
int loadJpeg(const uint8_t* data, size_t size) { return loadPicture(data, size, "picture.jpg"); }

}  // namespace fuzz
