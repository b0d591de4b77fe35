/*
 * Turns JSON text into a tree of widgets. The text is parsed into a document, the top-level keys
 * are checked, and the root object is read recursively: its kind picks a reader that builds the
 * widget, then the keys shared by all kinds are applied, then the children are read and added.
 * Values are fetched through an accessor object that throws on a bad one. The throw unwinds the
 * whole recursion to the public entry point, which logs it and returns nullptr, so one bad child
 * rejects the entire layout.
 */
#include "ui/LayoutReader.h"

#include <climits>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "base/Log.h"
#include "data/JsonText.h"
#include "platform/FileUtils.h"
#include "ui/Button.h"
#include "ui/DefaultFont.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"

namespace engine::ui {

namespace {

using Json = nlohmann::json;

// Deeper than any screen needs; stops a hostile file from exhausting the stack.
constexpr int kMaxDepth = 100;

// What is wrong and where (a path into the file such as root.children[2] "public_btn_next").
struct LayoutError {
    // Empty for a problem with the document itself; the log line then leaves the path out.
    std::string where;
    std::string what;
};

// A fresh widget owned only by the returned pointer: a tree abandoned half-built is freed at once.
template <class T, class... Args>
RefPtr<T> make(Args&&... args) {
    T* widget = new T();
    widget->init(std::forward<Args>(args)...);
    // The smart pointer must take its reference before the one from new is given back; the other
    // way round the widget would be destroyed here.
    RefPtr<T> owned(widget);
    widget->release();
    return owned;
}

// The widget object being read, with typed accessors that throw LayoutError on a bad value.
class Fields {
public:
    Fields(const Json& object, std::string where) : _object(object), _where(std::move(where)) {}

    const std::string& where() const { return _where; }
    // A key set to null counts as absent: an optional one takes its fallback and a required one is
    // reported missing.
    bool has(const char* key) const { return _object.contains(key) && !_object.at(key).is_null(); }

    // Never returns, so callers can go on as if the value were good, and choice() can end on it
    // without a return.
    [[noreturn]] void fail(const char* key, const std::string& problem) const {
        throw LayoutError{_where, std::string("\"") + key + "\" " + problem};
    }

    const Json& require(const char* key) const {
        if (!has(key)) fail(key, "is missing");
        return _object.at(key);
    }

    std::string string(const char* key, const std::string& fallback = "") const {
        if (!has(key)) return fallback;
        const Json& v = _object.at(key);
        if (!v.is_string()) fail(key, "must be a string");
        return v.get<std::string>();
    }

    // Only absence is refused here; an empty string passes.
    std::string requireString(const char* key) const {
        require(key);
        return string(key);
    }

    bool boolean(const char* key, bool fallback) const {
        if (!has(key)) return fallback;
        const Json& v = _object.at(key);
        if (!v.is_boolean()) fail(key, "must be true or false");
        return v.get<bool>();
    }

    int integer(const char* key, int fallback) const {
        if (!has(key)) return fallback;
        const Json& v = _object.at(key);
        // A number written as 4.0 is stored as a real and is refused, even though it is whole.
        if (!v.is_number_integer()) fail(key, "must be an integer");
        // The library stores unsigned and signed integers apart, so each is compared in its own
        // type before narrowing. 3000000000 is above INT_MAX (2147483647) and fails instead of
        // wrapping to a negative int.
        if (v.is_number_unsigned() ? v.get<unsigned long long>() > INT_MAX
                                   : v.get<long long>() < INT_MIN || v.get<long long>() > INT_MAX) {
            fail(key, "is out of range");
        }
        return v.get<int>();
    }

    float number(const char* key, float fallback) const {
        if (!has(key)) return fallback;
        const Json& v = _object.at(key);
        if (!v.is_number()) fail(key, "must be a number");
        return toFloat(key, v);
    }

    // [a, b] of numbers.
    std::pair<float, float> pair(const char* key, std::pair<float, float> fallback) const {
        if (!has(key)) return fallback;
        const Json& v = _object.at(key);
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            fail(key, "must be a list of two numbers");
        return {toFloat(key, v[0]), toFloat(key, v[1])};
    }

    // Widgets measure in floats: a larger number would become infinite.
    float toFloat(const char* key, const Json& v) const {
        const double d = v.get<double>();
        // Written as a negated <= so that NaN, for which every comparison is false, fails too.
        // 1e39 fits a double but not a float (largest about 3.4e38), so it is refused.
        if (!(std::fabs(d) <= std::numeric_limits<float>::max())) fail(key, "is out of range");
        return static_cast<float>(d);
    }

    Vec2 point(const char* key, const Vec2& fallback) const {
        auto [x, y] = pair(key, {fallback.x, fallback.y});
        return {x, y};
    }

    Size size(const char* key, const Size& fallback) const {
        auto [w, h] = pair(key, {fallback.width, fallback.height});
        if (w < 0 || h < 0) fail(key, "must not be negative");
        return {w, h};
    }

    Size requireSize(const char* key) const {
        // Once the key is known to be there, the empty fallback below can't be used.
        require(key);
        return size(key, Size());
    }

    Color4B color(const char* key, const Color4B& fallback) const {
        if (!has(key)) return fallback;
        const Json& v = _object.at(key);
        bool ok = v.is_array() && (v.size() == 3 || v.size() == 4);
        // Stops at the first bad entry. The type test must come before the reads, because reading
        // a string as a number makes the library throw its own error instead of the message below.
        for (size_t i = 0; ok && i < v.size(); ++i)
            ok = v[i].is_number_integer() && v[i].get<long long>() >= 0 && v[i].get<long long>() <= 255;
        if (!ok) fail(key, "must be [r, g, b] or [r, g, b, a] of integers 0 to 255");
        // Runs only after the check above, so each value fits in a byte.
        auto c = [&](size_t i) { return static_cast<uint8_t>(v[i].get<int>()); };
        // Three numbers mean an opaque colour: [255, 128, 0] gets alpha 255.
        return Color4B(c(0), c(1), c(2), v.size() == 4 ? c(3) : 255);
    }

    // One of the listed words; `names[i]` maps to `values[i]`.
    template <class T, size_t N>
    T choice(const char* key, T fallback, const char* const (&names)[N], const T (&values)[N]) const {
        if (!has(key)) return fallback;
        std::string word = string(key);
        // Both arrays share the deduced length N, so an index found in one is valid in the other,
        // and lists of different lengths do not compile. The match is exact, including upper and
        // lower case.
        for (size_t i = 0; i < N; ++i) {
            if (word == names[i]) return values[i];
        }
        std::string allowed;
        // Lists the accepted words for the message, such as "left", "center", "right"; the first
        // gets no comma before it.
        for (size_t i = 0; i < N; ++i) allowed += std::string(i ? ", " : "") + "\"" + names[i] + "\"";
        fail(key, "must be one of " + allowed + ", not \"" + word + "\"");
    }

    const Json& object() const { return _object; }

private:
    // A reference, not a copy: the JSON must outlive this object.
    const Json& _object;
    std::string _where;
};

// Converts any JSON value by recursing into lists and objects. The outermost value is at depth 0,
// so one at depth 100 is still accepted and one at depth 101 fails. The problem is reported under
// the same key however deep it lies.
Value toValue(const Json& j, const Fields& f, int depth = 0) {
    if (depth > kMaxDepth) f.fail("layoutParameter", "is nested too deeply");
    switch (j.type()) {
        case Json::value_t::boolean: return Value(j.get<bool>());
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: {
            // Integers beyond int keep their value as a real.
            if (j.is_number_unsigned() ? j.get<unsigned long long>() <= INT_MAX
                                       : j.get<long long>() >= INT_MIN && j.get<long long>() <= INT_MAX)
                return Value(j.get<int>());
            return Value(j.get<double>());
        }
        case Json::value_t::number_float: return Value(j.get<double>());
        case Json::value_t::string: return Value(j.get<std::string>());
        case Json::value_t::array: {
            ValueVector items;
            for (const Json& item : j) items.push_back(toValue(item, f, depth + 1));
            return Value(std::move(items));
        }
        case Json::value_t::object: {
            ValueMap entries;
            for (auto it = j.begin(); it != j.end(); ++it) entries.emplace(it.key(), toValue(it.value(), f, depth + 1));
            return Value(std::move(entries));
        }
        // A JSON null becomes an empty value, so its list position or key is kept.
        default: return Value();
    }
}

RefPtr<Widget> readPanel(const Fields& f) {
    auto panel = make<Layout>();
    // Required, since a panel has no picture to take a size from.
    panel->setContentSize(f.requireSize("size"));
    // Takes a second reference as the base type; the local pointer then drops its own, leaving the
    // result as sole owner.
    return RefPtr<Widget>(panel.get());
}

RefPtr<Widget> readButton(const Fields& f) {
    auto button = make<Button>();
    std::string normal = f.requireString("normal");
    // The normal picture stands in for a pressed or disabled one that the file leaves out.
    button->loadTextures(normal, f.string("pressed", normal), f.string("disabled", normal));
    // The pictures' size, unless the normal picture could not be read.
    if (button->getContentSize() == Size()) button->setContentSize(f.size("size", Size()));
    button->setPressedActionEnabled(f.boolean("pressedZoom", false));
    button->setEnabled(f.boolean("enabled", true));
    // The title's font, size and colour are read, and so checked, only when there is a title.
    if (f.has("title")) {
        button->setTitleFontName(f.string("titleFont", kDefaultFont));
        button->setTitleFontSize(f.number("titleFontSize", 24));
        // A fourth number is accepted and checked, but the title colour has no alpha, so it is
        // dropped.
        Color4B color = f.color("titleColor", Color4B(255, 255, 255, 255));
        button->setTitleColor(Color3B(color.r, color.g, color.b));
        button->setTitleText(f.string("title"));
    }
    return RefPtr<Widget>(button.get());
}

RefPtr<Widget> readImage(const Fields& f) {
    auto image = make<ImageView>();
    image->loadTexture(f.requireString("picture"));
    // The picture's own size wins; the "size" key is read only when loading left the content size
    // at zero.
    if (image->getContentSize() == Size()) image->setContentSize(f.size("size", Size()));
    return RefPtr<Widget>(image.get());
}

RefPtr<Widget> readText(const Fields& f) {
    // Names and values are paired by position, so the two lists must keep the same order.
    static const char* const hNames[] = {"left", "center", "right"};
    static const TextHAlignment hValues[] = {TextHAlignment::Left, TextHAlignment::Center, TextHAlignment::Right};
    static const char* const vNames[] = {"top", "center", "bottom"};
    static const TextVAlignment vValues[] = {TextVAlignment::Top, TextVAlignment::Center, TextVAlignment::Bottom};
    float fontSize = f.number("fontSize", 24);
    // Checked before the widget is built, so zero or a negative size never reaches the text.
    if (fontSize <= 0) f.fail("fontSize", "must be above 0");
    auto text = make<Text>(f.string("text"), f.string("font", kDefaultFont), fontSize, f.size("size", Size()),
                           f.choice("hAlign", TextHAlignment::Center, hNames, hValues),
                           f.choice("vAlign", TextVAlignment::Center, vNames, vValues));
    text->setTextColor(f.color("color", Color4B(255, 255, 255, 255)));
    return RefPtr<Widget>(text.get());
}

RefPtr<Widget> readScroll(const Fields& f) {
    using Direction = ScrollView::Direction;
    static const char* const names[] = {"horizontal", "vertical", "both"};
    static const Direction values[] = {Direction::HORIZONTAL, Direction::VERTICAL, Direction::BOTH};
    auto scroll = make<ScrollView>();
    scroll->setContentSize(f.requireSize("size"));
    // An inner size that is left out or smaller than the view is raised to the view's: with a view
    // of 300 by 200, [0, 500] becomes 300 by 500.
    scroll->setInnerContainerSize(f.size("innerSize", Size()));
    scroll->setDirection(f.choice("direction", Direction::VERTICAL, names, values));
    scroll->setBounceEnabled(f.boolean("bounce", true));
    return RefPtr<Widget>(scroll.get());
}

RefPtr<Widget> readWidget(const Json& j, const std::string& where, int depth = 0) {
    if (!j.is_object()) throw LayoutError{where, "a widget must be an object"};
    if (depth > kMaxDepth) throw LayoutError{where, "widgets are nested too deeply"};
    // Name the widget in messages about its keys, so a problem is easy to find in the file.
    std::string name;
    // This early look is only for messages, so a name of the wrong type is skipped here and
    // reported when the name is set below. The key must be tested first, because indexing a const
    // object with a missing key is undefined.
    if (j.contains("name") && j["name"].is_string()) name = j["name"].get<std::string>();
    Fields f(j, name.empty() ? where : where + " \"" + name + "\"");

    std::string kind = f.requireString("kind");
    RefPtr<Widget> widget;
    // The default for "touchEnabled": on for buttons and scroll views, off for the other kinds.
    bool touchable = false;
    if (kind == "panel") {
        widget = readPanel(f);
    } else if (kind == "button") {
        widget = readButton(f);
        touchable = true;
    } else if (kind == "image") {
        widget = readImage(f);
    } else if (kind == "text") {
        widget = readText(f);
    } else if (kind == "scroll") {
        widget = readScroll(f);
        touchable = true;
    } else {
        f.fail("kind", "must be \"panel\", \"button\", \"image\", \"text\" or \"scroll\", not \"" + kind + "\"");
    }

    widget->setName(f.string("name"));
    widget->setTag(f.integer("tag", Node::INVALID_TAG));
    widget->setPosition(f.point("position", Vec2::ZERO()));
    // Without the key the anchor set by the widget's own init stays, such as (0, 0) for a panel.
    widget->setAnchorPoint(f.point("anchor", widget->getAnchorPoint()));
    widget->setVisible(f.boolean("visible", true));
    // Panels lie over the play areas, so they never take touches, whatever the file says.
    bool touchEnabled = f.boolean("touchEnabled", touchable);
    // The key is read for panels as well, so a value of the wrong type is still reported there.
    widget->setTouchEnabled(kind != "panel" && touchEnabled);
    int z = f.integer("z", 0);
    // Kept on the widget so that the parent's loop can read it back when it adds this child.
    widget->setLocalZOrder(z);
    if (f.has("layoutParameter")) {
        const Json& parameter = j["layoutParameter"];
        if (!parameter.is_object()) f.fail("layoutParameter", "must be an object");
        widget->setLayoutParameter(toValue(parameter, f));
    }

    if (f.has("children")) {
        const Json& children = j["children"];
        if (!children.is_array()) f.fail("children", "must be a list of widgets");
        for (size_t i = 0; i < children.size(); ++i) {
            // The path is built from positions alone, so a grandchild reads
            // root.children[2].children[0] with only its own name added. The local pointer keeps
            // the child alive until the parent has taken it.
            RefPtr<Widget> child = readWidget(children[i], where + ".children[" + std::to_string(i) + "]", depth + 1);
            // Equal z keeps file order: later children are added later and draw on top.
            widget->addChild(child.get(), child->getLocalZOrder());
        }
    }
    return widget;
}

RefPtr<Widget> readLayout(const Json& document) {
    if (!document.is_object()) throw LayoutError{"", "the file must hold a JSON object"};
    Fields f(document, "");
    // A file without a version is read as version 1.
    if (f.has("version") && f.integer("version", 1) != 1)
        f.fail("version", "must be 1, not " + std::to_string(f.integer("version", 1)));
    // The result is not used; reading it makes a malformed or negative size an error.
    f.size("designSize", Size());
    return readWidget(f.require("root"), "root");
}

}  // namespace

Widget* LayoutReader::widgetFromJsonFile(const std::string& file) {
    FileUtils* files = FileUtils::getInstance();
    // Tested first so that a missing file gets its own message and is not reported as bad JSON.
    if (!files->isFileExist(file)) {
        log("LayoutReader: cannot read \"%s\": file not found", file.c_str());
        return nullptr;
    }
    return widgetFromJsonString(files->getStringFromFile(file), file);
}

Widget* LayoutReader::widgetFromJsonString(const std::string& json, const std::string& file) {
    Json document;
    std::string problem;
    // Nothing is built unless the whole text parses. Syntax faults get a prefix in the log, while
    // other faults are logged with the parser's own words.
    if (JsonFault fault = parseJsonText(json, document, problem); fault != JsonFault::None) {
        if (fault == JsonFault::Syntax) {
            log("LayoutReader: \"%s\" is not valid JSON: %s", file.c_str(), problem.c_str());
        } else {
            log("LayoutReader: \"%s\": %s", file.c_str(), problem.c_str());
        }
        return nullptr;
    }
    try {
        RefPtr<Widget> root = readLayout(document);
        // The local pointer drops its reference on return, so another is taken first and handed to
        // the autorelease pool. A caller that wants to keep the tree must retain it or add it to a
        // parent before the pool drains.
        root->retain();
        root->autorelease();
        return root.get();
    } catch (const LayoutError& e) {
        if (e.where.empty()) {
            log("LayoutReader: \"%s\": %s", file.c_str(), e.what.c_str());
        } else {
            log("LayoutReader: \"%s\": %s: %s", file.c_str(), e.where.c_str(), e.what.c_str());
        }
    } catch (const Json::exception& e) {
        // Errors thrown by the JSON library itself end here, so they too become one log line and
        // nullptr.
        log("LayoutReader: \"%s\": %s", file.c_str(), e.what());
    }
    return nullptr;
}

}  // namespace engine::ui
