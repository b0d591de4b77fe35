// Every file a layout, skeleton, catalogue or particle list names is in the pack and decodes:
// a dangling name makes a widget, bone or sticker draw nothing, or a creating call return null.
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>

#include "PackTest.h"
#include "data/PlistReader.h"

namespace packtest {
namespace {

namespace fs = std::filesystem;
using engine::Value;

// The match is on the end of the string and on letter case, so a name ending in anything else is
// passed over without a report. A new kind of file has to be listed here before references to it
// are checked.
const char* const kAssetExtensions[] = {".png", ".jpg", ".json", ".ExportJson", ".plist", ".ttf", ".mp3"};

bool namesAsset(const std::string& s) {
    for (const char* ext : kAssetExtensions) {
        if (endsWith(s, ext)) return true;
    }
    return false;
}

// A name as a pack file writes it, with where it was found.
struct Reference {
    std::string path;
    std::string where;
};

// Walks the tree depth first and spells the route into where, so the third entry of a list named
// items in a.json reads a.json.items[2]. Values are tested, object keys are not.
void fromJson(const nlohmann::json& j, const std::string& where, std::vector<Reference>& out) {
    if (j.is_string()) {
        if (namesAsset(j.get<std::string>())) out.push_back({j.get<std::string>(), where});
    } else if (j.is_object()) {
        for (const auto& [key, v] : j.items()) fromJson(v, where + "." + key, out);
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) fromJson(j[i], where + "[" + std::to_string(i) + "]", out);
    }
}

// A record with "endIndex" numbers its "%d" pictures 0..endIndex, as the decoration screens do.
void fromPlist(const Value& v, const std::string& where, int endIndex, std::vector<Reference>& out) {
    switch (v.getType()) {
        case Value::Type::String: {
            const std::string& s = v.asString();
            if (!namesAsset(s)) break;
            if (s.find('%') == std::string::npos) {
                out.push_back({s, where});
            } else if (endIndex < 0) {
                ADD_FAILURE() << where << ": \"" << s << "\" has a number to fill in but its record no \"endIndex\"";
            } else {
                // Both ends count: an endIndex of 2 yields three names, numbered 0, 1 and 2, and
                // an endIndex of 0 yields one.
                for (const std::string& e : expandNumbers(s, 0, endIndex)) out.push_back({e, where});
            }
            break;
        }
        case Value::Type::Vector: {
            const auto& items = v.asValueVector();
            for (size_t i = 0; i < items.size(); ++i) {
                // The -1 keeps a number from reaching into a list: a map found in it looks up its
                // own endIndex, as a nested map does too.
                fromPlist(items[i], where + "[" + std::to_string(i) + "]", -1, out);
            }
            break;
        }
        case Value::Type::Map: {
            const auto& map = v.asValueMap();
            auto end = map.find("endIndex");
            // Read before the walk over the record, so the pictures get their range whatever place
            // endIndex has in the map.
            int last = end != map.end() ? end->second.asInt() : -1;
            for (const auto& [key, item] : map) fromPlist(item, where + "." + key, last, out);
            break;
        }
        default: break;
    }
}

class PackReferences : public PackTest {};

TEST_F(PackReferences, EveryNamedFileIsInThePackAndEveryPictureDecodes) {
    std::vector<Reference> refs;
    size_t files = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(packDir())) {
        if (!e.is_regular_file()) continue;
        std::string rel = fs::relative(e.path(), packDir()).generic_string();
        std::string ext = e.path().extension().string();
        if (ext == ".json" || ext == ".ExportJson") {
            ++files;
            std::ifstream in(e.path());
            // With exceptions turned off a broken file comes back as a discarded value, so it
            // costs one failure and the walk goes on to the next file.
            nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
            if (j.is_discarded()) {
                ADD_FAILURE() << rel << " is not JSON";
                continue;
            }
            fromJson(j, rel, refs);
        } else if (ext == ".plist") {
            ++files;
            Value root = engine::PlistReader::readValueFromFile(rel);
            EXPECT_FALSE(root.isNull()) << rel << " does not read: " << takeLog();
            fromPlist(root, rel, -1, refs);
        }
    }
    // Without these two floors a walk that found nothing would pass.
    EXPECT_GE(files, 24u) << "9 layouts, 5 skeletons, 3 catalogues and 7 particle lists";
    EXPECT_GT(refs.size(), 200u) << "the content names its pictures";

    std::map<std::string, bool> decodes;
    for (const Reference& r : refs) {
        if (!packHas(r.path)) {
            ADD_FAILURE() << r.where << ": \"" << r.path << "\" is not in the pack";
            continue;
        }
        if (!isPicturePath(r.path)) continue;
        // Several references may share a picture: it is decoded at the first one and the stored
        // result is tested again for the rest, so each place that names a broken picture is
        // reported.
        auto [it, fresh] = decodes.try_emplace(r.path, false);
        if (fresh) it->second = Picture(r.path).ok();
        EXPECT_TRUE(it->second) << r.where << ": \"" << r.path << "\" does not decode";
    }
}

}  // namespace
}  // namespace packtest
