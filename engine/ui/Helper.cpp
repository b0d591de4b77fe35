/*
 * Finds a widget in a tree by its name or its tag: both lookups pass a small test to one recursive
 * search.
 */
#include "ui/Helper.h"

#include "ui/Widget.h"

namespace engine::ui {

namespace {

template <class Match>
Widget* seek(Widget* root, const Match& match) {
    if (!root) return nullptr;
    if (match(root)) return root;
    for (Node* child : root->getChildren()) {
        // A child that is no widget casts to null, which ends that branch at once.
        if (Widget* found = seek(dynamic_cast<Widget*>(child), match)) return found;
    }
    return nullptr;
}

}  // namespace

Widget* Helper::seekWidgetByName(Widget* root, const std::string& name) {
    return seek(root, [&](Widget* w) { return w->getName() == name; });
}

Widget* Helper::seekWidgetByTag(Widget* root, int tag) {
    return seek(root, [&](Widget* w) { return w->getTag() == tag; });
}

}  // namespace engine::ui
