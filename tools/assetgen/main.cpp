// assetgen: builds the placeholder pictures, sounds and font of the asset pack from the manifest.
//
//   assetgen MANIFEST OUTDIR [--contact FILE] [--only TEXT]
//
// Every picture is drawn deterministically and written under OUTDIR at its path (PNG or JPEG by
// extension); sounds are synthesised and encoded as MP3; copies are copied. A contact sheet of all
// pictures goes to OUTDIR/contact.png unless --contact names another file. --only limits the
// pictures to those whose path contains TEXT, or one of several comma-separated texts (for looking
// at a few quickly).

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Canvas.h"
#include "Manifest.h"
#include "Painter.h"
#include "Synth.h"
#include "base/Log.h"
#include "render/FontRenderer.h"
#include "render/Image.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// The size check comes first because the subtraction would wrap around when the tail is longer
// than the text. The comparison is case-sensitive, so "A.JPG" does not end with ".jpg".
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool save(const Canvas& c, const std::string& file) {
    std::error_code ec;
    fs::create_directories(fs::path(file).parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot make the folder for %s: %s\n", file.c_str(), ec.message().c_str());
        return false;
    }
    const bool opaque = c.isOpaque();
    engine::Image image;
    if (!image.initWithRawData(c.pixels().data(), c.width(), c.height(), !opaque)) return false;
    // JPEG has no alpha channel, so the second argument of saveToFile is true only for a non-JPEG
    // file whose canvas has some transparency.
    const bool jpeg = endsWith(file, ".jpg") || endsWith(file, ".jpeg");
    // The pack ships with the game: its pictures are compressed hard.
    if (!image.saveToFile(file, !jpeg && !opaque, true)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}

// Writes to a neighbouring .tmp file and renames it over the target, so a failed write leaves an
// earlier file untouched. A folder that could not be made shows up as a failed open, since ec is
// reused by the rename.
bool writeBytes(const std::string& file, const std::vector<char>& bytes) {
    std::error_code ec;
    fs::create_directories(fs::path(file).parent_path(), ec);
    const std::string tmp = file + ".tmp";
    {
        // The inner block closes the stream before the rename, which some platforms refuse for an
        // open file.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", file.c_str());
            return false;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) std::fprintf(stderr, "assetgen: cannot write %s: %s\n", file.c_str(), ec.message().c_str());
    return !ec;
}

int usage() {
    std::fprintf(stderr, "usage: assetgen MANIFEST OUTDIR [--contact FILE] [--only TEXT]\n");
    return 2;
}

}  // namespace

// Returns 0 on success, 2 for bad arguments and 1 for other failures. An unreadable manifest or
// unusable font ends the run before output is written; later failures only clear ok, so the
// remaining items are still made.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string manifestFile, outDir, contactFile, only;
    for (size_t i = 0; i < args.size(); ++i) {
        // An option given last, without its value, fails this test and ends in usage() through the
        // "--" branch.
        if (args[i] == "--contact" && i + 1 < args.size()) {
            contactFile = args[++i];
        } else if (args[i] == "--only" && i + 1 < args.size()) {
            only = args[++i];
        } else if (args[i].starts_with("--")) {
            return usage();
        } else if (manifestFile.empty()) {
            manifestFile = args[i];
        } else if (outDir.empty()) {
            outDir = args[i];
        } else {
            return usage();
        }
    }
    if (manifestFile.empty() || outDir.empty()) return usage();
    if (contactFile.empty()) contactFile = (fs::path(outDir) / "contact.png").string();

    Manifest manifest;
    try {
        manifest = loadManifest(manifestFile);
    } catch (const ManifestError& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    if (engine::FontRenderer::getInstance()->render("Aa", manifest.labelFont, 12).empty()) {
        std::fprintf(stderr, "assetgen: the label font %s cannot be used\n", manifest.labelFont.c_str());
        return 1;
    }

    bool ok = true;
    for (const Copy& c : manifest.copies) {
        std::error_code ec;
        const fs::path to = fs::path(outDir) / c.to;
        fs::create_directories(to.parent_path(), ec);
        fs::copy_file(c.from, to, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fprintf(stderr, "assetgen: cannot copy %s to %s: %s\n", c.from.c_str(), to.c_str(), ec.message().c_str());
            ok = false;
        }
    }
    for (const Sound& s : manifest.sounds) {
        const std::vector<char> mp3 = encodeMp3(synthesize(s));
        if (mp3.empty()) std::fprintf(stderr, "assetgen: cannot encode %s\n", s.path.c_str());
        // ok stands last so that an earlier failure does not short-circuit the write of this
        // sound.
        ok = !mp3.empty() && writeBytes((fs::path(outDir) / s.path).string(), mp3) && ok;
    }

    std::vector<std::string> filters;
    // Splits at commas and drops empty pieces: "a,,b" gives "a" at 0, nothing at 2 and "b" at 3,
    // then start becomes 5 and the loop ends. A text of commas alone leaves no filters, which
    // selects every picture.
    for (size_t start = 0; !only.empty() && start <= only.size();) {
        const size_t comma = std::min(only.find(',', start), only.size());
        if (comma > start) filters.push_back(only.substr(start, comma - start));
        start = comma + 1;
    }
    // These point into manifest.pictures, so that vector must not change from here on.
    std::vector<const Picture*> chosen;
    for (const Picture& p : manifest.pictures) {
        const bool wanted = filters.empty() || std::any_of(filters.begin(), filters.end(), [&](const std::string& f) {
                                return p.path.find(f) != std::string::npos;
                            });
        if (wanted) chosen.push_back(&p);
    }

    // Pictures are independent: draw and encode them on all cores.
    std::vector<Canvas> canvases(chosen.size(), Canvas(1, 1));
    std::atomic<size_t> next{0};
    std::atomic<bool> allSaved{true};
    auto worker = [&]() {
        // The atomic increment hands each index to exactly one worker. Each worker writes only its
        // own element of canvases, which is never resized meanwhile, so no lock is needed.
        for (size_t i = next++; i < chosen.size(); i = next++) {
            canvases[i] = drawPicture(*chosen[i], manifest.labelFont);
            if (!save(canvases[i], (fs::path(outDir) / chosen[i]->path).string())) allSaved = false;
        }
    };
    // hardware_concurrency() may return 0 when the count is unknown; the clamp then still gives
    // one worker, while 16 cores give 8.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    // All workers must finish before allSaved and the canvases are read below.
    for (auto& t : pool) t.join();
    ok = ok && allSaved;

    // Keeps the order of chosen, so drawn[i] is the canvas of chosen[i].
    std::vector<const Canvas*> drawn;
    for (const Canvas& c : canvases) drawn.push_back(&c);
    // With no picture chosen, no sheet is written and an existing one stays. save() comes before
    // ok so that it runs even after a failure.
    if (!chosen.empty()) ok = save(contactSheet(chosen, drawn, manifest.labelFont), contactFile) && ok;

    // The counts are of items selected, printed even if some failed; the exit code tells whether
    // all succeeded.
    std::printf("assetgen: %zu pictures, %zu sounds, %zu copies into %s\n", chosen.size(), manifest.sounds.size(),
                manifest.copies.size(), outDir.c_str());
    return ok ? 0 : 1;
}
