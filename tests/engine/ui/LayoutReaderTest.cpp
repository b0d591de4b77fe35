/*
 * Checks the reader that turns JSON layout files into widget trees. One test loads a written
 * layout and inspects the tree by name and by tag, a table of broken files checks that each gives
 * null and a single log line that names the file and the fault, and a second table loads the
 * game's own layouts and looks up the widgets its screens need. The tables are parameter lists for
 * two fixtures, so each row runs as a test of its own with a fresh harness and log. Strings built
 * for the broken files live at namespace scope because the rows hold only pointers to them.
 */
#include "UiTestSupport.h"

namespace uitest {
namespace {

using namespace engine::ui;
using engine::Size;

// rfind with position 0 can match only at the start of a line, so this tests for a prefix. Lines
// logged by other parts, for instance about a picture that cannot be found, do not count against
// the reader.
bool readerLogged(const engine::LogCapture& log) {
    for (const std::string& line : log.texts()) {
        if (line.rfind("LayoutReader", 0) == 0) return true;
    }
    return false;
}

class LayoutFile : public UiTest {};

TEST_F(LayoutFile, NestedWidgetsAreFoundByNameAndTagWithTheirKinds) {
    // Has to exist before the load, since both buttons take their 40 × 30 from it. The image named
    // "lost" refers to a picture that is not made here, which is why its "size" of 30 × 20
    // applies.
    picture("btn.png", 40, 30, {0, 255, 0, 255});
    Widget* root = load(R"({
      "version": 1, "designSize": [640, 960],
      "root": {"kind": "panel", "name": "root", "size": [640, 960], "touchEnabled": true, "children": [
        {"kind": "panel", "name": "tray", "tag": 3, "position": [100, 200], "size": [400, 300], "z": 2,
         "layoutParameter": {"align": "topLeft", "margin": [15, 15]}, "children": [
          {"kind": "panel", "name": "shelf", "size": [400, 100], "children": [
            {"kind": "button", "name": "deep_btn", "tag": 12, "position": [50, 40], "normal": "btn.png",
             "pressedZoom": true}]},
          {"kind": "text", "name": "caption", "tag": 6, "position": [200, 250], "text": "Hello",
           "visible": false, "color": [80, 30, 60]}]},
        {"kind": "scroll", "name": "row", "position": [89, 800], "size": [462, 154], "innerSize": [1078, 100],
         "direction": "horizontal", "children": [
          {"kind": "button", "name": "row_btn", "tag": 49, "position": [77, 77], "normal": "btn.png",
           "size": [10, 10]}]},
        {"kind": "image", "name": "lost", "position": [320, 480], "picture": "nowhere.png", "size": [30, 20]}]}
    })");
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(readerLogged(harness.log()));

    // The root: a panel of the design size at the origin that takes no touches whatever the file says.
    ASSERT_NE(dynamic_cast<Layout*>(root), nullptr);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getContentSize(), Size(640, 960));
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));
    EXPECT_FALSE(root->isTouchEnabled());

    // Two panels deep, by name and by tag alike.
    auto* deep = dynamic_cast<Button*>(find(root, "deep_btn"));
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(Helper::seekWidgetByTag(root, 12), deep);
    EXPECT_EQ(deep->getParent(), find(root, "shelf"));
    EXPECT_EQ(deep->getParent()->getParent(), Helper::seekWidgetByTag(root, 3));
    EXPECT_EQ(deep->getContentSize(), Size(40, 30));  // the picture's size
    EXPECT_EQ(deep->getPosition(), Vec2(50, 40));
    // The file names no anchor for the button, and it gets its middle, while the root sits on its
    // lower-left corner.
    EXPECT_EQ(deep->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(deep->isPressedActionEnabled());
    // The file does not mention touches for the button, the scroll view or the text: the first two
    // take them by default, the text does not.
    EXPECT_TRUE(deep->isTouchEnabled());
    EXPECT_EQ(deep->getNormalFile(), "btn.png");

    // Inside a scroll view the children belong to the inner container.
    auto* row = dynamic_cast<ScrollView*>(find(root, "row"));
    ASSERT_NE(row, nullptr);
    Widget* rowButton = Helper::seekWidgetByTag(root, 49);
    ASSERT_NE(rowButton, nullptr);
    EXPECT_EQ(rowButton->getName(), "row_btn");
    EXPECT_EQ(rowButton->getParent(), row->getInnerContainer());
    EXPECT_EQ(rowButton->getContentSize(), Size(40, 30));  // "size" only stands in for a missing picture
    EXPECT_EQ(row->getDirection(), ScrollView::Direction::HORIZONTAL);
    // The file asks for 1078 × 100 in a view of 462 × 154. The width is kept, and the height is
    // raised from 100 to 154.
    EXPECT_EQ(row->getInnerContainerSize(), Size(1078, 154));  // never lower than the view
    EXPECT_EQ(row->getInnerContainerPosition(), Vec2(0, 0));
    EXPECT_TRUE(row->isTouchEnabled());

    auto* caption = dynamic_cast<Text*>(Helper::seekWidgetByTag(root, 6));
    ASSERT_NE(caption, nullptr);
    EXPECT_FALSE(caption->isVisible());
    EXPECT_EQ(caption->getString(), "Hello");
    // The file lists three numbers, 80, 30 and 60; the alpha of 255 is filled in by the reader.
    EXPECT_EQ(caption->getTextColor(), engine::Color4B(80, 30, 60, 255));
    EXPECT_FALSE(caption->isTouchEnabled());

    Widget* tray = find(root, "tray");
    EXPECT_EQ(tray->getLocalZOrder(), 2);
    const engine::ValueMap& parameter = tray->getLayoutParameter().asValueMap();
    // The reader hands the parameter over as plain data with its keys as written. The count is
    // asserted first because at() throws on a key that is not there.
    ASSERT_EQ(parameter.count("align"), 1u);
    EXPECT_EQ(parameter.at("align").asString(), "topLeft");
    EXPECT_EQ(parameter.at("margin").asValueVector().size(), 2u);
    EXPECT_TRUE(deep->getLayoutParameter().isNull());

    auto* lost = dynamic_cast<ImageView*>(find(root, "lost"));
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->getContentSize(), Size(30, 20));
    // The name from the file is kept although no such picture could be loaded, so a missing
    // picture is no reason to refuse the layout.
    EXPECT_EQ(lost->getDescriptionPicture(), "nowhere.png");

    // A failed search gives null, and so does a search from a null root, so callers can look up
    // first and check once.
    EXPECT_EQ(find(root, "nothing"), nullptr);
    EXPECT_EQ(Helper::seekWidgetByTag(root, 99), nullptr);
    EXPECT_EQ(find(nullptr, "root"), nullptr);
}

// Holds bare pointers, so the text behind them must outlive the test run: either literals or the
// constants below. An empty "file" is not the same as nullptr; it writes a file with nothing in
// it.
struct BadFile {
    const char* name;
    const char* file;     // nullptr: no file at all
    const char* problem;  // part of the one log line
};

// GoogleTest finds this by argument lookup and prints the case by its name; without it a failure
// would show the struct as raw bytes.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

// A root around one child, so that a fault sits below the top of the tree.
std::string withChild(const std::string& child) {
    // The child lands at root.children[0], the path with which messages about it begin.
    return R"({"version": 1, "root": {"kind": "panel", "size": [640, 960], "children": [)" + child + "]}}";
}

class BadLayoutFile : public UiTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadLayoutFile, GivesNullAndOneLogLineNamingTheFileAndTheProblem) {
    const BadFile& c = GetParam();
    std::string name = "layout.json";
    if (c.file) {
        writeFile(name, c.file);
    } else {
        name = "guiRes/nowhere.json";
    }
    // Drops whatever the setup and writing the file have logged, so that the count below covers
    // the load alone.
    harness.log().clear();
    EXPECT_EQ(LayoutReader::widgetFromJsonFile(name), nullptr);
    std::vector<std::string> lines = harness.log().texts();
    // Has to stop the test on failure, since the next checks read lines[0]. Exactly one line also
    // means that a fault deep in the tree is not reported again by each parent on the way up.
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find(name), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.problem), std::string::npos) << lines[0];
}

// From here on each text has one fault in an otherwise valid layout, so the message can only be
// about that fault. They are named constants because the table keeps their c_str() pointers, which
// would dangle if taken from temporaries.
const std::string kWrongTag = withChild(R"({"kind": "panel", "name": "p", "size": [1, 1], "tag": "six"})");
const std::string kShortPosition = withChild(R"({"kind": "panel", "size": [1, 1], "position": [1]})");
const std::string kVisibleText = withChild(R"({"kind": "panel", "size": [1, 1], "visible": "yes"})");
const std::string kNoNormal = withChild(R"({"kind": "button", "name": "public_btn_next", "position": [5, 5]})");
const std::string kNoSize = withChild(R"({"kind": "panel", "children": []})");
const std::string kUnknownKind = withChild(R"({"kind": "slider"})");
const std::string kChildrenObject = withChild(R"({"kind": "panel", "size": [1, 1], "children": {}})");
const std::string kBadDirection = withChild(R"({"kind": "scroll", "size": [9, 9], "direction": "sideways"})");
// 1e39 fits a double but is above the largest float, about 3.4e38, so it is refused at a later
// stage than 1e400 in the table, which does not even fit a double.
const std::string kHugePosition = withChild(R"({"kind": "panel", "name": "p", "size": [1, 1], "position": [1e39, 0]})");
const std::string kBadColour = withChild(R"({"kind": "text", "color": [300, 0, 0]})");
// Far deeper than any screen: refused, not a crash.
std::string nested(const std::string& open, const std::string& close, int depth) {
    // Writes the openings first and then as many closings: nested("[", "]", 3) gives [[[]]]. The
    // result is balanced, so the depth is the only thing wrong with it.
    std::string out;
    for (int i = 0; i < depth; ++i) out += open;
    for (int i = 0; i < depth; ++i) out += close;
    return out;
}
// Each panel is the only child of the one around it, and the innermost has an empty list.
const std::string kWidgetsTooDeep =
    withChild(nested(R"({"kind": "panel", "size": [1, 1], "children": [)", "]}", 10000));
// Here the depth is in the data of one widget, not in the tree of widgets, and it has a message of
// its own.
const std::string kParameterTooDeep =
    withChild(R"({"kind": "panel", "size": [1, 1], "layoutParameter": {"a": )" + nested("[", "]", 10000) + "}}");
// The first inner panel is valid and the second child lacks its picture, so the path must end in
// children[1]. A reader that lost count of siblings would name the wrong widget.
const std::string kDeepFault = withChild(
    R"({"kind": "panel", "size": [1, 1], "children": [{"kind": "panel", "size": [1, 1]}, {"kind": "image"}]})");

// The texts are fragments to be found in the log line. Where the faulty widget has a name, some
// rows include it, as in root.children[0] "p", so that both the path and the name are checked. The
// first field becomes part of the test's name and must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLayoutFile,
    ::testing::Values(
        BadFile{"Missing", nullptr, "file not found"},
        BadFile{"Malformed", R"({"root": {"kind": "panel",})", "not valid JSON"},
        BadFile{"Empty", "", "not valid JSON"},
        BadFile{"NotAnObject", "[1, 2]", "must hold a JSON object"},
        BadFile{"NoRoot", R"({"version": 1})", "\"root\" is missing"},
        BadFile{"OtherVersion", R"({"version": 2, "root": {"kind": "panel", "size": [1, 1]}})",
                "\"version\" must be 1"},
        BadFile{"TagNotAnInteger", kWrongTag.c_str(), "root.children[0] \"p\": \"tag\" must be an integer"},
        BadFile{"ShortPosition", kShortPosition.c_str(), "\"position\" must be a list of two numbers"},
        BadFile{"VisibleNotABool", kVisibleText.c_str(), "\"visible\" must be true or false"},
        BadFile{"ButtonWithoutPicture", kNoNormal.c_str(), "\"public_btn_next\": \"normal\" is missing"},
        BadFile{"PanelWithoutSize", kNoSize.c_str(), "\"size\" is missing"},
        BadFile{"UnknownKind", kUnknownKind.c_str(), "\"kind\" must be"},
        BadFile{"ChildrenNotAList", kChildrenObject.c_str(), "\"children\" must be a list"},
        BadFile{"UnknownDirection", kBadDirection.c_str(), "\"direction\" must be one of"},
        BadFile{"ColourOutOfRange", kBadColour.c_str(), "\"color\" must be"},
        BadFile{"DeepFault", kDeepFault.c_str(), "root.children[0].children[1]: \"picture\" is missing"},
        BadFile{"WidgetsNestedTooDeeply", kWidgetsTooDeep.c_str(), "widgets are nested too deeply"},
        BadFile{"ParameterNestedTooDeeply", kParameterTooDeep.c_str(), "\"layoutParameter\" is nested too deeply"},
        BadFile{"NumberTooLargeForADouble", R"({"root": {"kind": "panel", "size": [1e400, 960]}})",
                "\"size\" holds a number out of range (1e400)"},
        BadFile{"NumberTooLargeForAFloat", kHugePosition.c_str(), "\"p\": \"position\" is out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

// The game's nine layouts, with the widgets its screens look up.
enum class Kind { Panel, Button, Image, Text, Scroll };

// A widget is sought by name if there is one, and the tag is then not read; the rows put -1 there.
// With a null name the tag decides.
struct Lookup {
    const char* name;  // nullptr: by tag
    int tag;
    Kind kind;
    bool hidden = false;
    const char* inside = nullptr;  // a widget it must sit under
};

struct PackLayout {
    const char* file;
    std::vector<Lookup> widgets;
};

void PrintTo(const PackLayout& c, std::ostream* os) { *os << c.file; }

// Panel rules out scroll views explicitly, so that one found where a plain panel is expected
// counts as the wrong kind. A null widget is of no kind, because dynamic_cast passes null through.
bool isKind(Widget* w, Kind kind) {
    switch (kind) {
        case Kind::Panel: return dynamic_cast<Layout*>(w) && !dynamic_cast<ScrollView*>(w);
        case Kind::Button: return dynamic_cast<Button*>(w) != nullptr;
        case Kind::Image: return dynamic_cast<ImageView*>(w) != nullptr;
        case Kind::Text: return dynamic_cast<Text*>(w) != nullptr;
        case Kind::Scroll: return dynamic_cast<ScrollView*>(w) != nullptr;
    }
    return false;
}

// The photo and share layouts are checked without a back button, the other users of this list with
// one.
std::vector<Lookup> navigation(bool back = true) {
    std::vector<Lookup> v{{"public_btn_next", -1, Kind::Button}, {"public_btn_home", -1, Kind::Button}};
    if (back) v.push_back({"public_btn_back", -1, Kind::Button});
    return v;
}

// The first list is taken by value and extended, so the caller's own list stays as it was and
// calls can be nested, as for decorate.json.
std::vector<Lookup> plus(std::vector<Lookup> a, const std::vector<Lookup>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Lookup> categories() {
    std::vector<Lookup> v;
    for (const char* name : {"dec_btn_Straws", "dec_btn_candy", "dec_btn_cookie", "dec_btn_friut", "dec_btn_label",
                             "dec_btn_sprinkle", "dec_btn_Toys"})
        v.push_back({name, -1, Kind::Button, false, "decorate_scroll"});
    return v;
}

class PackLayouts : public UiTest, public ::testing::WithParamInterface<PackLayout> {};

TEST_P(PackLayouts, LoadWithTheWidgetsTheGameLooksUp) {
    // Replaces the search paths, so that "guiRes/home.json" and the pictures a layout names are
    // looked for in the game's own assets.
    engine::FileUtils::getInstance()->setSearchPaths({std::string(FROTHY_SOURCE_DIR) + "/assets/pack"});
    Widget* root = LayoutReader::widgetFromJsonFile(std::string("guiRes/") + GetParam().file);
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(readerLogged(harness.log()));
    EXPECT_FALSE(root->isTouchEnabled());
    for (const Lookup& l : GetParam().widgets) {
        std::string label = l.name ? l.name : "tag " + std::to_string(l.tag);
        Widget* w = l.name ? find(root, l.name) : Helper::seekWidgetByTag(root, l.tag);
        // Ends the test at the first widget that is missing, since the checks below dereference
        // it; a wrong kind or visibility is noted and the loop goes on.
        ASSERT_NE(w, nullptr) << label;
        EXPECT_TRUE(isKind(w, l.kind)) << label << " is a " << w->getClassName();
        EXPECT_EQ(w->isVisible(), !l.hidden) << label;
        if (l.inside) {
            Widget* container = find(root, l.inside);
            bool under = false;
            // Starts at the parent, so a widget is not taken to be inside itself, and climbs to
            // the top if need be. A button in a scroll view matches at the second step, as its
            // parent is the inner container. If the container was not found the pointer is null,
            // no ancestor equals it, and the check fails.
            for (engine::Node* n = w->getParent(); n && !under; n = n->getParent()) under = n == container;
            EXPECT_TRUE(under) << label << " under " << l.inside;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pack, PackLayouts,
    ::testing::Values(
        PackLayout{"home.json",
                   {{nullptr, 6, Kind::Text}, {nullptr, 7, Kind::Panel}, {nullptr, 9, Kind::Button}}},
        PackLayout{"choose.json", plus({{"choose_tips", -1, Kind::Text}}, navigation())},
        PackLayout{"cut.json", navigation()},
        PackLayout{"make.json", plus({{"desk_2", -1, Kind::Image},
                                      {"make_txt1", -1, Kind::Text, true},
                                      {"make_txt2", -1, Kind::Text, true},
                                      {"make_txt3", -1, Kind::Text, true},
                                      {"make_txt4", -1, Kind::Text, true}},
                                     navigation())},
        PackLayout{"decorate.json", plus(plus({{"decorate_scroll", -1, Kind::Scroll},
                                               {"dec_btn_back", -1, Kind::Button},
                                               {"dec_btn_next", -1, Kind::Button},
                                               {"public_btn_reste", -1, Kind::Button},
                                               {"icon-bar_bg", -1, Kind::Image}},
                                              categories()),
                                         navigation())},
        PackLayout{"drink.json", navigation()},
        PackLayout{"photo.json", plus({{nullptr, 49, Kind::Button}, {nullptr, 50, Kind::Button},
                                       {nullptr, 51, Kind::Button}},
                                      navigation(false))},
        PackLayout{"ablum.json",
                   {{nullptr, 375, Kind::Button}, {nullptr, 376, Kind::Button}, {nullptr, 377, Kind::Button}}},
        PackLayout{"share.json", plus({{"public_btn_share", -1, Kind::Button}}, navigation(false))}),
    [](const auto& info) {
        std::string name = info.param.file;
        // Cuts at the dot, "home.json" becoming "home", because a test name may not contain one.
        return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace uitest
