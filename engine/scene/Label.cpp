/*
 * Turns a string into a texture of glyph coverage and draws that texture in the label's colours. A
 * change to the text, font size, box or alignment goes through rasterise(), which replaces the
 * texture and sets the content size together. Colour and opacity are read in draw(), so changing
 * them costs no new bitmap. FontRenderer needs the full font path, which initWithTTF() resolves
 * before anything is rendered.
 */
#include "scene/Label.h"

#include <vector>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"

namespace engine {

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* label = new Label;
    if (label->initWithTTF(text, fontFile, fontSize, dimensions, hAlign, vAlign)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    // Each failure returns before rasterise(), so a label that cannot use its font builds no
    // texture. The path is stored before the line height is asked for because that query uses it.
    if (!Node::init()) return false;
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(fontFile)) {
        log("Label: cannot open font \"%s\": file not found", fontFile.c_str());
        return false;
    }
    _fontPath = files->fullPathForFilename(fontFile);
    if (FontRenderer::getInstance()->lineHeight(_fontPath, fontSize) <= 0) return false;  // it logged why
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _text = text;
    _fontSize = fontSize;
    _dimensions = dimensions;
    _hAlign = hAlign;
    _vAlign = vAlign;
    rasterise();
    return true;
}

Label::~Label() { safeRelease(_glyphs); }

void Label::setString(const std::string& text) {
    // An unchanged string keeps the texture, so setting the same text every frame is cheap; the
    // other setters rebuild it without comparing.
    if (text == _text) return;
    _text = text;
    rasterise();
}

void Label::setFontSize(float size) {
    _fontSize = size;
    rasterise();
}

void Label::setDimensions(const Size& dimensions) {
    _dimensions = dimensions;
    rasterise();
}

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign) {
    _hAlign = hAlign;
    _vAlign = vAlign;
    rasterise();
}

void Label::rasterise() {
    // draw() tests this pointer, so the early returns below count on it being null after the
    // release.
    safeRelease(_glyphs);
    TextBitmap bitmap = FontRenderer::getInstance()->render(_text, _fontPath, _fontSize, _dimensions, _hAlign, _vAlign);
    if (bitmap.empty()) {
        // With no ink the label still takes the size of its box, so its anchor and bounding box
        // keep working.
        setContentSize(_dimensions);
        return;
    }
    setContentSize(Size(float(bitmap.width), float(bitmap.height)));
    // White ink whose alpha is the glyph coverage; the colours are applied when drawing.
    std::vector<uint8_t> rgba(bitmap.alpha.size() * 4, 255);
    // One coverage byte becomes the fourth byte of a pixel: a 10 x 4 bitmap has 40 bytes and fills
    // 160, and coverage 5 lands at index 23.
    for (size_t i = 0; i < bitmap.alpha.size(); ++i) rgba[i * 4 + 3] = bitmap.alpha[i];
    Image image;
    if (!image.initWithRawData(rgba.data(), bitmap.width, bitmap.height, true)) return;
    auto* texture = new Texture2D;
    if (!texture->initWithImage(&image)) {
        texture->release();
        return;
    }
    _glyphs = texture;
}

void Label::draw(Renderer* renderer, const AffineTransform& nodeToTarget) {
    if (!_glyphs) return;
    const Color3B& tint = getColor();
    // Multiplies two channels as fractions of 255, rounded to nearest: 255 with 128 gives 128, and
    // 128 with 128 gives 64. The product is computed as int, so it cannot overflow a byte.
    auto times = [](uint8_t a, uint8_t b) { return uint8_t((a * b + 127) / 255); };
    Color3B fill(times(tint.r, _textColor.r), times(tint.g, _textColor.g), times(tint.b, _textColor.b));
    renderer->drawTexture(_glyphs, Rect(Vec2::ZERO(), _glyphs->getContentSize()), getContentSize(), nodeToTarget, fill,
                          times(getOpacity(), _textColor.a));
}

}  // namespace engine
