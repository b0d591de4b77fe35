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
#include "steps/Fruit.h"
#include "support/TestFolder.h"

using namespace engine;

namespace {

using Strings = std::vector<std::string>;
using Points = std::vector<Vec2>;
using Lines = std::vector<Points>;

// A vertical stroke from y 342 down to y 202 at each x.
Lines strokesAt(std::initializer_list<float> xs) {
    Lines lines;
    for (float x : xs) lines.push_back({{x, 342}, {x, 202}});
    return lines;
}

Strings pictures(const std::string& kind, int count) {
    Strings paths;
    for (int i = 0; i < count; ++i) paths.push_back("image_ld/fruit/" + kind + std::to_string(i) + ".png");
    return paths;
}

TEST(FruitCatalogue, GivesEachKindItsPicturesDeskPointsBoardPointAndCutLines) {
    FileUtils::getInstance()->setSearchPaths({FROTHY_BINARY_DIR "/assets"});
    struct Case {
        const std::string& kind;
        const char* name;
        int pictures;
        Points desk;
        Lines cuts;
    };
    const Case cases[] = {
        {FruitType::typeStrawberry, "strawberry", 3, {{80, 470}, {170, 470}, {260, 470}}, strokesAt({371.5f})},
        {FruitType::typebanana, "banana", 6, {{150, 470}}, strokesAt({311.5f, 351.5f, 391.5f, 431.5f})},
        {FruitType::typeApple, "apple", 4, {{100, 470}, {220, 470}}, strokesAt({341.5f, 401.5f})},
    };
    Fruit* fruit = Fruit::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.kind, c.name);
        EXPECT_EQ(fruit->getFruitPath(c.kind), pictures(c.name, c.pictures));
        EXPECT_EQ(fruit->getOndeskPos(c.kind), c.desk);
        EXPECT_EQ(fruit->getOnBoardPos(c.kind), Vec2(371.5f, 272));
        EXPECT_EQ(fruit->getCutPos(c.kind), c.cuts);
        // One cut line fewer than pieces.
        EXPECT_EQ(fruit->getCutPos(c.kind).size() + 2, fruit->getFruitPath(c.kind).size());
    }
}

// In the child: reads the catalogue in `dir` and exits 0 when every answer is as expected.
[[noreturn]] void readOddCatalogue(const std::filesystem::path& dir) {
    setLogEcho(false);
    FileUtils::getInstance()->setSearchPaths({dir.string()});
    Fruit* fruit = Fruit::getInstance();
    LogCapture log;
    bool ok = fruit->getOndeskPos("apple") == Points{{5, 0}, {7, 8}};
    ok = ok && fruit->getOnBoardPos("apple") == Vec2(9, 0);
    ok = ok && fruit->getCutPos("apple") == Lines{{{1, 2}, {3, 0}}};
    ok = ok && fruit->getFruitPath("apple").empty() && log.lines().size() == 1;
    ok = ok && fruit->getFruitPath("kiwi").empty() && fruit->getOndeskPos("kiwi").empty();
    ok = ok && fruit->getOnBoardPos("kiwi") == Vec2() && fruit->getCutPos("kiwi").empty();
    ok = ok && log.lines().size() == 5;
    std::filesystem::remove_all(dir);
    std::exit(ok ? 0 : 1);
}

// Points written with a single number read 0 for y; a kind or key the file lacks gives empty
// answers and a log line. The catalogue is read once per process, so this runs in a child.
TEST(FruitCatalogueFlaws, SingleNumberPointsAndMissingRecordsAndKeys) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    namespace fs = std::filesystem;
    engine::test::TestFolder folder;
    const fs::path dir = folder.path();
    fs::create_directories(dir / "plist");
    std::ofstream(dir / "plist/fruitsPist.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>apple</key><dict>
    <key>ondeskPos</key><string>5;7,8</string>
    <key>onBoardPos</key><string>9</string>
    <key>cutPos</key><array><string>1,2;3</string></array>
  </dict>
</dict></plist>)";
    EXPECT_EXIT(readOddCatalogue(dir), ::testing::ExitedWithCode(0), "");
    fs::remove_all(dir);
}

// The screen puts one fruit per desk point: points far off the screen and fruit by the hundred
// are clamped once, when the catalogue is read, with a line naming the record and the key.
TEST(FruitCatalogueFlaws, FarPointsAndTooManyFruitAreClampedWithALogLineEach) {
    setLogEcho(false);
    LogCapture log;
    std::string crowd;
    for (int i = 0; i < 30; ++i) crowd += std::to_string(i) + ",470;";
    Fruit fruit(PlistReader::readMapFromString(R"(<plist version="1.0"><dict>
  <key>apple</key><dict>
    <key>ondeskPos</key><string>)" + crowd + R"(</string>
    <key>onBoardPos</key><string>1e9,nan</string>
    <key>cutPos</key><array><string>10,342;-1e30,202</string><string>5,5;6,6</string></array>
  </dict>
</dict></plist>)"));
    const Points desk = fruit.getOndeskPos(FruitType::typeApple);
    ASSERT_EQ(desk.size(), size_t(Fruit::kMaxFruits));
    EXPECT_EQ(desk.back(), Vec2(19, 470));
    EXPECT_EQ(fruit.getOnBoardPos(FruitType::typeApple), Vec2(10000, 0));
    EXPECT_EQ(fruit.getCutPos(FruitType::typeApple), (Lines{{{10, 342}, {-10000, 202}}, {{5, 5}, {6, 6}}}));
    const std::vector<std::string> lines = log.texts();
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
    const char* keys[] = {"\"ondeskPos\"", "\"onBoardPos\"", "\"cutPos\""};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NE(lines[i].find("plist/fruitsPist.plist: record \"apple\""), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find(keys[i]), std::string::npos) << lines[i];
    }
}

}  // namespace
