/*
 * Draws a string through a Label that the widget holds and visits itself in draw(). Setters for
 * the font, area and alignment go through rebuild(), which replaces the label and sets the content
 * size, while a changed string reuses the label when there is one. Colour, opacity and position
 * are copied to the label at each draw, so changing them needs no rebuild.
 */
#include "ui/Text.h"

#include "ui/DefaultFont.h"

namespace engine::ui {

Text* Text::create() { return createInstance<Text>(); }

Text* Text::create(const std::string& text, const std::string& font, float fontSize, const Size& areaSize,
                   TextHAlignment hAlign, TextVAlignment vAlign) {
    return createInstance<Text>(text, font, fontSize, areaSize, hAlign, vAlign);
}

bool Text::init() {
    if (!Widget::init()) return false;
    _font = kDefaultFont;
    return true;
}

bool Text::init(const std::string& text, const std::string& font, float fontSize, const Size& areaSize,
                TextHAlignment hAlign, TextVAlignment vAlign) {
    if (!Text::init()) return false;
    _text = text;
    _font = font.empty() ? kDefaultFont : font;
    _fontSize = fontSize;
    _areaSize = areaSize;
    _hAlign = hAlign;
    _vAlign = vAlign;
    rebuild();
    return true;
}

void Text::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    if (_label) {
        _label->setString(text);
        // Without an area the content size has to follow the new text; with one it stays the
        // area's.
        if (_areaSize == Size()) setContentSize(_label->getContentSize());
    } else {
        rebuild();
    }
}

void Text::setFontName(const std::string& font) {
    _font = font;
    rebuild();
}

void Text::setFontSize(float size) {
    _fontSize = size;
    rebuild();
}

void Text::setTextAreaSize(const Size& size) {
    _areaSize = size;
    rebuild();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    _hAlign = alignment;
    rebuild();
}

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    _vAlign = alignment;
    rebuild();
}

// An empty text without an area gets no label and a zero content size, which is why setString()
// and draw() test _label. With an area of 200 by 50 the content size is 200 by 50 whatever the
// text is.
void Text::rebuild() {
    bool fits = _areaSize.width <= 0 && _areaSize.height <= 0;
    _label = _text.empty() && fits ? nullptr
                                   : Label::createWithTTF(_text, _font, _fontSize, _areaSize, _hAlign, _vAlign);
    if (!fits) {
        setContentSize(_areaSize);
    } else {
        setContentSize(_label ? _label->getContentSize() : Size());
    }
}

void Text::draw(Renderer* renderer, const AffineTransform& nodeToTarget) {
    if (!_label) return;
    const Size& size = getContentSize();
    _label->setPosition(Vec2(size.width / 2, size.height / 2));
    _label->setTextColor(_textColor);
    _label->setColor(getColor());
    _label->setOpacity(getOpacity());
    _label->visit(renderer, nodeToTarget);
}

}  // namespace engine::ui
