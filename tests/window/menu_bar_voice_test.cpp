// The window's own menu bar speaks: Alt and a title's letter opens a menu
// with "Main menu" and the menu's title, every highlighted item is said in
// the spoken application menu's words (disabled ones too, which GTK would
// skip), Enter on one says it again, Left out of a submenu says its item
// again, the closing says the mode unless a command was chosen, whose own
// answer is then all that is heard (a box it opens holds the mode back
// until it has closed), and a chosen command runs once. Alt
// with a letter of no menu gives the tone, also in Czech, whose letters
// are its own. No key of the menu reaches the control that had the
// keyboard.
#include <gtk/gtk.h>
#include <wx/menu.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/app.h"
#include "app/key_sink.h"
#include "app/main_menu.h"
#include "language/lang.h"
#include "support/https_test_server.h"
#include "window/logic/platform_helpers.h"
#include "window/support/modal_answerer.h"
#include "window/support/window_fixture.h"
#include "input/keyboard.h"

namespace tolvan::testing {
namespace {

using std::chrono::milliseconds;
using Requests = std::vector<std::string>;

const std::string kInteractive = "SPEAK_PURGE Interactive mode";

struct Step {
    const char* name;
    int key;
    int modifiers;
    Requests heard;  // without the speech stops
};

class MenuBarVoiceTest : public WindowTest {
protected:
    void open_quiet_window(FrameOptions options = {}) {
        open_window(std::move(options));
        ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
        ASSERT_TRUE(wait_for_request("SPEAK_BLOCKING@56 " + get_app_name() + "\n" + _("Ready")));
        pump_for(milliseconds(150));
        // Commands that reach the window, in order; each still runs.
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
            commands.push_back(e.GetId());
            e.Skip();
        });
    }
    Requests heard_since(std::size_t first) const { return requests_but_cuts_since(first); }
    Requests after_key(int key, int modifiers = 0) {
        const std::size_t first = requests().size();
        press_key(key, modifiers);
        pump_for(milliseconds(150));
        return heard_since(first);
    }
    void walk(const std::vector<Step>& steps) {
        for (const Step& step : steps) EXPECT_EQ(after_key(step.key, step.modifiers), step.heard) << step.name;
    }
    bool menus_open() const {
        return gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(frame->GetMenuBar()->GetHandle())) != nullptr;
    }

    // The three controls a menu key may come from, each with the mode the
    // menu's closing announces there.
    struct Place {
        const char* name;
        std::function<void()> focus;
        wxWindow* window;
        const char* mode_said;
    };
    std::vector<Place> places() {
        return {
            {"input field", [this] { frame->input_field->SetFocus(); }, frame->input_field, "SPEAK_PURGE Interactive mode"},
            {"key sink", [this] { frame->focus_window_keys(); }, frame->key_sink, "SPEAK_PURGE Interactive mode"},
            {"editor", [this] { frame->console().on_set_active_mode("editor"); }, frame->editor, "SPEAK_PURGE Editor mode"},
        };
    }

    std::vector<int> commands;
};

TEST_F(MenuBarVoiceTest, MenusAndHighlightedItemsAreSaidAsTheApplicationMenuSaysThem) {
    open_quiet_window();
    walk({
        {"Alt+F", 'F', wxMOD_ALT, {"SPEAK_PURGE Main menu. File, Submenu. Open program, Ctrl+O"}},
        {"Down", WXK_DOWN, 0, {"SPEAK_PURGE Save program, Ctrl+S"}},
        {"Up", WXK_UP, 0, {"SPEAK_PURGE Open program, Ctrl+O"}},
        // Around the end, as GTK's menus go; the separator is no row.
        {"Up at the top", WXK_UP, 0, {"SPEAK_PURGE Exit, Alt+F4"}},
        {"Up over the separator", WXK_UP, 0, {"SPEAK_PURGE Show menu, Ctrl+M"}},
        // The next menu: its title, without the introduction.
        {"Right", WXK_RIGHT, 0, {"SPEAK_PURGE Input, Submenu. Keyboard echo, Submenu"}},
        // Into the submenu only its item is said; out of it, its own item.
        {"Right into the submenu", WXK_RIGHT, 0, {"SPEAK_PURGE Characters"}},
        {"Down in the submenu", WXK_DOWN, 0, {"SPEAK_PURGE Words"}},
        {"Left out of it", WXK_LEFT, 0, {"SPEAK_PURGE Keyboard echo, Submenu"}},
        {"Down", WXK_DOWN, 0, {"SPEAK_PURGE Keyboard type, Submenu"}},
        {"Left to File", WXK_LEFT, 0, {"SPEAK_PURGE File, Submenu. Open program, Ctrl+O"}},
        {"Escape", WXK_ESCAPE, 0, {kInteractive}},
    });
    EXPECT_FALSE(menus_open());
    EXPECT_TRUE(commands.empty());
    // The bar can be visited again, introduced again.
    walk({{"Alt+H", 'H', wxMOD_ALT, {"SPEAK_PURGE Main menu. Help, Submenu. Open help, Ctrl+F1"}},
          {"Escape", WXK_ESCAPE, 0, {kInteractive}}});
}

TEST_F(MenuBarVoiceTest, DisabledItemsAreReachedReadAsUnavailableAndRefused) {
    open_quiet_window();
    ASSERT_FALSE(frame->menu().item(MenuCommand::pause_program)->IsEnabled());
    walk({
        {"Alt+P", 'P', wxMOD_ALT, {"SPEAK_PURGE Main menu. Program, Submenu. Run program, F1"}},
        {"Down", WXK_DOWN, 0, {"SPEAK_PURGE Interrupt program, Shift+F1"}},
        {"Down onto Pause", WXK_DOWN, 0, {"SPEAK_PURGE Pause program, Shift+F2, unavailable"}},
        // Enter on it runs nothing: it is said to be unavailable, and the
        // menu stays where it was.
        {"Return on Pause", WXK_RETURN, 0, {"SPEAK_PURGE Pause program, Shift+F2, unavailable"}},
        {"Down from Pause", WXK_DOWN, 0, {"SPEAK_PURGE Clear memory"}},
        {"Up onto Pause", WXK_UP, 0, {"SPEAK_PURGE Pause program, Shift+F2, unavailable"}},
        {"Up from Pause", WXK_UP, 0, {"SPEAK_PURGE Interrupt program, Shift+F1"}},
        {"Right", WXK_RIGHT, 0, {"SPEAK_PURGE Debug, Submenu. Add or remove breakpoint, F9"}},
        // Without the editor's focus the whole Editor menu is disabled: GTK
        // opens it with nothing selected.
        {"Right to Editor", WXK_RIGHT, 0, {"SPEAK_PURGE Editor, Submenu"}},
        // Enter with no item current yet: the first one, unavailable.
        {"Return at once", WXK_RETURN, 0, {"SPEAK_PURGE Cut, Ctrl+X, unavailable"}},
        {"Down", WXK_DOWN, 0, {"SPEAK_PURGE Copy, Ctrl+C, unavailable"}},
        {"Up", WXK_UP, 0, {"SPEAK_PURGE Cut, Ctrl+X, unavailable"}},
        {"Up around", WXK_UP, 0, {"SPEAK_PURGE Report position, F2, unavailable"}},
        {"Return", WXK_RETURN, 0, {"SPEAK_PURGE Report position, F2, unavailable"}},
        {"Up", WXK_UP, 0, {"SPEAK_PURGE Go to program line number, Ctrl+G, unavailable"}},
    });
    EXPECT_TRUE(menus_open());
    walk({{"Escape", WXK_ESCAPE, 0, {kInteractive}}});
    EXPECT_TRUE(commands.empty());
}

TEST_F(MenuBarVoiceTest, ChosenCommandRunsOnceAfterTheClosingFromEachPlace) {
    open_quiet_window();
    for (const Place& p : places()) {
        SCOPED_TRACE(p.name);
        p.focus();
        ASSERT_TRUE(pump_until([&] { return wxWindow::FindFocus() == p.window; }));
        pump_for(milliseconds(300));
        commands.clear();
        walk({
            {"Alt+D", 'D', wxMOD_ALT, {"SPEAK_PURGE Main menu. Debug, Submenu. Add or remove breakpoint, F9"}},
            {"Down", WXK_DOWN, 0, {"SPEAK_PURGE Execute line, Ctrl+F4"}},
            {"Down", WXK_DOWN, 0, {"SPEAK_PURGE Remove all breakpoints, Shift+F9"}},
            {"Down", WXK_DOWN, 0, {"SPEAK_PURGE Read breakpoints, Ctrl+F9"}},
        });
        const std::size_t first = requests().size();
        press_key(WXK_RETURN);
        ASSERT_TRUE(pump_until([&] { return !heard_since(first).empty(); }));
        pump_for(milliseconds(300));
        // The command's own speech, with nothing of the closing before it;
        // no click or store of the window's Return, nothing typed into the
        // field.
        EXPECT_EQ(heard_since(first), (Requests{"SPEAK_PURGE No breakpoints have been set."}));
        EXPECT_EQ(commands, std::vector<int>{frame->menu().id(MenuCommand::read_breakpoints)});
        EXPECT_EQ(frame->keyboard().get_key_buffer(), "");
        EXPECT_EQ(frame->input_field->GetValue(), "");
        EXPECT_EQ(frame->editor->GetValue(), "");
        EXPECT_EQ(wxWindow::FindFocus(), p.window);
        EXPECT_FALSE(menus_open());
    }
}

// A box the chosen command opens holds the keyboard: the bar's closing is
// not said under it, and once Enter has closed it the user hears where they
// are, once.
TEST_F(MenuBarVoiceTest, ABoxChosenFromTheBarHoldsTheModeBackUntilItHasClosed) {
    test::HttpsTestServer server;  // no files: the update check fails
    FrameOptions options;
    options.online.http.ca_file = server.ca_file();
    options.online.service_host = server.host();
    open_quiet_window(std::move(options));
    const std::string mark = "SPEAK_BLOCKING@56 mark";
    const struct {
        const char* name;
        int letter;
        MenuCommand command;
        std::string box_words;
    } cases[] = {
        {"About", 'A', MenuCommand::about,
         "SPEAK_BLOCKING@56 About: Tolvan Basic Interpreter. Version 2.0. Copyright 2026 Tolvan BASIC project. "
         "Made for blind and partially sighted programmers. Press Enter."},
        {"Check for updates", 'C', MenuCommand::check_for_updates,
         "SPEAK_BLOCKING@56 Update. Unable to check for updates: HTTP error 404. Press Enter."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        walk({{"Alt+H", 'H', wxMOD_ALT, {"SPEAK_PURGE Main menu. Help, Submenu. Open help, Ctrl+F1"}}});
        const std::size_t first = requests().size();
        ModalAnswerer answerer(wxID_NONE);
        Requests in_box;
        answerer.on_shown([&](wxDialog& box) {
            // The queue is said in order: what was put while the box is
            // open comes before the mark put now.
            pump_for(milliseconds(100));
            frame->tts_queue->put(SpeakBlocking{SpeechPayload(std::string("mark")), 56, nullptr});
            pump_until([&] {
                const Requests heard = heard_since(first);
                return std::find(heard.begin(), heard.end(), mark) != heard.end();
            });
            in_box = heard_since(first);
            give_x_focus(box);
            pump_for(milliseconds(60));
            press_key(WXK_RETURN);
        });
        press_key(c.letter);
        ASSERT_TRUE(pump_until([&] { return answerer.seen().size() == 1 && answerer.seen()[0].result == wxID_OK; }));
        EXPECT_EQ(in_box, (Requests{c.box_words, mark}));
        ASSERT_TRUE(pump_until([&] { return heard_since(first).size() > in_box.size(); }));
        pump_for(milliseconds(300));
        const Requests heard = heard_since(first);
        EXPECT_EQ(Requests(heard.begin() + static_cast<long>(std::min(in_box.size(), heard.size())), heard.end()),
                  Requests{kInteractive});
        EXPECT_FALSE(menus_open());
        EXPECT_EQ(commands, std::vector<int>{frame->menu().id(c.command)});
        commands.clear();
    }
}

// A command whose answer is a mode: the answer alone, not the mode the
// closing would have named first.
TEST_F(MenuBarVoiceTest, ChoosingAModeSaysOnlyTheNewMode) {
    open_quiet_window();
    frame->input_field->SetFocus();
    ASSERT_TRUE(pump_until([&] { return wxWindow::FindFocus() == frame->input_field; }));
    pump_for(milliseconds(300));
    walk({
        {"Alt+W", 'W', wxMOD_ALT, {"SPEAK_PURGE Main menu. Window, Submenu. Interactive mode"}},
        {"Down", WXK_DOWN, 0, {"SPEAK_PURGE Editor mode"}},
    });
    const std::size_t first = requests().size();
    press_key(WXK_RETURN);
    ASSERT_TRUE(pump_until([&] { return frame->console().active_mode() == "editor"; }));
    pump_for(milliseconds(400));
    // The editor then reads its line.
    const Requests heard = heard_since(first);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0], "SPEAK_BLOCKING@56 Editor mode");
    EXPECT_EQ(std::count(heard.begin(), heard.end(), kInteractive), 0) << ::testing::PrintToString(heard);
    EXPECT_EQ(commands, std::vector<int>{frame->menu().id(MenuCommand::mode_editor)});
    // The next visit ended by Escape names the mode again.
    walk({{"Alt+W", 'W', wxMOD_ALT, {"SPEAK_PURGE Main menu. Window, Submenu. Interactive mode"}},
          {"Escape", WXK_ESCAPE, 0, {"SPEAK_PURGE Editor mode"}}});
}

// Alt with a letter or digit that opens no menu gives the invalid-key tone
// and nothing else, from every control. (F10, which opens the first menu,
// is driven end to end: the toolkit's simulated keys give the menu it opens
// no keyboard grab.)
TEST_F(MenuBarVoiceTest, AnAltLetterOfNoMenuGivesTheToneAndNothingElse) {
    open_quiet_window();
    for (const Place& p : places()) {
        SCOPED_TRACE(p.name);
        p.focus();
        ASSERT_TRUE(pump_until([&] { return wxWindow::FindFocus() == p.window; }));
        pump_for(milliseconds(300));
        walk({
            {"Alt+Q", 'Q', wxMOD_ALT, {"SOUND 290/100/5"}},
            {"Alt+Shift+Z", 'Z', wxMOD_ALT | wxMOD_SHIFT, {"SOUND 290/100/5"}},
            {"Alt+1", '1', wxMOD_ALT, {"SOUND 290/100/5"}},
        });
        EXPECT_FALSE(menus_open());
        EXPECT_EQ(frame->input_field->GetValue(), "");
        EXPECT_EQ(frame->editor->GetValue(), "");
        EXPECT_EQ(frame->keyboard().get_key_buffer(), "");
        EXPECT_EQ(wxWindow::FindFocus(), p.window);
    }
    EXPECT_TRUE(commands.empty());
}

// The menu letters are the interface language's: in Czech File is Alt+S,
// and Alt+F, the English letter, opens nothing and says so by the tone.
TEST_F(MenuBarVoiceTest, InCzechTheCzechLettersOpenMenusAndTheEnglishOnesGiveTheTone) {
    const auto speak_czech = [](const std::string& code) {
        set_locale_dir_for_tests((std::filesystem::path(TOLVAN_STAGE_DIR) / "locales").string());
        activate_language(code);
        install_toolkit_translations(code);
    };
    speak_czech("cs");
    struct BackToEnglish {
        std::function<void(const std::string&)> use;
        ~BackToEnglish() { use("en"); }
    } back{speak_czech};
    open_window();
    ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
    frame->input_field->SetFocus();
    ASSERT_TRUE(pump_until([&] { return wxWindow::FindFocus() == frame->input_field; }));
    pump_for(milliseconds(600));
    EXPECT_EQ(after_key('F', wxMOD_ALT), Requests{"SOUND 290/100/5"});
    EXPECT_FALSE(menus_open());
    const Requests file = after_key('S', wxMOD_ALT);
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0].rfind("SPEAK_PURGE " + _("Main menu") + ". Soubor, " + _("Submenu") + ". ", 0), 0u) << file[0];
    EXPECT_TRUE(menus_open());
    EXPECT_EQ(after_key(WXK_ESCAPE), Requests{"SPEAK_PURGE " + _("Interactive mode")});
    EXPECT_EQ(frame->input_field->GetValue(), "");
}

// An item whose letter carries an accent is chosen by the plain letter:
// the key a user guesses (S for Štandardná, D for ďalší, C for číslo).
TEST_F(MenuBarVoiceTest, AnAccentedItemLetterIsChosenByItsPlainKey) {
    const auto use_language = [](const std::string& code) {
        set_locale_dir_for_tests((std::filesystem::path(TOLVAN_STAGE_DIR) / "locales").string());
        activate_language(code);
        install_toolkit_translations(code);
    };
    struct BackToEnglish {
        std::function<void(const std::string&)> use;
        ~BackToEnglish() { use("en"); }
    } back{use_language};
    const struct {
        const char* name;
        const char* language;
        bool in_editor;
        std::vector<int> keys;  // after Alt and the menu's letter
        int menu_letter;
        MenuCommand command;
    } cases[] = {
        {"sk Keyboard type > Štandardná", "sk", false, {'T', 'S'}, 'V', MenuCommand::keyboard_standard},
        {"sk Editor > Nájsť ďalší", "sk", true, {'D'}, 'E', MenuCommand::find_next},
        {"sk Editor > Prejsť na číslo", "sk", true, {'C'}, 'E', MenuCommand::goto_line},
        {"cs Editor > Přejít na číslo", "cs", true, {'C'}, 'E', MenuCommand::goto_line},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        close_window();
        use_language(c.language);
        commands.clear();
        open_quiet_window();
        // Braille first, so that choosing Standard changes it.
        frame->keyboard().on_set_keyboard_type("braille");
        if (c.in_editor) frame->console().on_set_active_mode("editor");
        wxWindow* place = c.in_editor ? static_cast<wxWindow*>(frame->editor) : frame->input_field;
        place->SetFocus();
        ASSERT_TRUE(pump_until([&] { return wxWindow::FindFocus() == place; }));
        pump_for(milliseconds(300));
        press_key(c.menu_letter, wxMOD_ALT);
        ASSERT_TRUE(pump_until([&] { return menus_open(); }));
        for (int key : c.keys) press_key(key);
        EXPECT_TRUE(pump_until([&] { return !commands.empty(); }));
        EXPECT_EQ(commands, std::vector<int>{frame->menu().id(c.command)});
        if (c.command == MenuCommand::keyboard_standard) {
            EXPECT_EQ(frame->keyboard().keyboard_mode(), "classic");
        }
        EXPECT_FALSE(menus_open());
    }
}

TEST_F(MenuBarVoiceTest, AltAndATitleLetterOpensTheMenuWithoutEchoingTheLetter) {
    open_quiet_window();
    for (const Place& p : places()) {
        SCOPED_TRACE(p.name);
        p.focus();
        ASSERT_TRUE(pump_until([&] { return wxWindow::FindFocus() == p.window; }));
        pump_for(milliseconds(300));
        const std::size_t first = requests().size();
        press_key('W', wxMOD_ALT);
        press_key(WXK_DOWN);
        press_key(WXK_ESCAPE);
        ASSERT_TRUE(pump_until([&] { return heard_since(first).size() >= 3; }));
        pump_for(milliseconds(300));
        // No letter echo, click or tone: only the menu and its closing.
        EXPECT_EQ(heard_since(first), (Requests{"SPEAK_PURGE Main menu. Window, Submenu. Interactive mode",
                                                "SPEAK_PURGE Editor mode", p.mode_said}));
        EXPECT_EQ(frame->input_field->GetValue(), "");
        EXPECT_EQ(frame->editor->GetValue(), "");
        EXPECT_EQ(frame->keyboard().get_key_buffer(), "");
        EXPECT_EQ(wxWindow::FindFocus(), p.window);
    }
    EXPECT_TRUE(commands.empty());
}

}  // namespace
}  // namespace tolvan::testing
