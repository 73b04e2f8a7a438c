// The menu bar: seven menus whose item labels carry the shortcuts, so the
// toolkit makes them the window's accelerators. Built once; its checks and
// enabled states change only through update_menu_state.
#include <wx/menu.h>

#include "app/menu_bar_voice.h"
#include "app/my_frame.h"
#include "language/lang.h"

namespace tolvan {
namespace {

// Translates the text and, when a shortcut is given, appends it after a tab, which is where
// wxWidgets looks for an item's accelerator: "Open program" with "Ctrl+O" becomes the translated
// name, a tab and "Ctrl+O". The shortcut itself is not translated, so a translation cannot change
// the key. With a null shortcut no tab is added; menu and submenu titles use that form.
wxString label(const char* id, const char* shortcut = nullptr) {
    wxString text = wxString::FromUTF8(_(id));
    if (shortcut) text << '\t' << shortcut;
    return text;
}

wxString help(const char* id) { return wxString::FromUTF8(_(id)); }

// The menu owns the appended item, so the returned pointer is only borrowed and must not be
// deleted. A caller that passes wxID_ANY has to keep that pointer, because the id the toolkit
// picks can be read only from the item.
wxMenuItem* add(wxMenu* menu, int id, const char* text, const char* shortcut, const char* help_id,
                wxItemKind kind = wxITEM_NORMAL) {
    return menu->Append(id, label(text, shortcut), help(help_id), kind);
}

}  // namespace

// Builds the menus, puts the bar on the frame, and only then creates the voice, binds the handlers
// and sets the checks. The order matters: the voice takes the frame's bar when it is constructed,
// the bindings need ids that exist only once the items do, and update_menu_state returns without
// effect while the frame has no bar.
void MyFrame::init_menu() {
    auto* bar = new wxMenuBar();

    auto* file_menu = new wxMenu();
    add(file_menu, wxID_OPEN, "Open program", "Ctrl+O", "Opens a BASIC program file");
    add(file_menu, wxID_SAVE, "Save program", "Ctrl+S", "Saves the current program");
    // The id is reserved before the item is added, since add() takes the number by value and a
    // later assignment would not reach the item.
    ID_SAVE_AS = wxWindow::NewControlId();
    add(file_menu, ID_SAVE_AS, "Save program as", "Ctrl+Shift+S", "Saves the current program under a new name.");
    ID_PROGRAM_DB = wxWindow::NewControlId();
    add(file_menu, ID_PROGRAM_DB, "Program catalog", "Ctrl+K", "Opens the catalog of available programs.");
    ID_SETTINGS = wxWindow::NewControlId();
    add(file_menu, ID_SETTINGS, "Settings...", "Ctrl+P", "Displays the settings dialog");
    ID_SHOW_MENU = wxWindow::NewControlId();
    add(file_menu, ID_SHOW_MENU, "Show menu", "Ctrl+M", "Opens the accessible main menu");
    file_menu->AppendSeparator();
    add(file_menu, wxID_EXIT, "Exit", "Alt+F4", "Exits the application");
    // The ampersand marks the letter that opens the menu with Alt. It is part of the text looked
    // up for translation, so each translation places its own.
    bar->Append(file_menu, label("&File"));

    auto* input_menu = new wxMenu();
    echo_menu = new wxMenu();
    // Neighbouring radio items form one group in wxWidgets, so checking one clears the other two.
    // An ordinary item or a separator put between them would split the group.
    echo_voice_item = add(echo_menu, wxID_ANY, "Characters", nullptr, "Echoes characters as they are typed", wxITEM_RADIO);
    echo_words_item = add(echo_menu, wxID_ANY, "Words", nullptr, "Echoes words as they are typed", wxITEM_RADIO);
    echo_sound_item = add(echo_menu, wxID_ANY, "Sounds", nullptr, "Plays sounds as characters are typed", wxITEM_RADIO);
    input_menu->AppendSubMenu(echo_menu, label("Keyboard echo"));
    kbd_menu = new wxMenu();
    kbd_classic_item = add(kbd_menu, wxID_ANY, "Standard", nullptr, "Standard keyboard", wxITEM_RADIO);
    kbd_braille_item = add(kbd_menu, wxID_ANY, "Braille", nullptr, "Braille keyboard (6-dot)", wxITEM_RADIO);
    kbd_auto_item = add(kbd_menu, wxID_ANY, "Automatic", nullptr,
                        "Automatically switches between standard and Braille keyboards", wxITEM_RADIO);
    input_menu->AppendSubMenu(kbd_menu, label("Keyboard type"));
    bar->Append(input_menu, label("&Input"));

    auto* program_menu = new wxMenu();
    run_item = add(program_menu, wxID_ANY, "Run program", "F1", "Runs the program in the editor");
    interrupt_item = add(program_menu, wxID_ANY, "Interrupt program", "Shift+F1", "Immediately stops the running program");
    pause_item = add(program_menu, wxID_ANY, "Pause program", "Shift+F2", "Pauses the running program");
    // Disabled from the start; update_menu_state enables it while a program runs and the user has
    // not paused it.
    pause_item->Enable(false);
    program_menu->AppendSeparator();
    clear_memory_item = add(program_menu, wxID_ANY, "Clear memory", nullptr, "Clears the RAM memory");
    program_menu->AppendSeparator();
    // These five items are needed only until their ids are bound further down, so local pointers
    // are enough; the menu keeps the items alive.
    wxMenuItem* list_item = add(program_menu, wxID_ANY, "List program", "F2", "Lists the program in the output window");
    wxMenuItem* cont_item = add(program_menu, wxID_ANY, "Continue", "F4", "Continues program execution");
    wxMenuItem* dir_item = add(program_menu, wxID_ANY, "Disk directory", "Shift+F4", "Lists the disk directory");
    wxMenuItem* load_item = add(program_menu, wxID_ANY, "Load file", "Shift+F5", "Prepares LOAD command in the input field");
    wxMenuItem* save_item = add(program_menu, wxID_ANY, "Save file", "F5", "Prepares SAVE command in the input field");
    bar->Append(program_menu, label("&Program"));

    auto* debug_menu = new wxMenu();
    // The list holds addresses, so each assignment lands in the member itself and not in a copy.
    // All seven ids are reserved before the first add() below reads one.
    for (wxWindowIDRef* id : {&ID_TOGGLE_BREAKPOINT, &ID_STEP_LINE, &ID_CLEAR_BREAKPOINTS, &ID_READ_BREAKPOINTS,
                              &ID_GOTO_CURRENT_LINE, &ID_VARIABLE_LIST, &ID_CHECK_PROGRAM}) {
        *id = wxWindow::NewControlId();
    }
    add(debug_menu, ID_TOGGLE_BREAKPOINT, "Add or remove breakpoint", "F9",
        "Adds or removes a breakpoint on the current editor line");
    add(debug_menu, ID_STEP_LINE, "Execute line", "Ctrl+F4", "Executes the current line and stops before the next one");
    debug_menu->AppendSeparator();
    add(debug_menu, ID_CLEAR_BREAKPOINTS, "Remove all breakpoints", "Shift+F9", "Removes all breakpoints");
    add(debug_menu, ID_READ_BREAKPOINTS, "Read breakpoints", "Ctrl+F9", "Announces the lines with breakpoints");
    add(debug_menu, ID_GOTO_CURRENT_LINE, "Go to current line", "Ctrl+Shift+G",
        "Moves the cursor to the line where the program is stopped");
    debug_menu->AppendSeparator();
    add(debug_menu, ID_VARIABLE_LIST, "Variable list", "Ctrl+Shift+P", "Opens the list of variables with their values");
    debug_menu->AppendSeparator();
    add(debug_menu, ID_CHECK_PROGRAM, "Check program", "Ctrl+F5", "Checks the whole program for errors");
    bar->Append(debug_menu, label("&Debug"));

    // Kept as a member because update_menu_state enables and disables its items through this
    // pointer.
    editor_menu = new wxMenu();
    // The same twelve ids are listed again in update_menu_state. An editor command added here but
    // not there would stay enabled when the editor has no focus.
    for (wxWindowIDRef* id : {&ID_CUT, &ID_COPY, &ID_PASTE, &ID_SELECT_ALL, &ID_BLOCK_START, &ID_BLOCK_END,
                              &ID_READ_SELECTION, &ID_FIND_TEXT, &ID_FIND_NEXT, &ID_FIND_PREV, &ID_GOTO_LINE,
                              &ID_REPORT_POSITION}) {
        *id = wxWindow::NewControlId();
    }
    add(editor_menu, ID_CUT, "Cut", "Ctrl+X", "Cuts the selected text to the clipboard");
    add(editor_menu, ID_COPY, "Copy", "Ctrl+C", "Copies the selected text to the clipboard");
    add(editor_menu, ID_PASTE, "Paste", "Ctrl+V", "Pastes text from the clipboard");
    editor_menu->AppendSeparator();
    add(editor_menu, ID_SELECT_ALL, "Select all", "Ctrl+A", "Selects all text");
    editor_menu->AppendSeparator();
    add(editor_menu, ID_BLOCK_START, "Block start", "F12", "Sets the start of the selection");
    add(editor_menu, ID_BLOCK_END, "Block end", "Shift+F12", "Sets the end of the selection");
    add(editor_menu, ID_READ_SELECTION, "Speak selected text", "Ctrl+F12", "Speaks the currently selected text");
    editor_menu->AppendSeparator();
    add(editor_menu, ID_FIND_TEXT, "Find text", "Ctrl+F", "Opens the search dialog");
    add(editor_menu, ID_FIND_NEXT, "Find next", "F3", "Finds the next occurrence");
    add(editor_menu, ID_FIND_PREV, "Find previous", "Shift+F3", "Finds the previous occurrence");
    add(editor_menu, ID_GOTO_LINE, "Go to program line number", "Ctrl+G", "Jumps to the specified program line");
    add(editor_menu, ID_REPORT_POSITION, "Report position", "F2",
        "Announces the current program line number and character position");
    bar->Append(editor_menu, label("&Editor"));

    auto* window_menu = new wxMenu();
    ID_MODE_CONVERSATIONAL = wxWindow::NewControlId();
    ID_MODE_EDITOR = wxWindow::NewControlId();
    // No item of this menu carries this id; the handler bound to it below runs for a menu event
    // sent with the id by other means.
    ID_TOGGLE_WINDOW = wxWindow::NewControlId();
    // The two modes form a radio group of their own, so they need no check to be cleared by hand
    // when the mode changes.
    conv_mode_item = add(window_menu, ID_MODE_CONVERSATIONAL, "Interactive mode", nullptr,
                         "Switches to interractive mode", wxITEM_RADIO);
    editor_mode_item = add(window_menu, ID_MODE_EDITOR, "Editor mode", nullptr, "Switches to the program editor",
                           wxITEM_RADIO);
    bar->Append(window_menu, label("&Window"));

    auto* help_menu = new wxMenu();
    ID_OPEN_HELP_VOICED = wxWindow::NewControlId();
    add(help_menu, ID_OPEN_HELP_VOICED, "Open help", "Ctrl+F1", "Opens the accessible help viewer");
    add(help_menu, wxID_HELP, "Open help in web browser (unvoiced)", nullptr,
        "Displays application help in the web browser");
    add(help_menu, wxID_ANY, "Check for updates", "Ctrl+U", "Checks for application updates");
    add(help_menu, wxID_ABOUT, "About", nullptr, "Displays information about the application");
    bar->Append(help_menu, label("&Help"));

    // The frame owns the bar from here on, and with it the menus and their items.
    SetMenuBar(bar);
    drop_stock_accelerators();
    // The voice connects to the menus and items it finds on the bar now, so an item appended later
    // would go unheard by it. Its host gets only the two speaking callbacks; the one for menus
    // opening and closing stays empty, and the voice tests for that before calling it.
    menu_bar_voice_ = std::make_unique<MenuBarVoice>(
        *this, MenuBarVoiceHost{[this](const std::string& text) { speak(text); }, [this] { announce_current_mode(); }});

    // The commands whose subsystems exist; the others are bound with them.
    auto bind = [this](int id, std::function<void()> fn) {
        // The function is moved into the handler, which keeps it for as long as the binding
        // exists. The event is not skipped, so the command counts as handled.
        Bind(wxEVT_MENU, [fn = std::move(fn)](wxCommandEvent&) { fn(); }, id);
    };
    Bind(wxEVT_MENU, &MyFrame::on_exit_command, this, wxID_EXIT);
    bind(wxID_OPEN, [this] { load_file(); });
    bind(wxID_SAVE, [this] { on_save_program(); });
    bind(ID_SAVE_AS, [this] { on_save_program_as(); });
    // The three strings are the values update_menu_state compares with key_echo_mode. "sound" is
    // not tested there by name but reaches the final else, so a fourth mode would need a branch of
    // its own.
    bind(echo_voice_item->GetId(), [this] { on_set_echo_mode("voice"); });
    bind(echo_words_item->GetId(), [this] { on_set_echo_mode("slova"); });
    bind(echo_sound_item->GetId(), [this] { on_set_echo_mode("sound"); });
    bind(kbd_classic_item->GetId(), [this] { on_set_keyboard_type("classic"); });
    bind(kbd_braille_item->GetId(), [this] { on_set_keyboard_type("braille"); });
    bind(kbd_auto_item->GetId(), [this] { on_set_keyboard_type("automatic"); });
    // run commands
    bind_run_commands();
    bind_editor_clipboard_commands();
    bind_debugger_commands();
    Bind(wxEVT_MENU, &MyFrame::on_program_list, this, list_item->GetId());
    Bind(wxEVT_MENU, &MyFrame::on_program_cont, this, cont_item->GetId());
    Bind(wxEVT_MENU, &MyFrame::on_program_dir, this, dir_item->GetId());
    Bind(wxEVT_MENU, &MyFrame::on_load_file_template, this, load_item->GetId());
    Bind(wxEVT_MENU, &MyFrame::on_save_file_template, this, save_item->GetId());
    Bind(wxEVT_MENU, &MyFrame::on_report_position, this, ID_REPORT_POSITION);
    Bind(wxEVT_MENU, &MyFrame::on_find_text, this, ID_FIND_TEXT);
    Bind(wxEVT_MENU, &MyFrame::on_find_next, this, ID_FIND_NEXT);
    Bind(wxEVT_MENU, &MyFrame::on_find_prev, this, ID_FIND_PREV);
    Bind(wxEVT_MENU, &MyFrame::on_goto_line, this, ID_GOTO_LINE);
    bind(ID_MODE_CONVERSATIONAL, [this] { on_set_active_mode("conversational"); });
    bind(ID_MODE_EDITOR, [this] { on_set_active_mode("editor"); });
    Bind(wxEVT_MENU, &MyFrame::on_toggle_window, this, ID_TOGGLE_WINDOW);
    Bind(wxEVT_MENU, &MyFrame::on_show_app_menu, this, ID_SHOW_MENU);

    // Comes last, so that the marks match the current modes at once instead of showing the
    // toolkit's default of the first item in each group.
    update_menu_state();
}

// Copies the current modes, run state and focus into the menu. Nothing here watches for changes,
// so it has to be called again after any of them changes.
void MyFrame::update_menu_state() {
    // A call made before init_menu has set the bar ends here, before it touches item pointers that
    // are not yet assigned.
    if (!GetMenuBar()) return;
    // One Check() per group is enough, as it clears the others. A value that matches no branch
    // marks the last item: an unknown echo mode shows as "Sounds", an unknown keyboard mode as
    // "Automatic", an unknown active mode as "Editor mode".
    if (key_echo_mode == "voice") echo_voice_item->Check();
    else if (key_echo_mode == "slova") echo_words_item->Check();
    else echo_sound_item->Check();
    if (keyboard_mode == "classic") kbd_classic_item->Check();
    else if (keyboard_mode == "braille") kbd_braille_item->Check();
    else kbd_auto_item->Check();
    if (active_mode == "conversational") conv_mode_item->Check();
    else editor_mode_item->Check();
    // Running and not paused gives enabled; running but paused by the user, or not running at all,
    // gives disabled.
    GetMenuBar()->Enable(pause_item->GetId(), interpreter_is_running && !program_is_paused_by_user);
    // The null test is needed: with no editor and no focused window both sides of the comparison
    // would be null and count as equal.
    const bool in_editor = editor && wxWindow::FindFocus() == editor;
    for (int id : {ID_CUT.GetValue(), ID_COPY.GetValue(), ID_PASTE.GetValue(), ID_SELECT_ALL.GetValue(),
                   ID_BLOCK_START.GetValue(), ID_BLOCK_END.GetValue(), ID_READ_SELECTION.GetValue(),
                   ID_FIND_TEXT.GetValue(), ID_FIND_NEXT.GetValue(), ID_FIND_PREV.GetValue(),
                   ID_GOTO_LINE.GetValue(), ID_REPORT_POSITION.GetValue()}) {
        // These are all the items of the menu, so without editor focus every row is disabled. The
        // menu still opens, and MenuBarVoice steps through the disabled rows itself, because GTK
        // cannot select them.
        editor_menu->Enable(id, in_editor);
    }
}

}  // namespace tolvan
