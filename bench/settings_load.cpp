// The settings load the window does before it is shown, with voice matching
// on the espeak-ng backend: the per-user folder, reading settings.json over
// the defaults, a temporary voice object listing the installed voices, and
// the save. Timed for a first start and for an ordinary start whose stored
// voice is gone. Run with SDL_AUDIODRIVER=dummy on a machine without sound.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "window/logic/app_constants.h"
#include "language/atomic_file.h"
#include "platform/user_dirs.h"
#include "platform/voice.h"
#include "settings_store/settings_file.h"
#include "settings_store/voice_matching.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// What MyFrame::init_settings does, without the window.
double init_settings_ms() {
    const auto t0 = Clock::now();
    const fs::path config_dir = tolvan::base_config_dir();
    tolvan::remove_stale_temporaries(config_dir);
    const fs::path file = config_dir / "settings.json";
    tolvan::SettingsLoad load =
        tolvan::load_settings_file(file, tolvan::documents_dir() / "Tolvan Basic", tolvan::APP_VERSION);
    std::optional<std::string> stored;
    if (load.settings["voice_name"].is_string()) stored = load.settings["voice_name"].get<std::string>();
    auto platform = tolvan::make_speech_platform("espeak");
    const auto voice = tolvan::pick_matching_voice_name("cs", stored, *platform);
    platform.reset();
    if (voice) {
        load.settings["voice_name"] = *voice;
        load.needs_save = true;
    }
    if (load.needs_save) tolvan::save_settings_file(file, load.settings);
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-40s min %.2f ms, median %.2f ms, max %.2f ms (%zu runs)\n", what, ms.front(), ms[ms.size() / 2],
                ms.back(), ms.size());
}

}  // namespace

int main() {
    const fs::path home = fs::temp_directory_path() / ("tolvan-settings-bench-" + std::to_string(::getpid()));
    fs::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    const fs::path file = home / "config" / "Fendor" / "TolvanBasicInterpreter" / "settings.json";

    // The very first call also starts espeak-ng and opens the audio device,
    // which the speech worker would otherwise do a moment later.
    std::vector<double> first_start;
    std::vector<double> gone_voice;
    for (int i = 0; i < 20; ++i) {
        fs::remove(file);
        first_start.push_back(init_settings_ms());
        tolvan::Settings s = tolvan::load_settings_file(file, home, tolvan::APP_VERSION).settings;
        s["voice_name"] = "espeak-ng:no-such-voice";
        tolvan::save_settings_file(file, s);
        gone_voice.push_back(init_settings_ms());
    }
    std::printf("first run (process start included): %.2f ms\n", first_start.front());
    std::printf("voice chosen for Czech: %s\n",
                tolvan::load_settings_file(file, home, tolvan::APP_VERSION).settings["voice_name"].dump().c_str());
    report("first start (no settings.json)", first_start);
    report("stored voice gone (matched and saved)", gone_voice);
    fs::remove_all(home);
    return 0;
}
