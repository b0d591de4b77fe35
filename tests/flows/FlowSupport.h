#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "Session.h"
#include "TinyGame.h"

namespace flows {

// A fresh output folder for one test, <temp>/frothy-flows-<pid>/<name>; the process's folder
// goes with everything in it when the process ends (not when a child forked for a death test
// ends: the parent still reads what the child wrote).
inline std::string freshOutDir(const std::string& name) {
    static const struct Root {
        pid_t owner = ::getpid();
        std::filesystem::path path = std::filesystem::temp_directory_path() / ("frothy-flows-" + std::to_string(owner));
        ~Root() {
            std::error_code error;
            if (::getpid() == owner) std::filesystem::remove_all(path, error);
        }
    } root;
    std::filesystem::path dir = root.path / name;
    std::filesystem::remove_all(dir);
    return dir.string();
}

// Options that run the tiny game; it needs no asset pack, so the asset folder is the output one.
inline host::SessionOptions tinyOptions(const std::string& testName) {
    host::SessionOptions options;
    options.outDir = freshOutDir(testName);
    options.assetDir = options.outDir + "/assets";
    std::filesystem::create_directories(options.assetDir);
    options.appInit = tiny::appInit;
    return options;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace flows
