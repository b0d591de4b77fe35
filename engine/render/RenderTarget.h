#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Ref.h"

union pixman_image;
struct pixman_region32;

namespace engine {

class Image;

// Pixels the renderer draws into: the screen's frame buffer, a render texture, a stencil.
// Stored premultiplied, rows top first; drawing uses points with the origin at the lower-left
// corner, one point per pixel (the renderer flips). A new target is transparent black.
class RenderTarget : public Ref {
public:
    static RenderTarget* create(int width, int height);
    bool init(int width, int height);
    ~RenderTarget() override;

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }

    // Every pixel becomes `color` (straight alpha), clips notwithstanding.
    void clear(const Color4F& color);

    // An autoreleased copy: RGBA8888, straight alpha, rows top first.
    Image* readImage() const;
    // readImage saved by the file's extension (see Image::saveToFile).
    bool saveToFile(const std::string& path, bool isRGBA = true) const;

    // Premultiplied 0xAARRGGBB words, rows top first, getWidth() words a row.
    const uint32_t* getPixels() const { return _bits.data(); }
    uint32_t* getPixelsForWriting() { return _bits.data(); }
    pixman_image* getPixmanImage() const { return _image; }

    // Clips: a draw reaches only the pixels of the innermost clip. A pushed region is
    // intersected with the clip in force; pop restores the one before.
    void pushClip(const pixman_region32* region);
    void popClip();
    size_t getClipDepth() const { return _clips.size(); }
    // True while a clip is in force that leaves no pixel to draw.
    bool isClippedAway() const;
    // The innermost clip, or nullptr when the whole target is open.
    const pixman_region32* currentClip() const { return _clips.empty() ? nullptr : _clips.back(); }

    RenderTarget() = default;

private:
    void applyClip();

    int _width = 0;
    int _height = 0;
    std::vector<uint32_t> _bits;
    pixman_image* _image = nullptr;
    std::vector<pixman_region32*> _clips;
};

}  // namespace engine
