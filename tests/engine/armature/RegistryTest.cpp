/*
 * Checks how skeleton files get into the armature registry and out of it again. A table of broken
 * files runs through one parameterized test, which expects a refusal, an empty registry and a
 * single log line. Two more tests add and remove a good file and load the skeletons under
 * assets/pack. They all work on the ArmatureDataManager singleton and take the harness, the scene,
 * file writing and event recording from the ArmatureTest fixture.
 */
#include <cmath>
#include <filesystem>

#include "ArmatureFixture.h"
#include "platform/FileUtils.h"

namespace engine::test {
namespace {

struct BadFile {
    const char* what;
    const char* text;     // nullptr: the file is not there
    const char* problem;  // part of the one log line
};
// gtest finds this by argument-dependent lookup and prints the case's name on a failure, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.what; }

class BadSkeletonFile : public ArmatureTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSkeletonFile, IsIgnoredWithOneLineNamingItAndTheProblem) {
    const BadFile& c = GetParam();
    std::string path = c.text ? writeFile("bad.json", c.text) : dir.path("absent.json");
    // Cleared just before the call, so that the count of one below covers only what
    // addArmatureFileInfo logs.
    harness.log().clear();
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo(path)) << c.what;
    // A refused file must not leave its name behind, even when the fault comes after a good
    // "armature" key, as in the keyframe cases.
    EXPECT_TRUE(ArmatureDataManager::getInstance()->getArmatureNames().empty()) << c.what;
    // ASSERT rather than EXPECT, because the next statement reads element 0 and must not run on an
    // empty log.
    ASSERT_EQ(harness.log().texts().size(), 1u) << c.what;
    const std::string line = harness.log().texts()[0];
    EXPECT_NE(line.find(path), std::string::npos) << line;
    EXPECT_NE(line.find(c.problem), std::string::npos) << line;
}

// Macros, since only string literals are joined at compile time: "{" HEAD R"(...)" becomes one
// JSON text. Both end in a comma, so another key has to follow them.
#define HEAD R"("version": 1, "armature": "x", "frameRate": 24, )"
#define ONE_BONE R"("bones": [{"name": "a", "displays": ["p.png"]}], )"

// Each problem is matched as a substring of the log line. In the unknown parent case "b" does
// exist but is listed after "a", so parents have to come first. The range cases overflow different
// types: 1e309 is above the double maximum of about 1.8e308, 1e39 fits a double but not a float
// (about 3.4e38), and 4294967297 is 2^32 + 1, which would turn into 1 if it were cut to 32 bits.
const BadFile kBadFiles[] = {
    {"missing file", nullptr, "not found"},
    {"malformed JSON", R"({"version": 1, "armature": )", "malformed JSON: parse error at line 1"},
    {"not an object", "[1, 2]", "not a JSON object"},
    {"missing key", "{" HEAD R"("movements": []})", "missing \"bones\""},
    {"wrong type", R"({"version": 1, "armature": "x", "frameRate": "fast", "bones": [], "movements": []})",
     "\"frameRate\" is not a number"},
    {"unknown parent", "{" HEAD R"("bones": [{"name": "a", "parent": "b"}, {"name": "b"}], "movements": []})",
     "bone \"a\": parent \"b\" is not an earlier bone"},
    {"display index outside the list", "{" HEAD R"("bones": [{"name": "a", "displayIndex": 0}], "movements": []})",
     "\"displayIndex\" 0 is outside the display list"},
    {"keyframes of an unknown bone",
     "{" HEAD ONE_BONE R"("movements": [{"name": "m", "duration": 4, "bones": {"z": [{"frame": 0}]}}]})",
     "movement \"m\": keyframes for unknown bone \"z\""},
    {"keyframes out of order",
     "{" HEAD ONE_BONE
     R"("movements": [{"name": "m", "duration": 4, "bones": {"a": [{"frame": 3}, {"frame": 1}]}}]})",
     "keyframe 1: keyframes are out of order"},
    {"a movement without length", "{" HEAD ONE_BONE R"("movements": [{"name": "m", "duration": 0}]})",
     "\"duration\" must be above 0"},
    {"a number too large for a double",
     R"({"version": 1, "armature": "x", "frameRate": 24, "bones": [{"name": "a", "x": 1e309}], "movements": []})",
     "\"x\" holds a number out of range (1e309)"},
    {"a number too large for a float", "{" HEAD R"("bones": [{"name": "a", "scaleY": 1e39}], "movements": []})",
     "bone \"a\": \"scaleY\" is out of range"},
    {"an integer too large for an int", "{" HEAD R"("bones": [{"name": "a", "z": 4294967297}], "movements": []})",
     "bone \"a\": \"z\" is out of range"},
    {"a frame rate beyond any screen's",
     R"({"version": 1, "armature": "x", "frameRate": 1e9, "bones": [], "movements": []})",
     "\"frameRate\" must be above 0 and at most 1000"},
};

INSTANTIATE_TEST_SUITE_P(Armature, BadSkeletonFile, ::testing::ValuesIn(kBadFiles));

TEST_F(ArmatureTest, RegistryAddsOnceAndForgetsOnRemoval) {
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    std::string path = writeFile("doll.json", kDollJson);
    ASSERT_TRUE(manager->addArmatureFileInfo(path));
    Armature* kept = Armature::create("doll");
    ASSERT_NE(kept, nullptr);
    scene->addChild(kept);

    std::filesystem::remove(path);
    // The text "broken" cannot be parsed, so a true result here can only come from the earlier
    // registration.
    EXPECT_TRUE(manager->addArmatureFileInfo(writeFile("doll.json", "broken")));  // not read again
    manager->removeArmatureFileInfo(path);
    EXPECT_EQ(Armature::create("doll"), nullptr);
    // One made before keeps its skeleton.
    kept->getAnimation()->play("cycle");
    // Reaching display 1 takes the movement's keyframes, so this would fail if the removal had
    // taken the data away from a living armature.
    harness.step(10);
    EXPECT_EQ(kept->getBone("torso")->getDisplayIndex(), 1);
}

// The file is looked up under the search path that the test sets. The armature name is what the
// file registers and what create() takes, and it need not follow from the path.
struct PackSkeleton {
    const char* file;
    const char* armature;
    std::vector<const char*> bones;
    std::vector<const char*> loopingMovements;  // the movements the game waits on
    const char* boneWithChildren;                // "" when the game looks at none
};

// The skeletons of the asset pack, with the bones and movements the screens use.
TEST_F(ArmatureTest, EveryPackSkeletonHasTheBonesAndMovementsTheGameUses) {
    // A scope guard: a failed ASSERT returns from the test at once, and the destructor still drops
    // the FileUtils instance, so the pack's search path does not leak into later tests.
    struct SearchPack {
        SearchPack() { FileUtils::getInstance()->setSearchPaths({FROTHY_SOURCE_DIR "/assets/pack"}); }
        ~SearchPack() { FileUtils::destroyInstance(); }
    } searchPack;
    const std::vector<const char*> character = {"1_s", "2", "3", "4", "5"};
    const PackSkeleton pack[] = {
        {"npc1/NewAnimation1.ExportJson", "NewAnimation1", {"face_1", "btn"}, character, "face_1"},
        {"npc2/NewAnimation2.ExportJson", "NewAnimation2", {"face_1", "btn"}, character, "face_1"},
        {"npc3/NewAnimation3.ExportJson", "NewAnimation3", {"face_1", "btn"}, character, "face_1"},
        {"homAnimal/PLUMO1043.ExportJson", "PLUMO1043", {"play"}, {"in", "stand by", "out"}, ""},
        {"guiRes/plumo/plumo.ExportJson", "plumo", {}, {"dance"}, ""},
    };
    for (const PackSkeleton& s : pack) {
        SCOPED_TRACE(s.file);
        harness.log().clear();
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(s.file));
        // Other log lines are allowed here; only one that mentions "armature file" fails the test.
        for (const std::string& line : harness.log().texts()) EXPECT_EQ(line.find("armature file"), std::string::npos);
        Armature* armature = Armature::create(s.armature);
        ASSERT_NE(armature, nullptr);
        scene->addChild(armature);
        for (const char* bone : s.bones) {
            ASSERT_NE(armature->getBone(bone), nullptr) << bone;
            EXPECT_TRUE(armature->getBone(bone)->isSpriteDisplay()) << bone;
        }
        // Tests the first character, so an empty name skips the check.
        if (*s.boneWithChildren) {
            EXPECT_FALSE(armature->getBone(s.boneWithChildren)->getChildrenBone().empty());
        }

        // Each movement the game waits on reports its first loop completion after one pass.
        const ArmatureData* data = armature->getArmatureData();
        for (const char* name : s.loopingMovements) {
            const MovementData* movement = data->findMovement(name);
            ASSERT_NE(movement, nullptr) << name;
            EXPECT_TRUE(movement->loop) << name;
            // Emptied for each movement, so that events.back() below cannot be a line left by the
            // one before.
            events.clear();
            record(armature);
            startRecording();
            armature->getAnimation()->play(name);
            // The duration is in animation frames: dividing by the frame rate gives seconds, and
            // dividing by kFrameSeconds gives harness steps. A duration of 48 at 24 frames per
            // second is 2 seconds, or 120 steps if a step is 1/60 second. Rounding matters because
            // a quotient such as 119.9999 would otherwise be cut to 119.
            int pass = static_cast<int>(std::lround(movement->duration / data->frameRate / Harness::kFrameSeconds));
            harness.step(pass);
            // The recorded line starts with the step number, so a loop that completes a step early
            // or late fails as well.
            EXPECT_EQ(events.back(), std::to_string(pass) + " LOOP_COMPLETE " + name);
        }
    }
    // The loading screen plays the mascot's first movement.
    Armature* mascot = Armature::create("plumo");
    // "plumo" is still registered from the loop above, so it can be created without adding its
    // file again.
    mascot->getAnimation()->playWithIndex(0);
    EXPECT_EQ(mascot->getAnimation()->getCurrentMovementID(), "dance");
}

}  // namespace
}  // namespace engine::test
