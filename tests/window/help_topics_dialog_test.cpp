// The voiced help browser over a fixture help folder: the opening speech,
// a topic entered and left, the list's ends, the keys that do nothing, a
// page read from a section in the viewer and the row spoken again after it,
// a missing page, an empty index; and the Help menu's two commands: the
// refusal while the virtual screen is open, the mode said again after the
// browser (from Ctrl+F1 in the input field), the HTML page of the language
// or the Czech one through a fake opener, and the error box naming the
// Czech path.
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include <fstream>

#include "app/app.h"
#include "app/start_boxes_controller.h"
#include "console/virtual_screen.h"
#include "dialogs/spoken_list.h"
#include "help/help_commands.h"
#include "help/help_host.h"
#include "help/help_topics_dialog.h"
#include "dialogs/text_viewer_dialog.h"
#include "language/lang.h"
#include "language/program_dir.h"
#include "window/support/modal_answerer.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

using std::chrono::milliseconds;
using Requests = std::vector<std::string>;

// Compared as a whole string with the recorded requests. Where a list ends, the tests expect this
// sound first and the repeated row after it.
const char* const kListEnd = "SOUND 800/100/1";

// The opener is handed over by unique_ptr, so a test cannot ask it afterwards what it opened. It
// writes into a vector that stays with the test instead.
class FakeOpener final : public ShellOpener {
public:
    explicit FakeOpener(std::vector<std::filesystem::path>& opened) : opened_(opened) {}
    bool open_document(const std::filesystem::path& path) override {
        opened_.push_back(path);
        return false;  // a failing browser is not reported
    }

private:
    std::vector<std::filesystem::path>& opened_;
};

class HelpTopicsDialogTest : public WindowTest {
protected:
    // Tests here point the program folder at a directory below temp_dir. It is put back before the
    // base class tears down, so what runs afterwards finds the staged program again and not this
    // test's pages.
    void TearDown() override {
        set_program_dir_for_tests(TOLVAN_STAGE_DIR);
        WindowTest::TearDown();
    }
    // Waits out the start of the program: a prepared prompt, then the Ready message. Many tests
    // compare the complete list of requests from a mark on, so leftover startup speech would make
    // them fail.
    void open_quiet_window() {
        open_window();
        ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
        ASSERT_TRUE(wait_for_request("SPEAK_BLOCKING@56 Tolvan Basic Interpreter\nReady"));
        pump_for(milliseconds(150));
    }
    // A program folder of the test's own holding only `files` (path, text).
    void use_help(const std::vector<std::pair<std::string, std::string>>& files) {
        // Nothing is deleted first, so a second call in one test adds to the first.
        // WebHelpOpensTheLanguagesPageElseTheCzechOne needs this: after its second call the Czech
        // and the English page both exist, and the English one must win.
        const std::filesystem::path folder = temp_dir / "program";
        for (const auto& [relative, text] : files) {
            // An ofstream does not create missing directories. The stream is a temporary, so the
            // page is written and closed at the end of its statement, before the program folder is
            // switched. Binary mode keeps the line ends as given.
            std::filesystem::create_directories((folder / relative).parent_path());
            std::ofstream(folder / relative, std::ios::binary) << text;
        }
        // With an empty `files` the loop creates nothing, and this still leaves an existing folder
        // to point at.
        std::filesystem::create_directories(folder);
        set_program_dir_for_tests(folder);
    }
    // One topic of each kind. Keys has second-level headings and so can be entered, About has only
    // a third-level heading and opens directly, and the index links to a gone page that is not
    // written. The pages exist under cs only, although the tests expect English speech, so they
    // also depend on the fallback to the Czech folder.
    void use_fixture_help() {
        use_help({{"Help/cs/index.md", "- [Keys](keys.html)\n- [About](about.html)\n- [Gone](gone.html)\n"},
                  {"Help/cs/keys.md", "# Keys\n\nIntro line\n\n## Main window\nF1 runs.\n\n## Editor\nCtrl+F6 switches.\n"},
                  {"Help/cs/about.md", "# About\nPlain page\n### Deeper only\n"}});
    }
    // Returns a copy of the requests recorded after a mark: with a mark of 12 and 15 requests now,
    // the last three. The min gives an empty list, not an invalid range, if the mark lies beyond
    // the end.
    Requests since(std::size_t first) const {
        const Requests all = requests();
        return {all.begin() + static_cast<long>(std::min(first, all.size())), all.end()};
    }
    // Waits for `request` among those from `first` on.
    bool wait_since(std::size_t first, const std::string& request, milliseconds limit = milliseconds(5000)) {
        // The list is fetched again on each poll, because requests arrive while the events are
        // pumped. A request that came before the call also counts, so the mark must be taken
        // before the key that causes it. Whole strings are compared: "SPEAK_PURGE Keys" does not
        // match "SPEAK_PURGE Keys, Expandable".
        return pump_until(
            [&] {
                const Requests r = since(first);
                return std::find(r.begin(), r.end(), request) != r.end();
            },
            limit);
    }
    // Runs the browser over the window; `script` drives it from inside its
    // modal loop, `on_viewer` any viewer opened above it.
    int run_browser(const std::function<void(HelpTopicsDialog&)>& script,
                    const std::function<void(TextViewerDialog&)>& on_viewer = {}) {
        // Must exist before ShowModal, which blocks until the browser closes. The dialogs are
        // ended by the keys the callbacks press or by the EndModal calls below.
        ModalAnswerer answerer(wxID_NONE);
        // Called for each dialog that appears. When the script presses Enter on a page, the viewer
        // opens while the script is still inside press_key, so this callback runs a second time,
        // nested in the first.
        answerer.on_shown([&](wxDialog& d) {
            // The focus is moved and given time to settle before any key is pressed, so that the
            // keys reach this dialog and not the window below it.
            give_x_focus(d);
            pump_for(milliseconds(40));
            if (auto* viewer = dynamic_cast<TextViewerDialog*>(&d)) {
                if (on_viewer) on_viewer(*viewer);
                // Escape in the callback has normally ended the dialog already, hence the IsModal
                // test. If a failed ASSERT left the callback early, this closes the dialog so that
                // the test cannot hang.
                if (viewer->IsModal()) viewer->EndModal(wxID_ABORT);
                return;
            }
            if (auto* help = dynamic_cast<HelpTopicsDialog*>(&d)) {
                script(*help);
                // wxID_ABORT differs from the wxID_CANCEL that Escape gives, so a test that
                // expects wxID_CANCEL also proves that the script ran to its last key.
                if (help->IsModal()) help->EndModal(wxID_ABORT);
            }
        });
        HelpTopicsDialog dialog(frame, *frame->tts_queue, frame->sound_queue, *frame->tts_interrupt_event);
        return dialog.ShowModal();
    }
    // Reads the visible labels. The "Expandable" heard after a topic is not part of them: the row
    // reads "Keys" while the speech says "Keys, Expandable".
    std::vector<std::string> rows(HelpTopicsDialog& d) {
        std::vector<std::string> out;
        for (int i = 0; i < d.item_list()->GetItemCount(); ++i)
            out.push_back(d.item_list()->GetItemText(i).utf8_string());
        return out;
    }
};

// Depth 0 is the list of topics and depth 1 the rows of one topic. Escape at depth 1 goes back to
// the topics, and at depth 0 it closes the browser with wxID_CANCEL.
TEST_F(HelpTopicsDialogTest, OpeningSpeechThenATopicEnteredAndLeft) {
    open_quiet_window();
    use_fixture_help();
    std::size_t first = requests().size();
    const int result = run_browser([&](HelpTopicsDialog& d) {
        // Title, selected row and its state come in one request. Two purging requests in a row
        // would let the second cut off the first.
        ASSERT_TRUE(wait_since(first, "SPEAK_PURGE Help. Keys, Expandable"));
        EXPECT_EQ(d.GetTitle(), "Help");
        EXPECT_EQ(rows(d), (std::vector<std::string>{"Keys", "About", "Gone"}));
        EXPECT_EQ(selected_row(*d.item_list()), 0);
        EXPECT_EQ(d.FindFocus(), d.item_list());

        first = requests().size();
        press_key(WXK_RETURN);
        ASSERT_TRUE(wait_since(first, "SPEAK_PURGE Show from beginning"));
        EXPECT_EQ(d.GetTitle(), "Keys");  // the new title is not spoken
        // The row for the whole page is put before the two second-level headings. The page's own
        // heading and its intro paragraph get no row.
        EXPECT_EQ(rows(d), (std::vector<std::string>{"Show from beginning", "Main window", "Editor"}));
        EXPECT_EQ(d.navigation_depth(), 1u);

        press_key(WXK_DOWN);
        ASSERT_TRUE(wait_since(first, "SPEAK_PURGE Main window"));
        // Left, Right and Backspace never change the level.
        for (int key : {WXK_LEFT, WXK_RIGHT, WXK_BACK}) press_key(key);
        // Gives a wrong change of level time to happen before the depth and the title are checked.
        pump_for(milliseconds(100));
        EXPECT_EQ(d.navigation_depth(), 1u);
        EXPECT_EQ(d.GetTitle(), "Keys");

        first = requests().size();
        press_key(WXK_ESCAPE);
        ASSERT_TRUE(wait_since(first, "SPEAK_PURGE Keys, Expandable"));
        EXPECT_EQ(d.navigation_depth(), 0u);
        EXPECT_EQ(d.GetTitle(), "Help");
        EXPECT_EQ(selected_row(*d.item_list()), 0);
        // Comparing the whole list shows that the way back says the row once and does not say the
        // title "Help" again.
        EXPECT_EQ(since(first), Requests{"SPEAK_PURGE Keys, Expandable"});

        // The expanded topic is selected again, also further down.
        press_key(WXK_DOWN);
        ASSERT_TRUE(wait_since(first, "SPEAK_PURGE About"));
        press_key(WXK_ESCAPE);
    });
    EXPECT_EQ(result, wxID_CANCEL);
}

// Covers both ends of a three-row list: Up on row 0 and Down on row 2 leave the selection where it
// is.
TEST_F(HelpTopicsDialogTest, TheListsEndsPlayTheBoundaryAndSpeakTheRowAgain) {
    open_quiet_window();
    use_fixture_help();
    run_browser([&](HelpTopicsDialog& d) {
        ASSERT_TRUE(wait_for_request("SPEAK_PURGE Help. Keys, Expandable"));
        std::size_t first = requests().size();
        press_key(WXK_UP);
        ASSERT_TRUE(wait_since(first, "SPEAK_PURGE Keys, Expandable"));
        // The equality checks the order as well as the content: the boundary sound first, then the
        // row.
        EXPECT_EQ(since(first), (Requests{kListEnd, "SPEAK_PURGE Keys, Expandable"}));
        EXPECT_EQ(selected_row(*d.item_list()), 0);
        press_key(WXK_END);
        ASSERT_TRUE(wait_for_request("SPEAK_PURGE Gone"));
        first = requests().size();
        press_key(WXK_DOWN);
        ASSERT_TRUE(wait_since(first, "SPEAK_PURGE Gone"));
        EXPECT_EQ(since(first), (Requests{kListEnd, "SPEAK_PURGE Gone"}));
        // A bare Ctrl stops the voice and changes nothing else.
        first = requests().size();
        press_key(WXK_CONTROL);
        ASSERT_TRUE(wait_since(first, "INTERRUPT"));
        // Longer than the 150 ms after which a row is spoken again at the list's end, so a repeat
        // wrongly started by Ctrl would be recorded by now.
        pump_for(milliseconds(200));
        EXPECT_EQ(since(first), Requests{"INTERRUPT"});
        EXPECT_EQ(selected_row(*d.item_list()), 2);
        press_key(WXK_ESCAPE);
    });
}

TEST_F(HelpTopicsDialogTest, ASectionIsReadFromItsRowUnderTheTopicsTitle) {
    open_quiet_window();
    use_fixture_help();
    // Shared by the two callbacks: the browser's script sets the mark, and the viewer's callback,
    // which runs while that script waits in press_key, reads from it. They are checked once both
    // dialogs are gone.
    std::string viewer_title;
    std::size_t viewer_first = 0;
    Requests read;
    run_browser(
        [&](HelpTopicsDialog& d) {
            ASSERT_TRUE(wait_for_request("SPEAK_PURGE Help. Keys, Expandable"));
            press_key(WXK_RETURN);
            ASSERT_TRUE(wait_for_request("SPEAK_PURGE Show from beginning"));
            press_key(WXK_DOWN);
            press_key(WXK_DOWN);
            ASSERT_TRUE(wait_for_request("SPEAK_PURGE Editor"));
            // Taken right before Enter, so `read` holds what was requested for the viewer and not
            // the walk down to the row.
            viewer_first = requests().size();
            press_key(WXK_RETURN);  // the viewer runs above the browser until closed
            // Counted after press_key has returned with the viewer closed. The wait below then
            // cannot be met by the "Editor" spoken on the way down.
            const std::size_t after_viewer = requests().size();
            // The row is spoken again; the level and the row stay.
            ASSERT_TRUE(wait_since(after_viewer, "SPEAK_PURGE Editor"));
            EXPECT_EQ(d.navigation_depth(), 1u);
            EXPECT_EQ(selected_row(*d.item_list()), 2);
            EXPECT_EQ(d.FindFocus(), d.item_list());
            // Two levels to leave: the first Escape returns to the topics, the second closes the
            // browser.
            press_key(WXK_ESCAPE);
            press_key(WXK_ESCAPE);
        },
        [&](TextViewerDialog& v) {
            viewer_title = v.GetTitle().utf8_string();
            // This is the section's last line, so the earlier ones are recorded by the time it
            // arrives. EXPECT and not ASSERT, because the lines after it must still store `read`
            // and close the viewer.
            EXPECT_TRUE(wait_since(viewer_first, "SPEAK_PURGE_WITH_HANDLE Ctrl+F6 switches."));
            read = since(viewer_first);
            press_key(WXK_ESCAPE);
        });
    EXPECT_EQ(viewer_title, "Keys");
    // Reading began at the section's row: nothing above it was read.
    const auto first_row = std::find_if(read.begin(), read.end(),
                                        [](const std::string& r) { return r.starts_with("SPEAK_PURGE_WITH_HANDLE"); });
    // Must stop the test here, because the next line dereferences the iterator.
    ASSERT_NE(first_row, read.end());
    EXPECT_EQ(*first_row, "SPEAK_PURGE_WITH_HANDLE Editor");
    // Both texts stand above the Editor heading in keys.md, so either one would mean that reading
    // began too early.
    for (const std::string& r : read) {
        EXPECT_NE(r, "SPEAK_PURGE_WITH_HANDLE Main window");
        EXPECT_NE(r, "SPEAK_PURGE_WITH_HANDLE Intro line");
    }
}

// Enter on these two topics opens the viewer straight from depth 0. The viewer's callback closes
// it with Escape, so the following Down reaches the browser again.
TEST_F(HelpTopicsDialogTest, APlainTopicAndAMissingPageOpenDirectly) {
    open_quiet_window();
    use_fixture_help();
    std::vector<std::string> titles;
    std::vector<std::string> texts;
    run_browser(
        [&](HelpTopicsDialog& d) {
            ASSERT_TRUE(wait_for_request("SPEAK_PURGE Help. Keys, Expandable"));
            press_key(WXK_DOWN);
            ASSERT_TRUE(wait_for_request("SPEAK_PURGE About"));
            press_key(WXK_RETURN);
            EXPECT_EQ(d.navigation_depth(), 0u);
            press_key(WXK_DOWN);
            ASSERT_TRUE(wait_for_request("SPEAK_PURGE Gone"));
            press_key(WXK_RETURN);
            press_key(WXK_ESCAPE);
        },
        [&](TextViewerDialog& v) {
            titles.push_back(v.GetTitle().utf8_string());
            // The text may arrive after the viewer is shown. The result of the wait is not
            // checked: after a timeout the empty text is stored, `texts` keeps one entry per
            // viewer, and the comparison below reports it.
            pump_until([&] { return !v.text_ctrl()->GetValue().empty(); }, milliseconds(2000));
            texts.push_back(v.text_ctrl()->GetValue().utf8_string());
            press_key(WXK_ESCAPE);
        });
    EXPECT_EQ(titles, (std::vector<std::string>{"About", "Gone"}));
    ASSERT_EQ(texts.size(), 2u);
    // The heading marks and the last line end are gone, and the third-level heading stays as plain
    // text.
    EXPECT_EQ(texts[0], "About\nPlain page\nDeeper only");
    // The index links to gone.html, but the message names gone.md, the source page in the language
    // folder where the index was found.
    EXPECT_EQ(texts[1], "Could not load help file: " + (temp_dir / "program" / "Help" / "cs" / "gone.md").string());
}

TEST_F(HelpTopicsDialogTest, AnEmptyIndexSaysHelpAlone) {
    open_quiet_window();
    // A link to a remote address does not become a topic, so the index exists and the list still
    // has no rows.
    use_help({{"Help/en/index.md", "No links, only [a remote one](https://example.org/x.html).\n"}});
    std::size_t first = requests().size();
    const int result = run_browser([&](HelpTopicsDialog& d) {
        // Without a row to follow, the title stands alone and the full stop after it is dropped as
        // well.
        ASSERT_TRUE(wait_since(first, "SPEAK_PURGE Help"));
        EXPECT_EQ(d.item_list()->GetItemCount(), 0);
        first = requests().size();
        for (int key : {WXK_UP, WXK_RETURN, WXK_LEFT, WXK_RIGHT, WXK_BACK}) press_key(key);
        pump_for(milliseconds(200));
        // Up is silent here, unlike on the first row of a filled list, where it plays the boundary
        // sound.
        EXPECT_EQ(since(first), Requests{});
        // Down: the selected row -1 is the last row of none.
        press_key(WXK_DOWN);
        ASSERT_TRUE(wait_since(first, kListEnd));
        // 150 ms later a purge with nothing to say.
        ASSERT_TRUE(wait_since(first, "SPEAK_PURGE "));
        // The blank at the end matters: it separates the command from its text, which is empty
        // here.
        EXPECT_EQ(since(first), (Requests{kListEnd, "SPEAK_PURGE "}));
        press_key(WXK_ESCAPE);
    });
    EXPECT_EQ(result, wxID_CANCEL);
}

// ---- the Help menu's commands

class RecordingHelpHost final : public HelpHost {
public:
    // HelpCommands owns the host, so the calls go into a list that belongs to the test. The answer
    // about the virtual screen is fixed for the host's lifetime.
    explicit RecordingHelpHost(std::vector<std::string>& calls, bool screen) : calls_(calls), screen_(screen) {}
    bool virtual_screen_active() const override { return screen_; }
    // The three callbacks write to one list, which is what makes their order testable.
    void play_invalid_key_sound() override { calls_.push_back("tone"); }
    void set_startup_done() override { calls_.push_back("startup done"); }
    void announce_current_mode() override { calls_.push_back("mode"); }

private:
    std::vector<std::string>& calls_;
    bool screen_;
};

TEST_F(HelpTopicsDialogTest, VoicedHelpSetsStartupDoneThenSaysTheMode) {
    open_quiet_window();
    use_fixture_help();
    // The same command runs with and without the virtual screen. Both lists are new in each pass,
    // so the refusal is not mixed with the calls of the pass before.
    for (bool screen : {false, true}) {
        SCOPED_TRACE(screen);
        std::vector<std::string> calls;
        std::vector<std::string> shown;
        HelpCommands commands(*frame, std::make_unique<RecordingHelpHost>(calls, screen), nullptr);
        // Closes the browser with Cancel as soon as it is shown. Without an answer
        // on_open_help_voiced would stay in the modal loop.
        ModalAnswerer answerer(wxID_CANCEL);
        commands.on_open_help_voiced();
        for (const auto& seen : answerer.seen()) shown.push_back(seen.title);
        if (screen) {
            // The refusal comes before anything else: neither the startup flag nor the mode is
            // touched.
            EXPECT_EQ(calls, Requests{"tone"});
            EXPECT_TRUE(shown.empty());
        } else {
            EXPECT_EQ(calls, (Requests{"startup done", "mode"}));
            EXPECT_EQ(shown, Requests{"Help"});
        }
    }
}

TEST_F(HelpTopicsDialogTest, CtrlF1FromTheInputFieldThenTheModeAgain) {
    open_quiet_window();
    use_fixture_help();
    for (const char* mode : {"conversational", "editor"}) {
        SCOPED_TRACE(mode);
        frame->console().on_set_active_mode(mode);
        // Lets the speech of the mode change itself pass, since it could be taken for the
        // announcement expected after the browser.
        pump_for(milliseconds(200));
        if (std::string(mode) == "conversational") frame->input_field->SetFocus();
        pump_for(milliseconds(50));
        std::size_t first = requests().size();
        bool opened = false;
        ModalAnswerer answerer(wxID_NONE);
        answerer.on_shown([&](wxDialog& d) {
            if (!dynamic_cast<HelpTopicsDialog*>(&d)) return;
            opened = true;
            give_x_focus(d);
            // EXPECT, so that Escape is pressed even if the speech is missing. Nothing else would
            // close the browser here.
            EXPECT_TRUE(wait_since(first, "SPEAK_PURGE Help. Keys, Expandable"));
            // The mark moves past the opening speech. What follows begins with closing the
            // browser, so the mode must be the first request after it.
            first = requests().size();
            press_key(WXK_ESCAPE);
        });
        press_key(WXK_F1, wxMOD_CONTROL);
        ASSERT_TRUE(pump_until([&] { return opened; }));
        const std::string said = std::string(mode) == "editor" ? "SPEAK_PURGE Editor mode" : "SPEAK_PURGE Interactive mode";
        ASSERT_TRUE(wait_since(first, said));
        EXPECT_EQ(since(first).front(), said);
    }
}

TEST_F(HelpTopicsDialogTest, CtrlF1IsRefusedWhileTheVirtualScreenIsOpen) {
    open_quiet_window();
    use_fixture_help();
    frame->virtual_screen().enter_virtual_screen();
    ASSERT_TRUE(pump_until([&] { return frame->virtual_screen().active(); }));
    // Entering the screen may make requests of its own, and they must be over before the mark is
    // taken.
    pump_for(milliseconds(200));
    ModalAnswerer answerer(wxID_CANCEL);
    const std::size_t first = requests().size();
    frame->help_commands().on_open_help_voiced();
    ASSERT_TRUE(wait_since(first, "SOUND 290/100/5"));
    pump_for(milliseconds(150));
    EXPECT_EQ(since(first), Requests{"SOUND 290/100/5"});
    EXPECT_TRUE(answerer.seen().empty());
    // The web help still opens.
    std::vector<std::filesystem::path> opened;
    use_help({{"Help/cs/index.html", "<p>cs</p>"}});
    frame->help_commands().set_shell_opener(std::make_unique<FakeOpener>(opened));
    frame->help_commands().on_open_help();
    // Only the voiced browser is refused. The page is opened while the screen is still active.
    EXPECT_EQ(opened.size(), 1u);
    frame->virtual_screen().exit_virtual_screen();
}

TEST_F(HelpTopicsDialogTest, WebHelpOpensTheLanguagesPageElseTheCzechOne) {
    open_quiet_window();
    std::vector<std::filesystem::path> opened;
    frame->help_commands().set_shell_opener(std::make_unique<FakeOpener>(opened));
    use_help({{"Help/cs/index.html", "<p>cs</p>"}});
    // An unexpected error box would be answered and recorded here, and would not block the test.
    ModalAnswerer answerer(wxID_OK);
    frame->help_commands().on_open_help();
    // The first call found only the Czech page. Now both exist, and the English one must be
    // chosen.
    use_help({{"Help/en/index.html", "<p>en</p>"}});
    frame->help_commands().on_open_help();
    const std::filesystem::path folder = temp_dir / "program";
    EXPECT_EQ(opened, (std::vector<std::filesystem::path>{folder / "Help/cs/index.html", folder / "Help/en/index.html"}));
    // A browser that could not be started is not reported.
    EXPECT_TRUE(answerer.seen().empty());
}

TEST_F(HelpTopicsDialogTest, NoWebHelpAtAllNamesTheCzechPath) {
    open_quiet_window();
    std::vector<std::filesystem::path> opened;
    frame->help_commands().set_shell_opener(std::make_unique<FakeOpener>(opened));
    // An English index.md exists, but the web help needs index.html, so this file must not satisfy
    // the search.
    use_help({{"Help/en/index.md", "[a](a.html)"}});
    // The program folder now holds nothing but help pages, so the translations are taken from the
    // staged program.
    set_locale_dir_for_tests((std::filesystem::path(TOLVAN_STAGE_DIR) / "locales").string());
    for (const char* lang : {"en", "cs"}) {
        SCOPED_TRACE(lang);
        activate_language(lang);
        ModalAnswerer answerer(wxID_OK);
        frame->help_commands().on_open_help();
        // A new answerer is made for each language, so one box is expected each time. ASSERT
        // guards the access to the first entry below.
        ASSERT_EQ(answerer.seen().size(), 1u);
        // The title stays "Help" in every language.
        EXPECT_EQ(answerer.seen()[0].title, "Help");
        const std::string message = answerer.seen()[0].message;
        // Only the end of the path is compared, because the folder before it is temporary. The
        // Czech page is named even when the language is English.
        EXPECT_TRUE(message.ends_with("Help/cs/index.html")) << message;
        EXPECT_TRUE(message.starts_with(std::string(lang) == "en" ? "Help file not found: " : "Soubor nápovědy nebyl nalezen: "))
            << message;
    }
    // The language outlives the loop, so English is restored before anything else relies on it.
    activate_language("en");
    EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace tolvan::testing
