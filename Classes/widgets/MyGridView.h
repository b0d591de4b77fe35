#pragma once

#include "widgets/MyScollView.h"

// The list laid out as a grid of equal cells: a vertical grid fills `col` columns row by row
// from the top, any other direction fills `row` rows column by column from the left. Each item
// is placed by its top-left corner; the items' own sizes are not used. A touch is a scroll once
// the finger is more than 10 units from where it began, in any direction.
class MyGridView : public MyScollView {
public:
    static constexpr float kCellSide = 115;

    // A grid with the engine's default view, autoreleased; nullptr when it cannot be set up.
    static MyGridView* create();
    static MyGridView* create(float width, float height);
    using MyScollView::init;
    bool init() override;

    // Columns of a vertical grid, rows of any other; fewer than one counts as one.
    void setCol(int value) { col = value; }
    void setRow(int value) { row = value; }
    int getCol() const { return col; }
    int getRow() const { return row; }
    void setItemSize(const engine::Size& size) { itemSize = size; }
    const engine::Size& getItemSize() const { return itemSize; }
    void setSize(float width, float height) { setViewSize(engine::Size(width, height)); }

    void setAdapter(MyBaseAdapter* adapter) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;

    MyGridView() = default;

private:
    int col = 1;
    int row = 1;
    engine::Size itemSize{kCellSide, kCellSide};
};
