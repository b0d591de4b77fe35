#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Ref.h"
#include "render/PixelBuffer.h"

union pixman_image;

namespace engine {

class Image;

// Pixels the renderer draws into: the screen's frame buffer, a render texture, a stencil.
// Stored premultiplied, rows top first; drawing uses points with the origin at the lower-left
// corner, one point per pixel (the renderer flips). A new target is transparent black.
// Draws are recorded and played back later (see Renderer); every way of reading the pixels
// first plays back what is still waiting. Engine thread only.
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
    const uint32_t* getPixels() const;
    uint32_t* getPixelsForWriting();
    // The compositor's image of the whole target (no clip); owned by the target.
    pixman_image* getPixmanImage() const { return _image; }

    // Clips pushed through the renderer and not popped yet.
    size_t getClipDepth() const { return _clipBoxes.size(); }

    RenderTarget() = default;

private:
    friend class Renderer;
    static constexpr int kMaxBands = 8;
    void finishDrawing() const;
    static uint32_t premultipliedWord(const Color4F& color);
    // The image a band draws through: the same pixels, with a clip of the band's own.
    pixman_image* bandImage(int band);

    int _width = 0;
    int _height = 0;
    ClearedPixels<uint32_t> _bits;
    pixman_image* _image = nullptr;
    pixman_image* _bandImages[kMaxBands] = {};
    struct ClipBox {
        int x0, y0, x1, y1;
    };
    // While drawing is recorded: for each clip in force, a box holding every pixel it lets through.
    std::vector<ClipBox> _clipBoxes;
    // The clips still in force when the last list was played back, each as its boxes (x0, y0, x1,
    // y1 repeated), so that the next list starts from them.
    std::vector<std::vector<int>> _openClips;
    bool _pending = false;  // draws recorded for it wait to be played back
};

}  // namespace engine
