#pragma once

#include <string>
#include <vector>

#include "base/Geometry.h"
#include "widgets/MyBaseAdapter.h"

// An adapter of draggable items that fly back home unless dropped with their centre inside
// their own rectangle (entry i of the rectangles for item i, world coordinates).
class DragBtnAdapter : public MyBaseAdapter {
public:
    static DragBtnAdapter* create(const std::vector<std::string>& paths);

    void setRects(const std::vector<engine::Rect>& list) { rects = list; }
    const std::vector<engine::Rect>& getRects() const { return rects; }

    // A MoveSprite of the picture that flies back; an item without a rectangle of its own keeps
    // the empty one, so it flies back from every drop.
    EventSprite* getItem(int index) override;

    DragBtnAdapter() = default;

private:
    std::vector<engine::Rect> rects;
};
