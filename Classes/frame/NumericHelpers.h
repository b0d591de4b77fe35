#pragma once

// Small numeric helpers that every source file of the game gets its own private copy of.
// The random ones draw from lrand48(), which start-up seeds once with the time.

#include <cstdlib>
#include <vector>

// A value from a to b inclusive. The bounds may come in either order.
static inline int randomInt(int a, int b) {
    if (b < a) {
        int lower = b;
        b = a;
        a = lower;
    }
    // In 64 bits so that a wide range cannot overflow.
    const long long span = static_cast<long long>(b) - a + 1;
    return static_cast<int>(a + static_cast<long long>(lrand48()) % span);
}

// Lower bound first, so with lo > hi the value ends at hi.
static inline void clampInPlace(float& v, float lo, float hi) {
    if (v < lo) v = lo;
    if (v > hi) v = hi;
}

static inline float lerpClamped(float from, float to, float t) {
    clampInPlace(t, 0.0f, 1.0f);
    return (to - from) * t + from;
}

// `count` distinct values of [min, max] in ascending order: the whole range, minus randomly
// chosen elements until `count` are left (all of them when count exceeds the range).
static inline void randomSubset(int count, int min, int max, std::vector<int>& out) {
    out.clear();
    for (long long v = min; v <= max; ++v) out.push_back(static_cast<int>(v));
    const long long removals = static_cast<long long>(out.size()) - count;
    for (long long i = 0; i < removals && !out.empty(); ++i) {
        out.erase(out.begin() + randomInt(0, static_cast<int>(out.size()) - 1));
    }
}

// max(parts, 1) values that add up to `total`; each part takes a uniform share of what the
// earlier ones left, so the first parts tend to be the larger.
static inline void randomSplit(int total, unsigned int parts, std::vector<int>& out) {
    out.clear();
    int remaining = total;
    for (unsigned int i = 1; i < parts; ++i) {
        const int r = randomInt(0, remaining);
        out.push_back(r);
        remaining -= r;
    }
    out.push_back(remaining);
}

static inline bool inRange(int v, int lo, int hi) { return lo <= v && v <= hi; }
