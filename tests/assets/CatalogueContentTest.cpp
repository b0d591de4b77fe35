// The three catalogues as the making screens read them: every record and key, with the value
// kinds the readers convert to, and the few rules the screens' flow depends on.
#include <algorithm>
#include <cmath>
#include <set>

#include "PackTest.h"
#include "data/PlistReader.h"

namespace packtest {
namespace {

using engine::Value;
using engine::ValueMap;
using Type = Value::Type;

// Keys come in the map's own order, so the comparisons below put both sides through sorted().
std::vector<std::string> keysOf(const ValueMap& map) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : map) keys.push_back(k);
    return keys;
}

// Takes its argument by value, so the caller's list keeps its order.
std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<std::string> strings(const Value& v) {
    std::vector<std::string> out;
    for (const Value& e : v.asValueVector()) out.push_back(e.asString());
    return out;
}

// Each search resumes one character after the last hit, so overlapping hits count: "%%" holds "%"
// twice.
size_t countOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Checks that every key is there with the kind the readers expect.
void expectKeys(const std::string& record, const ValueMap& map, const std::vector<std::pair<const char*, Type>>& keys) {
    // A missing key and a wrong kind are reported separately and neither stops the loop. Extra
    // keys go unnoticed here.
    for (const auto& [key, type] : keys) {
        auto it = map.find(key);
        if (it == map.end()) {
            ADD_FAILURE() << "record \"" << record << "\" has no \"" << key << "\"";
        } else {
            EXPECT_EQ(it->second.getType(), type) << "record \"" << record << "\" key \"" << key << "\" is "
                                                  << it->second.getDescription();
        }
    }
}

class PackCatalogues : public PackTest {};

// Every record is checked alone, and what the records do together is gathered in `used`,
// `emptyBowl` and `emptyCrash` for the checks after the loop.
TEST_F(PackCatalogues, FlavoursHaveSixRecordsWithEveryKeyAndStepListsThatRunToTheCup) {
    ValueMap flavours = engine::PlistReader::readMapFromFile("plist/flavorPlist.plist");
    EXPECT_EQ(sorted(keysOf(flavours)),
              sorted({"vanilla", "strawberry", "mint", "coockes", "chocolate", "banana"}));

    // Used in two directions: a step in a record must be in this set, and all the records together
    // must use the whole set.
    const std::set<std::string> steps = {"showice",       "showMilk",           "showSugar",       "showVanlilla",
                                         "showPerpermin", "showChocolateSauce", "showThingInBowl", "showBlend2"};
    std::set<std::string> used;
    bool emptyBowl = false, emptyCrash = false;
    for (const auto& [name, value] : flavours) {
        SCOPED_TRACE(name);
        const ValueMap& r = value.asValueMap();
        expectKeys(name, r,
                   {{"showAdd", Type::Vector}, {"icePath", Type::String}, {"particlePath", Type::String},
                    {"bowlPath", Type::String}, {"sliced", Type::Vector}, {"distance", Type::Integer},
                    {"blendIce", Type::Vector}, {"blendcrash", Type::String}, {"blend_end", Type::String},
                    {"inSmallCup", Type::String}, {"choosePath", Type::String}});
        // expectKeys finds missing keys and this count finds surplus ones: a record with all 11
        // plus one more has 12 and fails.
        if (r.size() != 11) ADD_FAILURE() << "record \"" << name << "\" has " << r.size() << " keys, not 11";

        // at() throws on a key that is absent, so count() is asked first. A record without the
        // list gets an empty one and stops at the assertion below.
        std::vector<std::string> order = r.count("showAdd") ? strings(r.at("showAdd")) : std::vector<std::string>{};
        for (const std::string& s : order) {
            EXPECT_TRUE(steps.count(s)) << "unknown sub-step \"" << s << "\" stops the sequence";
            used.insert(s);
        }
        // Fatal because back() on an empty vector is undefined. It leaves the whole test, so later
        // records and the closing checks do not run.
        ASSERT_FALSE(order.empty());
        EXPECT_EQ(order.back(), "showBlend2") << "without it the drink never reaches the cup; after it nothing runs";
        // Together with the check on the last entry, this rules out a second blend earlier in the
        // list.
        EXPECT_EQ(std::count(order.begin(), order.end(), "showBlend2"), 1);
        EXPECT_LE(std::count(order.begin(), order.end(), "showMilk"), 1) << "a second carton's pour never ends";

        for (const char* key : {"icePath", "particlePath", "blend_end", "inSmallCup", "choosePath"}) {
            if (r.count(key)) {
                EXPECT_NE(r.at(key).asString(), "") << key;
            }
        }
        if (r.count("blendIce")) {
            EXPECT_GE(r.at("blendIce").asValueVector().size(), 2u) << "two scrolling tiles";
        }
        std::string bowl = r.count("bowlPath") ? r.at("bowlPath").asString() : "";
        size_t pieces = r.count("sliced") ? r.at("sliced").asValueVector().size() : 0;
        // Compares two yes-or-no answers, so both must be empty or both filled: a bowl with no
        // pieces fails, and so do pieces without a bowl.
        EXPECT_EQ(bowl.empty(), pieces == 0) << "a bowl comes with the pieces that tumble out of it";
        emptyBowl = emptyBowl || bowl.empty();
        emptyCrash = emptyCrash || (r.count("blendcrash") && r.at("blendcrash").asString().empty());
    }
    // Compared as sets, so it does not matter which record uses a step or how often.
    EXPECT_EQ(used, steps) << "the six step lists together run every ingredient sub-step";
    EXPECT_TRUE(emptyBowl) << "one flavour skips the bowl (empty \"bowlPath\")";
    EXPECT_TRUE(emptyCrash) << "one flavour blends without crushed pieces (empty \"blendcrash\")";
}

// The names must match exactly, so an added category fails as much as a missing one. Each record
// must then have usable path patterns, a readable position and an item range.
TEST_F(PackCatalogues, DecorationHasNineCategoriesWithNumberedPictures) {
    ValueMap decoration = engine::PlistReader::readMapFromFile("plist/decoration.plist");
    EXPECT_EQ(sorted(keysOf(decoration)),
              sorted({"dec_btn_Straws", "dec_btn_candy", "dec_btn_cookie", "dec_btn_friut", "dec_btn_label",
                      "dec_btn_sprinkle", "dec_btn_Toys", "flavor", "cream"}));
    for (const auto& [name, value] : decoration) {
        SCOPED_TRACE(name);
        const ValueMap& r = value.asValueMap();
        expectKeys(name, r,
                   {{"endIndex", Type::Integer}, {"iconPath", Type::String}, {"decPath", Type::String},
                    {"categoryIcon", Type::String}, {"categoryIcon_h", Type::String}, {"zorder", Type::Integer},
                    {"position", Type::String}});
        for (const char* key : {"iconPath", "decPath"}) {
            std::string text = r.count(key) ? r.at(key).asString() : "";
            // The two counts work together: "%s%d" has two percent signs and fails here, while
            // "%02d" has one but fails the next check because it does not contain "%d".
            EXPECT_EQ(countOf(text, "%"), 1u) << key << " \"" << text << "\" is formatted with the item number alone";
            EXPECT_EQ(countOf(text, "%d"), 1u) << key << " \"" << text << "\"";
        }
        engine::Vec2 p;
        // An absent key and unreadable text both fail here; count() keeps at() from throwing.
        EXPECT_TRUE(r.count("position") && parsePoint(r.at("position").asString(), p)) << "position is \"x,y\"";
        // Straw 0 is the default straw; the other read categories would show an empty bar.
        if (name != "flavor") {
            // An absent index is read as -1 and fails, while 0 passes.
            EXPECT_GE(r.count("endIndex") ? r.at("endIndex").asInt() : -1, 0) << "no items";
        }
    }
}

// Rebuilds the layout from the catalogue's numbers and the picture sizes: where the fruit lies on
// the desk and on the board, and whether each cut really crosses it.
TEST_F(PackCatalogues, FruitsLieOnTheBoardAndAreCutLeftToRightAcrossTheirPieces) {
    ValueMap fruits = engine::PlistReader::readMapFromFile("plist/fruitsPist.plist");
    EXPECT_EQ(sorted(keysOf(fruits)), sorted({"strawberry", "banana", "apple"}));

    // Given as corner and size: x from 114 to 629 and y from 143 to 401, centred on (371.5, 272).
    const engine::Rect board(114, 143, 515, 258);  // the drop area; the board is drawn on the same centre
    float toolSide = 0.45f * Picture("UI/make/icon_bg_b.png").width();
    // The button is centred on (573, 786), so half its side is taken off each coordinate. A
    // picture 100 wide would give a side of 45 and a left edge at 550.5.
    const engine::Rect toolButton(573 - toolSide / 2, 786 - toolSide / 2, toolSide, toolSide);
    Picture guide("image_ld/line1.png");
    ASSERT_TRUE(guide.ok());
    ASSERT_GT(guide.height(), guide.width()) << "the cut guide is never rotated: it stands upright like the cuts";

    for (const auto& [name, value] : fruits) {
        SCOPED_TRACE(name);
        const ValueMap& r = value.asValueMap();
        expectKeys(name, r,
                   {{"cutPath", Type::Vector}, {"ondeskPos", Type::String}, {"onBoardPos", Type::String},
                    {"cutPos", Type::Vector}});
        // expectKeys has already reported what is absent; the record is left here because the at()
        // calls below would throw.
        if (!r.count("cutPath") || !r.count("ondeskPos") || !r.count("onBoardPos") || !r.count("cutPos")) continue;

        // The first picture is the whole fruit and the rest are its pieces, in the order the cuts
        // separate them.
        std::vector<std::string> pictures = strings(r.at("cutPath"));
        ASSERT_GE(pictures.size(), 3u) << "the whole fruit and at least two pieces";
        Picture whole(pictures[0]);
        ASSERT_TRUE(whole.ok()) << pictures[0];
        for (size_t i = 1; i < pictures.size(); ++i) {
            Picture piece(pictures[i]);
            ASSERT_TRUE(piece.ok()) << pictures[i];
            EXPECT_TRUE(piece.width() == whole.width() && piece.height() == whole.height())
                << pictures[i] << " is placed bottom-left aligned on the emptied fruit: it must be the fruit's size";
        }

        engine::Vec2 onBoard;
        ASSERT_TRUE(parsePoint(r.at("onBoardPos").asString(), onBoard)) << r.at("onBoardPos").asString();
        EXPECT_TRUE(board.containsPoint(onBoard)) << "the fruit lies on the board";
        // The rectangle the fruit covers when its centre is at the board position; the cuts are
        // measured against it.
        const engine::Rect fruit(onBoard.x - whole.width() / 2.0f, onBoard.y - whole.height() / 2.0f, whole.width(),
                                 whole.height());

        std::vector<engine::Vec2> desk;
        EXPECT_TRUE(parsePoints(r.at("ondeskPos").asString(), desk)) << r.at("ondeskPos").asString();
        EXPECT_FALSE(desk.empty());
        for (const engine::Vec2& p : desk) {
            // A starting point inside the drop area would pass for a fruit already dropped, so the
            // desk points must lie outside it.
            EXPECT_FALSE(board.containsPoint(p)) << "desk point (" << p.x << ", " << p.y << ") counts as dropped";
            engine::Rect there(p.x - whole.width() / 2.0f, p.y - whole.height() / 2.0f, whole.width(), whole.height());
            EXPECT_FALSE(overlaps(there, toolButton))
                << "a fruit at (" << p.x << ", " << p.y << ") hides the tool button";
        }

        std::vector<std::string> cuts = strings(r.at("cutPos"));
        // Five pictures are one whole and four pieces, which need three cuts. The unsigned
        // subtraction cannot wrap because at least three pictures were asserted above.
        EXPECT_EQ(cuts.size(), pictures.size() - 2) << "k pieces need k - 1 cuts";
        // Starts far to the left of the layout, so the first cut passes the ordering check.
        float previousX = -1e9f;
        for (const std::string& cut : cuts) {
            SCOPED_TRACE(cut);
            std::vector<engine::Vec2> line;
            // Fatal because both end points are read by index below.
            ASSERT_TRUE(parsePoints(cut, line) && line.size() == 2) << "a cut is \"x1,y1;x2,y2\"";
            // Exact equality is intended: both numbers are read from text, and the same text gives
            // the same float.
            EXPECT_EQ(line[0].x, line[1].x) << "cuts run in the direction of the upright guide";
            EXPECT_NEAR(std::abs(line[0].y - line[1].y), guide.height(), 1) << "and at its length";
            EXPECT_GT(line[0].x, fruit.getMinX());
            EXPECT_LT(line[0].x, fruit.getMaxX()) << "the cut crosses the fruit on the board";
            // With the check after it, this makes the cut pass the fruit's middle height, one end
            // below and one above. Its ends need not reach the fruit's edges.
            EXPECT_LT(std::min(line[0].y, line[1].y), fruit.getMidY());
            EXPECT_GT(std::max(line[0].y, line[1].y), fruit.getMidY());
            // Strictly greater, so two cuts at the same x fail as well as cuts in the wrong order.
            EXPECT_GT(line[0].x, previousX) << "cut j separates piece j: cuts go left to right";
            previousX = line[0].x;
        }
    }
}

}  // namespace
}  // namespace packtest
