#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"

union pixman_image;

namespace engine {

class Image;
class RenderTarget;

enum class PixelFormat {
    RGBA8888,
    RGB565,  // 16-bit, alpha dropped: for opaque backgrounds, half the memory
};

// Pixels ready for the compositor: premultiplied alpha, rows top first. One texture pixel is
// one point, so the content size is the pixel size.
class Texture2D : public Ref {
public:
    Texture2D() = default;
    ~Texture2D() override;

    // Autoreleased texture of the image, or nullptr.
    static Texture2D* createWithImage(Image* image, PixelFormat format = PixelFormat::RGBA8888);

    bool initWithImage(Image* image, PixelFormat format = PixelFormat::RGBA8888);
    // Shows what is drawn into the target, live (the target is kept alive by the texture).
    bool initWithRenderTarget(RenderTarget* target);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(float(_width), float(_height)); }
    PixelFormat getPixelFormat() const { return _format; }
    bool hasAlpha() const { return _hasAlpha; }
    // The file the pixels came from (full path), for tree dumps; empty for pictures made in memory.
    const std::string& getFilePath() const { return _filePath; }
    void setFilePath(const std::string& path) { _filePath = path; }

    // The compositor's image of the pixels; owned by the texture.
    pixman_image* getPixmanImage() const { return _image; }

private:
    void reset();

    int _width = 0;
    int _height = 0;
    PixelFormat _format = PixelFormat::RGBA8888;
    bool _hasAlpha = false;
    std::vector<uint32_t> _bits;
    pixman_image* _image = nullptr;
    RenderTarget* _target = nullptr;
    std::string _filePath;
};

}  // namespace engine
