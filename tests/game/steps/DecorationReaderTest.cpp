#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "data/PlistReader.h"
#include "platform/FileUtils.h"
#include "steps/DecorationReader.h"
#include "support/TestFolder.h"

using namespace engine;

namespace {

using Strings = std::vector<std::string>;

// The catalogue of the pack. It is read once per process, so the asset folder is set before
// the first use.
class DecorationCatalogue : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        FileUtils::getInstance()->setSearchPaths({FROTHY_BINARY_DIR "/assets"});
        DecorationReader::getInstance();
    }
    void SetUp() override { setLogEcho(false); }

    DecorationReader* reader = DecorationReader::getInstance();
};

TEST_F(DecorationCatalogue, ListsEveryItemFromZeroToTheEndIndex) {
    EXPECT_EQ(reader->getIconPath("dec_btn_Straws"),
              (Strings{"image_ld/decorate/straw/icon0.png", "image_ld/decorate/straw/icon1.png",
                       "image_ld/decorate/straw/icon2.png", "image_ld/decorate/straw/icon3.png"}));
    EXPECT_EQ(reader->getDecPaths("cream").back(), "image_ld/decorate/cream/dec3.png");
    EXPECT_EQ(reader->getIconPath("flavor"), Strings{"image_ld/decorate/cream/icon0.png"});
    // One item past the end is still formatted.
    EXPECT_EQ(reader->getDecPath("cream", 7), "image_ld/decorate/cream/dec7.png");
}

TEST_F(DecorationCatalogue, AnswersTheCategoryFields) {
    EXPECT_EQ(reader->getCategoryIcon("dec_btn_candy"), "UI/decorate/cat_candy.png");
    EXPECT_EQ(reader->getCategoryIcon_h("dec_btn_candy"), "UI/decorate/cat_candy_h.png");
    EXPECT_EQ(reader->getZorder("dec_btn_Straws"), 7);
    EXPECT_EQ(reader->getPosition("flavor"), Vec2(321.5f, 350));
}

TEST_F(DecorationCatalogue, AnUnknownCategoryGivesEmptyAnswersAndALogLine) {
    LogCapture log;
    EXPECT_TRUE(reader->getIconPath("dec_btn_straws").empty());
    EXPECT_EQ(reader->getDecPath("nope", 0), "");
    EXPECT_EQ(reader->getCategoryIcon("nope"), "");
    EXPECT_EQ(reader->getZorder("nope"), 0);
    EXPECT_EQ(reader->getPosition("nope"), Vec2(0, 0));
    EXPECT_EQ(log.lines().size(), 5u);
}

// The texts come from a file: only an integer placeholder is filled, nothing reaches printf.
TEST(DecorationPath, FillsOnlyTheIntegerPlaceholder) {
    struct Case {
        const char* text;
        int index;
        const char* path;
    };
    const Case cases[] = {
        {"dec%d.png", 12, "dec12.png"},
        {"dec%02d.png", 3, "dec03.png"},
        {"dec%i.png", 4, "dec4.png"},
        {"%s/dec%d.png", 1, "%s/dec1.png"},
        {"%n%x%d", 2, "%n%x2"},
        {"dec%d_%d.png", 4, "dec4_%d.png"},
        {"100%%/%d", 2, "100%/2"},
        {"dec%999999999d.png", 5, "dec%999999999d.png"},
        {"plain.png", 9, "plain.png"},
        {"end%", 9, "end%"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecorationReader::formatPath(c.text, c.index), c.path) << c.text;
}

// In the child: reads the catalogue in `dir` and exits 0 when the answers are as expected.
[[noreturn]] void readOddCatalogue(const std::filesystem::path& dir) {
    setLogEcho(false);
    FileUtils::getInstance()->setSearchPaths({dir.string()});
    DecorationReader* reader = DecorationReader::getInstance();
    const Strings six = reader->getIconPath("dec_btn_candy");
    bool ok = six.size() == 6 && six.front() == "candy0.png" && six.back() == "candy5.png";
    ok = ok && reader->getIconPath("cream").empty();       // a negative end index
    ok = ok && reader->getDecPaths("dec_btn_label").empty();  // no "decPath"
    ok = ok && reader->getIconPath("dec_btn_label") == Strings{"%s0"};
    std::filesystem::remove_all(dir);
    std::exit(ok ? 0 : 1);
}

// The reader lives once per process, so the odd catalogue is read in a fresh child process.
TEST(DecorationCatalogueShapes, EndIndexDecidesTheCountAndMissingKeysGiveNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    namespace fs = std::filesystem;
    engine::test::TestFolder folder;
    const fs::path dir = folder.path();
    fs::create_directories(dir / "plist");
    std::ofstream(dir / "plist/decoration.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>dec_btn_candy</key><dict>
    <key>endIndex</key><integer>5</integer><key>iconPath</key><string>candy%d.png</string>
  </dict>
  <key>cream</key><dict>
    <key>endIndex</key><integer>-1</integer><key>iconPath</key><string>cream%d.png</string>
  </dict>
  <key>dec_btn_label</key><dict>
    <key>endIndex</key><integer>0</integer><key>iconPath</key><string>%s%d</string>
  </dict>
</dict></plist>)";
    EXPECT_EXIT(readOddCatalogue(dir), ::testing::ExitedWithCode(0), "");
    fs::remove_all(dir);
}

// Every item becomes a path and a list item: a category of billions is cut to the limit once,
// when the catalogue is read, with one line naming the file, the category and the key.
TEST(DecorationCatalogueShapes, AnEndIndexBeyondTheItemLimitIsLoweredOnceWithALogLine) {
    setLogEcho(false);
    LogCapture log;
    DecorationReader reader(PlistReader::readMapFromString(R"(<plist version="1.0"><dict>
  <key>cream</key><dict>
    <key>endIndex</key><integer>2147483647</integer><key>iconPath</key><string>cream%d.png</string>
  </dict>
  <key>dec_btn_candy</key><dict>
    <key>endIndex</key><integer>99</integer><key>iconPath</key><string>candy%d.png</string>
  </dict>
</dict></plist>)"));
    const Strings creams = reader.getIconPath("cream");
    ASSERT_EQ(creams.size(), size_t(DecorationReader::kMaxItems));
    EXPECT_EQ(creams.back(), "cream99.png");
    EXPECT_EQ(reader.getIconPath("cream").size(), creams.size());
    EXPECT_EQ(reader.getIconPath("dec_btn_candy").size(), 100u);
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string line = log.texts()[0];
    for (const char* part : {"plist/decoration.plist", "\"cream\"", "\"endIndex\""})
        EXPECT_NE(line.find(part), std::string::npos) << line;
}

}  // namespace
