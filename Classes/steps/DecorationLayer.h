#pragma once

#include <string>
#include <vector>

#include "steps/GameLayer.h"
#include "ui/Widget.h"

namespace engine {
class Sprite;
}

class EventSprite;
class MyScollView;

// The frame of a decoration screen, besides the cup: the decoration layout with its category
// buttons and reset button, the item bar that lists the icons of the current category, the
// switching between categories (button pictures, bar contents, the selection mark) and the reset
// question. What a tapped item does and what a reset clears belong to the screen built on it.
//
// The bar stays empty until the first clickList, which the derived screen makes while it is
// built. The derived screen also fills tabPictures and selectedTabPictures in its constructor.
class DecorationLayer : public GameLayer {
public:
    static constexpr int kLayoutZOrder = 100;
    static constexpr int kBarZOrder = 111;
    static constexpr float kBarWidth = 600;
    static constexpr float kBarHeight = 154;
    static constexpr float kBarSpace = 10;
    static constexpr float kBarSlideSeconds = 0.4f;
    static constexpr const char* kLayoutFile = "guiRes/decorate.json";
    static constexpr const char* kBarWidgetName = "icon-bar_bg";
    static constexpr const char* kResetButtonName = "public_btn_reste";
    static constexpr const char* kSelectionMarkPicture = "icon_bg_u.png";

    // The player confirmed the reset question; nothing here.
    virtual void reset();
    // The bar's item click: ignored while the bar slides, otherwise freeClick and the add sound.
    virtual void decClick(EventSprite* item, int index, MyScollView* view);
    // Places the tapped item; nothing here.
    virtual void freeClick(EventSprite* item, int index, MyScollView* view);

    // The making frame, the selection mark, the category keys, then initUI.
    bool init() override;
    // Loads the decoration layout and puts the item bar on its bar widget.
    virtual void initUI();
    // Shows the category of that key in the bar; a key that names no category changes nothing.
    void clickList(const std::string& key);
    // The reset button asks; any other layout button is taken as a category key.
    void touchEnd(engine::ui::Widget* widget) override;

    // Slide the bar in and out; item taps are ignored meanwhile.
    void showDecBg();
    void HideDecBg();

    // The play-screen wiring and the banner; the making frame's entrance (main character, tool
    // chooser) does not run here.
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    MyScollView* getItemBar() const { return itemBar; }
    bool getIsBarMoving() const { return isBarMoving; }
    int getCurrentCategory() const { return currentCategory; }
    int getCurrentItem() const { return currentItem; }
    engine::Sprite* getSelectionMark() const { return selectionMark; }
    const std::vector<std::string>& getCategoryNames() const { return categoryNames; }
    engine::ui::Widget* getLayoutRoot() const { return layoutRoot; }

    DecorationLayer() = default;
    ~DecorationLayer() override;

protected:
    MyScollView* itemBar = nullptr;
    bool isBarMoving = false;
    std::vector<std::string> categoryNames;
    std::vector<std::string> tabPictures;
    std::vector<std::string> selectedTabPictures;
    int currentCategory = -1;
    int currentItem = -1;
    engine::Sprite* selectionMark = nullptr;  // retained for the screen's life

private:
    // The category button of that index shows the picture of the list (normal and pressed).
    void setTabPicture(int index, const std::vector<std::string>& pictures);
};
