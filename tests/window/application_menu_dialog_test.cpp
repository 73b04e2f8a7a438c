// The spoken application menu over the real window: the tree read from the
// menu bar, what each key says and plays, levels entered and left, commands
// chosen or refused, the Close button's focus speech, and Ctrl+M from the
// input field, the editor and the window's key sink. The spoken list kit's
// delayed calls and posted call are pinned down against a host window whose
// queues the test reads itself.
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdint>
#include <fstream>

#include "app/key_sink.h"
#include "dialogs/application_menu_dialog.h"
#include "dialogs/spoken_list.h"
#include "window/support/modal_answerer.h"
#include "app/main_menu.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

using std::chrono::milliseconds;
using Requests = std::vector<std::string>;

const char* const kBoundary = "SOUND 800/100/1";

class ApplicationMenuDialogTest : public WindowTest {
protected:
    void open_quiet_window() {
        open_window();
        ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
        ASSERT_TRUE(wait_for_request("SPEAK_BLOCKING@56 Tolvan Basic Interpreter\nReady"));
        pump_for(milliseconds(150));
        // Commands that reach the window, in order.
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
            commands.push_back(e.GetId());
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) command_inside_dialog = true;
            e.Skip();
        });
    }
    Requests since(std::size_t first) const {
        const Requests all = requests();
        return {all.begin() + static_cast<long>(std::min(first, all.size())), all.end()};
    }
    // Waits for `request`, then lets the delayed calls (150 ms) run out.
    Requests settle_after(std::size_t first, const std::string& request) {
        EXPECT_TRUE(wait_for_request(request)) << request;
        pump_for(milliseconds(250));
        return since(first);
    }

    // The window's sounds in a folder of their own, menu.wav left out.
    void use_sounds_without_menu_sample() {
        const std::filesystem::path folder = temp_dir / "Sounds";
        if (frame->sounds_directory == folder) return;
        std::filesystem::copy(frame->sounds_directory, folder);
        std::filesystem::remove(folder / "menu.wav");
        frame->sounds_directory = folder;
    }
    // Opens the menu over the window and runs `script` once it is on screen;
    // the script ends it with keys. Without the sample the root is announced
    // at once. Returns the modal result.
    int run_menu(const std::function<void(ApplicationMenuDialog&)>& script, bool with_sample = false) {
        if (!with_sample) use_sounds_without_menu_sample();
        ModalAnswerer answerer(wxID_NONE);
        answerer.on_shown([&](wxDialog& d) {
            give_x_focus(d);
            pump_for(milliseconds(40));
            script(static_cast<ApplicationMenuDialog&>(d));
            // A failed script must not leave the loop running.
            if (d.IsModal()) d.EndModal(wxID_ABORT);
        });
        ApplicationMenuDialog dialog(frame, *frame->tts_queue, frame->sound_queue);
        return dialog.ShowModal();
    }
    // Enters the root's row `row` (Down `row` times, then Enter).
    void enter_root_row(int row) {
        for (int i = 0; i < row; ++i) press_key(WXK_DOWN);
        press_key(WXK_RETURN);
    }

    std::vector<int> commands;
    bool command_inside_dialog = false;  // a command ran while a modal dialog was open
};

long selected(ApplicationMenuDialog& d) { return selected_row(*d.item_list()); }

std::vector<std::string> rows(ApplicationMenuDialog& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.item_list()->GetItemCount(); ++i) out.push_back(d.item_list()->GetItemText(i).utf8_string());
    return out;
}

TEST_F(ApplicationMenuDialogTest, TreeIsTheMenuBarWithoutSeparators) {
    open_quiet_window();
    wxMenuBar* bar = frame->GetMenuBar();
    ApplicationMenuDialog dialog(frame, *frame->tts_queue, frame->sound_queue);
    const std::vector<MenuNode>& root = dialog.root_menu_items();
    ASSERT_EQ(root.size(), bar->GetMenuCount());
    std::vector<std::string> titles;
    for (const MenuNode& m : root) {
        titles.push_back(m.label);
        EXPECT_TRUE(m.is_submenu);
        EXPECT_EQ(m.shortcut, "");
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"File", "Input", "Program", "Debug", "Editor", "Window", "Help"}));
    // Separators are left out, items keep their identifiers and shortcuts.
    const std::vector<MenuNode>& file = root[0].children;
    std::size_t file_items = 0;
    for (wxMenuItem* item : bar->GetMenu(0)->GetMenuItems()) file_items += item->IsSeparator() ? 0 : 1;
    ASSERT_EQ(file.size(), file_items);
    EXPECT_EQ(file[0].label, "Open program");
    EXPECT_EQ(file[0].shortcut, "Ctrl+O");
    EXPECT_EQ(file[0].id, wxID_OPEN);
    EXPECT_EQ(file.back().label, "Exit");
    EXPECT_EQ(file.back().shortcut, "Alt+F4");
    // Submenus to any depth: Input holds Keyboard echo and Keyboard type.
    const std::vector<MenuNode>& input = root[1].children;
    ASSERT_EQ(input.size(), 2u);
    EXPECT_EQ(menu_item_text(input[0]), "Keyboard echo, Submenu");
    ASSERT_EQ(input[0].children.size(), 3u);
    EXPECT_EQ(input[0].children[0].label, "Characters");
    EXPECT_EQ(input[0].children[0].id, frame->menu().item(MenuCommand::echo_characters)->GetId());
    EXPECT_FALSE(input[0].children[0].is_submenu);
    // The editor does not have the focus: its twelve commands are unavailable.
    const std::vector<MenuNode>& editor = root[4].children;
    ASSERT_EQ(editor.size(), 12u);
    for (const MenuNode& n : editor) EXPECT_FALSE(n.enabled) << n.label;
    EXPECT_EQ(menu_item_text(editor[0]), "Cut, Ctrl+X, unavailable");
    EXPECT_EQ(menu_display_text(editor[0]), "Cut (Ctrl+X)");
    // A snapshot: enabling an item afterwards changes nothing.
    bar->FindItem(frame->menu().id(MenuCommand::cut))->Enable(true);
    EXPECT_FALSE(dialog.root_menu_items()[4].children[0].enabled);
    frame->menu().update_menu_state();
}

TEST_F(ApplicationMenuDialogTest, WithoutTheSampleTheRootIsAnnouncedAtOnce) {
    open_quiet_window();
    use_sounds_without_menu_sample();
    const std::size_t before = requests().size();
    const std::uint64_t puts_before = frame->tts_queue->puts();
    {
        ApplicationMenuDialog dialog(frame, *frame->tts_queue, frame->sound_queue);
        EXPECT_EQ(dialog.opening_delay_ms(), 0);
        // Already inside the constructor: rows, selection and the request.
        EXPECT_EQ(dialog.item_list()->GetItemCount(), 7);
        EXPECT_EQ(selected(dialog), 0);
        EXPECT_EQ(dialog.GetTitle(), "Main menu");
        // Counted as put: the worker may be between taking it and logging it.
        EXPECT_EQ(frame->tts_queue->puts() - puts_before, 1u);
    }
    EXPECT_EQ(settle_after(before, "SPEAK_PURGE Main menu. File, Submenu"),
              (Requests{"SPEAK_PURGE Main menu. File, Submenu"}));
}

// The sample's length from its header: data bytes / bytes per second.
int wav_length_ms(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    std::uint32_t byte_rate = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.data() + at, 4);
        const std::uint32_t size = u32(at + 4);
        if (id == "fmt ") byte_rate = u32(at + 16);
        if (id == "data" && byte_rate) return static_cast<int>(std::uint64_t(size) * 1000 / byte_rate);
        at += 8 + size + (size & 1);
    }
    return -1;
}

TEST_F(ApplicationMenuDialogTest, SampleDelaysTheAnnouncementAndDownMeanwhileOnlyPlaysTheBoundary) {
    open_quiet_window();
    const std::filesystem::path sample = frame->sounds_directory / "menu.wav";
    ASSERT_TRUE(std::filesystem::exists(sample));
    const int length = wav_length_ms(sample);
    ASSERT_GT(length, 0);
    const std::size_t before = requests().size();
    int delay = 0;
    Requests during, after_escape;
    const int result = run_menu(
        [&](ApplicationMenuDialog& d) {
            delay = d.opening_delay_ms();
            EXPECT_EQ(d.item_list()->GetItemCount(), 0);
            press_key(WXK_DOWN);
            ASSERT_TRUE(wait_for_request(kBoundary));
            during = since(before);
            EXPECT_EQ(d.item_list()->GetItemCount(), 0);
            press_key(WXK_ESCAPE);
        },
        true);
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_NEAR(delay, length + 100, 2);  // the mixer may resample by a frame
    EXPECT_EQ(during, Requests{kBoundary});
    // The dialog is gone before its announcement was due: it never comes.
    pump_for(milliseconds(delay + 200));
    EXPECT_EQ(since(before), Requests{kBoundary});

    // Left alone, the root comes after the sample, not before.
    const std::size_t second = requests().size();
    run_menu(
        [&](ApplicationMenuDialog& d) {
            ASSERT_TRUE(wait_for_request("SPEAK_PURGE Main menu. File, Submenu"));
            EXPECT_EQ(d.item_list()->GetItemCount(), 7);
            press_key(WXK_ESCAPE);
        },
        true);
    EXPECT_EQ(since(second), Requests{"SPEAK_PURGE Main menu. File, Submenu"});
}

TEST_F(ApplicationMenuDialogTest, EndsOfALevelPlayTheBoundaryAndRepeatTheRow) {
    open_quiet_window();
    const std::size_t before = requests().size();
    long after_up = -2, after_down = -2;
    Requests heard;
    const int result = run_menu([&](ApplicationMenuDialog& d) {
        ASSERT_TRUE(wait_for_request("SPEAK_PURGE Main menu. File, Submenu"));
        press_key(WXK_UP);
        heard = settle_after(before, "SPEAK_PURGE File, Submenu");
        after_up = selected(d);
        const std::size_t at_end = requests().size();
        press_key(WXK_END);
        ASSERT_TRUE(wait_for_request("SPEAK_PURGE Help, Submenu"));
        press_key(WXK_DOWN);
        pump_for(milliseconds(250));
        const Requests more = since(at_end);
        heard.insert(heard.end(), more.begin(), more.end());
        after_down = selected(d);
        press_key(WXK_ESCAPE);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(after_up, 0);
    EXPECT_EQ(after_down, 6);
    EXPECT_EQ(heard, (Requests{"SPEAK_PURGE Main menu. File, Submenu", kBoundary, "SPEAK_PURGE File, Submenu",
                               "SPEAK_PURGE Help, Submenu", kBoundary, "SPEAK_PURGE Help, Submenu"}));
    EXPECT_TRUE(commands.empty());
}

TEST_F(ApplicationMenuDialogTest, EnterGoesIntoASubmenuAndEscapeComesBackToTheEnteredRow) {
    open_quiet_window();
    const std::size_t before = requests().size();
    std::vector<std::string> titles, file_rows, echo_rows;
    std::vector<long> selections;
    const int result = run_menu([&](ApplicationMenuDialog& d) {
        ASSERT_TRUE(wait_for_request("SPEAK_PURGE Main menu. File, Submenu"));
        press_key(WXK_RETURN);
        ASSERT_TRUE(wait_for_request("SPEAK_PURGE Open program, Ctrl+O"));
        titles.push_back(d.GetTitle().utf8_string());
        file_rows = rows(d);
        press_key(WXK_ESCAPE);
        ASSERT_TRUE(wait_for_request("SPEAK_PURGE File, Submenu"));
        titles.push_back(d.GetTitle().utf8_string());
        selections.push_back(selected(d));
        // Two levels down: Input > Keyboard echo, and back one at a time.
        press_key(WXK_DOWN);
        press_key(WXK_RETURN);
        press_key(WXK_RETURN);
        ASSERT_TRUE(wait_for_request("SPEAK_PURGE Characters"));
        titles.push_back(d.GetTitle().utf8_string());
        echo_rows = rows(d);
        EXPECT_EQ(d.navigation_depth(), 2u);
        press_key(WXK_ESCAPE);
        ASSERT_TRUE(wait_for_request("SPEAK_PURGE Keyboard echo, Submenu"));
        titles.push_back(d.GetTitle().utf8_string());
        selections.push_back(selected(d));
        press_key(WXK_ESCAPE);
        ASSERT_TRUE(wait_for_request("SPEAK_PURGE Input, Submenu"));
        titles.push_back(d.GetTitle().utf8_string());
        selections.push_back(selected(d));
        pump_for(milliseconds(200));
        press_key(WXK_ESCAPE);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(titles, (std::vector<std::string>{"File", "Main menu", "Keyboard echo", "Input", "Main menu"}));
    EXPECT_EQ(selections, (std::vector<long>{0, 0, 1}));
    ASSERT_GE(file_rows.size(), 2u);
    EXPECT_EQ(file_rows[0], "Open program (Ctrl+O)");
    EXPECT_EQ(file_rows.back(), "Exit (Alt+F4)");
    EXPECT_EQ(echo_rows, (std::vector<std::string>{"Characters", "Words", "Sounds"}));
    // Only the first child going in, only the entered row coming back; no
    // title but at the opening, and no selection speech of our own rows.
    EXPECT_EQ(since(before),
              (Requests{"SPEAK_PURGE Main menu. File, Submenu", "SPEAK_PURGE Open program, Ctrl+O",
                        "SPEAK_PURGE File, Submenu", "SPEAK_PURGE Input, Submenu", "SPEAK_PURGE Keyboard echo, Submenu",
                        "SPEAK_PURGE Characters", "SPEAK_PURGE Keyboard echo, Submenu", "SPEAK_PURGE Input, Submenu"}));
    EXPECT_TRUE(commands.empty());
}

TEST_F(ApplicationMenuDialogTest, EnabledCommandEndsWithOkAndRunsAfterwards) {
    open_quiet_window();
    const int result = run_menu([&](ApplicationMenuDialog&) {
        ASSERT_TRUE(wait_for_request("SPEAK_PURGE Main menu. File, Submenu"));
        enter_root_row(5);  // Window
        ASSERT_TRUE(wait_for_request("SPEAK_PURGE Interactive mode"));
        press_key(WXK_DOWN);
        ASSERT_TRUE(wait_for_request("SPEAK_PURGE Editor mode"));
        press_key(WXK_RETURN);
    });
    EXPECT_EQ(result, wxID_OK);
    // Posted: it runs once the dialog has ended.
    EXPECT_FALSE(command_inside_dialog);
    ASSERT_TRUE(pump_until([&] { return frame->console().active_mode() == "editor"; }));
    EXPECT_EQ(commands, std::vector<int>{frame->menu().id(MenuCommand::mode_editor)});
}

TEST_F(ApplicationMenuDialogTest, UnavailableCommandLeavesTheDialogOpenAndPostsNothing) {
    open_quiet_window();
    const std::size_t before = requests().size();
    bool still_open = false;
    long row = -1;
    const int result = run_menu([&](ApplicationMenuDialog& d) {
        ASSERT_TRUE(wait_for_request("SPEAK_PURGE Main menu. File, Submenu"));
        enter_root_row(4);  // Editor
        ASSERT_TRUE(wait_for_request("SPEAK_PURGE Cut, Ctrl+X, unavailable"));
        EXPECT_EQ(rows(d)[0], "Cut (Ctrl+X)");
        press_key(WXK_RETURN);
        pump_for(milliseconds(200));
        still_open = d.IsModal();
        row = selected(d);
        press_key(WXK_ESCAPE);
        ASSERT_TRUE(wait_for_request("SPEAK_PURGE Editor, Submenu"));
        press_key(WXK_ESCAPE);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_TRUE(still_open);
    EXPECT_EQ(row, 0);
    pump_for(milliseconds(100));
    EXPECT_TRUE(commands.empty());
    const Requests heard = since(before);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "SPEAK_PURGE Cut, Ctrl+X, unavailable"), 1);
}

TEST_F(ApplicationMenuDialogTest, CloseButtonSpeaksItsLabelAndShiftTabRepeatsTheRow) {
    open_quiet_window();
    const std::size_t before = requests().size();
    Requests heard;
    bool button_focused = false;
    const int result = run_menu([&](ApplicationMenuDialog& d) {
        ASSERT_TRUE(wait_for_request("SPEAK_PURGE Main menu. File, Submenu"));
        press_key(WXK_DOWN);
        ASSERT_TRUE(wait_for_request("SPEAK_PURGE Input, Submenu"));
        press_key(WXK_TAB);
        ASSERT_TRUE(wait_for_request("SPEAK_PURGE Close main menu"));
        button_focused = wxWindow::FindFocus() == d.close_button();
        press_key(WXK_TAB, wxMOD_SHIFT);
        pump_for(milliseconds(300));
        heard = since(before);
        // The Close button ends the dialog like Escape.
        press_key(WXK_TAB);
        ASSERT_TRUE(pump_until([&] { return wxWindow::FindFocus() == d.close_button(); }));
        press_key(WXK_SPACE);
    });
    EXPECT_TRUE(button_focused);
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(heard, (Requests{"SPEAK_PURGE Main menu. File, Submenu", "SPEAK_PURGE Input, Submenu",
                               "SPEAK_PURGE Close main menu", "SPEAK_PURGE Input, Submenu"}));
    EXPECT_TRUE(commands.empty());
}

TEST_F(ApplicationMenuDialogTest, CtrlStopsTheSpeechAndKeepsTheRow) {
    open_quiet_window();
    const std::size_t before = requests().size();
    long row = -1;
    run_menu([&](ApplicationMenuDialog& d) {
        ASSERT_TRUE(wait_for_request("SPEAK_PURGE Main menu. File, Submenu"));
        press_key(WXK_DOWN);
        ASSERT_TRUE(wait_for_request("SPEAK_PURGE Input, Submenu"));
        press_key(WXK_CONTROL);
        ASSERT_TRUE(wait_for_request("INTERRUPT"));
        pump_for(milliseconds(200));
        row = selected(d);
        press_key(WXK_ESCAPE);
    });
    EXPECT_EQ(row, 1);
    EXPECT_EQ(since(before),
              (Requests{"SPEAK_PURGE Main menu. File, Submenu", "SPEAK_PURGE Input, Submenu", "INTERRUPT"}));
}

// The generic list control: a selection made by the program raises
// item-selected once (the row is spoken once), and switching levels selects
// silently.
TEST_F(ApplicationMenuDialogTest, ProgrammaticSelectionIsSpokenExactlyOnce) {
    open_quiet_window();
    use_sounds_without_menu_sample();
    ApplicationMenuDialog dialog(frame, *frame->tts_queue, frame->sound_queue);
    dialog.Show();
    ASSERT_TRUE(wait_for_request("SPEAK_PURGE Main menu. File, Submenu"));
    pump_for(milliseconds(100));
    const std::size_t before = requests().size();
    select_row(*dialog.item_list(), 2);
    pump_for(milliseconds(200));
    EXPECT_EQ(since(before), Requests{"SPEAK_PURGE Program, Submenu"});
    EXPECT_EQ(selected(dialog), 2);
    dialog.Hide();
}

TEST_F(ApplicationMenuDialogTest, CtrlMOpensTheMenuFromFieldEditorAndWindowThenTheModeIsSaid) {
    open_quiet_window();
    use_sounds_without_menu_sample();
    struct Place {
        const char* name;
        std::function<void()> focus;
        const char* mode_said;
    };
    const Place places[] = {
        {"input field", [&] { frame->input_field->SetFocus(); }, "SPEAK_PURGE Interactive mode"},
        {"key sink", [&] { frame->focus_window_keys(); }, "SPEAK_PURGE Interactive mode"},
        {"editor", [&] { frame->console().on_set_active_mode("editor"); }, "SPEAK_PURGE Editor mode"},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        p.focus();
        pump_for(milliseconds(300));
        const std::size_t before = requests().size();
        ModalAnswerer answerer(wxID_NONE);
        bool cut_available = false;
        answerer.on_shown([&](wxDialog& d) {
            give_x_focus(d);
            pump_for(milliseconds(40));
            auto& menu = static_cast<ApplicationMenuDialog&>(d);
            cut_available = menu.root_menu_items()[4].children[0].enabled;
            press_key(WXK_ESCAPE);
            if (d.IsModal()) d.EndModal(wxID_ABORT);
        });
        press_key('M', wxMOD_CONTROL);
        ASSERT_TRUE(pump_until([&] { return !answerer.seen().empty() && answerer.seen()[0].result != wxID_NONE; }));
        EXPECT_EQ(answerer.seen()[0].title, "Main menu");
        EXPECT_EQ(answerer.seen()[0].result, wxID_CANCEL);
        // The editor's commands are available only when it had the focus.
        EXPECT_EQ(cut_available, std::string(p.name) == "editor");
        Requests heard = settle_after(before, p.mode_said);
        // The field's and editor's own Ctrl stop (10 ms after the Ctrl of
        // Ctrl+M) may land anywhere: the simulator presses M at once.
        heard.erase(std::remove(heard.begin(), heard.end(), "INTERRUPT"), heard.end());
        ASSERT_GE(heard.size(), 2u);
        EXPECT_EQ(heard[heard.size() - 2], "SPEAK_PURGE Main menu. File, Submenu");
        EXPECT_EQ(heard.back(), p.mode_said);
    }
}

// ---- the kit's delayed and posted calls

// A main window of its own whose queues the test owns.
class Host : public wxFrame, public SpeechServices {
public:
    Host(SpeechQueue& speech, SoundQueue& sound) : wxFrame(nullptr, wxID_ANY, "host"), speech_(speech), sound_(sound) {}
    SpeechQueue& dialog_speech_queue() override { return speech_; }
    SoundQueue& dialog_sound_queue() override { return sound_; }
    Event& dialog_interrupt_event() override { return interrupt_; }
    PronunciationMapPtr pronunciation_map() const override { return std::make_shared<const PronunciationMap>(); }
    void speak(const std::string& text) override { speech_.put(SpeakPurge{SpeechPayload(text), {}}); }

private:
    SpeechQueue& speech_;
    SoundQueue& sound_;
    Event interrupt_;
};

std::vector<std::string> drain(SpeechQueue& q) {
    std::vector<std::string> out;
    while (auto r = q.try_get()) out.push_back(describe_speech_request(*r));
    return out;
}

void destroy(wxWindow* w) {
    w->Destroy();
    pump_for(milliseconds(20));
}

TEST(SpokenListKitTest, DelayedSpeechOutlivesTheDialogButNotTheMainWindow) {
    SpeechQueue speech;
    SoundQueue sound;
    auto* host = new Host(speech, sound);
    auto* dialog = new wxDialog(host, wxID_ANY, "list");
    speak_again_after(speech, "Game.bas");
    Event interrupt;
    interrupt_speech_soon(interrupt, speech);
    EXPECT_TRUE(interrupt.is_set());
    EXPECT_TRUE(speech.empty());  // both come later, from timers
    destroy(dialog);
    ASSERT_TRUE(pump_until([&] { return speech.size() == 2; }, milliseconds(2000)));
    EXPECT_EQ(drain(speech), (std::vector<std::string>{"INTERRUPT", "SPEAK_PURGE Game.bas"}));

    // The main window gone: what it had scheduled is dropped.
    speak_again_after(speech, "late", 20);
    interrupt_speech_soon(interrupt, speech);
    destroy(host);
    pump_for(milliseconds(200));
    EXPECT_TRUE(speech.empty());
}

// A row said again after the boundary is dropped when something was said
// since (the row a move selected); a stop put since does not count.
TEST(SpokenListKitTest, ARowSaidAgainGivesWayToASpeechPutSince) {
    SpeechQueue speech;
    SoundQueue sound;
    auto* host = new Host(speech, sound);
    speak_again_after(speech, "Game.bas", 20);
    speech.put(SpeakPurge{std::string("Next.bas"), {}});
    pump_for(milliseconds(200));
    EXPECT_EQ(drain(speech), std::vector<std::string>{"SPEAK_PURGE Next.bas"});
    speak_again_after(speech, "Game.bas", 20);
    speech.put(Interrupt{});
    ASSERT_TRUE(pump_until([&] { return speech.size() == 2; }, milliseconds(2000)));
    EXPECT_EQ(drain(speech), (std::vector<std::string>{"INTERRUPT", "SPEAK_PURGE Game.bas"}));
    destroy(host);
}

TEST(SpokenListKitTest, TitleThenCallRunsOnlyWhileTheDialogLives) {
    SpeechQueue speech;
    SoundQueue sound;
    auto* host = new Host(speech, sound);
    for (bool keep_dialog : {true, false}) {
        SCOPED_TRACE(keep_dialog);
        auto* dialog = new wxDialog(host, wxID_ANY, "list");
        int calls = 0;
        announce_title_then(speech, "List of saved programs", dialog, [&] { ++calls; });
        auto request = speech.try_get();
        ASSERT_TRUE(request);
        const auto* blocking = std::get_if<SpeakBlocking>(&*request);
        ASSERT_TRUE(blocking);
        EXPECT_EQ(describe_speech_request(*request), "SPEAK_BLOCKING@56 List of saved programs");
        ASSERT_TRUE(blocking->completion_event);
        pump_for(milliseconds(50));
        EXPECT_EQ(calls, 0);  // not before the title has been spoken
        if (!keep_dialog) destroy(dialog);
        blocking->completion_event->set();
        pump_for(milliseconds(200));
        EXPECT_EQ(calls, keep_dialog ? 1 : 0);
        if (keep_dialog) destroy(dialog);
    }
    play_boundary_sound(sound);
    auto played = sound.try_get();
    ASSERT_TRUE(played);
    EXPECT_EQ(describe_sound_request(*played), kBoundary);
    destroy(host);
}

// A level of one row: Up and Down both answer with the boundary and the row.
TEST(SpokenListKitTest, OneRowLevelAnswersBothEnds) {
    SpeechQueue speech;
    SoundQueue sound;
    auto* host = new Host(speech, sound);
    auto* bar = new wxMenuBar;
    auto* menu = new wxMenu;
    menu->Append(wxID_ANY, "Only\tF7");
    bar->Append(menu, "&Single");
    host->SetMenuBar(bar);
    host->Show();
    {
        ApplicationMenuDialog dialog(host, speech, sound);
        EXPECT_EQ(drain(speech), std::vector<std::string>{"SPEAK_PURGE Main menu. Single, Submenu"});
        for (int key : {WXK_UP, WXK_DOWN}) {
            EXPECT_TRUE(handle_list_end_key(*dialog.item_list(), key, sound, speech,
                                            [&](long r) { return menu_item_text(dialog.current_items(), r); }));
            ASSERT_TRUE(pump_until([&] { return !speech.empty(); }, milliseconds(2000)));
            EXPECT_EQ(drain(speech), std::vector<std::string>{"SPEAK_PURGE Single, Submenu"});
            auto s = sound.try_get();
            ASSERT_TRUE(s);
            EXPECT_EQ(describe_sound_request(*s), kBoundary);
            EXPECT_EQ(selected_row(*dialog.item_list()), 0);
        }
    }
    // Without a menu bar the menu says its title alone.
    host->SetMenuBar(nullptr);
    delete bar;
    {
        ApplicationMenuDialog dialog(host, speech, sound);
        EXPECT_EQ(drain(speech), std::vector<std::string>{"SPEAK_PURGE Main menu"});
        EXPECT_TRUE(handle_list_end_key(*dialog.item_list(), WXK_DOWN, sound, speech, [](long) { return "x"; }));
        EXPECT_FALSE(handle_list_end_key(*dialog.item_list(), WXK_UP, sound, speech, [](long) { return "x"; }));
        pump_for(milliseconds(200));
        EXPECT_TRUE(speech.empty());  // no row, nothing repeated
    }
    destroy(host);
}

}  // namespace
}  // namespace tolvan::testing
