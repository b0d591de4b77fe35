#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KeptInputs : public ::testing::TestWithParam<fuzz::Target> {};

// Every input that once crashed a loader, hung it, ran it slowly or made it allocate without
// bound goes through the same entry as the fuzzer's, here under the sanitizers of the preset.
TEST_P(KeptInputs, LoadWithoutAFault) {
    const fs::path folder = fs::path(FROTHY_SOURCE_DIR) / "tests/fuzz/regressions" / GetParam().name;
    if (!fs::is_directory(folder)) GTEST_SKIP() << "no kept inputs for " << GetParam().name;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::vector<uint8_t> bytes = bytesOf(file);
        EXPECT_EQ(GetParam().load(bytes.data(), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Loaders, KeptInputs, ::testing::ValuesIn(fuzz::targets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
