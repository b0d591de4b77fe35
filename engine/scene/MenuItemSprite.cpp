/*
 * Keeps up to three pictures as children and makes one of them visible according to the item's
 * state. Replacing a picture or changing a flag ends in showImages(), which works out the choice
 * afresh.
 */
#include "scene/MenuItemSprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    auto* item = new MenuItemSprite;
    if (item->initWithNormalSprite(normal, selected, disabled, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    if (!normal || !initWithCallback(callback)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(RefPtr<Node>& slot, Node* image) {
    if (image == slot.get()) return;
    // The slot's reference keeps the old picture alive until removeChild() has finished with it.
    if (slot) removeChild(slot.get(), true);
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2::ZERO());
        image->setPosition(Vec2::ZERO());
        addChild(image);
    }
    showImages();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(_normal, image);
    // Runs even when the same picture is passed again, so a picture that has changed size can be
    // measured anew.
    if (_normal) setContentSize(_normal->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(_selected, image); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(_disabled, image); }

void MenuItemSprite::selected() {
    // The base class sets the flag first because showImages() reads it.
    MenuItem::selected();
    showImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showImages();
}

void MenuItemSprite::showImages() {
    Node* shown = _normal.get();
    // Disabled wins over pressed: a pressed item that gets disabled shows the disabled picture, or
    // the normal one if there is none, but not the selected one.
    if (!isEnabled() && _disabled) {
        shown = _disabled.get();
    } else if (isEnabled() && isSelected() && _selected) {
        shown = _selected.get();
    }
    for (Node* image : {_normal.get(), _selected.get(), _disabled.get()}) {
        if (image) image->setVisible(image == shown);
    }
}

}  // namespace engine
