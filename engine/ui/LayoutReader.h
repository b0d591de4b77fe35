#pragma once

#include <string>

namespace engine::ui {

class Widget;

// Builds widget trees from the game's JSON layout files (the format is described with the asset
// pack). A file that cannot be used gives nullptr and exactly one log line naming the file and
// the problem: the file is missing, it is not JSON, a key holds a value of the wrong type, an
// unknown value or a number too large for a float, a required key is missing, or it nests deeper than any screen needs (100
// levels). Pictures or fonts a layout names that cannot be read are no layout error: the widget
// is built without them (their loaders log them).
class LayoutReader {
public:
    // An asset name or an absolute path. The root widget, autoreleased, or nullptr.
    static Widget* widgetFromJsonFile(const std::string& file);
    // The same from text already in memory; `file` names it in the log line.
    static Widget* widgetFromJsonString(const std::string& json, const std::string& file);
};

}  // namespace engine::ui
