#pragma once
// The window's settings: loaded at start-up, held as an immutable snapshot
// that is swapped whole (any thread reads it), saved, and applied to the
// parts that follow them; errors found before the window can speak are
// kept until it can.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "settings_store/default_settings.h"

namespace tolvan {

class SettingsHost;
class WindowServices;

class WindowSettings {
public:
    WindowSettings(WindowServices& window, SettingsHost& host);
    ~WindowSettings();
    WindowSettings(const WindowSettings&) = delete;
    WindowSettings& operator=(const WindowSettings&) = delete;

    // Any thread.
    SettingsSnapshot settings() const { return std::atomic_load(&settings_); }
    void replace_settings(Settings settings);
    // Volume, programs folder (created when missing) and the voice settings
    // request.
    void apply_settings();
    // Loads settings.json (construction only): the stored values over the
    // defaults, the first start, the user id, the version and the voice.
    void init_settings();
    // Writes the settings to settings_file; a failure is reported in the
    // spoken error box. False when the file was not written.
    bool save_settings();
    // A voice that speaks `lang_code` when the stored voice does not (and,
    // for a stored voice that is gone, the system's default does not
    // either); none keeps the stored one.
    std::optional<std::string> pick_matching_voice_name(const std::string& lang_code,
                                                        const std::optional<std::string>& current_voice);

    const std::filesystem::path& settings_file() const { return settings_file_; }
    bool is_first_run() const { return is_first_run_; }
    // GUI thread.
    const std::filesystem::path& programs_folder() const { return programs_folder_; }
    void set_programs_folder(std::filesystem::path folder);

    // The error box, or while the window is built (before the speech runs)
    // a list that show_startup_errors shows once it does.
    void report_error(const std::string& message);
    void show_startup_errors();

private:
    WindowServices& window_;
    SettingsHost& host_;
    SettingsSnapshot settings_;
    std::filesystem::path settings_file_;
    bool is_first_run_ = false;
    std::filesystem::path programs_folder_;
    std::vector<std::string> startup_errors_;
    bool startup_errors_shown_ = false;
};

}  // namespace tolvan
