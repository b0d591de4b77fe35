/*
 * Holds an off-screen target that nodes can be drawn into, and shows the result as a picture of
 * its own or hands it out as an image or file. Drawing is bracketed by begin, which pushes the
 * target on the renderer's stack, and end, which pops it; visit belongs between the two because it
 * draws into whichever target is current. A count of open begins, shared with the destructor,
 * keeps pushes and pops matched.
 */
#include "scene/RenderTexture.h"

#include <cstring>
#include <vector>

#include "base/Log.h"
#include "director/Director.h"
#include "platform/FileUtils.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"
#include "scene/Sprite.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format, DepthStencil depthStencil) {
    auto* texture = new RenderTexture;
    if (texture->init(width, height, format, depthStencil)) {
        texture->autorelease();
        return texture;
    }
    delete texture;
    return nullptr;
}

bool RenderTexture::init(int width, int height, PixelFormat format, DepthStencil depthStencil) {
    if (!Node::init()) return false;
    auto* target = new RenderTarget;
    if (!target->init(width, height)) {
        // Not yet stored in a member, so it must be released here. Once stored, the destructor
        // releases it, also when a later step of init fails.
        target->release();
        return false;
    }
    _target = target;
    auto* texture = new Texture2D;
    if (!texture->initWithRenderTarget(_target)) {
        texture->release();
        return false;
    }
    _texture = texture;
    _sprite = Sprite::createWithTexture(_texture);
    if (!_sprite) return false;
    // Keeps the sprite alive as long as this node; the destructor gives this reference back.
    _sprite->retain();
    _format = format;
    _depthStencil = depthStencil;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Size(float(width), float(height)));
    return true;
}

RenderTexture::~RenderTexture() {
    // A target still pushed would be drawn into after it is gone.
    Renderer* renderer = Director::getInstance()->getRenderer();
    // Pops once for each begin still open, but only while this target is on top, so another
    // object's target is not popped by mistake. This must precede the releases below.
    for (; _begun > 0; --_begun) {
        if (renderer->currentTarget() == _target) renderer->popTarget();
    }
    safeRelease(_sprite);
    safeRelease(_texture);
    safeRelease(_target);
}

void RenderTexture::begin() {
    Director::getInstance()->getRenderer()->pushTarget(_target);
    ++_begun;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::end() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    // Nested render textures must end in reverse order: after A begins and then B, ending A does
    // nothing until B has ended, and A's count stays open.
    if (_begun == 0 || renderer->currentTarget() != _target) return;
    renderer->popTarget();
    --_begun;
}

// Goes straight to the target, so it works outside begin and end as well.
void RenderTexture::clear(float r, float g, float b, float a) { _target->clear(Color4F(r, g, b, a)); }

void RenderTexture::visit(Node* node) {
    if (!node) return;
    // Identity makes the node's parent space the target's points: the node's own position and
    // scale apply, those of its ancestors do not.
    node->visit(Director::getInstance()->getRenderer(), AffineTransform::identity());
}

Image* RenderTexture::newImage(bool flipImage) const {
    Image* image = _target->readImage();
    if (!image) return nullptr;
    // This reference passes to the caller, who must release the image.
    image->retain();
    if (!flipImage) {
        uint8_t* data = image->getData();
        const size_t row = size_t(image->getWidth()) * 4;
        std::vector<uint8_t> swap(row);
        // Swaps rows from the outside in: with five rows, 0 and 4, then 1 and 3, while row 2
        // stays. An image of one row is left untouched.
        for (int top = 0, bottom = image->getHeight() - 1; top < bottom; ++top, --bottom) {
            std::memcpy(swap.data(), data + top * row, row);
            std::memcpy(data + top * row, data + bottom * row, row);
            std::memcpy(data + bottom * row, swap.data(), row);
        }
    }
    return image;
}

bool RenderTexture::saveToFile(const std::string& fileName, Image::Format format, bool isRGBA,
                               std::function<void(const std::string&, bool)> callback) {
    if (format != Image::Format::PNG && format != Image::Format::JPEG) {
        log("RenderTexture: cannot save \"%s\": only PNG and JPEG", fileName.c_str());
        return false;
    }
    FileUtils* files = FileUtils::getInstance();
    // Relative names land under the writable path; the callback receives this full path, not the
    // name passed in.
    std::string fullPath = files->isAbsolutePath(fileName) ? fileName : files->getWritablePath() + fileName;
    // The picture is taken now, so what is drawn before the write does not end up in the file.
    RefPtr<Image> image(_target->readImage());
    if (!image) return false;
    // Everything is captured by value and this object is not, so the job can run after the render
    // texture is gone. The isRGBA choice reaches only the PNG encoder.
    Director::getInstance()->getRenderer()->enqueue([image, fullPath, format, isRGBA, callback] {
        std::vector<uint8_t> bytes =
            format == Image::Format::PNG ? image->encodePNG(isRGBA, fullPath) : image->encodeJPEG(90, fullPath);
        // The encoder and the file writer each log their own failure.
        bool saved = !bytes.empty() && FileUtils::getInstance()->writeDataToFile(bytes, fullPath);
        if (callback) callback(fullPath, saved);
    });
    // True means the write was queued, not that it succeeded; that is told to the callback. When
    // false is returned, the callback is not called.
    return true;
}

void RenderTexture::draw(Renderer* renderer, const AffineTransform& nodeToTarget) {
    if (renderer->currentTarget() == _target) return;  // a picture cannot be drawn into itself
    // The whole texture is stretched over the content size, so changing that size scales the
    // picture without changing the target's resolution.
    renderer->drawTexture(_texture, Rect(Vec2::ZERO(), _texture->getContentSize()), getContentSize(), nodeToTarget,
                          getColor(), getOpacity());
}

}  // namespace engine
