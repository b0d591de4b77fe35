/*
 * Turns a JSON manifest into a checked Manifest and reports broken rules as a ManifestError that
 * says which entry is at fault. loadManifest reads the main file, appends the lists of the part
 * files and passes the merged text to parseManifest, where the entries are checked. The small
 * readers near the top each check one kind of value and take a "where" string for their messages.
 * Order matters throughout: a picture can build on an earlier one, and the parts are merged in
 * sorted order.
 */
#include "Manifest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace assetgen {

using nlohmann::json;

namespace {

// Being marked as never returning, this can end a check without a dummy return value after it.
[[noreturn]] void fail(const std::string& where, const std::string& what) { throw ManifestError(where + ": " + what); }

// Refusing unknown keys turns a misspelt optional key into an error instead of a silently ignored
// setting. It also proves that j is an object, which the key lookups after it rely on.
void checkKeys(const json& j, const std::set<std::string>& allowed, const std::string& where) {
    if (!j.is_object()) fail(where, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!allowed.count(it.key())) fail(where, "unknown key \"" + it.key() + "\"");
}

double number(const json& j, const std::string& where) {
    if (!j.is_number()) fail(where, "expected a number");
    return j.get<double>();
}

// The alpha pair is optional and starts at 255: "#ff8000" has three pairs and gives 1, about 0.5,
// 0 and alpha 1.
Rgba colour(const json& j, const std::string& where) {
    if (!j.is_string()) fail(where, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    const std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') fail(where, "bad colour \"" + s + "\"");
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        const std::string byte = s.substr(1 + 2 * i, 2);
        // The digits are checked first because stoul would also take a sign or leading spaces, as
        // in "+5".
        if (byte.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            fail(where, "bad colour \"" + s + "\"");
        v[i] = static_cast<unsigned>(std::stoul(byte, nullptr, 16));
    }
    return {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
}

// A single colour is stored as both top and bottom with the gradient flag off, so both ends are
// filled in either way.
Fill fill(const json& j, const std::string& where) {
    if (j.is_array()) {
        if (j.size() != 2) fail(where, "a gradient is [top colour, bottom colour]");
        return {colour(j[0], where), colour(j[1], where), true};
    }
    Rgba c = colour(j, where);
    return {c, c, false};
}

// Sets just the position and size of s and leaves its other fields alone. The position may be
// negative, so a box can start off the picture.
void box(const json& j, Shape& s, const std::string& where) {
    if (!j.is_array() || j.size() != 4) fail(where, "expected [x, y, width, height]");
    s.x = number(j[0], where), s.y = number(j[1], where), s.w = number(j[2], where), s.h = number(j[3], where);
    if (s.w <= 0 || s.h <= 0) fail(where, "width and height must be positive");
}

std::vector<Point> points(const json& j, size_t minimum, const std::string& where) {
    if (!j.is_array() || j.size() < minimum) fail(where, "expected at least " + std::to_string(minimum) + " points [x, y]");
    std::vector<Point> out;
    for (const json& p : j) {
        if (!p.is_array() || p.size() != 2) fail(where, "a point is [x, y]");
        out.push_back({number(p[0], where), number(p[1], where)});
    }
    return out;
}

// Reads the keys one by one first and checks their combinations at the end, since whether a width
// or colour is needed depends on the kind of shape.
Shape shape(const json& j, const std::string& where) {
    checkKeys(j, {"rect", "ellipse", "polygon", "line", "radius", "fill", "outline", "width", "dash", "clear", "closed", "note"},
              where);
    Shape s;
    // Kinds are counted rather than tested in an else-if chain, so a shape with both "rect" and
    // "line" is refused instead of one quietly winning.
    int kinds = 0;
    if (j.contains("rect")) ++kinds, s.kind = Shape::Kind::Rect, box(j["rect"], s, where + " rect");
    if (j.contains("ellipse")) ++kinds, s.kind = Shape::Kind::Ellipse, box(j["ellipse"], s, where + " ellipse");
    if (j.contains("polygon")) ++kinds, s.kind = Shape::Kind::Polygon, s.points = points(j["polygon"], 3, where + " polygon");
    if (j.contains("line")) ++kinds, s.kind = Shape::Kind::Line, s.points = points(j["line"], 2, where + " line");
    if (kinds != 1) fail(where, "a shape has exactly one of \"rect\", \"ellipse\", \"polygon\", \"line\"");
    if (j.contains("radius")) s.radius = number(j["radius"], where + " radius");
    if (j.contains("fill")) s.fill = fill(j["fill"], where + " fill");
    if (j.contains("outline")) s.outline = colour(j["outline"], where + " outline");
    if (j.contains("width")) s.width = number(j["width"], where + " width");
    // A value that is not true or false makes get throw a JSON exception, which parseManifest
    // turns into a ManifestError.
    if (j.contains("closed")) s.closed = j["closed"].get<bool>();
    if (j.contains("clear")) s.clear = j["clear"].get<bool>();
    if (j.contains("dash")) {
        const json& d = j["dash"];
        if (!d.is_array() || d.size() != 2) fail(where, "\"dash\" is [on, off] in pixels");
        s.dashOn = number(d[0], where), s.dashOff = number(d[1], where);
        if (s.dashOn <= 0 || s.dashOff <= 0) fail(where, "dash lengths must be positive");
    }
    if (s.kind == Shape::Kind::Line) {
        if (s.fill) fail(where, "a line has an \"outline\" colour, not a fill");
        // A line marked "clear" needs no colour, but the width check below still applies to it.
        if (!s.outline && !s.clear) fail(where, "a line needs an \"outline\" colour");
        if (s.width <= 0) fail(where, "a line needs a positive \"width\"");
    } else {
        if (!s.fill && !s.outline && !s.clear) fail(where, "the shape paints nothing (no fill, outline or clear)");
        if (s.outline && s.width <= 0) fail(where, "an outline needs a positive \"width\"");
    }
    return s;
}

// Looks at the text alone and does not touch the disk: "a/b.png" passes, while "a//b.png" and
// "../b.png" do not. The trailing slash needs its own test because getline gives no empty last
// part for "a/".
bool safePath(const std::string& p) {
    if (p.empty() || p[0] == '/' || p.back() == '/') return false;
    std::stringstream ss(p);
    std::string part;
    while (std::getline(ss, part, '/'))
        if (part.empty() || part == "." || part == "..") return false;
    return true;
}

bool hasExtension(const std::string& p, std::initializer_list<const char*> exts) {
    for (const char* e : exts) {
        const std::string ext = e;
        // The comparison is case-sensitive, so "a.PNG" does not match ".png", and a path that is
        // nothing but the extension is refused.
        if (p.size() > ext.size() && p.compare(p.size() - ext.size(), ext.size(), ext) == 0) return true;
    }
    return false;
}


// "C5 E5 - G5 | . A4": one beat per token; "-" holds the note before for another beat, "." is a
// beat of rest, "|" only marks bars for the reader.
std::vector<Note> tune(const json& j, const std::string& where) {
    if (!j.is_string()) fail(where, "expected notes as text, \"C5 E5 - G5 . A4\"");
    std::vector<Note> notes;
    std::stringstream ss(j.get<std::string>());
    std::string token;
    while (ss >> token) {
        // Bars are skipped without touching the notes, so a hold works across one: "G5 | -" is a
        // single G5 of two beats.
        if (token == "|") continue;
        if (token == "-") {
            if (notes.empty()) fail(where, "\"-\" holds a note, but none comes before it");
            // Rests are entries in the list too, so "-" after "." lengthens the rest: "C5 - . -"
            // gives C5 for 2 beats and a rest for 2.
            ++notes.back().beats;
        } else if (token == ".") {
            // Frequency 0 marks a rest. A named note must come out above 0, so the two cannot be
            // confused.
            notes.push_back({0, 1});
        } else {
            const double hz = noteFrequency(token);
            if (hz <= 0) fail(where, "\"" + token + "\" is not a note (C4, F#5, Bb3), \"-\" or \".\"");
            notes.push_back({hz, 1});
        }
    }
    if (notes.empty()) fail(where, "no notes");
    return notes;
}

Sound soundEntry(const json& j) {
    // The path is read leniently before any check so that the messages can name the entry. If it
    // is missing or not text it stays empty and fails the extension check below.
    const std::string path = j.is_object() && j.contains("path") && j["path"].is_string() ? j["path"].get<std::string>() : "";
    const std::string where = "sound \"" + path + "\"";
    checkKeys(j, {"path", "kind", "seconds", "pitch", "to", "notes", "tempo", "melody", "bass", "note"}, where);
    if (!hasExtension(path, {".mp3"})) fail(where, "sounds are .mp3");
    Sound s;
    s.path = path;
    // This also stores the kind in s, which the choice between music and effect below depends on.
    if (!j.contains("kind") || !j["kind"].is_string() || !soundKind(j["kind"].get<std::string>(), s.kind))
        fail(where, "needs a \"kind\": click, pop, blip, chime, whoosh, pour, hiss, chop, whirr, sparkle, slurp, "
                    "crunch, shake or music");
    // A missing key returns false and leaves the field at its default, so the caller decides
    // whether that is an error. A value that is present but not above 0 fails here.
    auto positive = [&](const char* key, double& out) {
        if (!j.contains(key)) return false;
        out = number(j[key], where + " " + key);
        if (out <= 0) fail(where, std::string("\"") + key + "\" must be positive");
        return true;
    };
    if (s.isMusic()) {
        for (const char* key : {"seconds", "pitch", "to", "notes"})
            if (j.contains(key)) fail(where, std::string("music has no \"") + key + "\" (its length is its melody)");
        if (!positive("tempo", s.tempo)) fail(where, "music needs a \"tempo\" in beats per minute");
        if (!j.contains("melody")) fail(where, "music needs a \"melody\"");
        s.notes = tune(j["melody"], where + " melody");
        if (j.contains("bass")) s.bass = tune(j["bass"], where + " bass");
        // The length can be checked only now, once the tempo and the melody are in place.
        if (s.length() < kShortestMusic || s.length() > kLongestMusic)
            fail(where, "the melody lasts " + std::to_string(s.length()) + " s; music loops are " +
                            std::to_string(kShortestMusic) + " to " + std::to_string(kLongestMusic) + " s");
        return s;
    }
    for (const char* key : {"tempo", "melody", "bass"})
        if (j.contains(key)) fail(where, std::string("only music has a \"") + key + "\"");
    if (!positive("seconds", s.seconds) || s.seconds < kShortestEffect || s.seconds > kLongestEffect)
        fail(where, "an effect needs \"seconds\" from " + std::to_string(kShortestEffect) + " to " +
                        std::to_string(kLongestEffect));
    // "to" is optional, so the result is ignored; a value that is present must still be positive.
    positive("to", s.to);
    // A chime takes its pitches from its notes, so it needs no "pitch"; giving one is not an
    // error.
    if (s.kind == Sound::Kind::Chime) {
        if (!j.contains("notes")) fail(where, "a chime needs its \"notes\"");
        s.notes = tune(j["notes"], where + " notes");
    } else {
        if (j.contains("notes")) fail(where, "only a chime has \"notes\"");
        if (!positive("pitch", s.pitch)) fail(where, "needs a \"pitch\" in Hz");
    }
    return s;
}
}  // namespace

// Works in two stages, first the JSON syntax and then the content, and turns the library's
// exceptions from both into ManifestError. Entries are handled as copies, sounds and then
// pictures, and the first broken rule ends the run.
Manifest parseManifest(const std::string& text) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        throw ManifestError(std::string("manifest is not valid JSON: ") + e.what());
    }
    try {
        checkKeys(root, {"about", "labelFont", "copies", "sounds", "pictures"}, "manifest");
        Manifest m;
        std::set<std::string> paths;
        // Copies, sounds and pictures share one set of paths, so a copy to "a.png" and a picture
        // "a.png" clash. Paths are compared as written.
        auto claim = [&](const std::string& p, const std::string& where) {
            if (!safePath(p)) fail(where, "bad path \"" + p + "\" (relative, no empty, \".\" or \"..\" parts)");
            if (!paths.insert(p).second) fail(where, "\"" + p + "\" is listed twice");
        };

        if (!root.contains("labelFont") || !root["labelFont"].is_string()) fail("manifest", "\"labelFont\" (a TTF path) is required");
        m.labelFont = root["labelFont"].get<std::string>();

        for (const json& c : root.value("copies", json::array())) {
            checkKeys(c, {"from", "to", "note"}, "copy");
            Copy copy{c.at("from").get<std::string>(), c.at("to").get<std::string>()};
            // Just the destination is claimed, so one source may be copied to several places.
            claim(copy.to, "copy to \"" + copy.to + "\"");
            m.copies.push_back(copy);
        }
        // A sound is described once; anywhere else a bare path names that same sound (several
        // screens play one sound).
        const json& sounds = root.value("sounds", json::array());
        // Descriptions are collected in a first pass and bare paths checked in a second, so a bare
        // path may stand before the description it refers to.
        for (const json& s : sounds) {
            if (s.is_string()) continue;
            Sound sound = soundEntry(s);
            claim(sound.path, "sound \"" + sound.path + "\"");
            m.sounds.push_back(std::move(sound));
        }
        for (const json& s : sounds) {
            if (!s.is_string()) continue;
            const std::string p = s.get<std::string>();
            if (std::none_of(m.sounds.begin(), m.sounds.end(), [&](const Sound& d) { return d.path == p; }))
                fail("sound \"" + p + "\"", "listed but never described (an object with \"path\" and \"kind\")");
        }

        std::map<std::string, const Picture*> byPath;
        const json& pictures = root.value("pictures", json::array());
        // byPath keeps pointers into this vector. Reserving the full number up front means that
        // push_back never moves the pictures, which would leave those pointers dangling.
        m.pictures.reserve(pictures.size());
        for (const json& pj : pictures) {
            const std::string path = pj.is_object() && pj.contains("path") && pj["path"].is_string()
                                         ? pj["path"].get<std::string>()
                                         : std::string();
            const std::string where = "picture \"" + path + "\"";
            checkKeys(pj, {"path", "size", "base", "sizeOf", "background", "shapes", "label", "labelRect", "labelColor",
                           "labelSize", "note"},
                      where);
            claim(path, where);
            if (!hasExtension(path, {".png", ".jpg", ".jpeg"})) fail(where, "pictures are .png, .jpg or .jpeg");
            Picture p;
            // "base" starts from an earlier picture (same size, background, shapes and label);
            // "sizeOf" takes only the size, so pictures that must line up share one number.
            for (const char* key : {"base", "sizeOf"}) {
                if (!pj.contains(key)) continue;
                const std::string other = pj[key].get<std::string>();
                auto it = byPath.find(other);
                // A picture enters byPath only when it is finished, so it cannot name itself and
                // no circle of references can form.
                if (it == byPath.end()) fail(where, std::string("\"") + key + "\" names \"" + other + "\", which is not an earlier picture");
                if (std::string(key) == "base") p = *it->second;
                p.width = it->second->width, p.height = it->second->height;
            }
            // This must come after the base copy, which also brings in the other picture's path.
            p.path = path;
            if (pj.contains("size")) {
                const json& s = pj["size"];
                // An explicit size overrides an inherited one. A number written as 64.0 is
                // refused, because the library treats it as a fraction.
                if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() || !s[1].is_number_integer())
                    fail(where, "\"size\" is [width, height] in whole pixels");
                p.width = s[0].get<int>(), p.height = s[1].get<int>();
            }
            // The limit applies to the final size, whichever key supplied it.
            if (p.width <= 0 || p.height <= 0 || p.width > 4096 || p.height > 4096)
                fail(where, "needs a \"size\" between 1 and 4096 pixels each way");
            if (pj.contains("background")) p.background = fill(pj["background"], where + " background");
            if (pj.contains("shapes")) {
                const json& shapes = pj["shapes"];
                if (!shapes.is_array()) fail(where, "\"shapes\" is a list");
                // Shapes are added after those inherited from "base", whereas a new background
                // replaces the old one. The messages count shapes from 1.
                for (size_t i = 0; i < shapes.size(); ++i)
                    p.shapes.push_back(shape(shapes[i], where + " shape " + std::to_string(i + 1)));
            }
            if (pj.contains("label")) {
                // A new label starts from the defaults and drops the inherited rectangle, colour
                // and size, so it must be read before the keys below. Without "label", those keys
                // adjust the inherited label instead.
                p.label = Label{};
                p.label.text = pj["label"].get<std::string>();
            }
            if (pj.contains("labelRect")) {
                Shape r;
                box(pj["labelRect"], r, where + " labelRect");
                p.label.rect = r;
            }
            if (pj.contains("labelColor")) p.label.colour = colour(pj["labelColor"], where + " labelColor");
            if (pj.contains("labelSize")) p.label.size = number(pj["labelSize"], where + " labelSize");
            m.pictures.push_back(std::move(p));
            // The address is taken after the push, since p has been moved from and just the
            // element in the vector lasts.
            byPath[path] = &m.pictures.back();
        }
        return m;
    } catch (const json::exception& e) {
        throw ManifestError(std::string("manifest: ") + e.what());
    }
}

namespace {

// Reads the bytes unchanged. An empty file gives an empty string, which is then refused as JSON.
std::string readText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ManifestError("cannot read manifest \"" + file + "\"");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Does the same job as the parse in parseManifest but names the file, which cannot be told from
// the merged text later.
json parseJson(const std::string& text, const std::string& file) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        throw ManifestError(file + " is not valid JSON: " + e.what());
    }
}

}  // namespace

// A missing manifest.d gives an empty list, not an error, so a manifest without parts still loads.
std::vector<std::string> manifestParts(const std::string& file) {
    namespace fs = std::filesystem;
    std::vector<std::string> parts;
    const fs::path dir = fs::path(file).parent_path() / "manifest.d";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return parts;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") parts.push_back(entry.path().string());
    // Directory order is unspecified, and the order decides which pictures count as earlier. Names
    // sort as text, so "10.json" comes before "2.json".
    std::sort(parts.begin(), parts.end());
    return parts;
}

// Merges the raw JSON before the entries are checked, so duplicates are found across files and a
// part may use a picture from an earlier one as its "base".
Manifest loadManifest(const std::string& file) {
    json root = parseJson(readText(file), file);
    // Each screen's pictures and sounds may sit in a file of their own under manifest.d/,
    // read after the main manifest in name order and appended to its lists.
    for (const std::string& part : manifestParts(file)) {
        const json extra = parseJson(readText(part), part);
        // "labelFont" is not accepted in a part, so the main manifest has to provide it.
        checkKeys(extra, {"about", "copies", "sounds", "pictures"}, part);
        for (const char* key : {"copies", "sounds", "pictures"}) {
            if (!extra.contains(key)) continue;
            if (!extra[key].is_array()) fail(part, std::string("\"") + key + "\" is a list");
            if (!root.contains(key)) root[key] = json::array();
            for (const json& item : extra[key]) root[key].push_back(item);
        }
    }
    // Writing the merged tree back to text lets parseManifest apply the same rules as to a single
    // file. Its messages name the entry, not the part it came from.
    return parseManifest(root.dump());
}

}  // namespace assetgen
