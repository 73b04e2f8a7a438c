#pragma once
// The main window and the application's shared state: queues, events, mode
// flags, controls, worker threads and the interpreter. Each subsystem
// defines its own operations of this class in its own folder.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/windowid.h>

#include "app/logic/language_files.h"
#include "engine/interpreter.h"
#include "input/logic/braille_input_handler.h"
#include "input/logic/input_field_owner.h"
#include "input/logic/input_hand_off.h"
#include "input/logic/key_buffer.h"
#include "language/memory_map.h"
#include "platform/event.h"
#include "platform/ctrl_key_probe.h"
#include "app/frame_wiring.h"
#include "app/window_services.h"
#include "console/interactive_console.h"
#include "console/program_runs.h"
#include "dialogs/dialog_services.h"
#include "platform/mixer.h"
#include "settings/logic/default_settings.h"
#include "speech/front_ends.h"
#include "speech/sound_manager.h"
#include "speech/speech_worker.h"

namespace tolvan {

class CloseHost;
class Debugger;
class EditorCommands;
class SettingsHost;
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
};

class MyFrame : public wxFrame, public WindowServices, public SpeechServices, public KeyboardServices {
    // ---- app: the settings, the start boxes and the close. Declared first:
    // the rest of the window is built reading them. Each host outlives its
    // controller.
    std::unique_ptr<SettingsHost> settings_host_;
    std::unique_ptr<WindowSettings> window_settings_;
    std::unique_ptr<StartBoxesHost> start_boxes_host_;
    std::unique_ptr<StartBoxes> start_boxes_;
    std::unique_ptr<CloseHost> close_host_;
    std::unique_ptr<WindowClose> window_close_;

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
    // What stays with the frame: the language files of the interface
    // language and the sound samples' folder.
    // Character to spoken name in the interface language; swapped whole, so
    // any thread may read it.
    PronunciationMapPtr pronunciation_map() const override { return std::atomic_load(&pronunciation_map_); }
    // Loads the language files of the interface language (construction only).
    void reload_language_files();
    std::filesystem::path sounds_directory;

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

    // ---- what a spoken dialog asks of its parent
    SpeechQueue& dialog_speech_queue() override { return *tts_queue; }
    SoundQueue& dialog_sound_queue() override { return sound_queue; }
    Event& dialog_interrupt_event() override { return *tts_interrupt_event; }
    bool speak_with_done(const std::string& text, std::function<void()> on_done) override;
    std::filesystem::path dialog_sounds_folder() const override { return sounds_directory; }
    Mixer* dialog_mixer() override { return mixer.get(); }
    // Keyboard services of a dialog's field: the keyboard's (frame_keyboard_services.cpp).
    bool dialog_is_braille_active() const override;
    void dialog_toggle_braille_keyboard() override;
    void dialog_toggle_key_echo() override;
    BrailleInputHandler* dialog_braille_handler() override;
    BrailleChordState dialog_chord_state() override;
    std::string dialog_key_echo_mode() const override;
    std::string& dialog_word_buffer() override;
    void dialog_process_char_echo(const std::string& ch) override;
    void dialog_play_char_type_sound(const std::string& ch) override;
    TextClipboard* dialog_clipboard() override;

    // ---- screen (console/): the output area, its review and LPRINT
    OutputArea& output_area() { return *output_area_; }
    VirtualScreen& virtual_screen() { return *virtual_screen_; }
    LinePrinter& line_printer() { return *line_printer_; }

private:
    std::unique_ptr<LinePrinter> line_printer_;
    std::unique_ptr<VirtualScreen> virtual_screen_;
    std::unique_ptr<OutputArea> output_area_;  // from the front-ends on (step 20)

public:
    // forward: OutputArea, LinePrinter, VirtualScreen (screen_forwards.cpp)
    void display_output(const std::string& text, bool add_newline = true, std::int64_t pitch = 56,
                        bool nonblocking = false, std::function<void()> completion_callback = {},
                        std::optional<std::int64_t> cursor_row = std::nullopt,
                        std::optional<std::int64_t> cursor_col = std::nullopt);
    void simple_append(const std::string& text);  // forward: OutputArea
    void erase_output();  // forward: OutputArea
    void clear_output_area();  // forward: OutputArea
    void queue_screen_append(std::string text);  // forward: OutputArea
    void flush_lprint_buffer();  // forward: LinePrinter
    void report_cursor_position();  // forward: VirtualScreen
    bool virtual_screen_field_key(wxKeyEvent& event);  // forward: VirtualScreen
    bool virtual_screen_window_key(wxKeyEvent& event);  // forward: VirtualScreen
    void virtual_screen_window_key_up(wxKeyEvent& event);  // forward: VirtualScreen
    const std::atomic<bool>& virtual_screen_active;  // forward: VirtualScreen
    bool& vs_pending;  // forward: VirtualScreen
    bool& input_was_paused_for_vs;  // forward: VirtualScreen

    // ---- conversational prompt
    void prepare_gui_for_conversational_input(bool announce_ready = true);  // forward: InteractiveConsole
    void reset_to_conversational_mode(bool speak_mode = true);              // forward: InteractiveConsole
    void announce_current_mode();                                           // forward: InteractiveConsole

    // Gives the keyboard to the window itself (the KeySink).
    void focus_window_keys();

    // ---- program files: the saved state and the save question, the program
    // between editor and interpreter, loading and saving
    SavedState& saved_state() { return *saved_state_; }
    ProgramSync& program_sync() { return *program_sync_; }
    ProgramLoading& program_loading() { return *program_loading_; }
    ProgramSaving& program_saving() { return *program_saving_; }
    // True once the window has begun to close.
    bool is_closing() const { return closing_; }
    // Waits until a typed command has returned and a run has ended (it is
    // stopped quietly, as a reset stops it); the lock keeps the interpreter
    // the loader's until it is done with it.
    std::unique_lock<std::mutex> take_interpreter_for_load();  // forward: ProgramRuns

    // ---- the menu: bar, accelerators and menu state from the menu table
    // (src/app/main_menu.h)
    MainMenu& menu() { return *menu_; }


    // ---- window modes
    void on_set_active_mode(const std::string& mode);  // forward: InteractiveConsole
    void on_toggle_window(wxCommandEvent& event);      // forward: InteractiveConsole
    void play_invalid_key_sound();                     // forward: InteractiveConsole

    // ---- Program menu commands that type or prepare a command
    // forward: InteractiveConsole
    void on_program_list(wxCommandEvent& event);
    void on_program_cont(wxCommandEvent& event);
    void on_program_dir(wxCommandEvent& event);
    void on_load_file_template(wxCommandEvent& event);
    void on_save_file_template(wxCommandEvent& event);

    // ---- program runs and run control: forward: ProgramRuns
    // Binds the run commands of the Program menu (init_menu calls it).
    void bind_run_commands();
    void run_program(std::optional<std::int64_t> start_line = std::nullopt);
    void trigger_run_from_thread(std::optional<std::int64_t> start_line = std::nullopt);
    void continue_program();
    void start_execution_from_current_pos();
    void on_interrupt_program();
    void on_pause_program();
    void on_resume_program();
    void on_clear_memory();
    void set_interpreter_running_state(bool is_running, std::optional<std::string> reason = std::nullopt);
    void set_interpreter_running_state_on_main_thread(bool state, std::optional<std::string> reason = std::nullopt);

    // ---- editor commands and the debugger (src/editor)
    EditorCommands& editor_commands() { return *editor_commands_; }
    Debugger& debugger() { return *debugger_; }
    void on_report_position(wxCommandEvent& event);  // forward: editor commands
    void on_find_text(wxCommandEvent& event);  // forward: editor commands
    void on_find_next(wxCommandEvent& event);  // forward: editor commands
    void on_find_prev(wxCommandEvent& event);  // forward: editor commands
    void on_goto_line(wxCommandEvent& event);  // forward: editor commands
    void announce_editor_current_line();  // forward: editor commands
    void prune_breakpoints();  // forward: debugger
    std::optional<std::int64_t> get_stopped_line_number();  // forward: debugger
    bool move_editor_to_program_line(std::int64_t line_number);  // forward: debugger

    // ---- activation
    void on_activate(wxActivateEvent& event);  // forward: InteractiveConsole

    // ---- online services (their bodies come with the update check and the ping)
    void delayed_update_check();
    void send_analytics(const std::string& action, const std::string& data);

    bool interpreter_busy() const;  // forward: ProgramRuns

    // ---- program runs and the interactive console (src/console): the
    // controllers, built first (the forwards below bind to them)
    ProgramRuns& runs() { return *runs_; }
    InteractiveConsole& console() { return *console_; }
    // The teardown has begun: waits on other threads give up.
    bool closing() const { return closing_.load(); }

private:
    friend class ConsoleWiring;
    std::unique_ptr<ProgramRuns> runs_ = make_program_runs(*this);
    std::unique_ptr<InteractiveConsole> console_ = make_interactive_console(*this);

public:
    std::atomic<bool>& interpreter_is_running = runs_->interpreter_is_running();        // forward: ProgramRuns
    std::atomic<bool>& typed_command_running = runs_->typed_command_running();          // forward: ProgramRuns
    std::atomic<bool>& program_is_paused_by_user = runs_->program_is_paused_by_user();  // forward: ProgramRuns
    std::atomic<bool>& start_in_step_mode = runs_->start_in_step_mode();                // forward: ProgramRuns
    std::atomic<bool>& close_after_stop = runs_->close_after_stop();                    // forward: ProgramRuns
    Event& pause_event = runs_->pause_event();                                          // forward: ProgramRuns
    std::mutex& loop_line_mutex = runs_->driver_mutex();                                // forward: ProgramRuns
    // Set when the runs controller makes them.
    MemoryMap* memory_map = nullptr;         // forward: ProgramRuns
    TolvanInterpreter* interpreter = nullptr;  // forward: ProgramRuns
    std::string mode_before_run = "conversational";  // GUI thread; moves with: runs
    const std::string& active_mode = console_->active_mode();  // forward: InteractiveConsole
    const int& mode_switches = console_->mode_switches();      // forward: InteractiveConsole

    // ---- fields (names as the rest of the window knows them)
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


    // console
    // ---- input: the keyboard and the input line (src/input). Built with the
    // frame, before anything that may call them.
    Keyboard& keyboard() { return *keyboard_; }
    InputLine& input_line() { return *input_line_; }
    // Forwards to them for the parts of the window still using the old names.
    void on_key_down(wxKeyEvent& event);                  // forward: input
    void on_key_up(wxKeyEvent& event);                    // forward: input
    void on_char(wxKeyEvent& event);                      // forward: input
    void publish_held_keys();                             // forward: input
    std::string get_key_buffer();                         // forward: input
    std::int64_t get_inp_keyboard_state(std::int64_t port);  // forward: input
    void on_set_echo_mode(const std::string& mode);       // forward: input
    void on_set_keyboard_type(const std::string& mode);   // forward: input
    void process_char_echo(const std::string& ch);        // forward: input
    void speak_character(const std::string& ch, bool is_deletion = false);  // forward: input
    void update_word_buffer(const std::string& ch);       // forward: input
    void trigger_word_speak();                            // forward: input
    void toggle_key_echo(bool from_editor = false);       // forward: input
    void toggle_braille_keyboard();                       // forward: input
    bool is_braille_currently_active() const;             // forward: input
    void clear_input_field();                             // forward: input
    void prepare_gui_for_line_edit(const std::string& line_text);  // forward: input
    std::vector<std::string> get_user_input(const std::optional<std::string>& prompt,
                                            const std::vector<InputVarDescriptor>& vars);  // forward: input

private:
    std::unique_ptr<InputHost> input_host_;
    std::unique_ptr<Keyboard> keyboard_;
    std::unique_ptr<InputLine> input_line_;

public:
    std::string& key_echo_mode;                           // forward: input
    std::string& keyboard_mode;                           // forward: input
    double& last_toggle_time;                             // forward: input
    std::string& word_buffer;                             // forward: input
    std::unique_ptr<BrailleInputHandler>& braille_handler;  // forward: input
    std::set<int>& active_braille_keys;                   // forward: input
    std::set<int>& braille_chord_keys;                    // forward: input
    bool& braille_chord_processed;                        // forward: input
    std::set<int>& pressed_arrows;                        // forward: input
    std::set<int>& held_action_keys;                      // forward: input
    bool& space_is_down;                                  // forward: input
    bool& shift_is_down;                                  // forward: input
    std::mutex& key_buffer_lock;                          // forward: input
    KeyBufferValue& last_key_pressed;                     // forward: input
    std::atomic<bool>& inline_input_active;               // forward: input
    std::atomic<bool>& line_edit_mode;                    // forward: input
    InputHandOff& input_hand_off;                         // forward: input
    InputFieldOwner& input_field_owner;                   // forward: input
    std::shared_ptr<TextClipboard>& text_clipboard;       // forward: input


    // moves with: menu. Read only by bind_run_commands, which the menu
    // table replaced and nothing calls; they go together.
    wxMenuItem* run_item = nullptr;
    wxMenuItem* interrupt_item = nullptr;
    wxMenuItem* pause_item = nullptr;
    wxMenuItem* clear_memory_item = nullptr;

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
    PronunciationMapPtr pronunciation_map_ = std::make_shared<const PronunciationMap>();
    // editor commands and the debugger
    std::unique_ptr<EditorCommands> editor_commands_;
    std::unique_ptr<Debugger> debugger_;
    std::unique_ptr<OneShotTimers> timers_;
    std::unique_ptr<FocusWatch> focus_watch_;
    // menu
    std::unique_ptr<MenuHost> menu_host_;
    std::unique_ptr<MainMenu> menu_;
    std::atomic<bool> closing_{false};
    bool workers_stopped_ = false;

    // ---- program files (built in this order; the host first, gone last)
    std::unique_ptr<ProgramFilesHost> program_files_host_;
    std::unique_ptr<SavedState> saved_state_;
    std::unique_ptr<ProgramSync> program_sync_;
    std::unique_ptr<ProgramLoading> program_loading_;
    std::unique_ptr<ProgramSaving> program_saving_;
};

}  // namespace tolvan
