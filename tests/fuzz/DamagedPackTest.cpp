#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Damage.h"
#include "FuzzTargets.h"
#include "base/Log.h"

namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The pack's files the loader reads (a few of each for the pictures, which are many and alike),
// and its seeds kept in the source tree (the settings file, which the pack has none of).
std::vector<fs::path> filesOf(const fuzz::Target& target) {
    std::vector<fs::path> files;
    const fs::path root = fs::path(FROTHY_BINARY_DIR) / "assets" / target.folder;
    if (fs::is_directory(root))
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file() && endsWith(entry.path().string(), target.suffix)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    if (files.size() > 4) files.resize(4);
    const fs::path seeds = fs::path(FROTHY_SOURCE_DIR) / "tests/fuzz/seeds" / target.name;
    if (fs::is_directory(seeds))
        for (const auto& entry : fs::directory_iterator(seeds)) files.push_back(entry.path());
    return files;
}

class DamagedPack : public ::testing::TestWithParam<fuzz::Target> {};

// Each damaged copy goes through the loader the way the game reads it: no crash, no hang, and a
// log line for every file it cannot take as it is. A settings file holds one value a line, so a
// settings file cut short is a shorter one, not a damaged one.
TEST_P(DamagedPack, DegradesWithALogLine) {
    const fuzz::Target& target = GetParam();
    const bool text = target.name != std::string("png") && target.name != std::string("jpeg");
    const bool linesStandAlone = target.name == std::string("settings");
    const std::vector<fs::path> files = filesOf(target);
    ASSERT_FALSE(files.empty()) << "no file of the pack for " << target.name;
    for (const fs::path& file : files) {
        const std::string original = contentOf(file);
        for (const damage::Damage& damage : damage::all()) {
            if (damage.textOnly && !text) continue;
            SCOPED_TRACE(file.filename().string() + ", " + damage.name);
            const std::string damaged = damage.apply(original);
            if (damaged == original) continue;
            engine::LogCapture log;
            EXPECT_EQ(target.load(reinterpret_cast<const uint8_t*>(damaged.data()), damaged.size()), 0);
            if (damage.mustLog && !(damage.cut && linesStandAlone)) {
                EXPECT_FALSE(log.lines().empty());
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Loaders, DamagedPack, ::testing::ValuesIn(fuzz::targets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
