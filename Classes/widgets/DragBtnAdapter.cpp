/*
 * Builds draggable items that are set to fly back and hands each its own rectangle.
 */
#include "widgets/DragBtnAdapter.h"

#include "base/Log.h"
#include "widgets/MoveSprite.h"

using namespace engine;

DragBtnAdapter* DragBtnAdapter::create(const std::vector<std::string>& paths) {
    return createInstance<DragBtnAdapter>(paths);
}

EventSprite* DragBtnAdapter::getItem(int index) {
    if (index < 0 || index >= getCount()) {
        log("DragBtnAdapter: no item %d of %d", index, getCount());
        return nullptr;
    }
    MoveSprite* item = MoveSprite::create(paths[index]);
    if (!item) return nullptr;
    item->setMoveType(kMoveTypeBack);
    // Read once as the item is built: rectangles set later reach only items made after that.
    if (index < static_cast<int>(rects.size())) item->setRect(rects[index]);
    return item;
}
