#pragma once

#include "scene/Layer.h"

namespace engine {

// A layer filled with one colour. Its opacity is the colour's alpha; it fades only the fill,
// never the children.
class LayerColor : public Layer {
public:
    // Full screen.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    // Transparent black, full screen.
    bool init() override;
    // For subclasses whose init() sets their own colour.
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    Color4B getDisplayColor() const { return Color4B(getColor(), getOpacity()); }

    void draw(Renderer* renderer, const AffineTransform& nodeToTarget) override;
};

}  // namespace engine
