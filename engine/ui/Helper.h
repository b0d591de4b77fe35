#pragma once

#include <string>

namespace engine::ui {

class Widget;

// Lookups in a widget tree. Both search the root and then every widget below it, depth first in
// child order (a scroll view's inner container and its children included), and return the first
// match, or nullptr (also for a null root). Nodes that are not widgets are not searched.
class Helper {
public:
    static Widget* seekWidgetByName(Widget* root, const std::string& name);
    static Widget* seekWidgetByTag(Widget* root, int tag);
};

}  // namespace engine::ui
