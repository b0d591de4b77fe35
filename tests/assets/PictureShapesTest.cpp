// Sizes and transparent areas the game's code depends on, read from the generated files: masks
// that count alpha > 0.05 as inside, windows the camera or the share picture shows through,
// pictures that must line up with each other, and hit areas that go by the alpha under a finger.
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "PackTest.h"
#include "data/PlistReader.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/LayoutReader.h"
#include "ui/Widget.h"

namespace packtest {
namespace {

using engine::Rect;

// The alpha the masks and pixel-exact touches count as "inside" (0.05).
constexpr int kInside = 13;

enum class Alpha {
    Clear,   // every pixel fully transparent
    Inside,  // every pixel counts as inside a mask
    Solid,   // every pixel fully opaque
    Some,    // at least one pixel counts as inside
};

const char* alphaName(Alpha a) {
    switch (a) {
        case Alpha::Clear: return "fully transparent";
        case Alpha::Inside: return "inside (alpha > 0.05)";
        case Alpha::Solid: return "opaque";
        case Alpha::Some: return "partly visible";
    }
    return "?";
}

// A rectangle of the picture in pixels from its bottom-left corner; an empty one is the whole.
struct Region {
    Rect rect;
    Alpha alpha;
};

// The first pixel that breaks the rule, as text; empty when the region keeps it.
std::string breaks(const Picture& p, const Region& r) {
    // A width of zero selects the whole picture, which is what a default Rect() in the tables
    // means.
    Rect area = r.rect.size.width > 0 ? r.rect : Rect(0, 0, p.width(), p.height());
    int x0 = static_cast<int>(area.getMinX()), y0 = static_cast<int>(area.getMinY());
    // The right and top edges are cut to the picture and are themselves excluded. A region 300
    // wide on a picture 250 wide is checked over columns 0 to 249, so the tables can name a
    // generous width.
    int x1 = std::min(p.width(), static_cast<int>(area.getMaxX()));
    int y1 = std::min(p.height(), static_cast<int>(area.getMaxY()));
    // The left and bottom edges are not cut. A region that starts outside or has no pixels left is
    // reported here, since the loops below would otherwise run zero times and let a clear or
    // opaque rule pass.
    if (x0 < 0 || y0 < 0 || x1 <= x0 || y1 <= y0) return "region " + describe(area) + " lies outside the picture";
    if (r.alpha == Alpha::Some) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // 13 is the smallest alpha byte above 0.05: 12 / 255 is 0.047 and 13 / 255 is
                // 0.051.
                if (p.alpha(x, y) >= kInside) return "";
            }
        }
        return "region " + describe(area) + " shows nothing";
    }
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            int a = p.alpha(x, y);
            bool ok = r.alpha == Alpha::Clear ? a == 0 : r.alpha == Alpha::Inside ? a >= kInside : a == 255;
            if (!ok) {
                return "region " + describe(area) + " must be " + alphaName(r.alpha) + " but pixel (" +
                       std::to_string(x) + ", " + std::to_string(y) + ") has alpha " + std::to_string(a);
            }
        }
    }
    return "";
}

// Four 3 x 3 squares must be empty, and the last entry makes a wholly blank picture fail. For 200
// x 300 the top right square covers x 197 to 199 and y 297 to 299. The squares follow the w and h
// passed in, not the size of the file.
std::vector<Region> corners(int w, int h) {
    return {{Rect(0, 0, 3, 3), Alpha::Clear},
            {Rect(w - 3, 0, 3, 3), Alpha::Clear},
            {Rect(0, h - 3, 3, 3), Alpha::Clear},
            {Rect(w - 3, h - 3, 3, 3), Alpha::Clear},
            {Rect(), Alpha::Some}};
}

struct Shape {
    const char* path;
    // Zero for width, without atLeast, leaves the size unchecked: the picture must still decode
    // and keep its regions.
    int width, height;
    bool atLeast;  // the size is a lower bound (a point the code uses inside the picture)
    std::vector<Region> regions;
};

class PackPictures : public PackTest {
protected:
    // A failed ASSERT in here returns from this helper and not from the test, so a missing picture
    // is reported and the caller goes on to its next shape. Each region is judged by itself and
    // reports at most its first bad pixel.
    void expectShape(const Shape& s) {
        SCOPED_TRACE(s.path);
        Picture p(s.path);
        ASSERT_TRUE(p.ok()) << s.path << " is missing or does not decode";
        if (s.atLeast) {
            EXPECT_TRUE(p.width() >= s.width && p.height() >= s.height)
                << s.path << " is " << p.width() << " x " << p.height() << ", at least " << s.width << " x " << s.height
                << " needed";
        } else if (s.width > 0) {
            EXPECT_TRUE(p.width() == s.width && p.height() == s.height)
                << s.path << " is " << p.width() << " x " << p.height() << ", not " << s.width << " x " << s.height;
        }
        for (const Region& r : s.regions) {
            std::string why = breaks(p, r);
            EXPECT_EQ(why, "") << s.path;
        }
    }

    // The pictures are held against the first, so paths must not be empty. One that fails to
    // decode ends its group, as its size cannot be read.
    void expectSameSize(const std::vector<std::string>& paths, const char* why) {
        Picture first(paths[0]);
        ASSERT_TRUE(first.ok()) << paths[0];
        for (size_t i = 1; i < paths.size(); ++i) {
            Picture p(paths[i]);
            ASSERT_TRUE(p.ok()) << paths[i];
            EXPECT_TRUE(p.width() == first.width() && p.height() == first.height())
                << paths[i] << " is " << p.width() << " x " << p.height() << " but " << paths[0] << " is "
                << first.width() << " x " << first.height() << ": " << why;
        }
    }
};

TEST_F(PackPictures, HaveTheSizesAndTransparentAreasTheCodeDependsOn) {
    // The camera popup's frame is centred on design (320, 480); the live picture shows through
    // design (95, 189) to (554, 680).
    Picture camera("takePhoto/take photo/take-popup_bg.png");
    ASSERT_TRUE(camera.ok());
    // Design points become picture pixels by taking off the frame's lower left corner, half its
    // size away from the centre. A frame of 600 x 700 would start at (20, 130), which puts the
    // window at (95 - 20, 189 - 130) = (75, 59). The window's size is 554 - 95 = 459 by 680 - 189
    // = 491.
    Rect cameraWindow(95 - (320 - camera.width() / 2.0f), 189 - (480 - camera.height() / 2.0f), 459, 491);

    // A clear window paired with a whole-picture region that must show something rejects a file
    // that is blank all over. The cup mask's strip, y 130 to 470, stays a few pixels within the
    // drink's range of 126 to 475, which leaves room for a soft edge.
    const Shape shapes[] = {
        {"takePhoto/photo/face.png", 240, 304, false,
         {{Rect(100, 130, 40, 40), Alpha::Inside},
          {Rect(0, 0, 4, 4), Alpha::Clear},
          {Rect(236, 300, 4, 4), Alpha::Clear}}},
        {"image_ld/icecream_spoon.png", 229, 185, false, {}},
        {"controlTip_bg.png", 254, 254, false, {{Rect(20, 20, 214, 200), Alpha::Clear}, {Rect(), Alpha::Some}}},
        {"controlTip_bg_Clear.png", 254, 254, false, {{Rect(), Alpha::Clear}}},
        {"guiRes/studio_ui/photo/adjust_bg.png", 594, 638, false,
         {{Rect(72, 28, 459, 491), Alpha::Clear}, {Rect(), Alpha::Some}}},
        {"takePhoto/take photo/take-popup_bg.png", 0, 0, false, {{cameraWindow, Alpha::Clear}, {Rect(), Alpha::Some}}},
        // The drink rises in the cup from y 126 to 475 and is cut off outside the mask.
        {"image_ld/cup_mask.png", 0, 0, false,
         {{Rect(140, 130, 20, 340), Alpha::Inside},
          {Rect(0, 0, 300, 120), Alpha::Clear},
          {Rect(0, 481, 300, 5), Alpha::Clear}}},
        {"image_ld/blender/blender_mask.png", 0, 0, false, {{Rect(140, 150, 60, 60), Alpha::Inside}}},
        {"eat.png", 0, 0, false, {{Rect(30, 30, 10, 10), Alpha::Inside}, {Rect(0, 0, 3, 3), Alpha::Clear}}},
        {"image_ld/normal_bag.png", 0, 0, false, corners(200, 300)},
        {"image_ld/special_bag.png", 0, 0, false, corners(200, 300)},
        {"image_ld/game_bkwindow.png", 720, 1136, true, corners(720, 1136)},
        // Sky, sun, clouds and the glitter lie behind the beach: its top half lets them show.
        {"image_ld/animation/animation_beach.png", 720, 1136, true, {{Rect(0, 600, 720, 536), Alpha::Clear}}},
        // Backgrounds lose their alpha when they are drawn; the ads cover hides the screen.
        {"loadingBG.png", 720, 1136, true, {{Rect(), Alpha::Solid}}},
        {"image_ld/start_background.jpg", 720, 1136, true, {{Rect(), Alpha::Solid}}},
        {"image_ld/choose/choose_background.jpg", 720, 1136, true, {{Rect(), Alpha::Solid}}},
        {"image_ld/animation/animation_background.jpg", 720, 1136, true, {{Rect(), Alpha::Solid}}},
        {"image_ld/game_background.jpg", 720, 1136, true, {}},
        {"bgload2.png", 720, 1136, true, {}},
        {"image_ld/photo_background.jpg", 720, 1136, true, {}},
        // Points the code places inside pictures: spouts, the shoulder pivot, the scoop's spoon.
        {"image_ld/milk0.png", 25, 318, true, {}},
        {"image_ld/perppermint0.png", 39, 201, true, {}},
        {"image_ld/vanilla_extract0.png", 50, 253, true, {}},
        {"image_ld/sugar_spoon.png", 46, 31, true, {}},
        {"image_ld/animation/arm.png", 191, 166, true, {}},
        {"image_ld/blender/blender_milk.png", 340, 397, true, {}},
    };
    for (const Shape& s : shapes) expectShape(s);
}

TEST_F(PackPictures, ThatLineUpShareOneSize) {
    // Sizes pinned in the test above carry over through these groups: face.png is fixed at 240 x
    // 304 there, so head.png has to be that size as well.
    const std::vector<std::vector<std::string>> groups = {
        {"image_ld/cup0.png", "image_ld/cup1.png", "image_ld/cup_mask.png"},
        {"image_ld/blender/blender_cup0.png", "image_ld/blender/blender_cup1.png", "image_ld/blender/blender_mask.png"},
        {"takePhoto/photo/face.png", "image_ld/animation/head.png"},
        {"controlTip_bg.png", "controlTip_bg_Clear.png"},
        {"image_ld/milk0.png", "image_ld/milk1.png"},
        {"image_ld/perppermint0.png", "image_ld/perppermint1.png"},
        {"image_ld/vanilla_extract0.png", "image_ld/vanilla_extract1.png"},
        {"image_ld/icecream_bowl0.png", "image_ld/icecream_bowl1.png"},
        {"image_ld/bowl0.png", "image_ld/bowl1.png"},
        {"image_ld/animation/crab0.png", "image_ld/animation/crab1.png"},
        {"image_ld/animation/eyes0.png", "image_ld/animation/eyes1.png"},
        {"image_ld/animation/mouth0.png", "image_ld/animation/mouth1.png"},
        {"image_ld/animation/stand0.png", "image_ld/animation/stand1.png"},
        {"image_ld/animation/arm.png", "image_ld/animation/arm_frothymix.png"},
        {"image_ld/animation/animation_frothymix.png", "image_ld/animation/animation_frothymix_hold.png"},
    };
    for (const auto& g : groups) expectSameSize(g, "one replaces or lines up with the other");
}

TEST_F(PackPictures, NamedByTheCataloguesFitWhereTheScreensPutThem) {
    Picture level("image_ld/blender/blender_milk.png"), mask("image_ld/cup_mask.png");
    ASSERT_TRUE(level.ok() && mask.ok());
    // Gathered over all flavours and compared after the loop; an empty catalogue leaves it at 0
    // and fails there.
    int tallestChoice = 0;
    for (const auto& [name, value] : engine::PlistReader::readMapFromFile("plist/flavorPlist.plist")) {
        SCOPED_TRACE(name);
        const engine::ValueMap& r = value.asValueMap();
        // A missing key gives an empty name. That suits blendcrash, whose empty entry the tile
        // loop skips.
        auto text = [&](const char* key) { return r.count(key) ? r.at(key).asString() : std::string(); };

        std::vector<std::string> tiles;
        if (r.count("blendIce")) {
            for (const engine::Value& v : r.at("blendIce").asValueVector()) tiles.push_back(v.asString());
        }
        tiles.push_back(text("blendcrash"));
        for (const std::string& tile : tiles) {
            if (tile.empty()) continue;
            Picture p(tile);
            // An ASSERT in the test body itself ends the whole test, so the decoration checks
            // below do not run after a missing flavour picture.
            ASSERT_TRUE(p.ok()) << tile;
            EXPECT_EQ(p.width(), 340) << tile << " scrolls with a period of 340";
        }
        Picture end(text("blend_end"));
        ASSERT_TRUE(end.ok()) << text("blend_end");
        EXPECT_TRUE(end.width() == level.width() && end.height() == level.height())
            << text("blend_end") << " cross-fades over the level and takes its place";
        Picture cup(text("inSmallCup"));
        ASSERT_TRUE(cup.ok()) << text("inSmallCup");
        EXPECT_EQ(cup.width(), mask.width()) << text("inSmallCup") << " fills the cup mask";
        Picture choice(text("choosePath"));
        ASSERT_TRUE(choice.ok()) << text("choosePath");
        EXPECT_LE(choice.height(), 607) << text("choosePath") << " stands on the list's centre line";
        tallestChoice = std::max(tallestChoice, choice.height());
    }
    // Together with the limit of 607 inside the loop this asks that at least one item is exactly
    // that tall. If the tallest were replaced by one of 590, the loop would pass and this line
    // would fail.
    EXPECT_EQ(tallestChoice, 607) << "the tallest flavour item is anchored at its centre";

    engine::ValueMap decoration = engine::PlistReader::readMapFromFile("plist/decoration.plist");
    // Lists the files of one decoration record. An endIndex of 4 gives five names, 0 to 4; with no
    // endIndex the range is 0 to -1 and the list is empty, so the loops below check nothing for
    // that record.
    auto items = [&](const char* key, const char* field) {
        const engine::ValueMap& r = decoration[key].asValueMap();
        int last = r.count("endIndex") ? r.at("endIndex").asInt() : -1;
        return expandNumbers(r.count(field) ? r.at(field).asString() : "", 0, last);
    };
    for (const std::string& straw : items("dec_btn_Straws", "decPath")) {
        Picture p(straw);
        ASSERT_TRUE(p.ok()) << straw;
        expectShape({straw.c_str(), 0, 0, false, corners(p.width(), p.height())});
    }
    // The keys, spelling included, have to be those of the catalogue, as they are looked up by
    // exact text.
    for (const char* sticker : {"dec_btn_cookie", "dec_btn_friut", "dec_btn_Toys"}) {
        for (const std::string& path : items(sticker, "decPath")) {
            Picture p(path);
            ASSERT_TRUE(p.ok()) << path;
            EXPECT_TRUE(p.width() <= 254 && p.height() <= 254) << path << " must fit the 254 x 254 sticker frame";
        }
    }
    for (const char* category : {"dec_btn_Straws", "dec_btn_candy", "dec_btn_cookie", "dec_btn_friut", "dec_btn_label",
                                 "dec_btn_sprinkle", "dec_btn_Toys", "cream"}) {
        for (const std::string& path : items(category, "iconPath")) {
            Picture p(path);
            ASSERT_TRUE(p.ok()) << path;
            EXPECT_LE(p.height(), 154) << path << " must fit the 154-high item bar";
        }
    }
}

TEST_F(PackPictures, ShareFrameIsClearOverThePictureWindow) {
    engine::ui::Widget* root = engine::ui::LayoutReader::widgetFromJsonFile("guiRes/ablum.json");
    ASSERT_NE(root, nullptr);
    const Rect window(90, 254, 459, 495);  // design points
    std::vector<engine::Node*> nodes{root};
    int frames = 0;
    // Breadth-first walk over a list that grows as it goes. It is indexed because push_back may
    // move the elements, which would break an iterator. Children are queued before the type test,
    // so images under a plain widget are reached too.
    for (size_t i = 0; i < nodes.size(); ++i) {
        for (engine::Node* child : nodes[i]->getChildren()) nodes.push_back(child);
        auto* image = dynamic_cast<engine::ui::ImageView*>(nodes[i]);
        if (!image) continue;
        engine::Vec2 corner = image->convertToWorldSpace({0, 0});
        // Moves the window into the image's own points, which breaks() then reads as pixels, so
        // the art has to be shown at its natural size. With the image's corner at (18, 226) the
        // window would start at (72, 28).
        Rect local(window.origin.x - corner.x, window.origin.y - corner.y, window.size.width, window.size.height);
        if (!overlaps(local, Rect(0, 0, image->getContentSize().width, image->getContentSize().height))) continue;
        ++frames;
        expectShape({image->getTextureFile().c_str(), 0, 0, false, {{local, Alpha::Clear}, {Rect(), Alpha::Some}}});
    }
    // Zero would mean that no image was tested at all, and two that another image also reaches
    // over the window.
    EXPECT_EQ(frames, 1) << "the popup's frame art lies round the window";
}

// The screen backgrounds (720 x 1136 at the centre of the design screen, so that taller and
// wider frames see no edge) carry the screen's title: on the 640 x 960 design screen it must show
// whole, however much of the picture's border the frame cuts away.
TEST(PackTitles, LieWholeInsideTheDesignScreen) {
    std::vector<std::filesystem::path> manifests{std::filesystem::path(FROTHY_SOURCE_DIR) / "assets/manifest.json"};
    const std::filesystem::path extra = std::filesystem::path(FROTHY_SOURCE_DIR) / "assets/manifest.d";
    if (std::filesystem::is_directory(extra))
        for (const auto& entry : std::filesystem::directory_iterator(extra)) manifests.push_back(entry.path());
    // The design screen is centred in the picture: (720 - 640) / 2 = 40 and (1136 - 960) / 2 = 88.
    // The margins match on opposite sides, so the test gives the same answer whether a label box
    // counts y from the top or the bottom.
    const Rect screen(40, 88, 640, 960);  // the design screen in the picture's pixels
    int titles = 0;
    for (const std::filesystem::path& file : manifests) {
        std::ifstream in(file);
        const nlohmann::json manifest = nlohmann::json::parse(in);
        for (const nlohmann::json& picture : manifest.value("pictures", nlohmann::json::array())) {
            if (picture.value("size", nlohmann::json()) != nlohmann::json({720, 1136}) || !picture.contains("label"))
                continue;
            ++titles;
            const std::string path = picture["path"];
            // Must come before the read below: indexing a const object with a key it lacks is
            // undefined in this JSON library.
            ASSERT_TRUE(picture.contains("labelRect")) << path << " needs a label box to keep its title in place";
            const std::vector<float> box = picture["labelRect"];
            ASSERT_EQ(box.size(), 4u) << path;
            const Rect title(box[0], box[1], box[2], box[3]);
            EXPECT_TRUE(title.getMinX() >= screen.getMinX() && title.getMinY() >= screen.getMinY() &&
                        title.getMaxX() <= screen.getMaxX() && title.getMaxY() <= screen.getMaxY())
                << path << ": the title \"" << picture["label"].get<std::string>() << "\" in " << describe(title)
                << " leaves the design screen " << describe(screen);
        }
    }
    // Guards against passing with nothing compared, for example after the background size changes
    // and the filter above matches no picture.
    EXPECT_GE(titles, 5) << "home, kitchen, flavour choice, character room and beach";
}

}  // namespace
}  // namespace packtest
