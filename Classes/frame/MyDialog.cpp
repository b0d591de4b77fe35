/*
 * Builds a modal question from a panel, an optional text and one or two buttons, and carries it
 * through three states: Opening, Idle and Closing. Button releases and the back key both end in
 * close, which records the answer and shrinks the panel; finishClose then detaches the dialog and
 * reports. The state decides which input counts, so one dialog gives one answer.
 */
#include "frame/MyDialog.h"

#include "action/ActionEase.h"
#include "action/ActionInstant.h"
#include "action/ActionInterval.h"
#include "base/Log.h"
#include "frame/KeyBackEvent.h"
#include "frame/VbVisibleRect.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "widgets/ScaleButton.h"

using namespace engine;

namespace {

const char* const kPanelPicture = "guiRes/studio_ui/popup/popup_bg.png";
const char* const kOkPicture = "guiRes/studio_ui/popup/popup_btn_ok.png";
const char* const kYesPicture = "guiRes/studio_ui/popup/popup_btn_yes.png";
const char* const kNoPicture = "guiRes/studio_ui/popup/popup_btn_no.png";
const char* const kFont = "guiRes/studio_fonts/Helvetica_Rounded_LT_Black.ttf";
constexpr float kFontSize = 32;
constexpr float kButtonHeight = 80;
constexpr float kButtonSpread = 90;

}  // namespace

MyDialog* MyDialog::create(const std::string& message, const std::string& yesImage, const std::string& noImage) {
    return createInstance<MyDialog>(message, yesImage, noImage);
}

bool MyDialog::init(const std::string& message, const std::string& /*yesImage*/, const std::string& noImage) {
    if (!EventLayer::init()) return false;
    setLocalZOrder(kZOrder);

    // The panel is the parent of text and buttons, so scaling it animates them all; without its
    // picture there is no dialog.
    _panel = Sprite::create(kPanelPicture);
    if (!_panel) return false;
    _panel->setPosition(namespaceVb::VbVisibleRect::getCenterOfScene());
    addChild(_panel);
    Size panel = _panel->getContentSize();

    if (!message.empty()) {
        Label* text = Label::createWithTTF(message, kFont, kFontSize, Size(400, 160), TextHAlignment::Center,
                                           TextVAlignment::Center);
        // Without its font the dialog still asks, only without words.
        if (text) {
            text->setTextColor(Color4B(255, 255, 255, 255));
            text->setPosition(Vec2(panel.width / 2, panel.height / 2 + 45));
            _panel->addChild(text);
        }
    }

    // The pair sits evenly around the middle: on a panel 500 wide, no is at 160 and yes at 340,
    // while a lone OK is at 250. One missing button picture makes init fail.
    bool buttons = noImage.empty()
                       ? addButton(kOkPicture, kButtonYes, panel.width / 2)
                       : addButton(kYesPicture, kButtonYes, panel.width / 2 + kButtonSpread) &&
                             addButton(kNoPicture, kButtonNo, panel.width / 2 - kButtonSpread);
    if (!buttons) return false;

    _panel->setScale(0);
    _panel->runAction(Sequence::create(EaseExponentialOut::create(ScaleTo::create(kAnimationSeconds, 1)),
                                       CallFunc::create([this] {
                                           // Only Opening may become Idle, so a dialog already
                                           // closing is never made answerable again.
                                           if (_state == State::Opening) _state = State::Idle;
                                       })));
    return true;
}

bool MyDialog::addButton(const std::string& picture, int tag, float x) {
    ScaleButton* button = ScaleButton::create(picture);
    if (!button) return false;
    button->setTag(tag);
    button->setPosition(Vec2(x, kButtonHeight));
    button->setSwallowTouches(true);
    button->endedCallback = [this](EventSprite* sprite, int t, Touch* touch) { onButtonEnded(sprite, t, touch); };
    _panel->addChild(button);
    return true;
}

void MyDialog::onEnterTransitionDidFinish() {
    EventLayer::onEnterTransitionDidFinish();
    // The handler captures this, so it is taken out again when the exit transition starts.
    KeyBackEvent::getInstance()->addBackEvent([this] { return onBack(); }, this);
}

void MyDialog::onExitTransitionDidStart() {
    KeyBackEvent::getInstance()->removeEvent(this);
    EventLayer::onExitTransitionDidStart();
}

void MyDialog::onButtonEnded(EventSprite*, int tag, Touch*) {
    // Releases during the growing or shrinking are dropped, so a second tap cannot replace the
    // recorded button.
    if (_state == State::Idle) close(tag);
}

bool MyDialog::onBack() {
    // Once closing, a second close could follow the first answer: the key is only swallowed.
    if (_state != State::Closing) close(kButtonNo);
    return true;
}

void MyDialog::close(int button) {
    _state = State::Closing;
    _button = button;
    // The back key can arrive in mid-growth. Stopping that action keeps two scalings from
    // competing, and the shrink starts from the current size, say 0.4.
    _panel->stopAllActions();
    _panel->runAction(Sequence::create(EaseExponentialIn::create(ScaleTo::create(kAnimationSeconds, 0)),
                                       CallFunc::create([this] {
                                           // Run from a new action, so the dialog leaves on the next frame.
                                           runAction(CallFunc::create([this] { finishClose(); }));
                                       })));
}

void MyDialog::finishClose() {
    // Leaving the parent may drop the last reference; the callback still gets a live dialog.
    RefPtr<MyDialog> keep(this);
    removeFromParent();
    // A local copy, so the running function survives even if the callback assigns a new one to the
    // dialog. An unset callback is allowed: the dialog just leaves.
    DialogCallback callback = dialogCallback;
    if (callback) callback(this, getTag(), _button);
}
