#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"

class EventSprite;
class MyScollView;

// Supplies the items of a list: one touchable button per picture path, made on request, and the
// item-click callback that the owning screen sets. Screens that need other items derive from it
// and override getItem.
class MyBaseAdapter : public engine::Ref {
public:
    // The item sprite, its index in the list (its adapter index) and the list.
    using ItemClick = std::function<void(EventSprite* item, int index, MyScollView* list)>;

    // Over a copy of the picture paths, autoreleased.
    static MyBaseAdapter* create(const std::vector<std::string>& paths);
    bool init(const std::vector<std::string>& paths);

    // A new Button of the picture at `index` (autoreleased); nullptr, after a log line, when the
    // index is out of range or the picture cannot be read.
    virtual EventSprite* getItem(int index);
    virtual void setItemClick(const ItemClick& click);
    virtual ItemClick getItemClick();
    // The list that shows this adapter; it hands itself over when the adapter is set.
    virtual void setMyScollView(MyScollView* list);

    int getCount() const { return static_cast<int>(paths.size()); }
    std::vector<std::string> getFilePath() const { return paths; }
    MyScollView* getMyScollView() const { return listView; }

    MyBaseAdapter() = default;

protected:
    std::vector<std::string> paths;
    ItemClick itemClick;
    // Not retained: the list holds the adapter, not the other way round.
    MyScollView* listView = nullptr;
};
