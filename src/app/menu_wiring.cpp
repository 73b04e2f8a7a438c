// The menu's table: every command of the window with what it calls and when
// it is enabled or marked, over the frame and its subsystems.
#include <wx/defs.h>
#include <wx/event.h>
#include <wx/textctrl.h>

#include "app/about_box.h"
#include "app/frame_wiring.h"
#include "app/main_menu.h"
#include "app/menu_host.h"
#include "app/my_frame.h"
#include "console/interactive_console.h"
#include "console/program_runs.h"
#include "app/start_boxes_controller.h"
#include "app/window_close.h"
#include "console/virtual_screen.h"
#include "editor/debugger.h"
#include "editor/editor_commands.h"
#include "help/help_commands.h"
#include "input/input_line.h"
#include "input/keyboard.h"
#include "editor/program_loading.h"
#include "editor/program_saving.h"
#include "online/catalog_command.h"
#include "settings/settings_command.h"
#include "online/update_check.h"

namespace tolvan {
namespace {

// Connects the main menu to the rest of the window in both directions. The adapter class passes
// the menu's requests for speech, sounds and a command's turn on to the subsystem that answers
// them, and the table gives the menu its commands as closures over the frame. Orders go out
// through the handlers; state comes back through the enabled and checked rules, which read it
// afresh at each call. Both halves hold the frame by reference and store no state of their own, so
// the frame must outlive them. The frame makes its subsystems first, then this host, then the
// table, and hands the last two to MainMenu.
class MenuWiring final : public MenuHost {
public:
    // Only stores the reference and calls nothing on the frame. That matters because the frame
    // makes this object inside its own constructor, when later parts such as the interpreter are
    // not there yet.
    explicit MenuWiring(MyFrame& frame) : f_(frame) {}
    void speak_current_mode() override { f_.console().speak_current_mode(); }
    // Both values have to get through. If the false at the end of a visit were dropped, the
    // keyboard would have been told of open menus and never of their closing.
    void note_menus_open(bool open) override { f_.keyboard().note_menus_open(open); }
    // Not interchangeable with speak_current_mode, although both name the mode: this call is also
    // expected to move the keyboard to the mode's control, which the end of a visit to the menu
    // bar does not ask for.
    void announce_current_mode() override { f_.console().announce_current_mode(); }
    // Read from the virtual screen at each call and not remembered here, since a review can begin
    // or end between two requests for the spoken menu and a stored answer would then be out of
    // date.
    bool virtual_screen_active() override { return f_.virtual_screen().active(); }
    // handle_menu_keys calls this last, after menu letters and shortcuts have had their chance,
    // and then reports the key as handled. Example: Alt+Shift with a menu's letter opens nothing,
    // because menus open on Alt alone; if no enabled item has that shortcut, the key ends here
    // with the tone.
    void play_invalid_key_sound() override { f_.console().play_invalid_key_sound(); }
    // Arrives at the keyboard as box_words_begin, so a change to what that method does reaches the
    // spoken menu too.
    void menu_words_begin() override { f_.keyboard().box_words_begin(); }
    // Lends the frame's own object; the caller must not delete it or keep it beyond the frame. It
    // is made in the frame's member initialisers, so it already exists when MainMenu is
    // constructed.
    StartBoxes& start_boxes() override { return f_.start_boxes(); }
    // The handlers in the table do not call this themselves: they act at once when invoked, and a
    // row only carries the after_typed_lines flag. A handler invoked directly therefore does not
    // wait for the typed lines.
    void run_after_typed_lines(std::function<void()> command) override {
        // The input line owns the order of turns, because it is where the lines are typed. The
        // command is moved in, so `command` must not be used after this call. It may run later
        // than the caller returns, so whatever it captured has to live until then.
        f_.input_line().command_turns().run_in_turn(std::move(command));
    }

private:
    // Borrowed, not owned. The frame owns this host in turn, and its destructor resets the menu
    // first, so the menu is gone before the host and the subsystems behind it are.
    MyFrame& f_;
};

}  // namespace

// The caller owns the result. The frame keeps it in a member before it builds MainMenu, which is
// given a plain reference to it; replacing the host while the menu lives would leave that
// reference dangling.
std::unique_ptr<MenuHost> make_menu_host(MyFrame& frame) { return std::make_unique<MenuWiring>(frame); }

// Builds a new table at each call. Handlers must look their subsystem up inside the lambda, as
// they do here: f.menu(), used by Show menu, is assigned only after MainMenu has been constructed
// from this very table, so fetching it while the rows are built would be too early. The fields of
// a row must be named in the order MenuRow declares them, and those left out keep their defaults.
std::vector<MenuRow> menu_table(MyFrame& f) {
    using C = MenuCommand;
    using P = MenuPlace;
    // Makes the checked rule of one echo item. The inner lambda copies the pointer `mode`, so pass
    // string literals, which outlive the table. Example: with the mode "slova", Characters
    // compares against "voice" and is false, Words is true, and Sounds, which is true for anything
    // but those two, is false. Exactly one item is marked even for an unknown mode, which falls to
    // Sounds; a fourth mode would need the Sounds rule changed too.
    const auto echo_is = [&f](const char* mode) { return [&f, mode] { return f.keyboard().key_echo_mode() == mode; }; };
    // Works as echo_is does, for the keyboard type. Automatic has no exact test: it is marked
    // whenever the mode is neither "classic" nor "braille", so its rule must exclude each type
    // that gets an item of its own.
    const auto keyboard_is = [&f](const char* mode) { return [&f, mode] { return f.keyboard().keyboard_mode() == mode; }; };
    // The null test comes first because FindFocus gives null when no window of the program has the
    // focus, and two nulls would compare equal. handle_menu_keys asks this rule at the key press,
    // so F12 in the output area finds Block start disabled and is passed on. With Ctrl+X in the
    // editor the rule is true, but text_controls_own_key then leaves the key to the editor.
    const auto in_editor = [&f] { return f.editor && wxWindow::FindFocus() == f.editor; };
    // The vector copies its rows out of this list, so a handler cannot capture a move-only object.
    // Two rows may share a key, as F2 does: handle_menu_keys takes the first enabled one in menu
    // bar order. A row with a stock_id but no shortcut, such as the browser help, has its toolkit
    // key removed by drop_stock_accelerators, which keeps F1 for Run program. Toggle window has no
    // place or label and is reached by its key, so it needs window_accelerator.
    return {
        // File
        {.command = C::open_program, .place = P::file, .label = "Open program", .shortcut = "Ctrl+O",
         .help = "Opens a BASIC program file", .stock_id = wxID_OPEN, .after_typed_lines = true,
         .handler = [&f] { f.program_loading().load_file(); }},
        {.command = C::save_program, .place = P::file, .label = "Save program", .shortcut = "Ctrl+S",
         .help = "Saves the current program", .stock_id = wxID_SAVE, .after_typed_lines = true,
         .handler = [&f] { f.program_saving().on_save_program(); }},
        {.command = C::save_program_as, .place = P::file, .label = "Save program as", .shortcut = "Ctrl+Shift+S",
         .help = "Saves the current program under a new name.", .after_typed_lines = true,
         .handler = [&f] { f.program_saving().on_save_program_as(); }},
        {.command = C::program_catalog, .place = P::file, .label = "Program catalog", .shortcut = "Ctrl+K",
         .help = "Opens the catalog of available programs.",
         .after_typed_lines = true,
         .handler = [&f] { f.catalog_command().on_open_program_database(); }},
        {.command = C::settings, .place = P::file, .label = "Settings...", .shortcut = "Ctrl+P",
         .help = "Displays the settings dialog", .window_accelerator = true,
         .after_typed_lines = true,
         .handler = [&f] { f.settings_command().on_show_settings(); }},
        {.command = C::show_menu, .place = P::file, .label = "Show menu", .shortcut = "Ctrl+M",
         .help = "Opens the accessible main menu", .after_typed_lines = true,
         .handler = [&f] { f.menu().on_show_app_menu(); }},
        {.command = C::exit, .place = P::file, .label = "Exit", .shortcut = "Alt+F4", .help = "Exits the application",
         .stock_id = wxID_EXIT, .separator_before = true, .after_typed_lines = true,
         .handler = [&f] { f.window_close().on_exit_command(); }},
        // Input > Keyboard echo
        {.command = C::echo_characters, .place = P::echo, .label = "Characters",
         .help = "Echoes characters as they are typed", .radio = true,
         .handler = [&f] { f.keyboard().on_set_echo_mode("voice"); }, .checked = echo_is("voice")},
        {.command = C::echo_words, .place = P::echo, .label = "Words", .help = "Echoes words as they are typed",
         .radio = true, .handler = [&f] { f.keyboard().on_set_echo_mode("slova"); }, .checked = echo_is("slova")},
        {.command = C::echo_sounds, .place = P::echo, .label = "Sounds", .help = "Plays sounds as characters are typed",
         .radio = true, .handler = [&f] { f.keyboard().on_set_echo_mode("sound"); },
         .checked = [&f] { return f.keyboard().key_echo_mode() != "voice" && f.keyboard().key_echo_mode() != "slova"; }},
        // Input > Keyboard type
        {.command = C::keyboard_standard, .place = P::keyboard, .label = "Standard", .help = "Standard keyboard",
         .radio = true, .handler = [&f] { f.keyboard().on_set_keyboard_type("classic"); }, .checked = keyboard_is("classic")},
        {.command = C::keyboard_braille, .place = P::keyboard, .label = "Braille", .help = "Braille keyboard (6-dot)",
         .radio = true, .handler = [&f] { f.keyboard().on_set_keyboard_type("braille"); }, .checked = keyboard_is("braille")},
        {.command = C::keyboard_automatic, .place = P::keyboard, .label = "Automatic",
         .help = "Automatically switches between standard and Braille keyboards", .radio = true,
         .handler = [&f] { f.keyboard().on_set_keyboard_type("automatic"); },
         .checked = [&f] { return f.keyboard().keyboard_mode() != "classic" && f.keyboard().keyboard_mode() != "braille"; }},
        // Program
        {.command = C::run_program, .place = P::program, .label = "Run program", .shortcut = "F1",
         .help = "Runs the program in the editor", .after_typed_lines = true,
         .handler = [&f] { f.runs().run_program(); }},
        {.command = C::interrupt_program, .place = P::program, .label = "Interrupt program", .shortcut = "Shift+F1",
         .help = "Immediately stops the running program", .handler = [&f] { f.runs().on_interrupt_program(); }},
        {.command = C::pause_program, .place = P::program, .label = "Pause program", .shortcut = "Shift+F2",
         .help = "Pauses the running program", .handler = [&f] { f.runs().on_pause_program(); },
         .enabled = [&f] { return f.runs().interpreter_is_running() && !f.runs().program_is_paused_by_user(); }},
        {.command = C::clear_memory, .place = P::program, .label = "Clear memory", .help = "Clears the RAM memory",
         .separator_before = true, .handler = [&f] { f.runs().on_clear_memory(); }},
        {.command = C::list_program, .place = P::program, .label = "List program", .shortcut = "F2",
         .help = "Lists the program in the output window", .separator_before = true,
         .handler = [&f] { f.console().on_program_list(); }},
        {.command = C::continue_program, .place = P::program, .label = "Continue", .shortcut = "F4",
         .help = "Continues program execution", .handler = [&f] { f.console().on_program_cont(); }},
        {.command = C::disk_directory, .place = P::program, .label = "Disk directory", .shortcut = "Shift+F4",
         .help = "Lists the disk directory", .handler = [&f] { f.console().on_program_dir(); }},
        {.command = C::load_file_template, .place = P::program, .label = "Load file", .shortcut = "Shift+F5",
         .help = "Prepares LOAD command in the input field", .handler = [&f] { f.console().on_load_file_template(); }},
        {.command = C::save_file_template, .place = P::program, .label = "Save file", .shortcut = "F5",
         .help = "Prepares SAVE command in the input field", .handler = [&f] { f.console().on_save_file_template(); }},
        // Debug
        {.command = C::toggle_breakpoint, .place = P::debug, .label = "Add or remove breakpoint", .shortcut = "F9",
         .help = "Adds or removes a breakpoint on the current editor line",
         .handler = [&f] { f.debugger().on_toggle_breakpoint(); }},
        {.command = C::step_line, .place = P::debug, .label = "Execute line", .shortcut = "Ctrl+F4",
         .help = "Executes the current line and stops before the next one",
         .after_typed_lines = true,
         .handler = [&f] { f.debugger().on_step_line(); }},
        {.command = C::clear_breakpoints, .place = P::debug, .label = "Remove all breakpoints", .shortcut = "Shift+F9",
         .help = "Removes all breakpoints", .separator_before = true,
         .handler = [&f] { f.debugger().on_clear_breakpoints(); }},
        {.command = C::read_breakpoints, .place = P::debug, .label = "Read breakpoints", .shortcut = "Ctrl+F9",
         .help = "Announces the lines with breakpoints",
         .handler = [&f] { f.debugger().on_read_breakpoints(); }},
        {.command = C::goto_current_line, .place = P::debug, .label = "Go to current line", .shortcut = "Ctrl+Shift+G",
         .help = "Moves the cursor to the line where the program is stopped",
         .handler = [&f] { f.debugger().on_goto_current_line(); }},
        {.command = C::variable_list, .place = P::debug, .label = "Variable list", .shortcut = "Ctrl+Shift+P",
         .help = "Opens the list of variables with their values", .separator_before = true,
         .after_typed_lines = true,
         .handler = [&f] { f.debugger().on_show_variable_list(); }},
        {.command = C::check_program, .place = P::debug, .label = "Check program", .shortcut = "Ctrl+F5",
         .help = "Checks the whole program for errors", .separator_before = true,
         .after_typed_lines = true,
         .handler = [&f] { f.debugger().on_check_program(); }},
        // Editor: its commands are there while the editor has the focus.
        {.command = C::cut, .place = P::editor, .label = "Cut", .shortcut = "Ctrl+X",
         .help = "Cuts the selected text to the clipboard", .text_controls_own_key = true,
         .handler = [&f] { f.editor_commands().on_cut(); }, .enabled = in_editor},
        {.command = C::copy, .place = P::editor, .label = "Copy", .shortcut = "Ctrl+C",
         .help = "Copies the selected text to the clipboard", .text_controls_own_key = true,
         .handler = [&f] { f.editor_commands().on_copy(); }, .enabled = in_editor},
        {.command = C::paste, .place = P::editor, .label = "Paste", .shortcut = "Ctrl+V",
         .help = "Pastes text from the clipboard", .text_controls_own_key = true,
         .handler = [&f] { f.editor_commands().on_paste(); }, .enabled = in_editor},
        {.command = C::select_all, .place = P::editor, .label = "Select all", .shortcut = "Ctrl+A",
         .help = "Selects all text", .separator_before = true, .text_controls_own_key = true,
         .handler = [&f] { f.editor_commands().on_select_all(); }, .enabled = in_editor},
        {.command = C::block_start, .place = P::editor, .label = "Block start", .shortcut = "F12",
         .help = "Sets the start of the selection", .separator_before = true,
         .handler = [&f] { f.editor_commands().on_block_start(); }, .enabled = in_editor},
        {.command = C::block_end, .place = P::editor, .label = "Block end", .shortcut = "Shift+F12",
         .help = "Sets the end of the selection", .handler = [&f] { f.editor_commands().on_block_end(); },
         .enabled = in_editor},
        {.command = C::read_selection, .place = P::editor, .label = "Speak selected text", .shortcut = "Ctrl+F12",
         .help = "Speaks the currently selected text", .handler = [&f] { f.editor_commands().on_read_selection(); },
         .enabled = in_editor},
        {.command = C::find_text, .place = P::editor, .label = "Find text", .shortcut = "Ctrl+F",
         .help = "Opens the search dialog", .separator_before = true,
         .after_typed_lines = true,
         .handler = [&f] { f.editor_commands().on_find_text(); }, .enabled = in_editor},
        {.command = C::find_next, .place = P::editor, .label = "Find next", .shortcut = "F3",
         .help = "Finds the next occurrence", .handler = [&f] { f.editor_commands().on_find_next(); },
         .enabled = in_editor},
        {.command = C::find_previous, .place = P::editor, .label = "Find previous", .shortcut = "Shift+F3",
         .help = "Finds the previous occurrence", .handler = [&f] { f.editor_commands().on_find_prev(); },
         .enabled = in_editor},
        {.command = C::goto_line, .place = P::editor, .label = "Go to program line number", .shortcut = "Ctrl+G",
         .help = "Jumps to the specified program line", .after_typed_lines = true,
         .handler = [&f] { f.editor_commands().on_goto_line(); },
         .enabled = in_editor},
        {.command = C::report_position, .place = P::editor, .label = "Report position", .shortcut = "F2",
         .help = "Announces the current program line number and character position",
         .handler = [&f] { f.editor_commands().on_report_position(); }, .enabled = in_editor},
        // Window
        {.command = C::mode_conversational, .place = P::window, .label = "Interactive mode",
         .help = "Switches to interractive mode", .radio = true,
         .after_typed_lines = true,
         .handler = [&f] { f.console().on_set_active_mode("conversational"); },
         .checked = [&f] { return f.console().active_mode() == "conversational"; }},
        {.command = C::mode_editor, .place = P::window, .label = "Editor mode",
         .help = "Switches to the program editor", .radio = true, .after_typed_lines = true,
         .handler = [&f] { f.console().on_set_active_mode("editor"); },
         .checked = [&f] { return f.console().active_mode() != "conversational"; }},
        {.command = C::toggle_window, .place = P::none, .shortcut = "Ctrl+F6", .window_accelerator = true,
         .after_typed_lines = true,
         .handler = [&f] { f.console().on_toggle_window(); }},
        // Help
        {.command = C::open_help, .place = P::help, .label = "Open help", .shortcut = "Ctrl+F1",
         .help = "Opens the accessible help viewer", .after_typed_lines = true,
         .handler = [&f] { f.help_commands().on_open_help_voiced(); }},
        {.command = C::open_help_in_browser, .place = P::help, .label = "Open help in web browser (unvoiced)",
         .help = "Displays application help in the web browser", .stock_id = wxID_HELP,
         .after_typed_lines = true,
         .handler = [&f] { f.help_commands().on_open_help(); }},
        {.command = C::check_for_updates, .place = P::help, .label = "Check for updates", .shortcut = "Ctrl+U",
         .help = "Checks for application updates", .after_typed_lines = true,
         .handler = [&f] { f.update_check().on_check_update(); }},
        {.command = C::about, .place = P::help, .label = "About", .help = "Displays information about the application",
         .stock_id = wxID_ABOUT, .after_typed_lines = true,
         .handler = [&f] { f.about_box().on_about(); }},
    };
}

}  // namespace tolvan
