#pragma once

#include <functional>
#include <string>

#include "base/Ref.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "scene/Node.h"

namespace engine {

class RenderTarget;
class Sprite;

// A picture the game draws into off screen: width × height pixels, one pixel per point, starting
// transparent black. Between begin() and end(), visit(node) draws a node with only its own
// transform (position, anchor, scale, rotation) measured from the picture's lower-left corner —
// whatever its parents — with its children. Drawing is immediate; the picture can then be read
// back or saved. On screen the node shows the picture over its content rectangle (anchor
// (0.5, 0.5)).
class RenderTexture : public Node {
public:
    // The depth and stencil buffer a caller may ask for; clipping works inside every target, so
    // this is only remembered.
    enum class DepthStencil { None, Depth24Stencil8 };

    // nullptr (one log line) for a size that cannot be made.
    static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888,
                                 DepthStencil depthStencil = DepthStencil::None);
    using Node::init;
    bool init(int width, int height, PixelFormat format, DepthStencil depthStencil);
    ~RenderTexture() override;

    // Makes this picture the renderer's target until end(); begin/end pairs nest.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Every pixel becomes the colour (straight alpha), at any time.
    void clear(float r, float g, float b, float a);
    // Between begin() and end(): draws `node` with its own transform only (see above).
    using Node::visit;
    void visit(Node* node);

    // A copy of the pixels, RGBA8888 with straight alpha: rows top first when `flipImage`, else
    // bottom first. The caller owns the one reference and releases it.
    Image* newImage(bool flipImage = true) const;
    // Writes the picture as it is now to the writable directory followed by `fileName` (an
    // absolute path is used as it is): PNG with alpha when `isRGBA`, else without, or JPEG. The
    // file is written at the next Renderer::render() (the director renders every frame; callers
    // that need the file at once call render() themselves); `callback` then gets the full path
    // and whether it was written. False when nothing could be queued.
    bool saveToFile(const std::string& fileName, Image::Format format = Image::Format::PNG, bool isRGBA = true,
                    std::function<void(const std::string& fullPath, bool saved)> callback = nullptr);

    // A sprite showing this picture, live; not a child of the render texture.
    Sprite* getSprite() const { return _sprite; }
    RenderTarget* getRenderTarget() const { return _target; }
    PixelFormat getPixelFormat() const { return _format; }
    DepthStencil getDepthStencil() const { return _depthStencil; }

    void draw(Renderer* renderer, const AffineTransform& nodeToTarget) override;

    RenderTexture() = default;

private:
    RenderTarget* _target = nullptr;
    Texture2D* _texture = nullptr;
    Sprite* _sprite = nullptr;
    PixelFormat _format = PixelFormat::RGBA8888;
    DepthStencil _depthStencil = DepthStencil::None;
    int _begun = 0;
};

}  // namespace engine
