// Writes the program's sound samples (WAV, 44100 Hz, 16-bit mono) into the
// folder given on the command line. Everything is computed here, so the
// output is the same byte for byte on every build.
//
// Tone samples snd0..snd9 hold whole cycles of a 440 Hz waveform (44 cycles,
// exactly 4410 frames), so the sound manager can loop them without a seam
// and resample them by f / 440 for any other pitch. They are written at the
// mixer's rate so that they load unconverted.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = std::numbers::pi;
constexpr int kToneCycles = 44;
constexpr int kToneFrames = kRate * kToneCycles / 440;  // 4410, exact

using Signal = std::vector<double>;  // -1..1

struct Partial {
    int harmonic;
    double amplitude;
};

// Harmonic series of one cycle; only partials well below the Nyquist
// frequency are kept so the tones stay clean when pitched up.
double cycle_value(const std::vector<Partial>& partials, double phase) {
    double v = 0.0;
    for (const Partial& p : partials) v += p.amplitude * std::sin(2.0 * kPi * p.harmonic * phase);
    return v;
}

std::vector<Partial> series(int max_harmonic, bool odd_only, double (*amp)(int)) {
    std::vector<Partial> out;
    for (int k = 1; k <= max_harmonic; ++k) {
        if (odd_only && k % 2 == 0) continue;
        out.push_back({k, amp(k)});
    }
    return out;
}

// Harmonics up to about 10 kHz.
constexpr int kMaxHarmonic = 22;

std::vector<Partial> shape_partials(int shape) {
    switch (shape) {
        case 0:  // sine
            return {{1, 1.0}};
        case 1:  // square
            return series(kMaxHarmonic, true, [](int k) { return 1.0 / k; });
        case 2:  // triangle
            return series(kMaxHarmonic, true, [](int k) { return ((k / 2) % 2 ? -1.0 : 1.0) / (k * k); });
        case 3:  // sawtooth
            return series(kMaxHarmonic, false, [](int k) { return 1.0 / k; });
        case 4:  // narrow pulse (duty 25 %)
            return series(kMaxHarmonic, false, [](int k) { return std::sin(kPi * k * 0.25) / k; });
        case 5:  // organ: octaves and fifths above the fundamental
            return {{1, 1.0}, {2, 0.6}, {3, 0.45}, {4, 0.3}, {6, 0.2}, {8, 0.15}};
        case 6:  // reed: odd harmonics, slowly falling
            return {{1, 1.0}, {3, 0.6}, {5, 0.45}, {7, 0.2}, {9, 0.15}, {11, 0.1}};
        case 7:  // brass: many strong harmonics
            return series(16, false, [](int k) { return k == 1 ? 1.0 : 0.95 / std::pow(k, 0.6); });
        case 8:  // flute: nearly pure with a breath of overtones
            return {{1, 1.0}, {2, 0.25}, {3, 0.08}, {4, 0.04}};
        default:  // 9, nasal: a formant around the fifth harmonic
            return {{1, 1.0}, {2, 0.2}, {4, 0.45}, {5, 0.6}, {6, 0.3}, {7, 0.1}};
    }
}

Signal normalise(Signal s, double peak) {
    double m = 0.0;
    for (double v : s) m = std::max(m, std::abs(v));
    if (m > 0.0)
        for (double& v : s) v *= peak / m;
    return s;
}

Signal tone_sample(int shape) {
    const auto partials = shape_partials(shape);
    Signal s(kToneFrames);
    for (int n = 0; n < kToneFrames; ++n) {
        // n * 440 / 44100 cycles; computed from integers so every cycle is alike.
        const double phase = static_cast<double>((n * 440) % kRate) / kRate;
        s[n] = cycle_value(partials, phase);
    }
    // Quiet enough that a three-note chord does not clip.
    return normalise(std::move(s), 0.3);
}

int frames_for_ms(double ms) { return static_cast<int>(std::lround(ms * kRate / 1000.0)); }

// Short linear fades so a one-shot sample starts and ends without a pop.
void fade(Signal& s, double in_ms, double out_ms) {
    const int a = std::min<int>(frames_for_ms(in_ms), static_cast<int>(s.size()));
    const int r = std::min<int>(frames_for_ms(out_ms), static_cast<int>(s.size()));
    for (int i = 0; i < a; ++i) s[i] *= static_cast<double>(i) / a;
    for (int i = 0; i < r; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / r;
}

// A deterministic noise source (no library random engine whose output could
// differ between implementations).
struct Noise {
    std::uint32_t state;
    double next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
};

// A struck, damped resonance with some noise: the body of every click.
void add_strike(Signal& s, double at_ms, double freq, double decay_ms, double noise_mix, double level,
                std::uint32_t seed) {
    Noise noise{seed};
    const int start = frames_for_ms(at_ms);
    double lowpassed = 0.0;
    for (int n = start; n < static_cast<int>(s.size()); ++n) {
        const double t = static_cast<double>(n - start) / kRate;
        const double env = std::exp(-t * 1000.0 / decay_ms);
        lowpassed += 0.5 * (noise.next() - lowpassed);
        const double tonal = std::sin(2.0 * kPi * freq * t);
        s[n] += level * env * ((1.0 - noise_mix) * tonal + noise_mix * lowpassed);
    }
}

struct ClickSpec {
    double length_ms;
    double freq;
    double decay_ms;
    double noise;
    double second_at_ms;  // 0: a single strike
};

// Twenty clicks that differ in pitch, length, brightness and rhythm.
// click2 is the ordinary key click: short, crisp and not tiring.
const ClickSpec kClicks[20] = {
    {25, 1200, 4.0, 0.20, 0},   {40, 520, 9.0, 0.10, 0},    {12, 2600, 1.6, 0.45, 0},
    {10, 4200, 1.0, 0.30, 0},   {45, 300, 12.0, 0.05, 0},   {30, 1800, 2.5, 0.60, 0},
    {35, 900, 3.0, 0.20, 14},   {20, 3200, 2.0, 0.10, 0},   {50, 700, 6.0, 0.40, 22},
    {15, 5200, 0.8, 0.70, 0},   {30, 1500, 5.0, 0.00, 0},   {40, 2200, 1.5, 0.30, 18},
    {25, 400, 4.0, 0.80, 0},    {18, 6000, 0.7, 0.20, 0},   {60, 1000, 10.0, 0.15, 0},
    {30, 2800, 1.2, 0.50, 12},  {16, 1900, 2.2, 0.25, 0},   {45, 650, 2.0, 0.35, 20},
    {22, 3600, 3.5, 0.05, 0},   {35, 250, 6.0, 0.60, 0},
};

Signal click_sample(int i) {
    const ClickSpec& c = kClicks[i];
    Signal s(frames_for_ms(c.length_ms), 0.0);
    add_strike(s, 0.0, c.freq, c.decay_ms, c.noise, 1.0, 12345u + 977u * static_cast<std::uint32_t>(i));
    if (c.second_at_ms > 0)
        add_strike(s, c.second_at_ms, c.freq * 1.5, c.decay_ms, c.noise, 0.7, 777u + static_cast<std::uint32_t>(i));
    fade(s, 0.2, 2.0);
    return normalise(std::move(s), 0.6);
}

// A tone whose frequency moves from f0 to f1, with harmonics.
void add_glide(Signal& s, double at_ms, double length_ms, double f0, double f1, const std::vector<Partial>& partials,
               double level) {
    const int start = frames_for_ms(at_ms);
    const int count = frames_for_ms(length_ms);
    double phase = 0.0;
    for (int i = 0; i < count && start + i < static_cast<int>(s.size()); ++i) {
        const double f = f0 + (f1 - f0) * i / count;
        const double env = std::sin(kPi * i / count);  // soft swell and fall
        s[start + i] += level * env * cycle_value(partials, phase);
        phase += f / kRate;
        phase -= std::floor(phase);
    }
}

Signal beep_sample() {
    Signal s(frames_for_ms(180), 0.0);
    const std::vector<Partial> p = {{1, 1.0}, {3, 0.25}, {5, 0.08}};
    for (std::size_t n = 0; n < s.size(); ++n) s[n] = cycle_value(p, std::fmod(1000.0 * n / kRate, 1.0));
    fade(s, 4, 10);
    return normalise(std::move(s), 0.5);
}

Signal echo_sample(const std::string& name) {
    Signal s;
    if (name == "eletter") {  // a light, high blip
        s.assign(frames_for_ms(45), 0.0);
        add_glide(s, 0, 45, 880, 880, {{1, 1.0}, {2, 0.15}}, 1.0);
    } else if (name == "ecapital") {  // two rising steps: the letter, raised
        s.assign(frames_for_ms(80), 0.0);
        add_glide(s, 0, 40, 660, 660, {{1, 1.0}, {2, 0.2}}, 1.0);
        add_glide(s, 40, 40, 1100, 1100, {{1, 1.0}, {2, 0.2}}, 1.0);
    } else if (name == "enumber") {  // a low, wooden knock
        s.assign(frames_for_ms(60), 0.0);
        add_strike(s, 0, 330, 14, 0.1, 1.0, 4242u);
        add_strike(s, 0, 660, 6, 0.0, 0.4, 4243u);
        fade(s, 0.3, 5);
    } else {  // esign: a falling buzz
        s.assign(frames_for_ms(70), 0.0);
        add_glide(s, 0, 70, 1300, 600, shape_partials(1), 1.0);
    }
    return normalise(std::move(s), 0.5);
}

Signal menu_sample() {  // a rising major arpeggio
    Signal s(frames_for_ms(420), 0.0);
    const std::vector<Partial> p = {{1, 1.0}, {2, 0.3}, {3, 0.1}};
    add_glide(s, 0, 180, 523.25, 523.25, p, 1.0);
    add_glide(s, 90, 180, 659.26, 659.26, p, 1.0);
    add_glide(s, 180, 240, 783.99, 783.99, p, 1.0);
    return normalise(std::move(s), 0.45);
}

void put_u16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void put_u32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool write_wav(const std::filesystem::path& path, const Signal& s) {
    std::string data;
    for (double v : s) {
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        put_u16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    std::string out = "RIFF";
    put_u32(out, static_cast<std::uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    put_u32(out, 16);
    put_u16(out, 1);  // PCM
    put_u16(out, 1);  // mono
    put_u32(out, kRate);
    put_u32(out, kRate * 2);
    put_u16(out, 2);
    put_u16(out, 16);
    out += "data";
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    out += data;

    // Write beside the target and rename, so a half-written file is never seen.
    const auto tmp = path.string() + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!f) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: gen_sounds OUTPUT_DIR\n", stderr);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = true;
    for (int shape = 0; shape < 10; ++shape)
        ok &= write_wav(dir / ("snd" + std::to_string(shape) + ".wav"), tone_sample(shape));
    for (int i = 0; i < 20; ++i) ok &= write_wav(dir / ("click" + std::to_string(i) + ".wav"), click_sample(i));
    ok &= write_wav(dir / "beep.wav", beep_sample());
    for (const char* name : {"eletter", "ecapital", "enumber", "esign"})
        ok &= write_wav(dir / (std::string(name) + ".wav"), echo_sample(name));
    ok &= write_wav(dir / "menu.wav", menu_sample());
    if (!ok) {
        std::fputs("gen_sounds: could not write the sound samples\n", stderr);
        return 1;
    }
    return 0;
}
