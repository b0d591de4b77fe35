/*
 * Copies the picture paths at creation and builds a fresh Button on each request, so two calls for
 * the same index give two separate items.
 */
#include "widgets/MyBaseAdapter.h"

#include "base/Log.h"
#include "scene/Node.h"
#include "widgets/Button.h"

using namespace engine;

MyBaseAdapter* MyBaseAdapter::create(const std::vector<std::string>& paths) {
    return createInstance<MyBaseAdapter>(paths);
}

bool MyBaseAdapter::init(const std::vector<std::string>& list) {
    paths = list;
    return true;
}

EventSprite* MyBaseAdapter::getItem(int index) {
    // The vector does not check its index, so this test comes first: with three paths only 0 to 2
    // pass.
    if (index < 0 || index >= getCount()) {
        log("MyBaseAdapter: no item %d of %d", index, getCount());
        return nullptr;
    }
    Button* item = Button::create(paths[index]);
    if (!item) log("MyBaseAdapter: cannot show item %d \"%s\"", index, paths[index].c_str());
    return item;
}

void MyBaseAdapter::setItemClick(const ItemClick& click) { itemClick = click; }

MyBaseAdapter::ItemClick MyBaseAdapter::getItemClick() { return itemClick; }

void MyBaseAdapter::setMyScollView(MyScollView* list) { listView = list; }
