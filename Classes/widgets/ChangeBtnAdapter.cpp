/*
 * Keeps at most one button of a list selected and swaps pictures to show it. The constructor puts
 * chaneBtnClick into the base's itemClick, so a tap passes through the selection logic first and
 * reaches the screen's callbacks once the pictures and selectedIndex are up to date. Pictures
 * change on the existing item sprites, which are found by index in the list.
 */
#include "widgets/ChangeBtnAdapter.h"

#include "base/Log.h"
#include "scene/Sprite.h"
#include "widgets/Button.h"
#include "widgets/MyScollView.h"

using namespace engine;

ChangeBtnAdapter* ChangeBtnAdapter::create(const std::vector<std::string>& paths) {
    return createInstance<ChangeBtnAdapter>(paths);
}

ChangeBtnAdapter* ChangeBtnAdapter::create(const std::vector<std::string>& paths,
                                           const std::vector<std::string>& selected) {
    return createInstance<ChangeBtnAdapter>(paths, selected);
}

ChangeBtnAdapter::ChangeBtnAdapter() {
    itemClick = [this](EventSprite* item, int index, MyScollView* list) { chaneBtnClick(item, index, list); };
}

bool ChangeBtnAdapter::init(const std::vector<std::string>& list, const std::vector<std::string>& selected) {
    selectedPaths = selected;
    return MyBaseAdapter::init(list);
}

EventSprite* ChangeBtnAdapter::getItem(int index) {
    if (index < 0 || index >= getCount()) {
        log("ChangeBtnAdapter: no item %d of %d", index, getCount());
        return nullptr;
    }
    return Button::create(paths[index]);
}

// Stored apart from itemClick, because overwriting that one would cut the selection logic out of
// the tap.
void ChangeBtnAdapter::setItemClick(const ItemClick& click) { selectClick = click; }

void ChangeBtnAdapter::setUpItemClick(const ItemClick& click) { upItemClick = click; }

void ChangeBtnAdapter::click() {
    if (selectedIndex >= 0 && selectedIndex < getCount() && listView) {
        if (EventSprite* item = itemOf(listView, selectedIndex)) showPicture(item, paths[selectedIndex]);
    }
    selectedIndex = -1;
}

void ChangeBtnAdapter::chaneBtnClick(EventSprite* item, int index, MyScollView* list) {
    MyScollView* shown = list ? list : listView;
    // With item 2 selected, a tap on 4 restores 2 here and goes on to select 4; a tap on 2
    // restores it here and ends in the next branch with -1.
    if (selectedIndex >= 0 && selectedIndex < getCount()) {
        if (EventSprite* selected = itemOf(shown, selectedIndex)) showPicture(selected, paths[selectedIndex]);
    }
    if (index == selectedIndex) {
        selectedIndex = -1;
        if (upItemClick) {
            upItemClick(item, index, list);
        } else if (selectClick) {
            // getSelectedIndex() is already -1 at this point, which lets a shared handler tell a
            // deselect from a select.
            selectClick(item, index, list);
        }
        return;
    }
    selectedIndex = index;
    if (index >= 0 && index < static_cast<int>(selectedPaths.size())) {
        showPicture(item, selectedPaths[index]);
    } else {
        // The item still counts as selected and is reported; it just keeps its normal picture.
        log("ChangeBtnAdapter: item %d has no selected picture", index);
    }
    if (selectClick) selectClick(item, index, list);
}

EventSprite* ChangeBtnAdapter::itemOf(MyScollView* list, int index) {
    if (!list || index < 0 || index >= static_cast<int>(list->getItems().size())) return nullptr;
    return list->getItems()[index];
}

void ChangeBtnAdapter::showPicture(EventSprite* item, const std::string& path) {
    // The sprite made here only lends its frame.
    if (Sprite* picture = Sprite::create(path)) item->setSpriteFrame(picture->getSpriteFrame());
}
