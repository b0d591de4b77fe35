#pragma once

#include <string>

#include "base/Ref.h"
#include "render/FontRenderer.h"
#include "scene/Node.h"

namespace engine {

class Texture2D;

// Text drawn with a TrueType font. The glyphs are rasterised once per change of text or layout
// and drawn like a picture, filled with the text colour and tinted by the node's colour and
// opacity. The content size is the box (`dimensions`) when one is given, else the text's own size
// in that direction. Anchor (0.5, 0.5).
class Label : public Node {
public:
    // `fontFile` is an asset name or an absolute path. nullptr (one log line) when the font
    // cannot be opened.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment hAlign = TextHAlignment::Left,
                                TextVAlignment vAlign = TextVAlignment::Top);
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment hAlign, TextVAlignment vAlign);
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }

    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return _dimensions; }
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    TextVAlignment getVerticalAlignment() const { return _vAlign; }

    // The fill of the glyphs (white by default); the node's colour and opacity multiply it.
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }

    void draw(Renderer* renderer, const AffineTransform& nodeToTarget) override;

    std::string getDescriptionText() const override { return _text; }

    Label() = default;

private:
    void rasterise();

    std::string _text;
    std::string _fontPath;  // full path
    float _fontSize = 0;
    Size _dimensions;
    TextHAlignment _hAlign = TextHAlignment::Left;
    TextVAlignment _vAlign = TextVAlignment::Top;
    Color4B _textColor{255, 255, 255, 255};
    Texture2D* _glyphs = nullptr;  // nullptr while there is no ink to draw
};

}  // namespace engine
