/*
 * Shows a picture chosen by the widget's state, with an optional title over it. Loading keeps both
 * the file name and the sprite: currentLook() decides by the names, and draw() uses the sprites.
 * Pictures and title are not children of the button; draw() places, scales and tints them and
 * visits them itself, so a change of state shows at the next draw without further updates.
 */
#include "ui/Button.h"

#include "ui/DefaultFont.h"

namespace engine::ui {

namespace {

// An empty name means no picture and never reaches the texture cache. The RefPtr keeps the
// autoreleased sprite alive.
RefPtr<Sprite> loadPicture(const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); }

// Draws `picture` centred in `size`, grown by `scale` about that centre.
void drawCentred(Sprite* picture, const Size& size, float scale, const Node& owner, Renderer* renderer,
                 const AffineTransform& nodeToTarget) {
    if (!picture) return;
    // A sprite's anchor is its middle, so this centres it and the scale grows it evenly on all
    // sides.
    picture->setPosition(Vec2(size.width / 2, size.height / 2));
    picture->setScale(scale);
    // The picture has no parent to take these from, so they are copied from the button at each
    // draw.
    picture->setOpacity(owner.getOpacity());
    picture->setColor(owner.getColor());
    picture->visit(renderer, nodeToTarget);
}

}  // namespace

Button* Button::create() { return createInstance<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    return createInstance<Button>(normal, pressed, disabled);
}

bool Button::init() {
    if (!Widget::init()) return false;
    _titleFont = kDefaultFont;
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    // Named with its class so that a subclass's init() is not run from here.
    if (!Button::init()) return false;
    loadTextures(normal, pressed, disabled);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& file) {
    _normalFile = file;
    _normal = loadPicture(file);
    // Only the normal picture sets the button's size. If it is missing, the size stays as it was.
    if (_normal) setContentSize(_normal->getContentSize());
}

void Button::loadTexturePressed(const std::string& file) {
    _pressedFile = file;
    _pressed = loadPicture(file);
}

void Button::loadTextureDisabled(const std::string& file) {
    _disabledFile = file;
    _disabled = loadPicture(file);
}

// Goes by file names, so a state whose picture could not be read still counts and getCurrentFile()
// still reports its file. A disabled button without a disabled file looks normal, highlighted or
// not.
Button::Look Button::currentLook() const {
    if (!isEnabled() && !_disabledFile.empty()) return Look::Disabled;
    if (isEnabled() && isHighlighted() && !_pressedFile.empty()) return Look::Pressed;
    return Look::Normal;
}

const std::string& Button::getCurrentFile() const {
    switch (currentLook()) {
        case Look::Disabled: return _disabledFile;
        case Look::Pressed: return _pressedFile;
        case Look::Normal: break;
    }
    return _normalFile;
}

void Button::setPressedActionEnabled(bool enabled) { _pressedZoom = enabled; }

float Button::getPictureScale() const {
    // With _zoomScale at 0.1, a held button is drawn at 1.1 times its size; the content size does
    // not change.
    return _pressedZoom && isEnabled() && isHighlighted() ? 1 + _zoomScale : 1;
}

void Button::setTitleText(const std::string& text) {
    _titleText = text;
    rebuildTitle();
}

void Button::setTitleFontName(const std::string& font) {
    _titleFont = font;
    rebuildTitle();
}

void Button::setTitleFontSize(float size) {
    _titleFontSize = size;
    rebuildTitle();
}

void Button::rebuildTitle() {
    // Each change of text, font or size makes a new label. A font set while the text is empty is
    // kept for the first text. Colour and opacity are left to draw().
    _title = _titleText.empty() ? nullptr
                                : Label::createWithTTF(_titleText, _titleFont, _titleFontSize, Size(),
                                                       TextHAlignment::Center, TextVAlignment::Center);
}

void Button::draw(Renderer* renderer, const AffineTransform& nodeToTarget) {
    Sprite* picture = _normal.get();
    switch (currentLook()) {
        case Look::Disabled: picture = _disabled.get(); break;
        case Look::Pressed: picture = _pressed.get(); break;
        case Look::Normal: break;
    }
    // This may be null as well; drawCentred() then draws nothing and the title still appears.
    if (!picture) picture = _normal.get();  // that state's picture could not be read
    const Size& size = getContentSize();
    float scale = getPictureScale();
    drawCentred(picture, size, scale, *this, renderer, nodeToTarget);
    if (_title) {
        _title->setPosition(Vec2(size.width / 2, size.height / 2));
        _title->setScale(scale);
        // The title has a colour of its own but shares the button's opacity and pressed scale.
        _title->setColor(_titleColor);
        _title->setOpacity(getOpacity());
        _title->visit(renderer, nodeToTarget);
    }
}

}  // namespace engine::ui
