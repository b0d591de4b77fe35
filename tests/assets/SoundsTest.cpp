// The pack's sounds are real, audible MP3s: every one the manifest describes decodes, is loud
// enough to hear, lasts as long as an effect or a music loop should, starts and ends at rest (so
// a loop joins without a click), and the generator makes the same bytes on every run.
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "Manifest.h"
#include "PackTest.h"
#include "support/TestFolder.h"

namespace packtest {
namespace {

namespace fs = std::filesystem;

struct Decoded {
    std::string error;
    long rate = 0;
    std::vector<float> samples;  // the first channel
    double seconds() const { return rate ? double(samples.size()) / rate : 0; }
};

// Decodes straight from the file at its own rate (the mixer converts to the device's), trimming the encoder's
// delay and padding as its tag says.
Decoded decode(const fs::path& file) {
    Decoded out;
    mpg123_init();
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh) return out.error = mpg123_plain_strerror(err), out;
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_FORCE_FLOAT | MPG123_GAPLESS | MPG123_QUIET, 0);
    int channels = 0, encoding = 0;
    if (mpg123_open(mh, file.c_str()) != MPG123_OK || mpg123_getformat(mh, &out.rate, &channels, &encoding) != MPG123_OK) {
        out.error = mpg123_strerror(mh);
    } else {
        std::vector<float> block(4096);
        for (;;) {
            size_t done = 0;
            err = mpg123_read(mh, reinterpret_cast<unsigned char*>(block.data()), block.size() * sizeof(float), &done);
            for (size_t i = 0; i < done / sizeof(float); i += size_t(channels)) out.samples.push_back(block[i]);
            if (err == MPG123_DONE) break;
            if (err != MPG123_OK && err != MPG123_NEW_FORMAT) {
                out.error = mpg123_strerror(mh);
                break;
            }
        }
    }
    mpg123_close(mh);
    mpg123_delete(mh);
    return out;
}

assetgen::Manifest manifest() { return assetgen::loadManifest(std::string(FROTHY_SOURCE_DIR) + "/assets/manifest.json"); }

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PackSounds, EverySoundDecodesIsAudibleAndLastsAsItsRoleAsks) {
    const assetgen::Manifest m = manifest();
    ASSERT_FALSE(m.sounds.empty());
    // What the game plays as background music; every other sound is an effect.
    const std::set<std::string> gameMusic = {"sound/loading.mp3", "sound/startbg.mp3", "sound/gamebg.mp3",
                                             "sound/loading animation.mp3"};
    std::map<std::string, std::string> byContent;
    for (const assetgen::Sound& s : m.sounds) {
        SCOPED_TRACE(s.path);
        const Decoded d = decode(packDir() / s.path);
        ASSERT_EQ(d.error, "");
        ASSERT_GT(d.samples.size(), 0u);
        EXPECT_EQ(d.rate, 44100);

        double peak = 0, energy = 0;
        for (float v : d.samples) peak = std::max(peak, double(std::abs(v))), energy += double(v) * v;
        EXPECT_GT(peak, 0.5) << "too quiet to hear";
        EXPECT_GT(std::sqrt(energy / d.samples.size()), 0.03) << "mostly silence";

        EXPECT_EQ(s.isMusic(), gameMusic.count(s.path) == 1) << "music is what the game plays as music";
        if (s.isMusic()) {
            EXPECT_GE(d.seconds(), assetgen::kShortestMusic);
            EXPECT_LE(d.seconds(), assetgen::kLongestMusic);
        } else {
            EXPECT_GE(d.seconds(), assetgen::kShortestEffect);
            EXPECT_LE(d.seconds(), assetgen::kLongestEffect);
        }
        // The file holds exactly the sound, without the encoder's silence around it.
        EXPECT_NEAR(d.seconds(), s.length(), 0.002);

        // The first and last few samples, a fifth of a millisecond: near zero, as a loop's seam must be.
        double start = 0, end = 0;
        for (size_t i = 0; i < 8; ++i) {
            start = std::max(start, double(std::abs(d.samples[i])));
            end = std::max(end, double(std::abs(d.samples[d.samples.size() - 1 - i])));
        }
        EXPECT_LT(start, 0.06) << "starts with a click";
        EXPECT_LT(end, 0.06) << "ends with a click";

        auto [it, fresh] = byContent.emplace(readBytes(packDir() / s.path), s.path);
        EXPECT_TRUE(fresh) << "the same sound as " << it->second;
    }
}

TEST(PackSounds, TheGeneratorMakesTheSameSoundsOnEveryRun) {
    engine::test::TestFolder folder;
    const std::string command = std::string("\"") + FROTHY_ASSETGEN + "\" \"" + FROTHY_SOURCE_DIR +
                                "/assets/manifest.json\" \"" + folder.path() +
                                "\" --only no-picture-has-this-name >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const assetgen::Sound& s : manifest().sounds) {
        EXPECT_EQ(readBytes(folder.path(s.path)), readBytes(packDir() / s.path)) << s.path << " differs";
    }
}

}  // namespace
}  // namespace packtest
