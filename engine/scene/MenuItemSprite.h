#pragma once

#include "scene/MenuItem.h"

namespace engine {

// A menu item shown by pictures (any nodes): the normal one, the selected one while pressed and
// the disabled one while disabled, each falling back to the normal picture when missing. The
// pictures are children placed with their lower-left corner at the item's; the item takes the
// normal picture's content size.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, const Callback& callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const Callback& callback = nullptr);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normal.get(); }
    Node* getSelectedImage() const { return _selected.get(); }
    Node* getDisabledImage() const { return _disabled.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    MenuItemSprite() = default;

private:
    void replaceImage(RefPtr<Node>& slot, Node* image);
    void showImages();

    // Children of the item, also held here so that a picture taken away elsewhere stays valid.
    RefPtr<Node> _normal;
    RefPtr<Node> _selected;
    RefPtr<Node> _disabled;
};

}  // namespace engine
