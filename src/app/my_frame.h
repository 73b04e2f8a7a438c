#pragma once
// The main window: it owns the controls, the speech and sound workers and
// one controller per subsystem, builds and wires them in order, and hands
// each event to the controller that owns it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <wx/frame.h>

#include "platform/event.h"
#include "app/frame_wiring.h"
#include "window/window_services.h"
#include "dialogs/dialog_services.h"
#include "online/online_config.h"
#include "settings_store/default_settings.h"
#include "speech/sound_manager.h"
#include "speech/speech_worker.h"

class wxPanel;
class wxTextCtrl;

namespace tolvan {

class AboutBox;
class HelpCommands;
class CtrlKeyProbe;
class FrontEnds;
class InteractiveConsole;
class Mixer;
class ProgramRuns;
struct InterpreterOptions;
class CloseHost;
class Debugger;
class EditorCommands;
class SettingsHost;
class SettingsCommand;
class StartBoxes;
class StartBoxesHost;
class WindowClose;
class WindowSettings;
class FocusWatch;
class InputHost;
class InputLine;
class Keyboard;
class KeySink;
class LinePrinter;
class MainMenu;
class MenuHost;
class FrameHosts;
class OneShotTimers;
class OutputArea;
class ProgramFilesHost;
class ProgramLoading;
class ProgramSaving;
class ProgramSync;
class SavedState;
class TextClipboard;
class VirtualScreen;
class OnlineServices;
class UpdateCheck;
class UpdateHost;
class InstallerLauncher;
class CatalogCommand;
class CatalogCommandHost;
class CatalogDownload;
class CatalogDownloadHost;
class CatalogHost;

// What a test may replace when it builds a window; the program passes none.
struct FrameOptions {
    // The speech backend; empty: the one TOLVAN_SPEECH names.
    SpeechWorker::PlatformFactory make_speech_platform;
    // The pause before the greeting (the Part's 0.5 s).
    double greeting_pause_seconds = 0.5;
    // The first-run question and the after-update notice; off for tests
    // that are about something else.
    bool show_start_boxes = true;
    // Where the first-run question reads Ctrl; empty: the display's.
    std::function<std::unique_ptr<CtrlKeyProbe>()> make_ctrl_key_probe;
    // The online services' trust store and host; the program's are the
    // system bundle and the build's (or the environment's) host.
    OnlineConfig online;
    // What starts a verified installer; empty: this system's (which says
    // that automatic installation is not supported).
    std::function<std::unique_ptr<InstallerLauncher>()> make_installer_launcher;
};

class MyFrame : public wxFrame, public WindowServices, public SpeechServices, public KeyboardServicesOwner {
public:
    MyFrame(wxWindow* parent, const wxString& title, bool is_post_update_restart = false,
            FrameOptions options = {});
    ~MyFrame() override;

    // ---- calls to the GUI thread: safe from any thread; a call whose window
    // is gone does nothing; one that fails is reported (report_failure)
    void post(std::function<void()> fn) override;
    void post_delayed(int ms, std::function<void()> fn) override;
    bool on_gui_thread() const override;
    // "ERROR: <the failure's text>" heard and shown; the window goes on (GUI
    // thread). No failure may unwind through the toolkit's loop.
    void report_failure(const std::exception_ptr& failure) override;
    // A daemon thread waits for `done` (at most `limit_seconds` when given)
    // and then posts `fn`; the waiting never holds up the GUI thread.
    void post_when_set(std::shared_ptr<Event> done, std::optional<double> limit_seconds, std::function<void()> fn) override;

    // ---- app: the settings, the start boxes and the close
    WindowSettings& window_settings() { return *window_settings_; }
    StartBoxes& start_boxes() { return *start_boxes_; }
    WindowClose& window_close() { return *window_close_; }
    SettingsSnapshot settings() const override;
    // A voice object as the speech worker would make it (the test's, else
    // the one TOLVAN_SPEECH names); the Ctrl probe of a start box.
    std::unique_ptr<SpeechPlatform> make_speech_platform() const;
    std::unique_ptr<CtrlKeyProbe> make_box_ctrl_key_probe() const;
    // Stops every worker thread and saves the memory; once (teardown).
    void stop_workers();
    // True once the window has begun to close; waits on other threads then
    // give up.
    bool is_closing() const { return closing_; }
    bool closing() const { return closing_.load(); }
    // What stays with the frame: the language files of the interface
    // language and the sound samples' folder (sounds_directory).
    // Character to spoken name in the interface language; swapped whole, so
    // any thread may read it.
    PronunciationMapPtr pronunciation_map() const override { return std::atomic_load(&pronunciation_map_); }
    // Loads the language files of the interface language (construction only).
    void reload_language_files();

    // ---- speech front-ends (any thread)
    void speak(const std::string& text) override;
    void announce(const std::string& text, std::int64_t pitch = 56) override;
    // Shows the text and speaks it; once spoken, the callback is posted and
    // "ready" adds "Ready", "mode" adds "Interactive mode" (neither, with no
    // callback: the text is only spoken, cutting what is said).
    void notify(const std::string& text, std::function<void()> callback = {},
                const std::string& announce_after = "ready") override;
    // The spoken error box owned by this window (GUI thread); returns when
    // it is closed. No title: "Error".
    void show_error_dialog(const std::string& message, std::optional<std::string> title = std::nullopt) override;
    SpeechQueue& speech_queue() override { return *tts_queue; }
    SoundQueue& sounds() override { return sound_queue; }
    Event& speech_interrupt() override { return *tts_interrupt_event; }
    wxWindow* window() override { return this; }

    // ---- what a spoken dialog asks of its parent; its field's keyboard
    // services are the keyboard's (frame_keyboard_services.cpp)
    SpeechQueue& dialog_speech_queue() override { return *tts_queue; }
    SoundQueue& dialog_sound_queue() override { return sound_queue; }
    Event& dialog_interrupt_event() override { return *tts_interrupt_event; }
    bool speak_with_done(const std::string& text, std::function<void()> on_done) override;
    std::filesystem::path dialog_sounds_folder() const override { return sounds_directory; }
    Mixer* dialog_mixer() override { return mixer.get(); }
    KeyboardServices& keyboard_services() override { return *keyboard_services_; }

    // ---- the controllers, each with its subsystem's folder: the screen
    // (console/: the output area, its review, LPRINT, program runs and the
    // interactive console), input/, the program files and the editor
    // (editor/), File > Settings, Help, About, the online services and the
    // catalog (online/), and the menu (MainMenu, from the menu table)
    OutputArea& output_area() { return *output_area_; }
    VirtualScreen& virtual_screen() { return *virtual_screen_; }
    LinePrinter& line_printer() { return *line_printer_; }
    ProgramRuns& runs() { return *runs_; }
    InteractiveConsole& console() { return *console_; }
    Keyboard& keyboard() { return *keyboard_; }
    InputLine& input_line() { return *input_line_; }
    // Gives the keyboard to the window itself (the KeySink).
    void focus_window_keys();
    SavedState& saved_state() { return *saved_state_; }
    ProgramSync& program_sync() { return *program_sync_; }
    ProgramLoading& program_loading() { return *program_loading_; }
    ProgramSaving& program_saving() { return *program_saving_; }
    EditorCommands& editor_commands() { return *editor_commands_; }
    Debugger& debugger() { return *debugger_; }
    SettingsCommand& settings_command() { return *settings_command_; }
    HelpCommands& help_commands() { return *help_commands_; }
    AboutBox& about_box() { return *about_box_; }
    OnlineServices& online() { return *online_; }
    UpdateCheck& update_check() { return *update_check_; }
    void send_analytics(const std::string& action, const std::string& data);
    CatalogHost& catalog_host() { return *catalog_host_; }
    CatalogCommand& catalog_command() { return *catalog_command_; }
    CatalogDownload& catalog_download() { return *catalog_download_; }
    MainMenu& menu() { return *menu_; }

    // ---- members, in the order they are built: the settings, the start
    // boxes and the close first (the rest of the window is built reading
    // them); each host outlives its controller.
private:
    std::unique_ptr<SettingsHost> settings_host_;
    std::unique_ptr<WindowSettings> window_settings_;
    std::unique_ptr<StartBoxesHost> start_boxes_host_;
    std::unique_ptr<StartBoxes> start_boxes_;
    std::unique_ptr<CloseHost> close_host_;
    std::unique_ptr<WindowClose> window_close_;

public:
    std::filesystem::path sounds_directory;

private:
    friend class ConsoleWiring;
    std::unique_ptr<LinePrinter> line_printer_;
    std::unique_ptr<VirtualScreen> virtual_screen_;
    std::unique_ptr<OutputArea> output_area_;  // from the front-ends on (step 20)
    std::unique_ptr<SettingsCommand> settings_command_;
    std::unique_ptr<AboutBox> about_box_;
    std::unique_ptr<HelpCommands> help_commands_;
    std::unique_ptr<OnlineServices> online_;
    std::unique_ptr<UpdateHost> update_host_;
    std::unique_ptr<UpdateCheck> update_check_;
    std::unique_ptr<CatalogHost> catalog_host_;
    std::unique_ptr<CatalogDownloadHost> catalog_download_host_;
    std::unique_ptr<CatalogDownload> catalog_download_;
    std::unique_ptr<CatalogCommandHost> catalog_command_host_;
    std::unique_ptr<CatalogCommand> catalog_command_;
    std::unique_ptr<ProgramRuns> runs_;
    std::unique_ptr<InteractiveConsole> console_;

public:
    // The speech and sound workers (names as the rest of the window knows them).
    std::unique_ptr<FrameHosts> hosts;
    std::unique_ptr<SpeechWorker> tts_worker;   // owns tts_queue and the speech events
    SpeechQueue* tts_queue = nullptr;
    SoundQueue sound_queue;
    std::atomic<double> sound_volume_level{1.0};
    std::unique_ptr<Mixer> mixer;
    std::unique_ptr<SoundManager> sound_manager;
    std::unique_ptr<FrontEnds> front_ends;
    Event* tts_interrupt_event = nullptr;
    Event* tts_thread_stop_event = nullptr;
    std::shared_ptr<std::atomic<bool>> first_key_after_mode_change = std::make_shared<std::atomic<bool>>(false);

private:
    // The keyboard and the input line: built with the frame, before
    // anything that may call them.
    std::unique_ptr<InputHost> input_host_;
    std::unique_ptr<Keyboard> keyboard_;
    std::unique_ptr<InputLine> input_line_;
    std::unique_ptr<KeyboardServices> keyboard_services_;  // over the two above

public:
    // controls
    wxPanel* panel = nullptr;
    wxTextCtrl* editor = nullptr;
    wxTextCtrl* output_text = nullptr;
    wxTextCtrl* input_field = nullptr;
    KeySink* key_sink = nullptr;

private:
    void start_threads_and_interpreter();
    void build_controls();
    void bind_events();
    InterpreterOptions interpreter_wiring();

    FrameOptions options_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // A thread that waits and then posts (post_when_set) posts only while
    // this is open. It closes before the window goes, and the application
    // outlives the window, so no post reaches a toolkit being torn down.
    struct PostGate {
        std::mutex mutex;
        bool open = true;
    };
    std::shared_ptr<PostGate> post_gate_ = std::make_shared<PostGate>();
    PronunciationMapPtr pronunciation_map_ = std::make_shared<const PronunciationMap>();
    std::unique_ptr<EditorCommands> editor_commands_;
    std::unique_ptr<Debugger> debugger_;
    std::unique_ptr<OneShotTimers> timers_;
    std::unique_ptr<FocusWatch> focus_watch_;
    std::unique_ptr<MenuHost> menu_host_;
    std::unique_ptr<MainMenu> menu_;
    std::atomic<bool> closing_{false};
    bool workers_stopped_ = false;
    // The program files, built in this order (the host first, gone last).
    std::unique_ptr<ProgramFilesHost> program_files_host_;
    std::unique_ptr<SavedState> saved_state_;
    std::unique_ptr<ProgramSync> program_sync_;
    std::unique_ptr<ProgramLoading> program_loading_;
    std::unique_ptr<ProgramSaving> program_saving_;
};

}  // namespace tolvan
