#pragma once

#include <string>

#include "base/Ref.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"
#include "scene/Node.h"

namespace engine {

class SpriteFrame;

// A picture on a node: a rectangle of a texture (texture pixels, top-left origin) stretched over
// the node's content rectangle, tinted by the node's colour and faded by its opacity. Anchor
// (0.5, 0.5). A sprite without a texture draws nothing but keeps whatever content size it has.
class Sprite : public Node {
public:
    // Empty: no picture.
    static Sprite* create();
    // Through the texture cache; nullptr (one log line) when the file cannot be read.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // A new picture: the whole texture, and the content size becomes its size. nullptr takes the
    // picture away (the content size stays).
    void setTexture(Texture2D* texture);
    // The texture of the file through the cache; a file that cannot be read leaves the sprite as
    // it was (with one log line).
    void setTexture(const std::string& file);
    Texture2D* getTexture() const { return _texture.get(); }

    // The part of the texture shown; the content size becomes the rectangle's size, or `size`.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, const Size& size);
    const Rect& getTextureRect() const { return _rect; }

    // Shows the frame's picture at its size; nullptr takes the picture away.
    void setSpriteFrame(SpriteFrame* frame);
    // A new autoreleased frame of the current texture and rectangle; nullptr without a picture.
    SpriteFrame* getSpriteFrame() const;
    // True when the sprite shows exactly that frame's texture and rectangle.
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setBlendMode(BlendMode blend) { _blend = blend; }
    BlendMode getBlendMode() const { return _blend; }

    void draw(Renderer* renderer, const AffineTransform& nodeToTarget) override;

    // The picture's file as the game names it (search-path prefix removed); empty when none.
    std::string getDescriptionPicture() const override;

    Sprite() = default;

private:
    RefPtr<Texture2D> _texture;
    Rect _rect;
    BlendMode _blend = BlendMode::Normal;
};

}  // namespace engine
