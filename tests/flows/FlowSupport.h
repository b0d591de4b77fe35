#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Session.h"
#include "TinyGame.h"

namespace flows {

// A fresh output folder for one test, under the build tree.
inline std::string freshOutDir(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(FROTHY_BINARY_DIR) / "flows-out" / name;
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
