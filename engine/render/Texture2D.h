#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"
#include "render/PixelBuffer.h"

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
//
// A texture may be made from a picture file whose pixels are still being decoded on the worker
// pool: its size is known at once, and whatever needs the pixels (drawing, getPixmanImage,
// isOpaque) waits for them. A file that turns out damaged past its header stays transparent.
class Texture2D : public Ref {
public:
    Texture2D() = default;
    ~Texture2D() override;

    // Autoreleased texture of the image, or nullptr.
    static Texture2D* createWithImage(Image* image, PixelFormat format = PixelFormat::RGBA8888);
    // Autoreleased texture of its own (not shared through the texture cache) of the picture
    // file `path`, an asset name or an absolute path: the file is read and its header checked
    // now, its pixels decoded on the worker pool; nullptr (one log line) when the file or its
    // header cannot be read. The pixels are what createWithImage makes of the decoded file.
    static Texture2D* createWithImageFile(const std::string& path, PixelFormat format = PixelFormat::RGBA8888);

    bool initWithImage(Image* image, PixelFormat format = PixelFormat::RGBA8888);
    // Shows what is drawn into the target, live (the target is kept alive by the texture).
    bool initWithRenderTarget(RenderTarget* target);
    // The picture file `path` (an asset name or an absolute path), read and its header checked
    // now, its pixels decoded on the worker pool from now on, into `format`; false (one log line)
    // when the file or its header cannot be read. Failures are logged under `path`.
    bool initWithImageFile(const std::string& path, PixelFormat format = PixelFormat::RGBA8888);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(float(_width), float(_height)); }
    PixelFormat getPixelFormat() const { return _format; }
    bool hasAlpha() const { return _hasAlpha; }
    // Every pixel fully opaque (a render target's texture never counts as opaque).
    bool isOpaque() const;
    // The file the pixels came from (full path), for tree dumps; empty for pictures made in memory.
    const std::string& getFilePath() const { return _filePath; }
    void setFilePath(const std::string& path) { _filePath = path; }

    // The compositor's image of the pixels; owned by the texture.
    pixman_image* getPixmanImage() const;
    // Returns once the pixels are in; a decode not started yet runs on the calling thread.
    void waitForPixels() const;

private:
    friend class Renderer;
    struct Decode;
    // The encoded picture `bytes` (PNG or JPEG) whose header said `width` × `height`, decoded
    // on the worker pool from now on, into `format`; failures are logged under `nameForLog`.
    bool initDecodingAhead(std::vector<uint8_t> bytes, int width, int height, bool hasAlpha,
                           const std::string& filePath, const std::string& nameForLog, PixelFormat format);
    struct View {
        int x, y, w, h;
        pixman_image* image;
        unsigned list;  // the draw list that last took it
        uint32_t tint;  // 0xRRGGBB the pixels are multiplied by (kUntinted: none)
    };
    // A part of the pixels as 32-bit words with every channel multiplied by a tint, made once for
    // the draws that keep asking for it, so that a tinted picture is drawn in one filtered blend
    // and a 16-bit one (tint white) filtered at the speed of a 32-bit one.
    struct Tinted {
        int x, y, w, h;
        uint32_t tint;
        std::vector<uint32_t> bits;
        unsigned list;  // the draw list that last took one of its views
    };
    static constexpr uint32_t kUntinted = 0xffffffff;
    static constexpr size_t kMaxTinted = 8;
    void reset();
    // Pixels of this size and format, not cleared (whoever fills them writes every one), with the
    // pixman image over them and `spareBytes` of room after them; false (and a log line) when the
    // image cannot be made.
    bool allocatePixels(int width, int height, PixelFormat format, size_t spareBytes = 0);
    // An image of the part (x, y, w, h) of the pixels of its own, so that each draw of one list
    // can carry its own transform; taken by draw list `list`, reused by later lists.
    pixman_image* viewForList(int x, int y, int w, int h, unsigned list);
    // The same over a 32-bit copy of the part tinted by 0xRRGGBB (a texture whose pixels never
    // change: not a render target's); waits for the pixels. Null when it cannot be made.
    pixman_image* copyViewForList(int x, int y, int w, int h, uint32_t tint, unsigned list);
    pixman_image* reuseView(int x, int y, int w, int h, uint32_t tint, unsigned list);
    // Keeps a new view (null stays null), filtered and fading to nothing past its edges.
    pixman_image* keepView(pixman_image* image, int x, int y, int w, int h, uint32_t tint, unsigned list);

    int _width = 0;
    int _height = 0;
    PixelFormat _format = PixelFormat::RGBA8888;
    bool _hasAlpha = false;
    bool _opaque = false;
    bool _ink = false;  // known at once: pictures decoded ahead never count as ink
    PixelBuffer<uint32_t> _bits;
    pixman_image* _image = nullptr;
    RenderTarget* _target = nullptr;
    std::string _filePath;
    std::shared_ptr<Decode> _decode;
    std::vector<View> _views;
    std::vector<Tinted> _tinted;
};

}  // namespace engine
