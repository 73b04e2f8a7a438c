// The window's settings: loading at start-up, saving, applying, and the voice
// that fits the interface language.
#include "settings/window_settings.h"

#include <system_error>

#include "window/logic/app_constants.h"
#include "window/window_services.h"
#include "language/atomic_file.h"
#include "language/exception_text.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "platform/user_dirs.h"
#include "settings/logic/settings_choices.h"
#include "settings/settings_host.h"
#include "settings_store/settings_file.h"
#include "settings_store/voice_matching.h"

namespace tolvan {

WindowSettings::WindowSettings(WindowServices& window, SettingsHost& host) : window_(window), host_(host) {}

WindowSettings::~WindowSettings() = default;

void WindowSettings::init_settings() {
    const std::filesystem::path config_dir = base_config_dir();
    remove_stale_temporaries(config_dir);
    settings_file_ = config_dir / "settings.json";
    programs_folder_ = documents_dir() / "Tolvan Basic";
    SettingsLoad load = load_settings_file(settings_file_, programs_folder_, APP_VERSION);
    is_first_run_ = load.is_first_run;
    if (load.error) {
        report_error(format_message(_("Error reading settings, using default values: %s"),
                                    std::vector<MessageArg>{*load.error}));
    }
    bool changed = load.needs_save;
    std::optional<std::string> stored_voice;
    if (const auto it = load.settings.find("voice_name"); it != load.settings.end() && it->is_string())
        stored_voice = it->get<std::string>();
    const auto voice = pick_matching_voice_name(interface_language_of(load.settings), stored_voice);
    if (voice && !voice->empty()) {
        load.settings["voice_name"] = *voice;
        changed = true;
    }
    replace_settings(std::move(load.settings));
    // The first start, a new id or version and the voice are written at once,
    // in one save: the file ends the same as after one save per step.
    if (changed) save_settings();
    apply_settings();
}

std::optional<std::string> WindowSettings::pick_matching_voice_name(const std::string& lang_code,
                                                                    const std::optional<std::string>& current_voice) {
    // A voice object of its own, made and dropped here before the speech
    // worker starts; the worker's voice is never touched.
    try {
        std::unique_ptr<SpeechPlatform> platform = host_.make_speech_platform();
        if (!platform) return std::nullopt;
        return tolvan::pick_matching_voice_name(lang_code, current_voice, *platform);
    } catch (...) {
        return std::nullopt;
    }
}

void WindowSettings::replace_settings(Settings s) {
    std::atomic_store(&settings_, SettingsSnapshot(std::make_shared<const Settings>(std::move(s))));
    host_.settings_changed();
}

bool WindowSettings::save_settings() {
    try {
        save_settings_file(settings_file_, *settings());
        return true;
    } catch (const std::exception& e) {
        report_error(format_message(_("Error saving settings: %s"), std::vector<MessageArg>{exception_text(e)}));
        return false;
    }
}

void WindowSettings::apply_settings() {
    const SettingsSnapshot s = settings();
    host_.set_sound_volume(setting_number(*s, "sound_volume", 100) / 100.0);
    // A folder changed in the settings is used at once. An empty or missing
    // setting leaves the folder the window has.
    const std::string folder = setting_text(*s, "programs_folder", "");
    if (!folder.empty()) programs_folder_ = folder;
    std::error_code ec;
    if (!programs_folder_.empty() && !std::filesystem::is_directory(programs_folder_, ec)) {
        std::filesystem::create_directories(programs_folder_, ec);
        // The start goes on without the folder; saving will name the problem.
        if (ec) {
            report_error(format_message(_("Cannot create the programs folder %(path)s: %(error)s"),
                                        NamedArgs{{"path", programs_folder_.string()}, {"error", system_error_text(ec)}}));
        }
    }
    host_.programs_folder_changed(programs_folder_);
    host_.settings_changed();
    host_.apply_voice_settings();
}

void WindowSettings::set_programs_folder(std::filesystem::path folder) { programs_folder_ = std::move(folder); }

void WindowSettings::report_error(const std::string& message) {
    if (!startup_errors_shown_) {
        startup_errors_.push_back(message);
        return;
    }
    window_.show_error_dialog(message);
}

void WindowSettings::show_startup_errors() {
    startup_errors_shown_ = true;
    std::vector<std::string> errors;
    errors.swap(startup_errors_);
    for (const auto& message : errors) window_.show_error_dialog(message);
}

}  // namespace tolvan
