#pragma once

#include <string>

#include "base/Color.h"
#include "render/FontRenderer.h"
#include "scene/Label.h"
#include "ui/Widget.h"

namespace engine::ui {

// A text in a layout. With a text area (a non-zero size) lines wrap at its width, are clipped to
// its height and are aligned inside it, and the content size is the area; without one the content
// size fits the text. Takes no touches unless told to. A font that cannot be opened shows
// nothing (one log line) but the text is kept.
class Text : public Widget {
public:
    static Text* create();
    // An empty font name takes the default font.
    static Text* create(const std::string& text, const std::string& font, float fontSize,
                        const Size& areaSize = Size(), TextHAlignment hAlign = TextHAlignment::Center,
                        TextVAlignment vAlign = TextVAlignment::Center);
    bool init() override;
    bool init(const std::string& text, const std::string& font, float fontSize, const Size& areaSize,
              TextHAlignment hAlign, TextVAlignment vAlign);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return _font; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    // The glyphs' fill; its alpha fades the text.
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return _areaSize; }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return _hAlign; }
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const { return _vAlign; }

    void draw(Renderer* renderer, const AffineTransform& nodeToTarget) override;
    std::string getDescriptionText() const override { return _text; }

private:
    void rebuild();

    std::string _text;
    std::string _font;
    float _fontSize = 24;
    Color4B _textColor{255, 255, 255, 255};
    Size _areaSize;
    TextHAlignment _hAlign = TextHAlignment::Center;
    TextVAlignment _vAlign = TextVAlignment::Center;
    RefPtr<Label> _label;
};

}  // namespace engine::ui
