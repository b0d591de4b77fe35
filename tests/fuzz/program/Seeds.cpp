// fuzz_seeds PACK OUT: copies each loader's files of the asset pack into OUT/<target>/ (those no
// longer than the target's longest input), and prints one line per target: its name, that length
// and its dictionary ("-" for none), for the script that starts the fuzz programs.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "FuzzTargets.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds PACK OUT\n");
        return 2;
    }
    const fs::path pack = argv[1];
    const fs::path out = argv[2];
    for (const fuzz::Target& target : fuzz::targets()) {
        const fs::path folder = out / target.name;
        fs::create_directories(folder);
        const fs::path root = pack / target.folder;
        std::error_code ec;
        if (fs::is_directory(root)) {
            for (const auto& entry : fs::recursive_directory_iterator(root, ec)) {
                const std::string path = entry.path().string();
                const std::string suffix = target.suffix;
                if (!entry.is_regular_file() || path.size() < suffix.size() ||
                    path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0 ||
                    entry.file_size() > target.maxLength)
                    continue;
                std::string name = fs::relative(entry.path(), pack).string();
                for (char& c : name)
                    if (c == '/' || c == ' ') c = '_';
                fs::copy_file(entry.path(), folder / name, fs::copy_options::overwrite_existing, ec);
            }
        }
        std::printf("%s %zu %s\n", target.name, target.maxLength, *target.dictionary ? target.dictionary : "-");
    }
    return 0;
}
