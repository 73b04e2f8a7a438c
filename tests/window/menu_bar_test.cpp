// The menu bar as built against its tables, its first state, and every
// shortcut pressed from the input field, the editor and the window's own
// key sink.
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/stockitem.h>

#include "app/app.h"
#include "app/key_sink.h"
#include "dialogs/logic/menu_tree.h"
#include "language/unicode_text.h"
#include "language/lang.h"
#include "app/main_menu.h"
#include "window/support/window_fixture.h"
#include "input/keyboard.h"

namespace tolvan::testing {
namespace {

// Tells check_items how to judge an item's id. Stock wants row.stock exactly, Field wants the id
// the menu reports for row.field, and Any wants an id that is neither a wx stock id nor one of
// reserved_fields_in_order().
enum class IdKind { Stock, Field, Any };

// One expected item, filled by the helpers below in member order, so a reordered member changes
// what their brace lists mean. Texts are message ids and are translated when compared, not when
// stored.
struct ItemRow {
    const char* label;     // message id; nullptr: separator
    const char* shortcut;  // nullptr: none
    const char* help;
    wxItemKind kind;
    IdKind id_kind;
    int stock = 0;
    // Value-initialised, so a row of another kind still holds the command numbered 0 here. That
    // value means nothing unless id_kind is Field, the one case in which check_items reads it.
    MenuCommand field = {};
};

struct MenuRow {
    const char* title;
    std::vector<ItemRow> items;  // submenus are listed as their own rows below
};

// The texts stay null, which is fine because check_items compares the kind and then leaves a
// separator before it reads label or help. A separator still takes a place in the row count.
ItemRow sep() { return {nullptr, nullptr, nullptr, wxITEM_SEPARATOR, IdKind::Any}; }
ItemRow normal(const char* l, const char* s, const char* h, IdKind k = IdKind::Any, int stock = 0,
               MenuCommand f = {}) {
    return {l, s, h, wxITEM_NORMAL, k, stock, f};
}
ItemRow field(const char* l, const char* s, const char* h, MenuCommand f) {
    return normal(l, s, h, IdKind::Field, 0, f);
}
ItemRow stock(const char* l, const char* s, const char* h, int id) { return normal(l, s, h, IdKind::Stock, id); }
// A radio row without a command falls to IdKind::Any, so its id is checked only for not being a
// stock or reserved one. With a command, the id must be that command's own. No radio row has a
// shortcut.
ItemRow radio(const char* l, const char* h, std::optional<MenuCommand> f = std::nullopt) {
    return {l, nullptr, h, wxITEM_RADIO, f ? IdKind::Field : IdKind::Any, 0, f.value_or(MenuCommand{})};
}

// Rows stand in the order of the bar, and the tests index by it: Editor must stay at 4, counting
// File as 0. Input has no items here because its two submenus are checked from echo_rows() and
// keyboard_rows(). The texts must equal the message ids character for character, since they go
// through _() before being compared.
const std::vector<MenuRow>& expected_menus() {
    static const std::vector<MenuRow> menus = {
        {"&File",
         {stock("Open program", "Ctrl+O", "Opens a BASIC program file", wxID_OPEN),
          stock("Save program", "Ctrl+S", "Saves the current program", wxID_SAVE),
          field("Save program as", "Ctrl+Shift+S", "Saves the current program under a new name.", MenuCommand::save_program_as),
          field("Program catalog", "Ctrl+K", "Opens the catalog of available programs.", MenuCommand::program_catalog),
          field("Settings...", "Ctrl+P", "Displays the settings dialog", MenuCommand::settings),
          field("Show menu", "Ctrl+M", "Opens the accessible main menu", MenuCommand::show_menu), sep(),
          stock("Exit", "Alt+F4", "Exits the application", wxID_EXIT)}},
        {"&Input", {}},
        {"&Program",
         {normal("Run program", "F1", "Runs the program in the editor"),
          normal("Interrupt program", "Shift+F1", "Immediately stops the running program"),
          normal("Pause program", "Shift+F2", "Pauses the running program"), sep(),
          normal("Clear memory", nullptr, "Clears the RAM memory"), sep(),
          normal("List program", "F2", "Lists the program in the output window"),
          normal("Continue", "F4", "Continues program execution"),
          normal("Disk directory", "Shift+F4", "Lists the disk directory"),
          normal("Load file", "Shift+F5", "Prepares LOAD command in the input field"),
          normal("Save file", "F5", "Prepares SAVE command in the input field")}},
        {"&Debug",
         {field("Add or remove breakpoint", "F9", "Adds or removes a breakpoint on the current editor line",
                MenuCommand::toggle_breakpoint),
          field("Execute line", "Ctrl+F4", "Executes the current line and stops before the next one",
                MenuCommand::step_line),
          sep(),
          field("Remove all breakpoints", "Shift+F9", "Removes all breakpoints", MenuCommand::clear_breakpoints),
          field("Read breakpoints", "Ctrl+F9", "Announces the lines with breakpoints", MenuCommand::read_breakpoints),
          field("Go to current line", "Ctrl+Shift+G", "Moves the cursor to the line where the program is stopped",
                MenuCommand::goto_current_line),
          sep(),
          field("Variable list", "Ctrl+Shift+P", "Opens the list of variables with their values",
                MenuCommand::variable_list),
          sep(), field("Check program", "Ctrl+F5", "Checks the whole program for errors", MenuCommand::check_program)}},
        {"&Editor",
         {field("Cut", "Ctrl+X", "Cuts the selected text to the clipboard", MenuCommand::cut),
          field("Copy", "Ctrl+C", "Copies the selected text to the clipboard", MenuCommand::copy),
          field("Paste", "Ctrl+V", "Pastes text from the clipboard", MenuCommand::paste), sep(),
          field("Select all", "Ctrl+A", "Selects all text", MenuCommand::select_all), sep(),
          field("Block start", "F12", "Sets the start of the selection", MenuCommand::block_start),
          field("Block end", "Shift+F12", "Sets the end of the selection", MenuCommand::block_end),
          field("Speak selected text", "Ctrl+F12", "Speaks the currently selected text", MenuCommand::read_selection),
          sep(), field("Find text", "Ctrl+F", "Opens the search dialog", MenuCommand::find_text),
          field("Find next", "F3", "Finds the next occurrence", MenuCommand::find_next),
          field("Find previous", "Shift+F3", "Finds the previous occurrence", MenuCommand::find_previous),
          field("Go to program line number", "Ctrl+G", "Jumps to the specified program line", MenuCommand::goto_line),
          field("Report position", "F2", "Announces the current program line number and character position",
                MenuCommand::report_position)}},
        {"&Window",
         {radio("Interactive mode", "Switches to interractive mode", MenuCommand::mode_conversational),
          radio("Editor mode", "Switches to the program editor", MenuCommand::mode_editor)}},
        {"&Help",
         {field("Open help", "Ctrl+F1", "Opens the accessible help viewer", MenuCommand::open_help),
          stock("Open help in web browser (unvoiced)", nullptr, "Displays application help in the web browser",
                wxID_HELP),
          normal("Check for updates", "Ctrl+U", "Checks for application updates"),
          stock("About", nullptr, "Displays information about the application", wxID_ABOUT)}},
    };
    return menus;
}

// The order is checked by position: the bar test also expects echo_characters to be item 0 of this
// submenu.
const std::vector<ItemRow>& echo_rows() {
    static const std::vector<ItemRow> rows = {radio("Characters", "Echoes characters as they are typed"),
                                              radio("Words", "Echoes words as they are typed"),
                                              radio("Sounds", "Plays sounds as characters are typed")};
    return rows;
}
// The order matters here too: keyboard_automatic is looked up at position 2, the last of these
// three rows.
const std::vector<ItemRow>& keyboard_rows() {
    static const std::vector<ItemRow> rows = {
        radio("Standard", "Standard keyboard"), radio("Braille", "Braille keyboard (6-dot)"),
        radio("Automatic", "Automatically switches between standard and Braille keyboards")};
    return rows;
}

// An item's label with its shortcut, without the mark of its letter (the
// letters have a test of their own).
std::string shown_label(const wxMenuItem& item) {
    // wxStrip_Mnemonics takes out the & marks and leaves the tab with the shortcut, so
    // "&Open\tCtrl+O" gives "Open\tCtrl+O". That is the form expected_label builds.
    return wxStripMenuCodes(item.GetItemLabel(), wxStrip_Mnemonics).utf8_string();
}

// Only the label is translated; the shortcut is added after a tab exactly as the table spells it.
// A row without a shortcut gets no tab, so an item that gained one would no longer match.
std::string expected_label(const ItemRow& row) {
    std::string text = _(row.label);
    if (row.shortcut) text += std::string("\t") + row.shortcut;
    return text;
}

// Every command with a reserved id shown in these tables (and Ctrl+F6), in
// the order the ids are reserved.
std::vector<MenuCommand> reserved_fields_in_order() {
    // The order is itself tested: the bar test wants each id below the one before it. A new
    // reserved command therefore belongs at the place where its id is reserved. toggle_window
    // stands between mode_editor and open_help although it has no item. The list also serves
    // check_items as the ids an Any row must not have.
    return {MenuCommand::save_program_as, MenuCommand::program_catalog, MenuCommand::settings, MenuCommand::show_menu,
            MenuCommand::toggle_breakpoint, MenuCommand::step_line, MenuCommand::clear_breakpoints,
            MenuCommand::read_breakpoints, MenuCommand::goto_current_line, MenuCommand::variable_list,
            MenuCommand::check_program, MenuCommand::cut, MenuCommand::copy, MenuCommand::paste,
            MenuCommand::select_all, MenuCommand::block_start, MenuCommand::block_end, MenuCommand::read_selection,
            MenuCommand::find_text, MenuCommand::find_next, MenuCommand::find_previous, MenuCommand::goto_line,
            MenuCommand::report_position, MenuCommand::mode_conversational, MenuCommand::mode_editor,
            MenuCommand::toggle_window, MenuCommand::open_help};
}

class MenuBarTest : public WindowTest {
protected:
    // Walks the menu's items and the rows in step. The ASSERT on the sizes keeps rows[i] in range,
    // but it leaves just this helper: the calling test goes on with the next menu, so one wrong
    // menu does not hide the others.
    void check_items(MyFrame& f, wxMenu* menu, const std::vector<ItemRow>& rows, const std::string& where) {
        const auto& items = menu->GetMenuItems();
        ASSERT_EQ(items.size(), rows.size()) << where;
        std::size_t i = 0;
        for (wxMenuItem* item : items) {
            const ItemRow& row = rows[i];
            // Counted from 1 with separators included, so Exit, after six items and a separator,
            // is reported as "&File #8". The index moves on before the separator's continue, or
            // the rows after it would be compared one place off.
            const std::string at = where + " #" + std::to_string(i + 1);
            ++i;
            EXPECT_EQ(item->GetKind(), row.kind) << at;
            if (row.kind == wxITEM_SEPARATOR) continue;
            EXPECT_EQ(shown_label(*item), expected_label(row)) << at;
            EXPECT_EQ(item->GetHelp().utf8_string(), _(row.help)) << at;
            switch (row.id_kind) {
            case IdKind::Stock: EXPECT_EQ(item->GetId(), row.stock) << at; break;
            case IdKind::Field: EXPECT_EQ(item->GetId(), f.menu().id(row.field)) << at; break;
            case IdKind::Any:
                // Such items have no id the table can name, so the check is by exclusion: a clash
                // with a stock id or a reserved command would make one id stand for two things.
                EXPECT_FALSE(wxIsStockID(item->GetId())) << at;
                for (auto fld : reserved_fields_in_order()) EXPECT_NE(item->GetId(), f.menu().id(fld)) << at;
                break;
            }
        }
    }
};

// Goes from structure to state: first the titles and items of each menu against the tables, then
// the ids, then the lookup by command, and last the checked and enabled marks once the console has
// prepared a prompt.
TEST_F(MenuBarTest, BuiltBarMatchesTheTablesAndStartsWithTheStartMarks) {
    MyFrame& f = open_window();
    wxMenuBar* bar = f.GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const auto& menus = expected_menus();
    // Stops the test on a different count, since the loop below uses one index for both the bar
    // and the table.
    ASSERT_EQ(bar->GetMenuCount(), menus.size());
    for (std::size_t m = 0; m < menus.size(); ++m) {
        EXPECT_EQ(bar->GetMenuLabel(m).utf8_string(), _(menus[m].title));
        // Input's row list is empty, so check_items would fail on a count of 2 against 0. Its
        // submenus are checked by hand instead: echo at position 0, keyboard at 1, and each must
        // be the very wxMenu that the menu object hands out for that place.
        if (std::string(menus[m].title) == "&Input") {
            wxMenu* input = bar->GetMenu(m);
            ASSERT_EQ(input->GetMenuItemCount(), 2u);
            wxMenuItem* echo = input->FindItemByPosition(0);
            wxMenuItem* kbd = input->FindItemByPosition(1);
            // Must hold before GetSubMenu() is used below; a plain item at either position has no
            // submenu to compare.
            ASSERT_TRUE(echo->IsSubMenu() && kbd->IsSubMenu());
            EXPECT_EQ(shown_label(*echo), _("Keyboard echo"));
            EXPECT_EQ(shown_label(*kbd), _("Keyboard type"));
            EXPECT_EQ(echo->GetSubMenu(), f.menu().menu(MenuPlace::echo));
            EXPECT_EQ(kbd->GetSubMenu(), f.menu().menu(MenuPlace::keyboard));
            check_items(f, f.menu().menu(MenuPlace::echo), echo_rows(), "Keyboard echo");
            check_items(f, f.menu().menu(MenuPlace::keyboard), keyboard_rows(), "Keyboard type");
            continue;
        }
        check_items(f, bar->GetMenu(m), menus[m].items, menus[m].title);
    }
    // Index 4 is Editor, after File 0, Input 1, Program 2 and Debug 3. A menu put in front of it
    // moves this number.
    EXPECT_EQ(bar->GetMenu(4), f.menu().menu(MenuPlace::editor));

    // Reserved ids: distinct, none a stock id, taken in the tables' order.
    std::vector<int> ids;
    for (auto fld : reserved_fields_in_order()) ids.push_back(f.menu().id(fld));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_FALSE(wxIsStockID(ids[i]));
        for (std::size_t j = i + 1; j < ids.size(); ++j) EXPECT_NE(ids[i], ids[j]);
    }
    // Ids are expected to fall as they are reserved: the first command in the list has the highest
    // number. Strictly falling ids also rule out duplicates, but the pairwise check above names a
    // clash between two commands even when the order is broken as well.
    for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_LT(ids[i], ids[i - 1]) << "reserved out of order at " << i;
    EXPECT_EQ(bar->FindItem(f.menu().id(MenuCommand::toggle_window)), nullptr);  // a command without an item

    // The items are the bar's own.
    EXPECT_EQ(f.menu().item(MenuCommand::echo_characters), f.menu().menu(MenuPlace::echo)->FindItemByPosition(0));
    EXPECT_EQ(f.menu().item(MenuCommand::keyboard_automatic), f.menu().menu(MenuPlace::keyboard)->FindItemByPosition(2));
    EXPECT_EQ(f.menu().item(MenuCommand::mode_conversational)->GetId(), f.menu().id(MenuCommand::mode_conversational));
    EXPECT_EQ(f.menu().item(MenuCommand::mode_editor)->GetId(), f.menu().id(MenuCommand::mode_editor));
    // Compares with the tab and shortcut in place, because shown_label strips only the letter's
    // mark.
    EXPECT_EQ(shown_label(*f.menu().item(MenuCommand::pause_program)), _("Pause program") + "\tShift+F2");

    // Directly after start-up.
    pump_until([&] { return frame->console().prompts_prepared() > 0; });
    EXPECT_TRUE(f.menu().item(MenuCommand::echo_characters)->IsChecked());
    // One check covers both items: the expression is true as soon as either is marked, so it
    // passes only with both off.
    EXPECT_FALSE(f.menu().item(MenuCommand::echo_words)->IsChecked() || f.menu().item(MenuCommand::echo_sounds)->IsChecked());
    EXPECT_TRUE(f.menu().item(MenuCommand::keyboard_standard)->IsChecked());
    EXPECT_FALSE(f.menu().item(MenuCommand::keyboard_braille)->IsChecked() || f.menu().item(MenuCommand::keyboard_automatic)->IsChecked());
    EXPECT_TRUE(f.menu().item(MenuCommand::mode_conversational)->IsChecked());
    EXPECT_FALSE(f.menu().item(MenuCommand::mode_editor)->IsChecked());
    // No program has been started, so there is nothing to pause. The rule itself is tried with the
    // run flags in the next but one test.
    EXPECT_FALSE(f.menu().item(MenuCommand::pause_program)->IsEnabled());
    // The input field has the focus: the Editor items are off, the rest on.
    for (wxMenuItem* item : f.menu().menu(MenuPlace::editor)->GetMenuItems()) {
        if (!item->IsSeparator()) {
            EXPECT_FALSE(item->IsEnabled()) << item->GetItemLabel();
        }
    }
    EXPECT_TRUE(bar->IsEnabled(wxID_OPEN));
    EXPECT_TRUE(bar->IsEnabled(f.menu().id(MenuCommand::check_program)));
}

// Each command reaches its own item of the bar by its command; only the
// window's Ctrl+F6 has none.
TEST_F(MenuBarTest, EveryCommandReachesItsOwnItem) {
    MyFrame& f = open_window();
    wxMenuBar* bar = f.GetMenuBar();
    std::set<int> ids;
    // Walks the enumeration by number, which relies on its values running without gaps from 0 to
    // about. A command added after about would not be visited, so the bound has to move with the
    // last enumerator.
    for (int c = 0; c <= static_cast<int>(MenuCommand::about); ++c) {
        const auto command = static_cast<MenuCommand>(c);
        const int id = f.menu().id(command);
        EXPECT_NE(id, wxID_NONE) << c;
        // insert() reports false in second when the id is already in the set, which catches two
        // commands sharing one id at the later of the two.
        EXPECT_TRUE(ids.insert(id).second) << "id repeated by command " << c;
        wxMenuItem* item = f.menu().item(command);
        if (command == MenuCommand::toggle_window) {
            EXPECT_EQ(item, nullptr);
            continue;
        }
        ASSERT_NE(item, nullptr) << c;
        EXPECT_EQ(item->GetId(), id) << c;
        // The lookup by command and the bar's own search by id must give the same object, not
        // merely an item with an equal id.
        EXPECT_EQ(bar->FindItem(id), item) << c;
    }
}

// Feeds the menu state values that name no known mode and expects the last choice of each radio
// group: Sounds, Automatic and Editor mode. It then tries the pause item against the run flags,
// and the Editor items against the focus.
TEST_F(MenuBarTest, MenuStateRulesForOddValuesPauseAndFocus) {
    MyFrame& f = open_window();
    pump_until([&] { return frame->console().prompts_prepared() > 0; });
    f.keyboard().set_key_echo_mode("other");
    f.keyboard().set_keyboard_mode("other");
    f.console().set_active_mode("other");
    // Called by hand after each change in this test, so that the checks read marks worked out from
    // the values just set.
    f.menu().update_menu_state();
    EXPECT_TRUE(f.menu().item(MenuCommand::echo_sounds)->IsChecked());
    EXPECT_TRUE(f.menu().item(MenuCommand::keyboard_automatic)->IsChecked());
    EXPECT_TRUE(f.menu().item(MenuCommand::mode_editor)->IsChecked());

    // The flags are written straight through the returned references, with no program run. Three
    // states are tried: running and not paused enables Pause; running and paused disables it;
    // neither disables it. Both flags end at false, so the focus checks below start from an idle
    // window.
    f.runs().interpreter_is_running() = true;
    f.menu().update_menu_state();
    EXPECT_TRUE(f.menu().item(MenuCommand::pause_program)->IsEnabled());
    f.runs().program_is_paused_by_user() = true;
    f.menu().update_menu_state();
    EXPECT_FALSE(f.menu().item(MenuCommand::pause_program)->IsEnabled());
    f.runs().program_is_paused_by_user() = false;
    f.runs().interpreter_is_running() = false;
    f.menu().update_menu_state();
    EXPECT_FALSE(f.menu().item(MenuCommand::pause_program)->IsEnabled());

    // The Editor items follow the editor's focus even with no state change.
    f.editor->SetFocus();
    // No update_menu_state() call comes before this: the items have to follow the focus while
    // events are pumped. find_text stands for the whole menu in the wait, and the loop below then
    // checks the others one by one.
    ASSERT_TRUE(pump_until([&] { return f.GetMenuBar()->IsEnabled(f.menu().id(MenuCommand::find_text)); }));
    for (wxMenuItem* item : f.menu().menu(MenuPlace::editor)->GetMenuItems()) {
        if (!item->IsSeparator()) {
            EXPECT_TRUE(item->IsEnabled()) << item->GetItemLabel();
        }
    }
    f.input_field->SetFocus();
    // The way back is checked too, so that items once enabled do not stay on after the focus has
    // left the editor.
    ASSERT_TRUE(pump_until([&] { return !f.GetMenuBar()->IsEnabled(f.menu().id(MenuCommand::find_text)); }));
}

// Records the menu commands the window receives and keeps them from their
// handlers, so every shortcut can be pressed without its effect.
class MenuCommandRecorder : public wxEventFilter {
public:
    MenuCommandRecorder() { wxEvtHandler::AddFilter(this); }
    ~MenuCommandRecorder() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_MENU) {
            ids.push_back(event.GetId());
            // Event_Processed ends the handling here, so Alt+F4 does not close the window and
            // Ctrl+O opens no dialog in the middle of the loop. Other events get Event_Skip and go
            // their usual way, which the key presses need in order to become commands at all.
            return Event_Processed;
        }
        return Event_Skip;
    }
    // In order of arrival, with repeats kept: a shortcut that fires its command twice gives a size
    // of 2 and fails the test.
    std::vector<int> ids;
};

// text must be spelled as in the item labels, since items_with_shortcut compares it as a string,
// while key and mods are what is really pressed. The two have to describe the same keys.
struct Shortcut {
    const char* text;
    int key;
    int mods;
};

// Every shortcut of the tables, with the two accelerators of the window.
const std::vector<Shortcut>& all_shortcuts() {
    // Each combination stands once, also F2, which two items carry. A shortcut added to the menu
    // tables needs an entry here, or it is never pressed. Ctrl+Q matches no label, so the test
    // expects no command from it.
    static const std::vector<Shortcut> keys = {
        {"Ctrl+O", 'O', wxMOD_CONTROL},         {"Ctrl+S", 'S', wxMOD_CONTROL},
        {"Ctrl+Shift+S", 'S', wxMOD_CONTROL | wxMOD_SHIFT},
        {"Ctrl+K", 'K', wxMOD_CONTROL},         {"Ctrl+P", 'P', wxMOD_CONTROL},
        {"Ctrl+M", 'M', wxMOD_CONTROL},         {"Alt+F4", WXK_F4, wxMOD_ALT},
        {"F1", WXK_F1, 0},                      {"Shift+F1", WXK_F1, wxMOD_SHIFT},
        {"Shift+F2", WXK_F2, wxMOD_SHIFT},      {"F2", WXK_F2, 0},
        {"F4", WXK_F4, 0},                      {"Shift+F4", WXK_F4, wxMOD_SHIFT},
        {"Shift+F5", WXK_F5, wxMOD_SHIFT},      {"F5", WXK_F5, 0},
        {"F9", WXK_F9, 0},                      {"Ctrl+F4", WXK_F4, wxMOD_CONTROL},
        {"Shift+F9", WXK_F9, wxMOD_SHIFT},      {"Ctrl+F9", WXK_F9, wxMOD_CONTROL},
        {"Ctrl+Shift+G", 'G', wxMOD_CONTROL | wxMOD_SHIFT},
        {"Ctrl+Shift+P", 'P', wxMOD_CONTROL | wxMOD_SHIFT},
        {"Ctrl+F5", WXK_F5, wxMOD_CONTROL},     {"Ctrl+X", 'X', wxMOD_CONTROL},
        {"Ctrl+C", 'C', wxMOD_CONTROL},         {"Ctrl+V", 'V', wxMOD_CONTROL},
        {"Ctrl+A", 'A', wxMOD_CONTROL},         {"F12", WXK_F12, 0},
        {"Shift+F12", WXK_F12, wxMOD_SHIFT},    {"Ctrl+F12", WXK_F12, wxMOD_CONTROL},
        {"Ctrl+F", 'F', wxMOD_CONTROL},         {"F3", WXK_F3, 0},
        {"Shift+F3", WXK_F3, wxMOD_SHIFT},      {"Ctrl+G", 'G', wxMOD_CONTROL},
        {"Ctrl+F1", WXK_F1, wxMOD_CONTROL},     {"Ctrl+U", 'U', wxMOD_CONTROL},
        {"Ctrl+F6", WXK_F6, wxMOD_CONTROL},
        // GTK's stock key of the Exit item: no command of ours.
        {"Ctrl+Q", 'Q', wxMOD_CONTROL},
    };
    return keys;
}

// The ids whose item label carries this shortcut (two for F2).
std::vector<int> items_with_shortcut(wxMenuBar* bar, const std::string& shortcut) {
    std::vector<int> ids;
    // A std::function and not a plain lambda, because the walk has to call itself by name for
    // submenus.
    std::function<void(wxMenu*)> walk = [&](wxMenu* menu) {
        for (wxMenuItem* item : menu->GetMenuItems()) {
            if (item->IsSubMenu()) walk(item->GetSubMenu());
            const wxString label = item->GetItemLabel();
            const int tab = label.Find('\t');
            // The whole text after the tab must be equal, so a search for "F2" does not pick up
            // "Shift+F2". Labels without a tab have no shortcut and are passed over.
            if (tab != wxNOT_FOUND && label.Mid(tab + 1).utf8_string() == shortcut) ids.push_back(item->GetId());
        }
    };
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) walk(bar->GetMenu(i));
    return ids;
}

// Presses each shortcut with the focus in four places in turn, and works out beforehand which
// command should arrive: the enabled items bearing that shortcut, less the keys that a control or
// the window handles itself.
TEST_F(MenuBarTest, EveryShortcutReachesItsCommandFromEachPlace) {
    MyFrame& f = open_window();
    pump_until([&] { return frame->console().prompts_prepared() > 0; });
    wxMenuBar* bar = f.GetMenuBar();

    struct Place {
        const char* name;
        wxWindow* window;
    };
    const Place places[] = {{"input field", f.input_field},
                            {"editor", f.editor},
                            {"key sink", f.key_sink},
                            {"output area", f.output_text}};
    for (const Place& place : places) {
        place.window->SetFocus();
        // Keys go to the window that has the focus, so the loop must not start until the focus has
        // really arrived; otherwise the results would be booked to the wrong place.
        ASSERT_TRUE(pump_until([&] { return wxWindow::FindFocus() == place.window; })) << place.name;
        // Brings the enabled marks in line with the new focus before any key is pressed, since the
        // expected ids below are drawn from those marks.
        f.menu().update_menu_state();
        pump_for(std::chrono::milliseconds(50));
        const bool in_editor = place.window == f.editor;
        for (const Shortcut& key : all_shortcuts()) {
            const std::string shortcut = key.text;
            std::vector<int> expected;
            // Ctrl+F6 is an accelerator of the window with no menu item, so a search of the labels
            // would find nothing and its command is named directly.
            if (shortcut == "Ctrl+F6") expected = {f.menu().id(MenuCommand::toggle_window)};
            else {
                for (int id : items_with_shortcut(bar, shortcut)) {
                    // A disabled item must not answer. F2 shows the effect: from the input field
                    // only List program is left, while in the editor Report position is enabled
                    // too and both ids are expected.
                    if (bar->IsEnabled(id)) expected.push_back(id);
                }
            }
            // The text controls keep their own clipboard and select-all keys.
            const bool own_text_key = shortcut == "Ctrl+X" || shortcut == "Ctrl+C" || shortcut == "Ctrl+V" ||
                                      shortcut == "Ctrl+A";
            // In the key sink, which edits no text, the list stays as the enabled check left it.
            if (own_text_key && place.window != f.key_sink) expected.clear();
            // The window's key handler pauses a run itself on Shift+F2.
            if (shortcut == "Shift+F2") expected.clear();

            // A new recorder for each key starts with an empty list, and it goes at the end of the
            // pass, so one key's command cannot be counted for the next.
            MenuCommandRecorder recorder;
            press_key(key.key, key.mods);
            // The command may arrive some time after the press. For keys that should do nothing,
            // this wait is also the time in which a stray command can show itself, so a shorter
            // one would weaken those checks.
            pump_for(std::chrono::milliseconds(60));
            const std::string at = std::string(place.name) + " " + shortcut;
            if (expected.empty()) {
                // front() is evaluated only when the check fails, that is, when the list has an
                // entry. On a pass the list is empty and the message is not built.
                EXPECT_TRUE(recorder.ids.empty()) << at << " reached id " << recorder.ids.front();
            } else if (expected.size() == 1) {
                // An ASSERT, because the next line reads ids[0], which needs an entry to exist.
                ASSERT_EQ(recorder.ids.size(), 1u) << at;
                EXPECT_EQ(recorder.ids[0], expected[0]) << at;
            } else {
                // F2 stands on two items; either one, once, answers.
                ASSERT_EQ(recorder.ids.size(), 1u) << at;
                EXPECT_NE(std::find(expected.begin(), expected.end(), recorder.ids[0]), expected.end()) << at;
            }
            // Keys must not move the focus (F10-style menu activation).
            EXPECT_EQ(wxWindow::FindFocus(), place.window) << at;
        }
        // After all keys have been pressed, the Editor items must still match the place: on in the
        // editor, off in the other three.
        EXPECT_EQ(in_editor, bar->IsEnabled(f.menu().id(MenuCommand::find_next)));
    }
}

// The letters of the bar's menus and of each menu's items, in each
// language, as the keys that choose them: lower case and without accents
// (Š as s), in the order shown (separators left out), each
// menu's submenus as its items and then as menus of their own. Within the
// bar and within each menu no letter comes twice.
struct MenuLetters {
    const char* lang;
    const char* menu;  // "": the bar
    const char* letters;
};

// Ten rows for each language: the bar, its seven menus and the two submenus. One letter stands for
// each item, so English File with its seven items has "ospcemx": o for Open program, s for Save
// program, p for Save program as, and so on. Moving an item or changing the letter of a
// translation means changing the row here.
const MenuLetters kMenuLetters[] = {
        {"cs", "", "svpleon"},
        {"cs", "File", "oupknze"},
        {"cs", "Input", "ot"},
        {"cs", "Keyboard echo", "zsv"},
        {"cs", "Keyboard type", "sba"},
        {"cs", "Program", "spovykanu"},
        {"cs", "Debug", "probnsz"},
        {"cs", "Editor", "vklyzbpndaco"},
        {"cs", "Window", "ir"},
        {"cs", "Help", "onza"},
        {"en", "", "fipdewh"},
        {"en", "File", "ospcemx"},
        {"en", "Input", "kt"},
        {"en", "Keyboard echo", "cws"},
        {"en", "Keyboard type", "sba"},
        {"en", "Program", "ripclodfs"},
        {"en", "Debug", "aerbgvc"},
        {"en", "Editor", "copsbetfnigr"},
        {"en", "Window", "ie"},
        {"en", "Help", "ohca"},
        {"es", "", "anpdevy"},
        {"es", "File", "agpcoms"},
        {"es", "Input", "et"},
        {"es", "Keyboard echo", "cps"},
        {"es", "Keyboard type", "eba"},
        {"es", "Program", "eipblcdag"},
        {"es", "Debug", "aeqlidc"},
        {"es", "Editor", "copsiflbuand"},
        {"es", "Window", "me"},
        {"es", "Help", "aebd"},
        {"sk", "", "svpleom"},
        {"sk", "File", "oupknzi"},
        {"sk", "Input", "ot"},
        {"sk", "Keyboard echo", "zsv"},
        {"sk", "Keyboard type", "sba"},
        {"sk", "Program", "spovykanu"},
        {"sk", "Debug", "pvobnzs"},
        {"sk", "Editor", "vklyzbpndjco"},
        {"sk", "Window", "ir"},
        {"sk", "Help", "opsa"},
};

// The catalogue directory is set before the language is activated, so that the texts come from the
// staged locales. Call it before the window is opened: the labels are then built in the new
// language.
void use_menu_language(const std::string& code) {
    set_locale_dir_for_tests((std::filesystem::path(TOLVAN_STAGE_DIR) / "locales").string());
    activate_language(code);
    install_toolkit_translations(code);
}

// Gives the key for a label, or an empty string if it has no letter marked. The letter may take
// several bytes in UTF-8, so it is decoded as a whole code point before the accent is taken off: Š
// becomes s.
std::string lettered(const std::string& label) {
    const std::string letter = menu_title_mnemonic(label);
    std::size_t at = 0;
    char32_t cp = 0;
    return next_code_point(letter, at, cp) ? utf8_from_code_point(plain_lower_letter(cp)) : std::string();
}

// The menus as the table names them, in the order of the bar, each
// submenu after the menu it is in.
void walk_menu_letters(wxMenu* menu, const std::string& name, std::map<std::string, std::string>& out) {
    std::vector<std::pair<wxMenu*, std::string>> subs;
    // The reference stays good while the recursion adds further entries, because inserting into a
    // std::map does not move its elements.
    std::string& letters = out[name];
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        const std::string letter = lettered(item->GetItemLabel().utf8_string());
        // An item without a letter leaves a "-" in its place, so the row fails to match and shows
        // which item lacks one.
        letters += letter.empty() ? "-" : letter;
        if (!item->IsSubMenu()) continue;
        // Named by its message id.
        for (const char* id : {"Keyboard echo", "Keyboard type"}) {
            // The name is found by comparing the item's text with the translation of each known
            // id, in the language now active. A further submenu has to be added to this list, or
            // its letter is counted but its own items are not walked.
            if (item->GetItemLabelText().utf8_string() == _(id)) subs.emplace_back(item->GetSubMenu(), id);
        }
    }
    for (const auto& [sub, sub_name] : subs) walk_menu_letters(sub, sub_name, out);
}

class MenuLettersTest : public WindowTest {
protected:
    // The language is global, so it is put back to English for the tests that follow, after the
    // fixture's own tear-down has run.
    void TearDown() override {
        WindowTest::TearDown();
        use_menu_language("en");
    }
};

// Builds the window once in each of the four languages, collects the letters and compares them
// with kMenuLetters. Besides the exact letters it checks that none repeats within a menu.
TEST_F(MenuLettersTest, EachMenuAndEachItemOfAMenuHasALetterOfItsOwn) {
    static const char* const kMenus[] = {"File", "Input", "Program", "Debug", "Editor", "Window", "Help"};
    for (const char* lang : {"cs", "en", "es", "sk"}) {
        SCOPED_TRACE(lang);
        use_menu_language(lang);
        open_window();
        wxMenuBar& bar = *frame->GetMenuBar();
        // Guards kMenus[i] below, and with it the pairing by position: the first menu of the bar
        // is entered as "File" in any language.
        ASSERT_EQ(bar.GetMenuCount(), std::size(kMenus));
        std::map<std::string, std::string> built;
        for (std::size_t i = 0; i < bar.GetMenuCount(); ++i) {
            const std::string letter = lettered(bar.GetMenuLabel(i).utf8_string());
            built[""] += letter.empty() ? "-" : letter;
            walk_menu_letters(bar.GetMenu(i), kMenus[i], built);
        }
        // The letters were copied into built as strings, so the window can go before they are
        // compared, and the next language starts with a new one.
        close_window();
        std::size_t rows = 0;
        for (const MenuLetters& row : kMenuLetters) {
            // A string_view compares the characters; two const char* with == would compare
            // addresses.
            if (std::string_view(row.lang) != lang) continue;
            ++rows;
            // A menu that was not found gets an empty entry here, which then fails against the
            // row's letters.
            const std::string& letters = built[row.menu];
            EXPECT_EQ(letters, row.letters) << "menu \"" << row.menu << "\"";
            const std::set<char> distinct(letters.begin(), letters.end());
            // The set drops repeats, so "aab" would give 2 against 3.
            EXPECT_EQ(distinct.size(), letters.size()) << "menu \"" << row.menu << "\": " << letters;
        }
        // Works in the other direction: a menu that was built but has no row makes the counts
        // differ. With all present both are 10.
        EXPECT_EQ(rows, built.size());
    }
}

// Shift+F10 and the Menu key would by GTK's custom open a context menu, which would take the
// keyboard. The letters typed afterwards are the proof that none did: they must arrive in the
// input field, and the focus must still be there.
TEST_F(MenuBarTest, GtkMenuKeysAreSwallowedAndTypingGoesOn) {
    MyFrame& f = open_window();
    pump_until([&] { return frame->console().prompts_prepared() > 0; });
    f.input_field->SetFocus();
    ASSERT_TRUE(pump_until([&] { return wxWindow::FindFocus() == f.input_field; }));
    // F10 is no GTK key here: it opens the first menu (end to end).
    press_key(WXK_F10, wxMOD_SHIFT);
    press_key(WXK_MENU);
    type_text("ab");
    // Waits for exactly "ab", so a character left behind by either menu key would fail the test as
    // well as a lost letter.
    ASSERT_TRUE(pump_until([&] { return f.input_field->GetValue() == "ab"; })) << f.input_field->GetValue();
    EXPECT_EQ(wxWindow::FindFocus(), f.input_field);
}

}  // namespace
}  // namespace tolvan::testing
