#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../fuzz/Damage.h"
#include "../support/TestFolder.h"
#include "FlowSupport.h"
#include "ScriptRunner.h"

namespace {

namespace fs = std::filesystem;

struct DamagedStart {
    const char* what;
    std::vector<std::string> files;  // pack paths; "writable:NAME" for the game's own folder
    const char* damage;
    const char* lastScreen = "ContorlLayer";  // the road goes as far as this screen of the demo
};
void PrintTo(const DamagedStart& c, std::ostream* os) { *os << c.what; }

const std::vector<std::string> kSkeletons = {"npc1/NewAnimation1.ExportJson", "npc2/NewAnimation2.ExportJson",
                                             "npc3/NewAnimation3.ExportJson", "homAnimal/PLUMO1043.ExportJson",
                                             "guiRes/plumo/plumo.ExportJson"};

const DamagedStart kStarts[] = {
    {"the characters' skeletons zero-filled", {kSkeletons[0], kSkeletons[1], kSkeletons[2]}, "zero-filled"},
    {"every skeleton with numbers too large for a double", kSkeletons, "numbers too large for a double"},
    {"every skeleton with numbers in the billions", kSkeletons, "numbers in the billions"},
    {"every skeleton with tiny numbers", kSkeletons, "numbers tiny"},
    {"the home layout cut in half", {"guiRes/home.json"}, "cut in half"},
    {"the home layout with numbers too large for a double", {"guiRes/home.json"}, "numbers too large for a double"},
    {"the beach sky's emitter with numbers in the billions", {"particle/dot.plist"}, "numbers in the billions"},
    {"the settings file zero-filled", {"writable:UserDefault.txt"}, "zero-filled"},
    {"the flavour catalogue cut in half", {"plist/flavorPlist.plist"}, "cut in half", "ChooseLayer"},
    {"the fruit catalogue cut in half", {"plist/fruitsPist.plist"}, "cut in half", "AddStepLayer"},
    {"the flavour and fruit catalogues with numbers in the billions",
     {"plist/flavorPlist.plist", "plist/fruitsPist.plist"}, "numbers in the billions", "AddStepLayer"},
};

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The demo road up to a screen: to the character screen it passes start-up, the loading screen,
// the intro at the beach and the home screen, which read the skeletons, the layouts and the
// emitters; on to the fruit cutting it reads the flavour and fruit catalogues too.
std::string startOfTheRoad(const std::string& lastScreen) {
    std::istringstream demo(flows::readFile(std::string(FROTHY_SOURCE_DIR) + "/host/scripts/demo.txt"));
    std::string out, line;
    while (std::getline(demo, line)) {
        out += line + "\n";
        if (line == "expect screen " + lastScreen) break;
    }
    return out + "wait 2\n";
}

// In the child, which has a process of its own for the game's singletons: the road on the damaged
// pack. Getting stuck is fine (exit 0 as well); a crash or a hang is not.
[[noreturn]] void travel(const std::string& folder, const std::string& lastScreen) {
    host::SessionOptions options;
    options.outDir = folder + "/out";
    options.assetDir = folder + "/pack";
    options.writableDir = folder + "/writable";
    options.screenPictures = false;
    std::ofstream(folder + "/road.txt") << startOfTheRoad(lastScreen);
    std::ostringstream errors;
    int code = host::runScriptFile(folder + "/road.txt", options, errors);
    // Straight out: the parent checks what the run left behind.
    std::_Exit(code == 0 || code == 1 ? 0 : 3);
}

// Set for the child that travels: the death test runs the test again in a fresh process, which
// then goes straight to the road in the parent's folder.
constexpr const char* kFolderVariable = "FROTHY_DAMAGED_PACK_FOLDER";

class DamagedPackStart : public ::testing::TestWithParam<DamagedStart> {};

// The game on a copy of the pack with some files damaged goes on as far as it can, and its
// trace names each damaged file in a log line.
TEST_P(DamagedPackStart, DegradesWithALogLineAndNoCrash) {
    if (!dlsym(RTLD_DEFAULT, "android_app_init")) GTEST_SKIP() << "the game is not linked in yet";
    if (const char* folder = std::getenv(kFolderVariable)) travel(folder, GetParam().lastScreen);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    engine::test::TestFolder folder;
    fs::copy(fs::path(FROTHY_BINARY_DIR) / "assets", folder.path("pack"), fs::copy_options::recursive);
    fs::create_directories(folder.path("writable"));
    const damage::Damage& damage = damage::named(GetParam().damage);
    std::vector<std::string> names;
    for (const std::string& file : GetParam().files) {
        const bool writable = file.starts_with("writable:");
        const fs::path path = writable ? fs::path(folder.path("writable")) / file.substr(9) : fs::path(folder.path("pack")) / file;
        const std::string original = writable ? "UserDefault 1\ngame_sound=1\ngame_music=0.8\n" : contentOf(path);
        std::ofstream(path, std::ios::binary) << damage.apply(original);
        names.push_back(writable ? file.substr(9) : file);
    }
    ::setenv(kFolderVariable, folder.path().c_str(), 1);
    EXPECT_EXIT(travel(folder.path(), GetParam().lastScreen), ::testing::ExitedWithCode(0), "");
    ::unsetenv(kFolderVariable);
    const std::string trace = flows::readFile(folder.path("out/trace.txt"));
    for (const std::string& name : names) EXPECT_NE(trace.find(name), std::string::npos) << name;
}

INSTANTIATE_TEST_SUITE_P(Game, DamagedPackStart, ::testing::ValuesIn(kStarts));

}  // namespace
