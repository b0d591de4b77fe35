#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// One entry per loader the game reads from files. Each takes the bytes of one file, loads it the
// way the game does and uses what it got (getters called, a frame or two stepped and drawn), so
// that a bad file shows itself here rather than on a player's phone. The libFuzzer programs and
// the replay of kept inputs call the same functions.
namespace fuzz {

int loadPng(const uint8_t* data, size_t size);
int loadJpeg(const uint8_t* data, size_t size);
int loadPropertyList(const uint8_t* data, size_t size);
int loadLayout(const uint8_t* data, size_t size);
int loadSkeleton(const uint8_t* data, size_t size);
int loadParticles(const uint8_t* data, size_t size);
int loadFlavors(const uint8_t* data, size_t size);
int loadFruit(const uint8_t* data, size_t size);
int loadDecorations(const uint8_t* data, size_t size);
int loadSettings(const uint8_t* data, size_t size);

struct Target {
    const char* name;  // names the program (fuzz_NAME) and the folders of its inputs
    int (*load)(const uint8_t* data, size_t size);
    // The pack files it reads: files ending with `suffix` under `folder` ("" = anywhere).
    const char* folder;
    const char* suffix;
    // The longest input worth trying: the pack's own files of the kind fit well within.
    size_t maxLength;
    // The tokens of its format that the fuzzer splices in (tests/fuzz/dictionaries/NAME.dict).
    const char* dictionary;
};

const std::vector<Target>& targets();

// Test output names the target rather than its bytes.
inline void PrintTo(const Target& target, std::ostream* os) { *os << target.name; }

}  // namespace fuzz
