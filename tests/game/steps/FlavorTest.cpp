/*
 * Checks a catalogue of six flavours that answers questions about whichever flavour id was last
 * set. The fixture tests share one process-wide instance read from the packed assets, so a choice
 * made in one test would carry into the next if it were not put back. They compare the answers
 * with a table, then try ids outside the range and edits to returned lists. The last two tests
 * need other data: one reads a flawed list through the singleton in a child process, the other
 * builds its own catalogue from a string.
 */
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
#include "steps/Flavor.h"
#include "support/TestFolder.h"

using namespace engine;

namespace {

using Strings = std::vector<std::string>;

// The catalogue as the pack's flavour list gives it. It is read once per process, so the
// asset folder is set before the first use.
class FlavorCatalogue : public ::testing::Test {
protected:
    // Runs before the first fixture object is built, and so before the member initialiser below
    // asks for the instance.
    static void SetUpTestSuite() {
        FileUtils::getInstance()->setSearchPaths({FROTHY_BINARY_DIR "/assets"});
        Flavor::getInstance();
    }
    void SetUp() override { setLogEcho(false); }
    // The chosen id outlives the test, and the mint test expects 2 whatever order the tests run
    // in.
    void TearDown() override { flavor->setFlavor(2); }

    Flavor* flavor = Flavor::getInstance();
};

TEST_F(FlavorCatalogue, StartsAtMintAndAnswersForIt) {
    EXPECT_EQ(flavor->getFlavor(), 2);
    EXPECT_EQ(names[2], FlavorType::typeMint);
    EXPECT_EQ(flavor->getIcePath(), "image_ld/flavor/mint_ice.png");
    EXPECT_EQ(flavor->getAddthing(),
              (Strings{"showice", "showMilk", "showPerpermin", "showChocolateSauce", "showBlend2"}));
}

TEST_F(FlavorCatalogue, EachReaderAnswersForEachFlavour) {
    // The name is both the record's name and the stem of its picture paths. False for bowl or
    // crushed means an empty path is expected, and 0 slices an empty list.
    struct Case {
        const char* name;
        Strings steps;
        bool bowl;
        size_t slices;
        bool crushed;
    };
    // Rows stand in id order because the loop below uses the id as index; a higher kFlavorCount
    // needs a further row. Names and steps are compared letter by letter, so they keep the data's
    // spelling.
    const Case cases[] = {
        {"vanilla", {"showice", "showMilk", "showSugar", "showVanlilla", "showThingInBowl", "showBlend2"}, false, 0, false},
        {"strawberry", {"showice", "showMilk", "showSugar", "showThingInBowl", "showBlend2"}, true, 5, true},
        {"mint", {"showice", "showMilk", "showPerpermin", "showChocolateSauce", "showBlend2"}, false, 0, true},
        {"coockes", {"showice", "showMilk", "showThingInBowl", "showSugar", "showBlend2"}, true, 4, true},
        {"chocolate", {"showMilk", "showice", "showChocolateSauce", "showSugar", "showBlend2"}, false, 0, true},
        {"banana", {"showice", "showMilk", "showSugar", "showThingInBowl", "showBlend2"}, true, 5, true},
    };
    for (int id = 0; id < Flavor::kFlavorCount; ++id) {
        const Case& c = cases[id];
        SCOPED_TRACE(c.name);
        const std::string base = std::string("image_ld/flavor/") + c.name;
        EXPECT_EQ(names[id], c.name);
        flavor->setFlavor(id);
        EXPECT_EQ(flavor->getAddthing(), c.steps);
        EXPECT_EQ(flavor->getIcePath(), base + "_ice.png");
        EXPECT_EQ(flavor->getParticlePath(), base + "_drop.png");
        EXPECT_EQ(flavor->getInbowlPath(), c.bowl ? base + "_bowl.png" : "");
        Strings slices = flavor->getSliced();
        ASSERT_EQ(slices.size(), c.slices);
        // Slice files count from 1, unlike the blend ice pictures, which count from 0:
        // strawberry's five run from strawberry_slice1.png to strawberry_slice5.png.
        for (size_t i = 0; i < slices.size(); ++i) EXPECT_EQ(slices[i], base + "_slice" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(flavor->getDistance(), 250);
        EXPECT_EQ(flavor->getBlendIce(), (Strings{base + "_blendice0.png", base + "_blendice1.png"}));
        EXPECT_EQ(flavor->getBlendCrashed(), c.crushed ? base + "_crash.png" : "");
        EXPECT_EQ(flavor->getBlendEnd(), base + "_blendend.png");
        EXPECT_EQ(flavor->getInsmallCup(), base + "_cup.png");
    }
}

TEST_F(FlavorCatalogue, ChoiceListPicturesComeInFlavourOrderWhateverIsChosen) {
    const Strings expected{
        "image_ld/choose/choose_vanilla.png",   "image_ld/choose/choose_strawberry.png",
        "image_ld/choose/choose_mint.png",      "image_ld/choose/choose_coockes.png",
        "image_ld/choose/choose_chocolate.png", "image_ld/choose/choose_banana.png",
    };
    for (int id : {2, -1, 5}) {
        flavor->setFlavor(id);
        EXPECT_EQ(flavor->getChoosePath(), expected) << id;
    }
}

TEST_F(FlavorCatalogue, NoFlavourOrOneOutOfRangeGivesEmptyAnswersAndALogLine) {
    // The ids just outside the valid range 0 to 5 on either side.
    for (int id : {-1, 6}) {
        SCOPED_TRACE(id);
        LogCapture log;
        flavor->setFlavor(id);
        // The id is kept as given, neither clamped nor refused; it is the readers that answer with
        // empty values.
        EXPECT_EQ(flavor->getFlavor(), id);
        EXPECT_TRUE(flavor->getAddthing().empty());
        EXPECT_TRUE(flavor->getSliced().empty());
        EXPECT_TRUE(flavor->getBlendIce().empty());
        EXPECT_EQ(flavor->getIcePath(), "");
        EXPECT_EQ(flavor->getInsmallCup(), "");
        EXPECT_EQ(flavor->getDistance(), 0);
        // Six readers were called above, getAddthing to getDistance, so this allows for one line
        // from each or more.
        EXPECT_GE(log.lines().size(), 6u);
    }
}

TEST_F(FlavorCatalogue, ListsAreFreshOnEveryCall) {
    flavor->setFlavor(1);
    Strings slices = flavor->getSliced();
    slices.clear();
    Strings steps = flavor->getAddthing();
    steps[0] = "showBlend2";
    EXPECT_EQ(flavor->getSliced().size(), 5u);
    EXPECT_EQ(flavor->getAddthing()[0], "showice");
}

// In the child: reads the flawed catalogue in `dir` and exits 0 when every answer is empty.
[[noreturn]] void readFlawedCatalogue(const std::filesystem::path& dir) {
    setLogEcho(false);
    FileUtils::getInstance()->setSearchPaths({dir.string()});
    Flavor* flavor = Flavor::getInstance();
    bool ok = flavor->getFlavor() == 2;  // a fresh catalogue starts at mint
    // Mint's record exists, but its icePath is a list and it has no steps or distance; each case
    // gives the empty value of its type.
    ok = ok && flavor->getIcePath().empty() && flavor->getAddthing().empty() && flavor->getDistance() == 0;
    flavor->setFlavor(0);  // no vanilla record at all
    ok = ok && flavor->getBlendEnd().empty() && flavor->getSliced().empty();
    // Flavours without a picture keep their place as empty strings, so mint's stays at index 2.
    ok = ok && flavor->getChoosePath() == Strings{"", "", "image_ld/choose/choose_mint.png", "", "", ""};
    // std::exit does not unwind the stack, so the TestFolder in the test body is not destroyed in
    // this process and the folder is removed by hand.
    std::filesystem::remove_all(dir);
    std::exit(ok ? 0 : 1);
}

// A catalogue that lacks a record and a key, and has a list where a text belongs. The reader
// lives once per process, so the check runs in a fresh child process.
TEST(FlavorCatalogueFlaws, MissingRecordsAndKeysGiveEmptyAnswers) {
    // In this style the child starts the test binary anew and runs this test from its top. A plain
    // fork would inherit a catalogue that earlier tests had already read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    namespace fs = std::filesystem;
    engine::test::TestFolder folder;
    const fs::path dir = folder.path();
    fs::create_directories(dir / "plist");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(dir / "plist/flavorPlist.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>mint</key><dict>
    <key>icePath</key><array><string>x.png</string></array>
    <key>choosePath</key><string>image_ld/choose/choose_mint.png</string>
  </dict>
</dict></plist>)";
    EXPECT_EXIT(readFlawedCatalogue(dir), ::testing::ExitedWithCode(0), "");
    fs::remove_all(dir);
}

// The bowl's pieces spread over "distance" points: a spread far beyond the screen is clamped once,
// when the catalogue is read, with a line naming the record and the key.
TEST(FlavorCatalogueFlaws, AFarSpreadIsClampedWithALogLine) {
    setLogEcho(false);
    // Must exist before the catalogue is built, because the clamp is logged during construction.
    LogCapture log;
    Flavor flavors(PlistReader::readMapFromString(R"(<plist version="1.0"><dict>
  <key>vanilla</key><dict><key>distance</key><integer>1000000000</integer></dict>
  <key>strawberry</key><dict><key>distance</key><integer>250</integer></dict>
</dict></plist>)"));
    flavors.setFlavor(0);
    EXPECT_EQ(flavors.getDistance(), Flavor::kMaxDistance);
    flavors.setFlavor(1);
    EXPECT_EQ(flavors.getDistance(), 250);
    // Exactly one line: 250 passes unclamped, and reading the distances afterwards logs nothing
    // more. The assertion also guards the access to the first text below.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.texts()[0].find("plist/flavorPlist.plist: record \"vanilla\" \"distance\""), std::string::npos)
        << log.texts()[0];
}

}  // namespace
