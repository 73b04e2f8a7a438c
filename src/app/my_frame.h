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

#include "app/logic/cursor_key_map.h"
#include "app/logic/language_files.h"
#include "engine/interpreter.h"
#include "input/logic/braille_input_handler.h"
#include "input/logic/arrow_combos.h"
#include "input/logic/keyboard_ports.h"
#include "input/logic/input_field_owner.h"
#include "input/logic/input_hand_off.h"
#include "input/logic/key_buffer.h"
#include "language/memory_map.h"
#include "platform/event.h"
#include "platform/ctrl_key_probe.h"
#include "app/start_boxes.h"
#include "app/window_services.h"
#include "dialogs/dialog_services.h"
#include "platform/mixer.h"
#include "settings/logic/default_settings.h"
#include "speech/front_ends.h"
#include "speech/sound_manager.h"
#include "speech/speech_worker.h"

namespace tolvan {

class Debugger;
class DisplayOutput;
class EditorCommands;
class FocusWatch;
class KeySink;
class MainMenu;
class MenuHost;
class FrameHosts;
class OneShotTimers;
class PrintSink;
class ProgramFilesHost;
class ProgramLoading;
class ProgramSaving;
class ProgramSync;
class SavedState;
class TextClipboard;
struct ReviewReply;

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

    // ---- settings (immutable snapshot, swapped whole)
    SettingsSnapshot settings() const override { return std::atomic_load(&settings_); }
    void replace_settings(Settings settings);
    // Volume, programs folder (created when missing) and the voice settings
    // request.
    void apply_settings();
    // Loads settings.json (construction only): the stored values over the
    // defaults, the first start, the user id, the version and the voice.
    void init_settings();
    // Writes the settings to settings_file; a failure is reported in the
    // spoken error box.
    void save_settings();
    // A voice that speaks `lang_code` when neither the stored voice nor the
    // system's default serves; none keeps the stored one.
    std::optional<std::string> pick_matching_voice_name(const std::string& lang_code,
                                                        const std::optional<std::string>& current_voice);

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
    // Keyboard services of a dialog's field (frame_keyboard_services.cpp).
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

    // ---- output screen (display_output on any thread, the rest on the GUI thread)
    void display_output(const std::string& text, bool add_newline = true, std::int64_t pitch = 56,
                        bool nonblocking = false, std::function<void()> completion_callback = {},
                        std::optional<std::int64_t> cursor_row = std::nullopt,
                        std::optional<std::int64_t> cursor_col = std::nullopt);
    void simple_append(const std::string& text);
    void insert_text_at_position(const std::string& text, std::int64_t row, std::int64_t col);
    void erase_output();
    // The screen text as the output area shows it (GUI thread).
    std::string output_screen_text() const;
    // Empties the output area (GUI thread); every change of it goes through
    // here or the two operations above, so the screen text stays one.
    void clear_output_area();
    // Any thread: an append or a positioned write for the screen. Writes
    // queued before the GUI thread gets to them are applied together, with
    // one update of the control, so a flood of output never holds up keys.
    void queue_screen_append(std::string text);
    void queue_screen_insert(std::string text, std::int64_t row, std::int64_t col);

    // ---- conversational loop and prompt
    void conversational_loop();
    // The start-up action that applies: "conversational", "menu" or "catalog".
    std::string startup_action() const;
    void prepare_gui_for_conversational_input(bool announce_ready = true);
    void reset_to_conversational_mode(bool speak_mode = true);
    void announce_current_mode();

    // ---- input field
    void on_input_field_key_down(wxKeyEvent& event);
    void on_input_field_char(wxKeyEvent& event);
    void on_input_field_key_up(wxKeyEvent& event);
    void on_input_field_text(wxCommandEvent& event);
    // Enter in the field: the hand-off (GUI thread).
    void on_input_field_enter();
    // GUI thread: empties the field; what is typed next is the user's own.
    void clear_input_field();
    // Escape in the field: ends a line edit ("Cancelled"), else nothing.
    void on_input_field_escape();
    // The interpreter's EDIT callback, on the thread of EDIT: the line is
    // spoken and put into the field for correction (posted).
    void prepare_gui_for_line_edit(const std::string& line_text);
    // The interpreter's INPUT callback, on the statement's thread: one
    // answer per variable filled (fewer when the run stopped meanwhile).
    std::vector<std::string> get_user_input(const std::optional<std::string>& prompt,
                                            const std::vector<InputVarDescriptor>& vars);
    // The field's editing keys (GUI thread): true when the key was dealt
    // with, swallowed or passed on by its own row.
    bool input_field_edit_key(wxKeyEvent& event, int key_code);
    void input_field_clipboard_key(int key_code);
    // Posted after a Shift movement; 10 ms after a word move.
    void handle_input_field_selection_change();
    void announce_word_input_field();
    // Where the field's copy, cut and paste go; null: the system clipboard.
    std::shared_ptr<TextClipboard> text_clipboard;

    // ---- the window's own keys (the KeySink forwards them)
    void on_key_down(wxKeyEvent& event);
    void on_key_up(wxKeyEvent& event);
    void on_char(wxKeyEvent& event);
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
    std::unique_lock<std::mutex> take_interpreter_for_load();  // moves with: runs
    void update_editor_display();                                        // forward: ProgramSync
    void clear_program_display();                                        // forward: ProgramSync
    void sync_program_from_editor();                                     // forward: ProgramSync
    void load_editor_program(const std::vector<TolvanBasicLine>& lines);  // forward: ProgramSync
    bool store_typed_line_in_editor(const std::string& typed);           // forward: ProgramSync
    void load_file();                                                    // forward: ProgramLoading
    void trigger_load_file_dialog();                                     // forward: ProgramLoading
    void handle_load_command(const std::string& filename);               // forward: ProgramLoading
    void on_save_program();                                              // forward: ProgramSaving
    void on_save_program_as();                                           // forward: ProgramSaving
    void on_program_saved_from_command(const std::string& filename_path);  // forward: ProgramSaving

    // ---- the menu: bar, accelerators and menu state from the menu table
    // (src/app/main_menu.h)
    MainMenu& menu() { return *menu_; }
    void update_menu_state();                  // forward: menu
    bool handle_menu_keys(wxKeyEvent& event);  // forward: menu

    // The mode switch's program sync, when the editor text may differ from
    // what the interpreter holds: done at once when the loop is idle, else
    // left to the loop before its next typed line.
    void sync_program_for_conversational_mode();
    std::atomic<bool> editor_sync_pending{false};
    std::mutex loop_line_mutex;  // held by the loop while it runs a typed line

    // ---- window modes
    void on_set_active_mode(const std::string& mode);
    void on_toggle_window(wxCommandEvent& event);
    // Any thread: the 290 Hz tone of a refused key or command.
    void play_invalid_key_sound();

    // ---- key echo and keyboard type (Input menu)
    void on_set_echo_mode(const std::string& mode);
    void on_set_keyboard_type(const std::string& mode);
    // The echo of one typed character (`ch` one character, UTF-8); GUI thread.
    void process_char_echo(const std::string& ch);
    void speak_character(const std::string& ch, bool is_deletion = false);
    void play_char_type_sound(const std::string& ch);
    void update_word_buffer(const std::string& ch);
    // Ends the word of word echo (spoken then) and empties the buffer.
    void trigger_word_speak();
    // Ctrl+E and Ctrl+B of every window and dialog (one shared debounce).
    // The editor cycles with purge speech and marks the switch to word echo.
    void toggle_key_echo(bool from_editor = false);
    void toggle_braille_keyboard();
    // True when less than debounce_period has passed since the last
    // accepted toggle; otherwise stamps this one and returns false.
    bool toggle_debounced();
    // Whether keys are read as Braille chords now. Any thread: answered from
    // atomics that the GUI thread keeps (keyboard type, focused window).
    bool is_braille_currently_active() const;
    // GUI thread: records what kind of window holds the focus now.
    void note_focus_change(wxWindow* focused);
    // The chord decoder of the interface language; null when none could be
    // built. Its tables never change after construction.
    std::unique_ptr<BrailleInputHandler> braille_handler;
    enum class FocusKind { none, input_field, editor, dialog, other };
    std::atomic<FocusKind> focus_kind{FocusKind::none};
    std::atomic<int> keyboard_mode_index{0};  // 0 classic, 1 braille, 2 automatic, 3 other

    // ---- Program menu commands that type or prepare a command
    void on_program_list(wxCommandEvent& event);
    void on_program_cont(wxCommandEvent& event);
    void on_program_dir(wxCommandEvent& event);
    void on_load_file_template(wxCommandEvent& event);
    void on_save_file_template(wxCommandEvent& event);

    // ---- program runs and run control
    // Binds the run commands of the Program menu (init_menu calls it).
    void bind_run_commands();
    // GUI thread; a start line comes from RUN with a line number.
    void run_program(std::optional<std::int64_t> start_line = std::nullopt);
    void trigger_run_from_thread(std::optional<std::int64_t> start_line = std::nullopt);
    void continue_program();
    void start_execution_from_current_pos();
    void on_interrupt_program();
    void on_pause_program();
    void on_resume_program();
    void on_clear_memory();
    // The interpreter's running-state callback (any thread; posts).
    void set_interpreter_running_state(bool is_running, std::optional<std::string> reason = std::nullopt);
    // GUI thread: the end-of-run cleanup.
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

    // ---- close and activation
    void on_close(wxCloseEvent& event);
    // File > Exit (Alt+F4): the same close as the close box.
    void on_exit_command(wxCommandEvent& event);
    // The save question of a close: wxID_YES, wxID_NO or wxID_CANCEL; and
    // the save its Yes makes. Empty until the editor's own are set.
    std::function<int()> prompt_save_modified_program_on_close;
    std::function<void()> save_program_on_close;
    void on_activate(wxActivateEvent& event);
    void quit_app_from_interpreter();

    // ---- online services (their bodies come with the update check and the ping)
    void delayed_update_check();
    void send_analytics(const std::string& action, const std::string& data);

    // ---- LPRINT (collected; each flush with printable text is one print job)
    void append_lprint_output(const std::string& text, bool add_newline = true);
    void flush_lprint_buffer();
    // GUI thread: prints `text` as one job; failures are ignored.
    void send_text_to_printer(const std::string& text);
    // GUI thread: where jobs go; empty: the system's printers (tests collect).
    std::shared_ptr<PrintSink> print_sink;

    // One driver of the interpreter at a time: a run, or a typed command on
    // the conversational loop thread.
    bool interpreter_busy() const { return interpreter_is_running.load() || typed_command_running.load(); }

    // ---- fields (names as the rest of the window knows them)
    const bool is_post_update_restart;

    Event startup_done_event;
    std::atomic<bool> suppress_startup_ready{false};
    // Prompts prepared so far: the first one ends the start-up greeting
    // (tests wait for it before they type).
    std::atomic<int> prompts_prepared{0};
    std::atomic<bool> post_update_speech_guard{false};
    // Set when no start box is due or the one that was has closed: the
    // greeting waits for it, so that the box is heard first.
    Event start_boxes_done_event;
    // Set when the greeting has been heard whole or passed over.
    std::shared_ptr<Event> greeting_done_event = std::make_shared<Event>();
    // A start box's follow-up: posted once a greeting on its way has been
    // heard, so that what the answer announces comes after it.
    void post_after_greeting(std::function<void()> fn);
    // ---- the boxes of a start (GUI thread; each returns when its box has closed)
    void show_first_run_dialog();
    void show_post_update_dialog();
    std::atomic<bool> first_run_dialog_active{false};
    std::atomic<bool> ctrl_monitor_active{false};
    // An update offer found while the first-run question was open.
    std::optional<PendingUpdate> pending_update_args;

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

    std::filesystem::path settings_file;
    bool is_first_run = false;
    std::filesystem::path programs_folder;
    std::filesystem::path sounds_directory;

    // console
    std::atomic<bool> interpreter_is_running{false};
    std::atomic<bool> typed_command_running{false};
    std::atomic<bool> inline_input_active{false};
    std::atomic<bool> line_edit_mode{false};
    std::atomic<bool> program_is_paused_by_user{false};
    std::atomic<bool> start_in_step_mode{false};
    std::atomic<bool> close_after_stop{false};
    std::string active_mode = "conversational";        // GUI thread
    int mode_switches = 0;  // GUI thread: the user's switches between the modes so far
    std::string mode_before_run = "conversational";    // GUI thread
    Event pause_event;
    // The hand-off of typed lines; its abort_pending() is what abandons a
    // waiting line (the "input aborted" state of a run start or mode switch).
    InputHandOff input_hand_off{inline_input_active, interpreter_is_running};
    std::mutex lprint_lock;
    std::string lprint_buffer;

    // virtual screen
    std::atomic<bool> virtual_screen_active{false};
    std::vector<std::string> virtual_screen;
    int virtual_cursor_row = 0;
    int virtual_cursor_col = 0;
    bool program_was_paused = false;
    bool input_was_paused_for_vs = false;
    bool vs_pending = false;  // a lone Up or Down in the window may open the review
    double vs_pending_deadline = 0.0;
    // The arrows and Space the window holds, as the deferred opening sees
    // them (kept apart from the combination keys' own bookkeeping).
    std::set<int> vs_held_arrows;
    bool vs_space_held = false;
    // GUI thread: opening (only while byte 50730 is 0) and Escape's closing.
    void enter_virtual_screen();
    void exit_virtual_screen();
    // Copies the output area into the grid; positioned output calls it too.
    void sync_virtual_screen_from_output();
    void report_cursor_position();
    // The review keys of the input field and of the window: true when the
    // key was taken (every key while the review is open). The window's
    // first arms the deferred opening of a lone Up or Down.
    bool virtual_screen_field_key(wxKeyEvent& event);
    bool virtual_screen_window_key(wxKeyEvent& event);
    void virtual_screen_window_key_up(wxKeyEvent& event);
    // The deferred opening, 50 ms after the lone Up or Down that armed it.
    void commit_vs();
    void apply_review_key(int key_code, bool ctrl);
    void say_review_reply(const ReviewReply& reply);

    // keyboard
    std::string key_echo_mode = "voice";   // GUI thread
    std::string keyboard_mode = "classic"; // GUI thread
    std::mutex key_buffer_lock;
    KeyBufferValue last_key_pressed;  // under key_buffer_lock
    // Any thread: the one key for the running program, replacing the last.
    void store_key_buffer(KeyBufferValue key);
    // The interpreter's key callback: takes the key and empties the buffer.
    std::string get_key_buffer();
    // GUI thread: a typed or chord-decoded character for the program.
    void handle_character_input(const std::string& ch);
    std::set<int> pressed_arrows;
    CursorKeyMap full_key_map;  // built once by the constructor, read-only after
    bool space_is_down = false;
    double combo_eval_delay = 0.02;
    bool combo_pending = false;
    bool arrow_with_space_combo = false;
    bool shift_is_down = false;
    std::set<int> held_action_keys;
    std::set<int> active_braille_keys;
    std::set<int> braille_chord_keys;
    bool braille_chord_processed = false;
    // Arrows and Space held together during a run (the key-down's step 16,
    // true when the key was taken; the evaluation is a timer's, GUI thread).
    bool arrow_space_key_down(wxKeyEvent& event, int key_code);
    void evaluate_combo();
    // The Shift key as the platform reports it now.
    bool shift_held_now() const;
    ArrowCombos arrow_combos{full_key_map, pressed_arrows, space_is_down, arrow_with_space_combo,
                             static_cast<int>(combo_eval_delay * 1000 + 0.5)};
    // The keyboard ports of INP: the held keys as the GUI thread last
    // published them (after each key event of the window, at run start and end).
    void publish_held_keys();
    std::int64_t get_inp_keyboard_state(std::int64_t port);
    KeyboardPorts keyboard_ports;
    double last_toggle_time = 0;
    double debounce_period = 1.0;
    std::string word_buffer;
    // Character to spoken name in the interface language; swapped whole, so
    // any thread may read it.
    PronunciationMapPtr pronunciation_map() const override { return std::atomic_load(&pronunciation_map_); }
    // Loads the language files of the interface language (construction only).
    void reload_language_files();
    InputFieldOwner input_field_owner;  // GUI thread
    long input_field_sel_from = -1;
    long input_field_sel_to = -1;

    // editor
    // The saved state's: the close and the runs still read them here.
    bool editor_dirty = false;                                // moves with: SavedState
    std::optional<std::string> interpreter_last_loaded_text;  // moves with: SavedState
    bool close_prompt_active = false;                         // moves with: SavedState

    // engine
    std::unique_ptr<MemoryMap> memory_map;
    std::unique_ptr<TolvanInterpreter> interpreter;

    // moves with: menu. Read only by bind_run_commands, which the menu
    // table replaced and nothing calls; they go together.
    wxMenuItem* run_item = nullptr;
    wxMenuItem* interrupt_item = nullptr;
    wxMenuItem* pause_item = nullptr;
    wxMenuItem* clear_memory_item = nullptr;

    // The thread of the latest run, continuation or run from the current
    // position; joined before the interpreter is reset or reloaded.
    std::thread interpreter_thread;

    // controls
    wxPanel* panel = nullptr;
    wxTextCtrl* editor = nullptr;
    wxTextCtrl* output_text = nullptr;
    wxTextCtrl* input_field = nullptr;
    KeySink* key_sink = nullptr;

private:
    void close_request(wxCloseEvent* event);
    void stop_for_close();
    // False: the close is refused (Cancel, or Yes without a save).
    bool ask_to_save_before_close();
    void restore_after_refused_close();
    void shut_down();
    void start_threads_and_interpreter();
    void build_controls();
    void bind_events();
    InterpreterOptions interpreter_wiring();
    void stop_workers();
    void run_loop_line(const InputHandOff::LoopLine& line);
    void set_output_text(const std::string& text);
    void set_editor_mirror(std::string text);  // forward: ProgramSync
    struct ScreenWrite {
        std::string text;
        bool positioned = false;
        std::int64_t row = 0, col = 0;
    };
    void queue_screen_write(ScreenWrite write);
    // GUI thread: applies the queued writes, in order.
    void apply_screen_writes();

    // The error box, or while the window is built (before the speech runs)
    // a list that show_startup_errors shows once it does.
    void report_error(const std::string& message);
    void show_startup_errors();
    std::vector<std::string> startup_errors_;
    bool startup_errors_shown_ = false;

    FrameOptions options_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    SettingsSnapshot settings_;
    PronunciationMapPtr pronunciation_map_ = std::make_shared<const PronunciationMap>();
    std::unique_ptr<DisplayOutput> display_output_;
    // editor commands and the debugger
    std::unique_ptr<EditorCommands> editor_commands_;
    std::unique_ptr<Debugger> debugger_;
    std::unique_ptr<OneShotTimers> timers_;
    std::unique_ptr<FocusWatch> focus_watch_;
    // menu
    std::unique_ptr<MenuHost> menu_host_;
    std::unique_ptr<MainMenu> menu_;
    std::thread conversational_thread_;
    Event loop_stop_event_;
    std::string screen_text_;  // GUI thread
    std::mutex screen_writes_mutex_;
    std::vector<ScreenWrite> screen_writes_;
    std::condition_variable screen_writes_applied_;
    bool screen_flush_posted_ = false;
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
