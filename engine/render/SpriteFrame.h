#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"

namespace engine {

class Texture2D;

// A picture on a texture: the texture and the rectangle of it (texture pixels, top-left origin)
// that the picture covers. The frame holds a reference to its texture.
class SpriteFrame : public Ref {
public:
    // Autoreleased frame, or nullptr without a texture. The rectangle is clipped to the texture.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    // The whole texture.
    static SpriteFrame* createWithTexture(Texture2D* texture);

    bool init(Texture2D* texture, const Rect& rect);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return _texture; }
    const Rect& getRect() const { return _rect; }
    // The picture's size in points (its rectangle's size).
    Size getOriginalSize() const { return _rect.size; }

    SpriteFrame() = default;

private:
    Texture2D* _texture = nullptr;
    Rect _rect;
};

}  // namespace engine
