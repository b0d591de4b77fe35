#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace engine::test {

// A fresh, empty folder for the running test, <temp>/frothy-<pid>/<suite>-<test>-<n>, removed
// with everything in it when this goes. The name says which test left it, should one be left.
class TestFolder {
public:
    TestFolder() {
        static std::atomic<int> counter{0};
        std::string name = "folder";
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';  // parameterised tests are named "Suite/Test/0"
        _path = std::filesystem::temp_directory_path() / ("frothy-" + std::to_string(::getpid())) /
                (name + "-" + std::to_string(++counter));
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TestFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
        std::filesystem::remove(_path.parent_path(), ec);  // only once the process's last folder is gone
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    std::string path() const { return _path.string(); }
    std::string path(const std::string& name) const { return (_path / name).string(); }

    // Creates the file (and its folders) with the given content.
    std::string write(const std::string& name, const std::string& content) const {
        std::filesystem::path p = _path / name;
        std::filesystem::create_directories(p.parent_path());
        std::FILE* f = std::fopen(p.c_str(), "wb");
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
        return p.string();
    }

    // The names directly inside the folder (or its sub-folder), sorted.
    std::vector<std::string> list(const std::string& sub = "") const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(_path / sub)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path _path;
};

}  // namespace engine::test
