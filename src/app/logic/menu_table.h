#pragma once
// The window's commands as one table: where each sits in the menu bar, its
// label, shortcut and help, what it does and when it is enabled or marked.
// The menu bar, the window's accelerators, the menu state and the spoken
// application menu (which reads the bar) all come from the rows.
#include <functional>
#include <vector>

namespace tolvan {

// One per command, in the order of the rows (and of their reserved ids).
enum class MenuCommand {
    open_program, save_program, save_program_as, program_catalog, settings, show_menu, exit,
    echo_characters, echo_words, echo_sounds,
    keyboard_standard, keyboard_braille, keyboard_automatic,
    run_program, interrupt_program, pause_program, clear_memory,
    list_program, continue_program, disk_directory, load_file_template, save_file_template,
    toggle_breakpoint, step_line, clear_breakpoints, read_breakpoints, goto_current_line, variable_list,
    check_program,
    cut, copy, paste, select_all, block_start, block_end, read_selection,
    find_text, find_next, find_previous, goto_line, report_position,
    mode_conversational, mode_editor, toggle_window,
    open_help, open_help_in_browser, check_for_updates, about,
};

// The menus of the bar and the Input menu's two submenus.
enum class MenuPlace { none, file, input, echo, keyboard, program, debug, editor, window, help };

struct MenuSection {
    MenuPlace place;
    MenuPlace parent;   // none: a menu of the bar
    const char* title;  // message id, with the "&" of its letter
};

// The menus in the order the bar shows them; a submenu follows its parent.
const std::vector<MenuSection>& menu_sections();

struct MenuRow {
    MenuCommand command;
    MenuPlace place;                   // none: no item, only the window's accelerator
    const char* label = nullptr;       // message id
    const char* shortcut = nullptr;    // shown after the label; nullptr: none
    const char* help = nullptr;        // message id
    bool radio = false;
    int stock_id = 0;                  // the toolkit's stock id; 0: an id reserved for the row
    bool separator_before = false;
    bool window_accelerator = false;   // also in the window's own accelerator table
    bool text_controls_own_key = false;  // the text controls keep its key (clipboard, select all)
    // It runs, saves, switches the mode, opens a dialog or closes the
    // window: it acts after the lines typed before it.
    bool after_typed_lines = false;
    std::function<void()> handler{};   // empty: the command has no handler yet
    std::function<bool()> enabled{};   // empty: always enabled
    std::function<bool()> checked{};   // a radio row: marked when true
};

}  // namespace tolvan
