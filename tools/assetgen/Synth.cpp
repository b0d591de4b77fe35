#include "Synth.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace assetgen {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kEdge = 0.005;  // every sound fades in and out over 5 ms, so it starts and ends without a click
constexpr float kPeak = 0.8f;    // the loudest sample of every sound

// Noise seeded from the sound's path: the same sound on every run, a different one per file.
class Noise {
public:
    explicit Noise(const std::string& seed) {
        uint32_t h = 2166136261u;
        for (unsigned char c : seed) h = (h ^ c) * 16777619u;
        _state = h ? h : 1;
    }
    uint32_t next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    double uniform() { return next() / 4294967296.0; }      // 0..1
    double sample() { return uniform() * 2 - 1; }          // -1..1

private:
    uint32_t _state;
};

// A state-variable filter: low, band and high pass of the same input; the centre may move.
class Filter {
public:
    explicit Filter(double q = 0.7) : _damp(1 / q) {}
    void run(double in, double hz) {
        const double f = 2 * std::sin(std::numbers::pi * std::min(hz, kSampleRate / 6.0) / kSampleRate);
        _low += f * _band;
        _high = in - _low - _damp * _band;
        _band += f * _high;
    }
    double low() const { return _low; }
    double band() const { return _band; }
    double high() const { return _high; }

private:
    double _damp;
    double _low = 0, _band = 0, _high = 0;
};

// An oscillator whose frequency may change from sample to sample without jumps.
class Osc {
public:
    double sine(double hz) { return std::sin(step(hz)); }
    // Soft and round: a sine with a little of its second and third harmonics.
    double organ(double hz) {
        const double p = step(hz);
        return std::sin(p) + 0.35 * std::sin(2 * p) + 0.15 * std::sin(3 * p);
    }
    double saw(double hz) {
        const double p = std::fmod(step(hz), kTwoPi) / kTwoPi;
        return 2 * p - 1;
    }

private:
    double step(double hz) {
        const double p = _phase;
        _phase = std::fmod(_phase + kTwoPi * hz / kSampleRate, 1e6 * kTwoPi);
        return p;
    }
    double _phase = 0;
};

double decay(double t, double rate) { return t < 0 ? 0 : std::exp(-t * rate); }
// Rises from 0 to 1 over `attack` seconds, then falls back over the last `release` of `length`.
double shape(double t, double length, double attack, double release) {
    if (t < 0 || t > length) return 0;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1;
    double r = release > 0 ? std::min(1.0, (length - t) / release) : 1;
    return a * r;
}
// From `a` to `b` along a curve that is even in pitch (exponential), u in 0..1.
double sweep(double a, double b, double u) { return a * std::pow(b / a, std::clamp(u, 0.0, 1.0)); }

// A bell: a few inharmonic partials that ring out.
double bell(double t, double hz) {
    if (t < 0) return 0;
    const double attack = std::min(1.0, t / 0.003);
    return attack * (std::sin(kTwoPi * hz * t) * decay(t, 4) + 0.5 * std::sin(kTwoPi * 2.76 * hz * t) * decay(t, 7) +
                     0.25 * std::sin(kTwoPi * 5.40 * hz * t) * decay(t, 12));
}

// Short struck events at random moments: droplets, sparkles, crumbs. Each has a start and a value.
struct Event {
    double at, value;
};
std::vector<Event> scatter(Noise& noise, double length, double perSecond, double lo, double hi) {
    std::vector<Event> events;
    for (double t = noise.uniform() / perSecond; t < length; t += (0.4 + 1.2 * noise.uniform()) / perSecond)
        events.push_back({t, lo + (hi - lo) * noise.uniform()});
    return events;
}

void render(const Sound& s, std::vector<double>& out) {
    const double length = s.length();
    const size_t count = static_cast<size_t>(std::lround(length * kSampleRate));
    out.assign(count, 0.0);
    Noise noise(s.path);
    Osc osc, osc2;
    Filter filter, filter2(2.0);
    auto time = [](size_t i) { return double(i) / kSampleRate; };
    const double to = s.to;
    switch (s.kind) {
    case Sound::Kind::Click:
        for (size_t i = 0; i < count; ++i) {
            const double t = time(i);
            filter.run(noise.sample(), s.pitch * 2);
            out[i] = 0.8 * osc.sine(s.pitch) * decay(t, 55) + 0.6 * filter.high() * decay(t, 300);
        }
        break;
    case Sound::Kind::Pop:
        for (size_t i = 0; i < count; ++i) {
            const double t = time(i);
            out[i] = osc.sine(sweep(s.pitch, s.pitch * 3, t / 0.05)) * decay(t, 18) * shape(t, length, 0.002, 0.02);
        }
        break;
    case Sound::Kind::Blip:
        for (size_t i = 0; i < count; ++i) {
            const double t = time(i);
            out[i] = osc.organ(sweep(s.pitch, to > 0 ? to : s.pitch * 2, t / length)) *
                     shape(t, length, 0.005, length * 0.3);
        }
        break;
    case Sound::Kind::Chime: {
        const double gap = length / (s.notes.size() + 1.5);
        for (size_t i = 0; i < count; ++i) {
            const double t = time(i);
            double v = 0;
            for (size_t n = 0; n < s.notes.size(); ++n) v += bell(t - n * gap, s.notes[n].hz);
            out[i] = v * shape(t, length, 0, length * 0.25);
        }
        break;
    }
    case Sound::Kind::Whoosh:
        for (size_t i = 0; i < count; ++i) {
            const double t = time(i), u = t / length;
            filter2.run(noise.sample(), sweep(s.pitch, to > 0 ? to : s.pitch * 4, u));
            const double swell = std::sin(std::numbers::pi * u);
            out[i] = filter2.band() * swell * swell;
        }
        break;
    case Sound::Kind::Pour: {
        // A low rush of water with glugs: short bubbles whose pitch rises as they burst.
        const std::vector<Event> bubbles = scatter(noise, length, 14, s.pitch * 0.6, s.pitch * 1.6);
        size_t next = 0;
        std::vector<std::pair<Event, Osc>> ringing;
        for (size_t i = 0; i < count; ++i) {
            const double t = time(i);
            while (next < bubbles.size() && bubbles[next].at <= t) ringing.push_back({bubbles[next++], Osc()});
            double v = 0;
            for (auto& [b, o] : ringing) {
                const double age = t - b.at;
                v += 0.5 * o.sine(b.value * (1 + 3 * age)) * decay(age, 40) * std::min(1.0, age / 0.002);
            }
            std::erase_if(ringing, [&](const auto& r) { return t - r.first.at > 0.15; });
            filter.run(noise.sample(), s.pitch * 1.5);
            out[i] = (v + 0.5 * filter.low()) * shape(t, length, 0.03, 0.03);
        }
        break;
    }
    case Sound::Kind::Hiss:
        for (size_t i = 0; i < count; ++i) {
            const double t = time(i);
            filter2.run(noise.sample(), s.pitch * (1 + 0.15 * std::sin(kTwoPi * 5 * t)));
            out[i] = filter2.band() * (0.75 + 0.25 * std::sin(kTwoPi * 7 * t)) * shape(t, length, 0.03, 0.03);
        }
        break;
    case Sound::Kind::Chop:
        // A knife: a bright snap on a low thud, and a second, softer one.
        for (size_t i = 0; i < count; ++i) {
            const double t = time(i), t2 = t - length * 0.45;
            filter.run(noise.sample(), 3000);
            const double thud = osc.sine(sweep(s.pitch, s.pitch * 0.5, t / 0.08)) * decay(t, 28) +
                                0.6 * osc2.sine(sweep(s.pitch, s.pitch * 0.5, t2 / 0.08)) * decay(t2, 28);
            out[i] = thud + 0.7 * filter.high() * (decay(t, 45) + 0.6 * decay(t2, 45));
        }
        break;
    case Sound::Kind::Whirr:
        // A motor: a buzzing saw with a slow wobble, chopped by the blades.
        for (size_t i = 0; i < count; ++i) {
            const double t = time(i);
            const double hz = s.pitch * (1 + 0.01 * std::sin(kTwoPi * 3 * t));
            filter.run(osc.saw(hz) + 0.2 * noise.sample(), s.pitch * 6);
            const double blades = 0.7 + 0.3 * std::sin(kTwoPi * 22 * t);
            out[i] = filter.low() * blades * shape(t, length, 0.05, 0.05);
        }
        break;
    case Sound::Kind::Sparkle: {
        const std::vector<Event> pings = scatter(noise, length * 0.8, 18, s.pitch, s.pitch * 2.5);
        for (size_t i = 0; i < count; ++i) {
            const double t = time(i);
            double v = 0;
            for (const Event& p : pings)
                if (t >= p.at && t - p.at < 0.3) v += 0.5 * std::sin(kTwoPi * p.value * (t - p.at)) * decay(t - p.at, 22);
            out[i] = v * shape(t, length, 0, length * 0.2);
        }
        break;
    }
    case Sound::Kind::Slurp:
        // Sucking through a straw: a narrow band of noise sliding up and down, in gulps.
        for (size_t i = 0; i < count; ++i) {
            const double t = time(i);
            filter2.run(noise.sample(), s.pitch * (1 + 0.6 * std::sin(kTwoPi * 2.5 * t)));
            const double gulps = 0.55 + 0.45 * std::sin(kTwoPi * 2.5 * t + 1);
            out[i] = filter2.band() * gulps * shape(t, length, 0.03, 0.03);
        }
        break;
    case Sound::Kind::Crunch: {
        const std::vector<Event> crumbs = scatter(noise, length * 0.7, 14, s.pitch * 0.5, s.pitch * 1.5);
        size_t next = 0;
        double bite = -1, centre = s.pitch;
        for (size_t i = 0; i < count; ++i) {
            const double t = time(i);
            if (next < crumbs.size() && crumbs[next].at <= t) bite = crumbs[next].at, centre = crumbs[next++].value;
            filter2.run(noise.sample(), centre);
            out[i] = bite < 0 ? 0 : filter2.band() * decay(t - bite, 35);
        }
        break;
    }
    case Sound::Kind::Shake:
        // A shaker: bright noise in even strokes, every other one stronger.
        for (size_t i = 0; i < count; ++i) {
            const double t = std::max(0.0, time(i) - 0.015);  // a breath before the first stroke
            const double stroke = 0.125, into = std::fmod(t, stroke);
            const bool strong = int(t / stroke) % 2 == 0;
            filter.run(noise.sample(), s.pitch);
            out[i] = filter.high() * decay(into, 30) * (strong ? 1 : 0.55) * std::min(1.0, into / 0.004);
        }
        break;
    case Sound::Kind::Music: {
        // A loop: the melody on a soft organ, the bass under it, a tick on every beat and a
        // thump on every bar. Every note ends inside its beats, so the end meets the start.
        const double beat = 60 / s.tempo;
        auto voice = [&](const std::vector<Note>& line, double level, double octave, bool repeat) {
            double start = 0;
            Osc o;
            for (size_t n = 0; start < length - 1e-9; n = (n + 1) % line.size()) {
                const Note& note = line[n];
                const double dur = note.beats * beat;
                const size_t from = size_t(std::lround(start * kSampleRate));
                const size_t end = std::min(count, size_t(std::lround((start + dur) * kSampleRate)));
                for (size_t i = from; i < end && note.hz > 0; ++i) {
                    const double t = time(i) - start;
                    const double env = shape(t, dur, 0.01, 0.04) * (0.6 + 0.4 * decay(t, 6));
                    out[i] += level * o.organ(note.hz * octave) * env;
                }
                start += dur;
                if (!repeat && n + 1 == line.size()) break;
            }
        };
        voice(s.notes, 0.5, 1, false);
        if (!s.bass.empty()) voice(s.bass, 0.4, 1, true);
        for (size_t i = 0; i < count; ++i) {
            const double t = time(i), into = std::fmod(t, beat);
            const bool bar = std::fmod(t, 4 * beat) < beat;
            filter.run(noise.sample(), 6000);
            double v = 0.12 * filter.high() * decay(into, 70);
            if (bar) v += 0.35 * std::sin(kTwoPi * sweep(110, 50, into / 0.1) * into) * decay(into, 14);
            out[i] += v * shape(into, beat, 0.001, 0.01);
        }
        break;
    }
    }
    for (size_t i = 0; i < count; ++i) out[i] *= shape(time(i), length, kEdge, kEdge);
}

}  // namespace

std::vector<float> synthesize(const Sound& sound) {
    std::vector<double> raw;
    render(sound, raw);
    double peak = 0;
    for (double v : raw) peak = std::max(peak, std::abs(v));
    std::vector<float> out(raw.size());
    const double gain = peak > 0 ? kPeak / peak : 0;
    for (size_t i = 0; i < raw.size(); ++i) out[i] = static_cast<float>(raw[i] * gain);
    return out;
}

std::vector<char> encodeMp3(const std::vector<float>& samples) {
    lame_global_flags* lame = lame_init();
    if (!lame) return {};
    lame_set_in_samplerate(lame, kSampleRate);
    lame_set_out_samplerate(lame, kSampleRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 96);
    lame_set_quality(lame, 5);
    lame_set_write_id3tag_automatic(lame, 0);
    // The tag in the first frame carries the encoder's delay and padding: gapless decoders
    // play exactly the samples given, which keeps the loops even.
    lame_set_bWriteVbrTag(lame, 1);
    std::vector<char> out;
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return out;
    }
    std::vector<unsigned char> buffer(samples.size() * 5 / 4 + 7200 + 16384);
    const int n = lame_encode_buffer_ieee_float(lame, samples.data(), nullptr, static_cast<int>(samples.size()),
                                                buffer.data(), static_cast<int>(buffer.size()));
    int flushed = n < 0 ? -1 : lame_encode_flush(lame, buffer.data() + n, static_cast<int>(buffer.size()) - n);
    if (n >= 0 && flushed >= 0) {
        out.assign(buffer.begin(), buffer.begin() + n + flushed);
        unsigned char tag[8192];
        const size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
        if (tagSize > 0 && tagSize <= out.size()) std::memcpy(out.data(), tag, tagSize);
    }
    lame_close(lame);
    return out;
}

}  // namespace assetgen
