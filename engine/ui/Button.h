#pragma once

#include <string>

#include "base/Color.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "ui/Widget.h"

namespace engine::ui {

// A pressable picture: the normal picture at rest, the pressed one while a finger holds it and is
// over it, the disabled one while it is disabled. Its content size is the normal picture's size.
// With the pressed zoom on, the look grows to 1 + zoom scale (1.1) while pressed; the widget's
// own scale (which the game animates) and its touch area stay as they are. Touch-enabled.
class Button : public Widget {
public:
    static Button* create();
    // Empty names for pressed and disabled show the normal picture in those states.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);

    // A picture that cannot be read shows nothing (one log line); when it is the normal picture
    // the content size stays as it was.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled = "");
    void loadTextureNormal(const std::string& file);
    void loadTexturePressed(const std::string& file);
    void loadTextureDisabled(const std::string& file);
    const std::string& getNormalFile() const { return _normalFile; }
    const std::string& getPressedFile() const { return _pressedFile; }
    const std::string& getDisabledFile() const { return _disabledFile; }
    // The file of the picture shown now.
    const std::string& getCurrentFile() const;

    void setPressedActionEnabled(bool enabled);
    bool isPressedActionEnabled() const { return _pressedZoom; }
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }
    // The scale the look is drawn at now (1, or 1 + zoom scale while pressed with the zoom on).
    float getPictureScale() const;

    // An optional caption centred on the button.
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return _titleText; }
    void setTitleFontName(const std::string& font);
    const std::string& getTitleFontName() const { return _titleFont; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return _titleFontSize; }
    void setTitleColor(const Color3B& color) { _titleColor = color; }
    const Color3B& getTitleColor() const { return _titleColor; }

    void draw(Renderer* renderer, const AffineTransform& nodeToTarget) override;
    std::string getDescriptionPicture() const override { return getCurrentFile(); }
    std::string getDescriptionText() const override { return _titleText; }

private:
    enum class Look { Normal, Pressed, Disabled };
    Look currentLook() const;
    void rebuildTitle();

    std::string _normalFile, _pressedFile, _disabledFile;
    RefPtr<Sprite> _normal, _pressed, _disabled;
    bool _pressedZoom = false;
    float _zoomScale = 0.1f;
    std::string _titleText;
    std::string _titleFont;
    float _titleFontSize = 24;
    Color3B _titleColor;
    RefPtr<Label> _title;
};

}  // namespace engine::ui
