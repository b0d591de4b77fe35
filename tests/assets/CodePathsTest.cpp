// Every asset the game's code names in a string literal is in the pack. New screens name new
// files; a typo there would only show as a missing picture at run time, so this reads the code.
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "PackTest.h"

namespace packtest {
namespace {

namespace fs = std::filesystem;

struct Literal {
    int line;
    std::string text;
};

bool identifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The string literals of C++ source, comments skipped, escapes resolved, adjacent literals
// joined (as the compiler joins them), each with the line it starts on.
std::vector<Literal> stringLiterals(const std::string& src) {
    std::vector<Literal> out;
    int line = 1;
    bool joinable = false;  // only blanks and comments since the last literal ended
    bool raw = false;       // the next quote opens a raw literal
    size_t i = 0, n = src.size();
    auto add = [&](int at, std::string text) {
        if (joinable && !out.empty()) {
            out.back().text += text;
        } else {
            out.push_back({at, std::move(text)});
        }
        joinable = true;
    };
    while (i < n) {
        char c = src[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            while (i < n && src[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            size_t end = src.find("*/", i + 2);
            end = end == std::string::npos ? n : end + 2;
            for (; i < end; ++i) line += src[i] == '\n';
        } else if (c == '"' && raw) {
            raw = false;
            size_t open = src.find('(', i);
            if (open == std::string::npos) break;
            std::string close = ")" + src.substr(i + 1, open - i - 1) + "\"";
            size_t end = std::min(n, src.find(close, open));
            int at = line;
            std::string text = src.substr(open + 1, end - open - 1);
            for (; i < std::min(n, end + close.size()); ++i) line += src[i] == '\n';
            add(at, text);
        } else if (c == '"' || c == '\'') {
            std::string text;
            int at = line;
            for (++i; i < n && src[i] != c && src[i] != '\n'; ++i) {
                if (src[i] == '\\' && i + 1 < n) {
                    char e = src[++i];
                    text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else {
                    text += src[i];
                }
            }
            ++i;
            if (c == '"') {
                add(at, text);
            } else {
                joinable = false;
            }
        } else if (identifierChar(c)) {
            // A whole word or number (digit separators included); an encoding or raw prefix
            // belongs to the literal right after it.
            size_t start = i;
            bool number = std::isdigit(static_cast<unsigned char>(c));
            while (i < n && (identifierChar(src[i]) || (number && (src[i] == '\'' || src[i] == '.')))) ++i;
            std::string word = src.substr(start, i - start);
            bool prefix = i < n && src[i] == '"' &&
                          (word == "R" || word == "u8" || word == "u" || word == "U" || word == "L" || word == "u8R" ||
                           word == "uR" || word == "UR" || word == "LR");
            raw = prefix && word.back() == 'R';
            if (!prefix) joinable = false;
        } else {
            joinable = false;
            ++i;
        }
    }
    return out;
}

const char* const kAssetExtensions[] = {".png", ".jpg", ".json", ".ExportJson", ".plist", ".ttf", ".mp3"};

// Names the game builds at run time under its own folders, never read from the pack.
struct RuntimeName {
    const char* literal;
    const char* reason;
};
const RuntimeName kRuntimeNames[] = {
    {"myHead%d.png", "face photos the face fitting writes into the writable directory"},
    {"shareBgCache.png", "the share picture written under the storage path"},
    {"%ld.jpg", "album saves, named by the time, under the storage path"},
    {"%ld.png", "favourite thumbnails, named by the time, under the storage path"},
    {".png", "a bare suffix: joined to a number for a saved picture, or compared with listed file names"},
    {".jpg", "a bare suffix: joined to a number for a saved picture, or compared with listed file names"},
};

// The numbers each "%d" pattern of the code is formatted with. A new pattern needs a line here.
struct NumberedName {
    const char* pattern;
    int first, last;
};
const NumberedName kNumberedNames[] = {
    {"image_ld/game_layer%d.png", 1, 3},      // the kitchen's three foreground props
    {"image_ld/animation/cloud%d.png", 0, 1}, // the beach's clouds: a random number mod 2
};

struct Problem {
    int line;
    std::string path;
    std::string why;
};

using Exists = std::function<bool(const std::string&)>;

// What is wrong with the asset names of one source file. A bare file name the pack lacks at
// its root also counts as found under a folder the same file names (a literal ending in "/"),
// since the code may join the two. A log text that ends with a name ("no layout guiRes/x.json")
// counts by that name: some tail of it after a space must be in the pack.
std::vector<Problem> checkSource(const std::string& text, const Exists& exists) {
    std::vector<Literal> literals = stringLiterals(text);
    std::vector<std::string> folders;
    for (const Literal& l : literals) {
        if (!l.text.empty() && l.text.back() == '/') folders.push_back(l.text);
    }
    auto inPack = [&](const std::string& path) {
        if (exists(path)) return true;
        if (path.find('/') != std::string::npos) return false;
        for (const std::string& folder : folders) {
            if (exists(folder + path)) return true;
        }
        return false;
    };
    auto found = [&](const std::string& path) {
        if (inPack(path)) return true;
        for (size_t space = path.find(' '); space != std::string::npos; space = path.find(' ', space + 1)) {
            if (inPack(path.substr(space + 1))) return true;
        }
        return false;
    };

    std::vector<Problem> problems;
    for (const Literal& l : literals) {
        bool asset = false;
        for (const char* ext : kAssetExtensions) asset = asset || endsWith(l.text, ext);
        if (!asset) continue;
        bool runtime = false;
        for (const RuntimeName& r : kRuntimeNames) runtime = runtime || l.text == r.literal;
        if (runtime) continue;

        std::vector<std::string> paths{l.text};
        if (l.text.find('%') != std::string::npos) {
            const NumberedName* range = nullptr;
            for (const NumberedName& p : kNumberedNames) {
                if (l.text == p.pattern) range = &p;
            }
            if (!range) {
                problems.push_back({l.line, l.text,
                                    "is a pattern with no range: add its numbers to kNumberedNames (or, for a name "
                                    "built at run time, a line with the reason to kRuntimeNames)"});
                continue;
            }
            paths = expandNumbers(l.text, range->first, range->last);
        }
        for (const std::string& p : paths) {
            if (!found(p)) problems.push_back({l.line, p, "is not in the pack"});
        }
    }
    return problems;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CodePaths, ScannerFindsTheNamesTheCompilerSees) {
    const std::string source = R"src(#include "frame/Thing.h"
// "commented/out.png" is no name the program uses
/* nor "blocked/out.png"
   over two lines */
static const char* kFolder = "image_ld/animation/";
void f() {
    load("ok/one.png");
    load("typo/oen.png");      // line 8
    load('"', "ok/" "two.png");
    load("crab0.png");          // joined with kFolder in code
    load("image_ld/game_layer%d.png");
    load("image_ld/mystery%d.png");
    load("myHead%d.png");
    log("say \"hi\" to x.png");
    load(R"(ok/raw.png)");
    log("Thing: no picture ok/one.png");
    log("Thing: no picture ok/oen.png");
}
)src";
    const std::set<std::string> pack = {"ok/one.png", "ok/two.png", "ok/raw.png", "image_ld/animation/crab0.png",
                                        "image_ld/game_layer1.png", "image_ld/game_layer3.png"};
    std::vector<Problem> problems = checkSource(source, [&](const std::string& p) { return pack.count(p) > 0; });
    std::string got;
    for (const Problem& p : problems) {
        got += std::to_string(p.line) + " " + p.path + " " + p.why.substr(0, p.why.find(':')) + "\n";
    }
    EXPECT_EQ(got,
              "8 typo/oen.png is not in the pack\n"
              "11 image_ld/game_layer2.png is not in the pack\n"
              "12 image_ld/mystery%d.png is a pattern with no range\n"
              "14 say \"hi\" to x.png is not in the pack\n"
              "17 Thing: no picture ok/oen.png is not in the pack\n");
}

TEST(CodePaths, EveryAssetTheGameNamesIsInThePack) {
    fs::path classes = fs::path(FROTHY_SOURCE_DIR) / "Classes";
    ASSERT_TRUE(fs::is_directory(classes)) << classes;
    ASSERT_TRUE(fs::is_directory(packDir())) << packDir() << " is missing: build the assets target";
    size_t files = 0, names = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(classes)) {
        std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        ++files;
        std::string text = readFile(e.path());
        for (const Literal& l : stringLiterals(text)) {
            for (const char* x : kAssetExtensions) names += endsWith(l.text, x);
        }
        std::string rel = fs::relative(e.path(), FROTHY_SOURCE_DIR).generic_string();
        for (const Problem& p : checkSource(text, packHas)) {
            ADD_FAILURE_AT(rel.c_str(), p.line) << rel << ":" << p.line << ": \"" << p.path << "\" " << p.why;
        }
    }
    EXPECT_GT(files, 0u);
    EXPECT_GT(names, 0u) << "the game's code names its assets in string literals";
}

}  // namespace
}  // namespace packtest
