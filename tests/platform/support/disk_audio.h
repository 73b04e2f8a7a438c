#pragma once
// Helpers for tests that play through SDL's "disk" audio driver, which
// writes the mixed output (signed 16-bit, interleaved) to a file in real time.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include <unistd.h>

namespace tolvan::audio_test {

// Points SDL at the disk driver; call before tolvan::audio::open().
inline std::filesystem::path use_disk_driver(const std::string& tag) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("tolvan_disk_audio_" + tag + "_" + std::to_string(::getpid()) + ".raw");
    std::filesystem::remove(file);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    return file;
}

// The first channel of the recorded output.
inline std::vector<double> read_first_channel(const std::filesystem::path& file, int channels) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<double> out;
    const std::size_t frame = sizeof(std::int16_t) * static_cast<std::size_t>(channels);
    for (std::size_t i = 0; i + frame <= bytes.size(); i += frame) {
        std::int16_t v;
        std::memcpy(&v, bytes.data() + i, sizeof v);
        out.push_back(v);
    }
    return out;
}

struct Span {
    std::size_t first = 0;
    std::size_t last = 0;  // one past
    bool empty() const { return last <= first; }
    std::size_t size() const { return empty() ? 0 : last - first; }
};

// From the first to the last value whose magnitude exceeds `threshold`.
inline Span audible_span(const std::vector<double>& x, double threshold) {
    Span s;
    bool found = false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (std::abs(x[i]) > threshold) {
            if (!found) s.first = i;
            found = true;
            s.last = i + 1;
        }
    }
    return s;
}

// Magnitude of one frequency over a stretch (Goertzel).
inline double magnitude_at(const std::vector<double>& x, std::size_t first, std::size_t last, double freq,
                           double rate) {
    const double w = 2.0 * std::numbers::pi * freq / rate;
    const double coeff = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        const double s0 = x[i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - coeff * s1 * s2)) / static_cast<double>(last - first);
}

// The strongest frequency between lo and hi, in steps of `step` Hz.
inline double peak_frequency(const std::vector<double>& x, std::size_t first, std::size_t last, double rate,
                             double lo, double hi, double step) {
    double best = lo, best_mag = -1.0;
    for (double f = lo; f <= hi; f += step) {
        const double m = magnitude_at(x, first, last, f, rate);
        if (m > best_mag) {
            best_mag = m;
            best = f;
        }
    }
    return best;
}

}  // namespace tolvan::audio_test
