// The nine UI layouts as the game's screens look them up: the named and tagged widgets, the
// rules every layout keeps (only buttons take touches, unique names and tags), and the places
// where buttons must stay clear of what the screens put under or over them.
#include <map>
#include <set>

#include "PackTest.h"
#include "armature/Armature.h"
#include "data/PlistReader.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LayoutReader.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"

namespace packtest {
namespace {

using engine::Rect;
using engine::ui::Widget;

// The classes these tests tell apart. As a wanted kind, Any switches the kind check off; as a
// result of kindOf, it means that none of the five classes tested there matched.
enum class Kind { Any, Button, Image, Text, Panel, Scroll };
// Either skips the visibility check; the other two are compared with isVisibleOnScreen.
enum class Shown { Either, Visible, Hidden };

// The first cast that succeeds decides, so a class that derives from another one in the list has
// to be tested before it. A widget that is both a ScrollView and a Layout counts as Scroll here.
// That matters below, where panels are left out of the screen bounds check and scroll views may
// take touches.
Kind kindOf(const Widget* w) {
    if (dynamic_cast<const engine::ui::Button*>(w)) return Kind::Button;
    if (dynamic_cast<const engine::ui::ImageView*>(w)) return Kind::Image;
    if (dynamic_cast<const engine::ui::Text*>(w)) return Kind::Text;
    if (dynamic_cast<const engine::ui::ScrollView*>(w)) return Kind::Scroll;
    if (dynamic_cast<const engine::ui::Layout*>(w)) return Kind::Panel;
    return Kind::Any;
}

// Besides filling failure messages, these words are what the lookup test compares, so two kinds
// must not share one.
const char* kindName(Kind k) {
    switch (k) {
        case Kind::Any: return "widget";
        case Kind::Button: return "button";
        case Kind::Image: return "image";
        case Kind::Text: return "text";
        case Kind::Panel: return "panel";
        case Kind::Scroll: return "scroll view";
    }
    // Reached just for a value that is no enumerator. The switch has no default, so a compiler can
    // warn when a new Kind lacks its case.
    return "?";
}

// A widget a screen looks up: by name, or by tag when the name is null.
struct Wanted {
    // Null selects the lookup by tag; otherwise the tag is not read.
    const char* name;
    int tag;
    Kind kind;
    Shown shown;
};

// The -1 only fills the unused tag field.
Wanted named(const char* name, Kind kind, Shown shown = Shown::Either) { return {name, -1, kind, shown}; }
Wanted tagged(int tag, Kind kind, Shown shown = Shown::Either) { return {nullptr, tag, kind, shown}; }

// A widget looked up by tag must carry none of these names.
const char* const kNavigation[] = {"public_btn_next", "public_btn_back", "public_btn_home"};

// One layout file and what must be found in it. The file is loaded anew by each test that walks
// the table.
struct LayoutCase {
    const char* file;
    std::vector<Wanted> widgets;
};

// Built on the first call and shared by reference afterwards. Three tests walk this table: the
// lookups, the touch and uniqueness rules, and the screen bounds. A layout added here comes under
// all three, even with an empty widget list.
const std::vector<LayoutCase>& layoutCases() {
    static const std::vector<LayoutCase> cases = {
        {"guiRes/home.json", {tagged(6, Kind::Any), tagged(7, Kind::Any), tagged(9, Kind::Button)}},
        {"guiRes/choose.json", {named("public_btn_next", Kind::Button), named("choose_tips", Kind::Any)}},
        {"guiRes/cut.json", {named("public_btn_next", Kind::Button)}},
        {"guiRes/make.json",
         {named("make_txt1", Kind::Any), named("make_txt2", Kind::Any, Shown::Hidden),
          named("make_txt3", Kind::Any, Shown::Hidden), named("make_txt4", Kind::Any, Shown::Hidden),
          named("desk_2", Kind::Image, Shown::Visible), named("public_btn_next", Kind::Button)}},
        {"guiRes/decorate.json",
         {named("dec_btn_Straws", Kind::Button), named("dec_btn_candy", Kind::Button),
          named("dec_btn_cookie", Kind::Button), named("dec_btn_friut", Kind::Button),
          named("dec_btn_label", Kind::Button), named("dec_btn_sprinkle", Kind::Button),
          named("dec_btn_Toys", Kind::Button), named("decorate_scroll", Kind::Scroll),
          named("dec_btn_back", Kind::Button), named("dec_btn_next", Kind::Button),
          named("public_btn_reste", Kind::Button), named("icon-bar_bg", Kind::Image, Shown::Visible),
          named("public_btn_next", Kind::Button, Shown::Visible),
          named("public_btn_back", Kind::Button, Shown::Visible),
          named("public_btn_home", Kind::Button, Shown::Visible)}},
        {"guiRes/drink.json",
         {named("public_btn_next", Kind::Button), named("public_btn_back", Kind::Button, Shown::Visible),
          named("public_btn_home", Kind::Button, Shown::Visible)}},
        {"guiRes/photo.json",
         {tagged(49, Kind::Button), tagged(50, Kind::Button), tagged(51, Kind::Button),
          named("public_btn_next", Kind::Button, Shown::Visible)}},
        {"guiRes/ablum.json", {tagged(375, Kind::Button), tagged(376, Kind::Button), tagged(377, Kind::Button)}},
        {"guiRes/share.json", {named("public_btn_share", Kind::Button), named("public_btn_next", Kind::Button)}},
    };
    return cases;
}

// Walks depth first, a parent before its children. A node that is no widget is not listed, but its
// children are still visited. The starting node is listed too, which is why some callers skip the
// root by comparing pointers. It appends to `out` without clearing it, and `node` must not be
// null.
void collect(engine::Node* node, std::vector<Widget*>& out) {
    if (auto* w = dynamic_cast<Widget*>(node)) out.push_back(w);
    for (engine::Node* child : node->getChildren()) collect(child, out);
}

std::string label(const Widget* w) {
    if (!w->getName().empty()) return "\"" + w->getName() + "\"";
    return "tag " + std::to_string(w->getTag());
}

// The widget's content rectangle in the layout's (design) coordinates.
Rect designRect(const Widget* w) {
    // Two opposite corners are converted, then put in order with min and abs, so a mirrored widget
    // still gets a positive size: corners landing at x 100 and x 40 give x 40, width 60. The tests
    // add the root to no parent, so world space here is the layout's own space.
    engine::Vec2 a = w->convertToWorldSpace({0, 0});
    engine::Vec2 b = w->convertToWorldSpace({w->getContentSize().width, w->getContentSize().height});
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// The files a widget shows, as the loader kept them.
std::vector<std::string> filesOf(const Widget* w) {
    // A text's font counts as a file too, so it must be in the pack like a picture. A widget of
    // none of the classes below gives an empty list.
    std::vector<std::string> files;
    if (auto* b = dynamic_cast<const engine::ui::Button*>(w)) {
        files = {b->getNormalFile(), b->getPressedFile(), b->getDisabledFile()};
    } else if (auto* i = dynamic_cast<const engine::ui::ImageView*>(w)) {
        files = {i->getTextureFile()};
    } else if (auto* t = dynamic_cast<const engine::ui::Text*>(w)) {
        files = {t->getFontName()};
    } else if (auto* p = dynamic_cast<const engine::ui::Layout*>(w)) {
        files = {p->getBackGroundImageFile()};
    }
    // Slots without a file are dropped, or the pack would be asked for an empty name. A button
    // with no disabled picture thus yields two files.
    std::erase(files, std::string());
    return files;
}

class PackLayouts : public PackTest {
protected:
    // Loads one layout and fails the test if the root is null or anything was logged, even when
    // the widget itself came back. These are EXPECTs because a gtest ASSERT cannot be used in a
    // function that returns a value, so the caller has to check for null before using the result.
    Widget* load(const char* file) {
        Widget* root = engine::ui::LayoutReader::widgetFromJsonFile(file);
        EXPECT_NE(root, nullptr) << file << " does not load: " << takeLog();
        EXPECT_EQ(takeLog(), "") << file << ": the loader complained";
        return root;
    }

    // Every button of the layout that overlaps `zone` is a failure naming both.
    void expectButtonsClearOf(Widget* root, const Rect& zone, const std::string& what) {
        // The root must not be null. The check inside the loop does not stop, so one run reports
        // all overlapping buttons.
        std::vector<Widget*> all;
        collect(root, all);
        for (Widget* w : all) {
            if (kindOf(w) != Kind::Button) continue;  // hidden ones too: the screens show them later
            EXPECT_FALSE(overlaps(designRect(w), zone))
                << "button " << label(w) << " at " << describe(designRect(w)) << " lies over " << what << " "
                << describe(zone);
        }
    }
};

TEST_F(PackLayouts, HoldTheWidgetsTheScreensLookUp) {
    for (const LayoutCase& c : layoutCases()) {
        SCOPED_TRACE(c.file);
        Widget* root = load(c.file);
        // load has already recorded the failure; going on lets the remaining layouts be checked in
        // the same run.
        if (!root) continue;
        for (const Wanted& want : c.widgets) {
            Widget* w = want.name ? engine::ui::Helper::seekWidgetByName(root, want.name)
                                  : engine::ui::Helper::seekWidgetByTag(root, want.tag);
            std::string what = want.name ? std::string("\"") + want.name + "\"" : "tag " + std::to_string(want.tag);
            if (!w) {
                ADD_FAILURE() << c.file << " has no widget " << what;
                // The checks below dereference the widget.
                continue;
            }
            if (want.kind != Kind::Any) {
                // Compared as words so that a failure prints "button" against "image" rather than
                // raw enum values. The std::string on one side makes this a comparison of text,
                // not of pointers.
                EXPECT_EQ(kindName(kindOf(w)), std::string(kindName(want.kind))) << what << " is the wrong kind";
            }
            if (want.shown != Shown::Either) {
                // The right-hand side is true for Visible and false for Hidden, so make_txt2,
                // wanted Hidden, must report false.
                EXPECT_EQ(w->isVisibleOnScreen(), want.shown == Shown::Visible)
                    << what << " must start " << (want.shown == Shown::Visible ? "visible" : "hidden");
            }
            if (!want.name) {
                for (const char* nav : kNavigation) {
                    EXPECT_NE(w->getName(), nav) << what << " is answered by tag: it must not carry a navigation name";
                }
            }
        }
    }
}

TEST_F(PackLayouts, LetOnlyButtonsTakeTouchesAndKeepNamesAndTagsUnique) {
    for (const LayoutCase& c : layoutCases()) {
        SCOPED_TRACE(c.file);
        Widget* root = load(c.file);
        if (!root) continue;
        EXPECT_EQ(kindOf(root), Kind::Panel) << "the root is a panel";
        std::vector<Widget*> all;
        collect(root, all);
        // Both sets start empty for each layout: names and tags must be unique within a file,
        // while "public_btn_next" may appear in several files.
        std::set<std::string> names;
        std::set<int> tags;
        for (Widget* w : all) {
            Kind k = kindOf(w);
            // Scroll views are exempt along with buttons, since they need touches to be dragged.
            if (k != Kind::Button && k != Kind::Scroll) {
                EXPECT_FALSE(w->isTouchEnabled())
                    << kindName(k) << " " << label(w) << " takes touches over the play area";
            }
            if (!w->getName().empty()) {
                // insert reports false in `second` when the value is already there, so the first
                // holder of a name passes and each later one fails.
                EXPECT_TRUE(names.insert(w->getName()).second) << "name \"" << w->getName() << "\" twice";
            }
            // -1 stands for no tag, so it may repeat.
            if (w->getTag() != -1) {
                EXPECT_TRUE(tags.insert(w->getTag()).second) << "tag " << w->getTag() << " twice";
            }
            // With a start position of 0, rfind can match only at the very beginning, which makes
            // this a prefix test: "public_btn_next" gives 0, "x_public_btn_next" gives npos.
            if (w->getName().rfind("public_btn_", 0) == 0) {
                EXPECT_EQ(k, Kind::Button) << label(w) << " is a navigation name, so it must be a button";
            }
            for (const std::string& file : filesOf(w)) {
                EXPECT_TRUE(packHas(file)) << label(w) << " shows \"" << file << "\", which is not in the pack";
            }
        }
    }
}

TEST_F(PackLayouts, HomeMovesTheMoreGamesButtonIntoASlotWithALayoutParameter) {
    Widget* root = load("guiRes/home.json");
    ASSERT_NE(root, nullptr);
    Widget* slot = engine::ui::Helper::seekWidgetByTag(root, 7);
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(slot->getLayoutParameter().isNull()) << "tag 7's layout parameter is copied to tag 9";
}

TEST_F(PackLayouts, CategoryRowPagesByOneButtonAndShowsTheCatalogueIcons) {
    Widget* root = load("guiRes/decorate.json");
    ASSERT_NE(root, nullptr);
    // A dynamic_cast of null is null, so the one assert below covers both a missing widget and one
    // of another class.
    auto* scroll = dynamic_cast<engine::ui::ScrollView*>(engine::ui::Helper::seekWidgetByName(root, "decorate_scroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getDirection(), engine::ui::ScrollView::Direction::HORIZONTAL);
    float inner = scroll->getInnerContainerSize().width, view = scroll->getContentSize().width;
    // Strictly greater, because equal widths would make that divisor zero.
    EXPECT_GT(inner, view) << "the row must scroll: the paging divides by inner width - view width";

    engine::ValueMap catalogue = engine::PlistReader::readMapFromFile("plist/decoration.plist");
    // Listed from left to right, since the loop measures each button against the one before it.
    // The same strings are widget names in the layout and record keys in the catalogue.
    const char* keys[] = {"dec_btn_Straws", "dec_btn_candy", "dec_btn_cookie", "dec_btn_friut",
                          "dec_btn_label", "dec_btn_sprinkle", "dec_btn_Toys"};
    float previousX = 0;
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(keys[i]);
        auto* button = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekWidgetByName(root, keys[i]));
        ASSERT_NE(button, nullptr);
        bool inRow = false;
        // Climbs through all ancestors instead of looking at the direct parent, so containers
        // between the button and the scroll view do not matter.
        for (engine::Node* n = button->getParent(); n; n = n->getParent()) inRow = inRow || n == scroll;
        EXPECT_TRUE(inRow) << "the category buttons live inside \"decorate_scroll\"";
        // The first button only sets the starting point. If it stood at x 77, the second would
        // have to be at 231 and the third at 385.
        if (i > 0) {
            EXPECT_FLOAT_EQ(button->getPositionX() - previousX, 154) << "one page of 154 points per button";
        }
        previousX = button->getPositionX();
        EXPECT_EQ(button->getNormalFile(), catalogue[keys[i]].asValueMap().at("categoryIcon").asString())
            << "the file's texture is the catalogue's normal picture";
    }

    Widget* bar = engine::ui::Helper::seekWidgetByName(root, "icon-bar_bg");
    ASSERT_NE(bar, nullptr);
    EXPECT_GE(bar->getContentSize().width, 600) << "the 600 x 154 item bar is centred on it";
    EXPECT_GE(bar->getContentSize().height, 154);
}

TEST_F(PackLayouts, SlidingCaptionsAreCentredOnTheScreen) {
    Widget* root = load("guiRes/make.json");
    ASSERT_NE(root, nullptr);
    for (const char* name : {"make_txt1", "make_txt4"}) {
        Widget* caption = engine::ui::Helper::seekWidgetByName(root, name);
        ASSERT_NE(caption, nullptr) << name;
        // With its centre at 320, a caption's right edge is at 320 + width / 2, so a slide by that
        // amount brings the edge to x 0. A caption 400 wide ends at 520 and moves by 520.
        EXPECT_FLOAT_EQ(designRect(caption).getMidX(), 320)
            << name << " slides left by (320 + width / 2) to leave the screen exactly";
    }
}

TEST_F(PackLayouts, ButtonsStayClearOfWhatTheScreensPutUnderOrOverThem) {
    // The kitchen tool button (scale 0.45 of its badge) sits above the making screens' layouts.
    float tool = 0.45f * Picture("UI/make/icon_bg_b.png").width();
    // 573, 786 is the button's centre, while Rect takes the lower left corner. A badge 200 wide
    // would give a side of 90 and a corner at 528, 741. The height is taken to equal the width.
    Rect toolButton(573 - tool / 2, 786 - tool / 2, tool, tool);
    struct Zone {
        const char* file;
        Rect zone;
        const char* what;
    };
    // Each zone is x, y, width, height in design coordinates. The flavour list runs from y 170 to
    // 870, which puts its middle at 520. A file with two zones is loaded once for each.
    const Zone zones[] = {
        {"guiRes/choose.json", Rect(0, 170, 640, 700), "the flavour list (700 high at y 520, above the layout)"},
        {"guiRes/cut.json", Rect(114, 143, 515, 258), "the chopping board's drop area"},
        {"guiRes/cut.json", toolButton, "the kitchen tool button"},
        {"guiRes/make.json", toolButton, "the kitchen tool button"},
    };
    for (const Zone& z : zones) {
        SCOPED_TRACE(z.file);
        if (Widget* root = load(z.file)) expectButtonsClearOf(root, z.zone, z.what);
    }

    // The fruits waiting on the desk are dragged from where they stand.
    Widget* cut = load("guiRes/cut.json");
    ASSERT_NE(cut, nullptr);
    for (const auto& [kind, record] : engine::PlistReader::readMapFromFile("plist/fruitsPist.plist")) {
        const engine::ValueMap& r = record.asValueMap();
        // Only records with both a cut picture and desk positions describe something that waits on
        // the desk.
        if (!r.count("cutPath") || !r.count("ondeskPos")) continue;
        Picture fruit(r.at("cutPath").asValueVector().at(0).asString());
        std::vector<engine::Vec2> desk;
        // Without a readable picture size or positions there is no rectangle to test, so the
        // record is passed over.
        if (!fruit.ok() || !parsePoints(r.at("ondeskPos").asString(), desk)) continue;
        for (const engine::Vec2& p : desk) {
            // The desk position is the fruit's centre: a picture of 100 x 80 at 200, 300 covers x
            // 150 to 250 and y 260 to 340.
            Rect there(p.x - fruit.width() / 2.0f, p.y - fruit.height() / 2.0f, fruit.width(), fruit.height());
            expectButtonsClearOf(cut, there, "a " + kind + " on the desk");
        }
    }

    // The picker's characters: taps on their bodies must reach them, not the layout above.
    ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo("npc1/NewAnimation1.ExportJson"));
    Widget* picker = load("guiRes/photo.json");
    ASSERT_NE(picker, nullptr);
    struct Place {
        engine::Vec2 at;
        float scale;
    };
    // One character at full size and two at 0.6, each tested against the same loaded layout.
    for (const Place& p : {Place{{487.5f, 407}, 1.0f}, Place{{112.5f, 659}, 0.6f}, Place{{290.5f, 659}, 0.6f}}) {
        // The model is created by its armature name, so the file has to be registered first, as
        // done above.
        engine::RefPtr<engine::Armature> model = engine::Armature::create("NewAnimation1");
        ASSERT_TRUE(model);
        model->setPosition(p.at);
        model->setScale(p.scale);
        // The box is read after position and scale are set, so that it covers the place where the
        // character stands.
        expectButtonsClearOf(picker, model->getBoundingBox(), "a character");
    }
}

// Every caption, picture and button of a layout shows whole on the 640 x 960 design screen
// (hidden ones too: the screens show them where they stand); what a scroll view holds scrolls,
// and a surface that runs from edge to edge (the desk) goes past both sides on purpose.
TEST_F(PackLayouts, KeepEveryWidgetWholeInsideTheDesignScreen) {
    // Used only in the failure message. The limits themselves are written out in the conditions
    // below, so a change of screen size has to be made in both places.
    const Rect screen(0, 0, 640, 960);
    for (const LayoutCase& c : layoutCases()) {
        SCOPED_TRACE(c.file);
        Widget* root = load(c.file);
        if (!root) continue;
        std::vector<Widget*> all;
        collect(root, all);
        for (Widget* w : all) {
            // The climb starts at the parent, so a scroll view that is not itself inside another
            // one is still checked.
            bool scrolled = false;
            for (engine::Node* n = w->getParent(); n; n = n->getParent())
                scrolled = scrolled || dynamic_cast<engine::ui::ScrollView*>(n);
            if (w == root || scrolled || kindOf(w) == Kind::Panel) continue;
            const Rect r = designRect(w);
            // True for a widget that reaches both side edges. From x -20 to 660 it passes; from
            // -20 to 600 it does not count as across and fails on its left edge. The limits at top
            // and bottom apply in either case.
            const bool across = r.getMinX() <= 0 && r.getMaxX() >= 640;
            // The 0.01 absorbs float rounding from the coordinate conversion: a right edge at
            // 640.005 still passes.
            EXPECT_TRUE((across || (r.getMinX() >= -0.01f && r.getMaxX() <= 640.01f)) && r.getMinY() >= -0.01f &&
                        r.getMaxY() <= 960.01f)
                << kindName(kindOf(w)) << " " << label(w) << " at " << describe(r) << " leaves the screen "
                << describe(screen);
        }
    }
}

TEST_F(PackLayouts, ShareFrameCoversNothingButItsOwnPictureInTheWindow) {
    Widget* root = load("guiRes/ablum.json");
    ASSERT_NE(root, nullptr);
    // Spans x 90 to 549 and y 254 to 749.
    const Rect window(90, 254, 459, 495);
    std::vector<Widget*> all;
    collect(root, all);
    int frames = 0;
    for (Widget* w : all) {
        // The root is skipped because it is the panel holding everything else. Other panels are
        // not, so one that reaches into the window fails the check below.
        if (w == root || !overlaps(designRect(w), window)) continue;
        EXPECT_EQ(kindOf(w), Kind::Image) << label(w) << " lies over the picture window";
        ++frames;
    }
    // No frame at all passes too. Widgets of a wrong kind are counted as well, so one of them
    // beside a frame fails here a second time.
    EXPECT_LE(frames, 1) << "one frame picture at most; its window is checked to be transparent with the pictures";
}

}  // namespace
}  // namespace packtest
