#pragma once

#include <string>

#include "base/Color.h"
#include "scene/Sprite.h"
#include "ui/Widget.h"

namespace engine::ui {

// A panel: a rectangle that groups widgets. Transparent unless given a background colour or
// picture; it takes no touches unless told to, so a full-screen panel over a play area lets the
// play area's touches through. Anchor (0, 0): its position is its lower-left corner.
class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID };

    static Layout* create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type) { _colorType = type; }
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundColor(const Color3B& color) { _backGroundColor = color; }
    const Color3B& getBackGroundColor() const { return _backGroundColor; }
    void setBackGroundColorOpacity(uint8_t opacity) { _backGroundOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return _backGroundOpacity; }

    // A picture stretched over the panel; "" removes it. A file that cannot be read shows nothing.
    void setBackGroundImage(const std::string& file);
    const std::string& getBackGroundImageFile() const { return _backGroundFile; }

    // Children are cut off at the panel's rectangle, for drawing and for touches.
    void setClippingEnabled(bool enabled) { _clipping = enabled; }
    bool isClippingEnabled() const { return _clipping; }

    void visit(Renderer* renderer, const AffineTransform& parentToTarget) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToTarget) override;
    std::string getDescriptionPicture() const override { return _backGroundFile; }

protected:
    bool clipsChildren() const override { return _clipping; }

private:
    BackGroundColorType _colorType = BackGroundColorType::NONE;
    Color3B _backGroundColor;
    uint8_t _backGroundOpacity = 255;
    std::string _backGroundFile;
    RefPtr<Sprite> _backGroundImage;
    bool _clipping = false;
};

}  // namespace engine::ui
