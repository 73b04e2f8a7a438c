// The question before unsaved changes are lost at a close: when it comes
// (the dirty rule on real typing), how it is spoken and shown, the keys that
// answer it in each language and the tone for those that do not, Cancel
// keeping the window, and a close that arrives while the question or the
// save of its Yes is open.
#include <wx/button.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>

#include "editor/program_saving.h"
#include "editor/program_sync.h"
#include "editor/saved_state.h"
#include "window/yes_no_box.h"
#include "app/app.h"
#include "app/window_close.h"
#include "language/lang.h"
#include "settings/window_settings.h"
#include "window/support/modal_answerer.h"
#include "window/support/program_run_fixture.h"

namespace tolvan::testing {
namespace {

const std::string kQuestion = "Program has been modified. Do you want to save it before exiting?";
const std::string kSpoken =
    "SPEAK_BLOCKING@56 " + kQuestion + " Press Enter for Yes, N for No, or Escape to Cancel.";
const std::string kProgram = "10 PRINT 1\n20 END";

class SaveQuestionTest : public ProgramRunFixture {
protected:
    void SetUp() override {
        ProgramRunFixture::SetUp();
        save_question = true;
    }
    // A window in editor mode holding kProgram as if it had just been loaded
    // (the loaders set the text, then the saved state).
    void open_loaded() {
        open_ready();
        gone_ = std::make_shared<bool>(false);
        frame->Bind(wxEVT_DESTROY, [gone = gone_, self = frame](wxWindowDestroyEvent& e) {
            if (e.GetEventObject() == self) *gone = true;
            e.Skip();
        });
        frame->console().on_set_active_mode("editor");
        ASSERT_TRUE(pump_until([&] { return focused(frame->editor); }));
        set_program(kProgram);
        frame->saved_state().mark_editor_saved_state();
        ASSERT_FALSE(frame->saved_state().editor_dirty());
    }
    void caret_to(long pos) {
        frame->editor->SetInsertionPoint(pos);
        pump_for(std::chrono::milliseconds(20));
    }
    // After a close: true when the window went (the fixture then has
    // nothing left to close).
    bool closed() {
        const bool went = pump_until([&] { return *gone_; }, std::chrono::seconds(3));
        if (went) frame = nullptr;
        return went;
    }
    std::shared_ptr<bool> gone_;
};

TEST_F(SaveQuestionTest, AskedOnlyWhenTheEditorDiffersAndIsNotBlank) {
    struct Case {
        const char* name;
        std::function<void()> edit;
        bool dirty;
        bool asked;
    } cases[] = {
        {"loaded and closed at once", [] {}, false, false},
        {"a character typed and deleted again",
         [this] {
             caret_to(10);
             type_text("x");
             EXPECT_TRUE(pump_until([&] { return frame->saved_state().editor_dirty(); }));
             press_key(WXK_BACK);
         },
         false, false},
        {"a blank added at the end of a line",
         [this] {
             caret_to(10);
             type_text(" ");
             EXPECT_TRUE(pump_until([&] { return frame->editor->GetValue() == "10 PRINT 1 \n20 END"; }));
         },
         true, true},
        {"the whole text deleted",
         [this] {
             frame->editor->SelectAll();
             press_key(WXK_DELETE);
             EXPECT_TRUE(pump_until([&] { return frame->editor->IsEmpty(); }));
         },
         // Changed, but a blank editor holds nothing to lose.
         true, false},
        {"the program replaced by NEW", [this] { frame->program_sync().clear_program_display(); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_loaded();
        c.edit();
        pump_for(std::chrono::milliseconds(50));
        EXPECT_EQ(frame->saved_state().editor_dirty(), c.dirty);
        ModalAnswerer answerer(wxID_NO);
        frame->Close();
        ASSERT_TRUE(closed());
        ASSERT_EQ(answerer.seen().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(answerer.seen()[0].title, "Save changes");
        }
    }
}

TEST_F(SaveQuestionTest, SpokenThenShownWithYesFocusedInsideTheCriticalSection) {
    open_loaded();
    set_program(kProgram + "\n30 REM");
    ASSERT_TRUE(frame->saved_state().editor_dirty());
    const std::size_t from = mark();
    ModalAnswerer answerer(wxID_NONE);
    std::vector<std::string> at_show;
    bool yes_focused = false, yes_default = false, critical = false;
    answerer.on_shown([&](wxDialog& box) {
        give_x_focus(box);
        pump_for(std::chrono::milliseconds(50));
        at_show = requests_since(from);
        wxWindow* yes = box.FindWindow(wxID_YES);
        yes_focused = yes && focus_within(box) == yes;
        auto* button = dynamic_cast<wxButton*>(yes);
        yes_default = button && box.GetDefaultItem() == button;
        critical = frame->tts_worker->tts_critical_section();
        // Its close button is Cancel.
        box.Close();
    });
    EXPECT_EQ(frame->saved_state().show_save_question(), wxID_CANCEL);
    ASSERT_EQ(answerer.seen().size(), 1u);
    const ModalAnswerer::Seen& shown = answerer.seen()[0];
    EXPECT_EQ(shown.title, "Save changes");
    EXPECT_EQ(shown.message, kQuestion);
    for (long flag : {wxYES_NO, wxCANCEL, wxICON_QUESTION, wxSTAY_ON_TOP}) EXPECT_TRUE(shown.style & flag) << flag;
    // What was said is cut, then the question with its key hint is said
    // (and taken by the worker) before the box shows.
    const auto interrupt_at = std::find(at_show.begin(), at_show.end(), "INTERRUPT");
    const auto spoken_at = std::find(at_show.begin(), at_show.end(), kSpoken);
    ASSERT_NE(spoken_at, at_show.end()) << ::testing::PrintToString(at_show);
    EXPECT_LT(interrupt_at, spoken_at);
    EXPECT_TRUE(yes_focused);
    EXPECT_TRUE(yes_default);
    EXPECT_TRUE(critical);
    EXPECT_FALSE(frame->tts_worker->tts_critical_section());
}

TEST_F(SaveQuestionTest, EnterIsYesFromEveryButtonNIsNoEscapeIsCancel) {
    struct Case {
        const char* name;
        int focus;  // the button given the focus first
        int key;
        int answer;
    } cases[] = {
        {"Enter on Yes", wxID_YES, WXK_RETURN, wxID_YES},
        {"Enter on No", wxID_NO, WXK_RETURN, wxID_YES},
        {"Enter on Cancel", wxID_CANCEL, WXK_RETURN, wxID_YES},
        {"keypad Enter on No", wxID_NO, WXK_NUMPAD_ENTER, wxID_YES},
        {"N", wxID_YES, 'n', wxID_NO},
        {"Escape", wxID_YES, WXK_ESCAPE, wxID_CANCEL},
        {"Escape on No", wxID_NO, WXK_ESCAPE, wxID_CANCEL},
    };
    open_loaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModalAnswerer answerer(wxID_NONE);
        bool focus_moved = false;
        answerer.on_shown([&](wxDialog& box) {
            give_x_focus(box);
            pump_for(std::chrono::milliseconds(50));
            box.FindWindow(c.focus)->SetFocus();
            pump_for(std::chrono::milliseconds(30));
            focus_moved = focus_within(box) == box.FindWindow(c.focus);
            wxUIActionSimulator().Char(c.key);
            // A key that did not answer leaves the box open: end the test's wait.
            pump_for(std::chrono::milliseconds(300));
            if (box.IsModal()) box.EndModal(wxID_NONE);
        });
        EXPECT_EQ(frame->saved_state().show_save_question(), c.answer);
        EXPECT_TRUE(focus_moved);
    }
}

// Y, and the language's own Yes key, answer Yes as in the other boxes; a
// letter that answers nothing is not silent: the invalid-key tone, and the
// box stays.
TEST_F(SaveQuestionTest, YesLettersAnswerInEachLanguageAndOtherLettersGiveTheTone) {
    struct Use {
        ~Use() { use_language("en"); }
    } restore;
    struct Case {
        const char* language;
        int key;
        int answer;  // wxID_NONE: the box stays open
    } cases[] = {
        {"en", 'y', wxID_YES}, {"en", 'a', wxID_NONE}, {"en", 'x', wxID_NONE}, {"cs", 'a', wxID_YES},
        {"cs", 'y', wxID_YES}, {"cs", 'n', wxID_NO},   {"sk", 'a', wxID_YES},  {"sk", 'x', wxID_NONE},
        {"es", 's', wxID_YES}, {"es", 'n', wxID_NO},   {"es", '7', wxID_NONE},
    };
    open_loaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + static_cast<char>(c.key));
        // The box takes its labels, and so its Yes key, as it is made.
        use_language(c.language);
        ModalAnswerer answerer(wxID_NONE);
        std::size_t from = 0;
        bool open_after_key = false;
        answerer.on_shown([&](wxDialog& box) {
            give_x_focus(box);
            pump_for(std::chrono::milliseconds(50));
            from = mark();
            wxUIActionSimulator().Char(c.key);
            open_after_key = !pump_until([&] { return !box.IsModal(); }, std::chrono::milliseconds(500));
            if (open_after_key) {
                // The tone is all it gets: the box is still asking.
                EXPECT_TRUE(wait_request_since(from, "SOUND 290/100/5"));
                box.EndModal(wxID_NONE);
            }
        });
        EXPECT_EQ(frame->saved_state().show_save_question(), c.answer);
        EXPECT_EQ(open_after_key, c.answer == wxID_NONE);
        EXPECT_EQ(requested_since(from, "SOUND 290/100/5"), c.answer == wxID_NONE);
    }
}

TEST_F(SaveQuestionTest, EscapeKeepsTheWindowInConversationalModeWithTheChangesKept) {
    open_loaded();
    caret_to(10);
    type_text(" ");
    ASSERT_TRUE(pump_until([&] { return frame->saved_state().editor_dirty(); }));
    const std::string edited = frame->editor->GetValue().utf8_string();
    ModalAnswerer answerer(wxID_NONE);
    answerer.on_shown([&](wxDialog& box) {
        give_x_focus(box);
        pump_for(std::chrono::milliseconds(50));
        wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    const std::size_t from = mark();
    // Alt+F4's way: the menu's Exit.
    wxCommandEvent exit(wxEVT_MENU, wxID_EXIT);
    frame->GetEventHandler()->ProcessEvent(exit);
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].result, wxID_CANCEL);
    EXPECT_FALSE(closed());
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Interactive mode"));
    EXPECT_EQ(frame->console().active_mode(), "conversational");
    EXPECT_EQ(frame->editor->GetValue().utf8_string(), edited);
    EXPECT_TRUE(frame->saved_state().editor_dirty());
    EXPECT_FALSE(frame->window_close().close_prompt_active());
    EXPECT_FALSE(frame->tts_worker->tts_critical_section());
}

// A close while the question is open, or while the save of its Yes shows
// its own dialog, is refused: no second question, no window destroyed
// under the open box.
TEST_F(SaveQuestionTest, ACloseWhileTheQuestionOrItsSaveIsOpenIsRefused) {
    for (const bool during_save : {false, true}) {
        SCOPED_TRACE(during_save ? "during the save" : "during the question");
        open_loaded();
        set_program(kProgram + "\n30 REM");
        ModalAnswerer answerer(wxID_NONE);
        bool alive_after_close = false, still_open = false;
        const auto close_twice = [&] {
            frame->Close();
            wxCommandEvent exit(wxEVT_MENU, wxID_EXIT);
            frame->GetEventHandler()->ProcessEvent(exit);
            pump_for(std::chrono::milliseconds(100));
            alive_after_close = !*gone_;
        };
        answerer.on_shown([&](wxDialog& box) {
            give_x_focus(box);
            pump_for(std::chrono::milliseconds(50));
            if (!during_save) {
                close_twice();
                still_open = box.IsModal();
            }
            wxUIActionSimulator().Char(during_save ? static_cast<int>(WXK_RETURN) : 'n');
        });
        frame->window_close().set_save_on_close([&](std::function<void()> heard) {
            if (during_save) {
                close_twice();
                still_open = true;
                frame->saved_state().mark_editor_saved_state();
            }
            heard();
        });
        frame->Close();
        EXPECT_TRUE(alive_after_close);
        EXPECT_TRUE(still_open);
        EXPECT_EQ(answerer.seen().size(), 1u);
        ASSERT_TRUE(closed());
    }
}

// Yes saves: a program without a name asks for one first, and cancelling
// that keeps the window open with the changes; a named one is written and
// the window closes.
TEST_F(SaveQuestionTest, YesSavesBeforeClosing) {
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "without a name");
        open_loaded();
        if (named) frame->saved_state().set_current_program_filename("kept.txt");
        set_program(kProgram + "\n30 REM");
        const std::filesystem::path file = frame->window_settings().programs_folder() / "kept.txt";
        ModalAnswerer answerer(wxID_NONE);
        answerer.on_shown([](wxDialog& box) {
            box.EndModal(box.GetTitle() == "Save changes" ? wxID_YES : wxID_CANCEL);
        });
        frame->Close();
        if (!named) {
            ASSERT_EQ(answerer.seen().size(), 2u);
            EXPECT_EQ(answerer.seen()[1].result, wxID_CANCEL);
            EXPECT_FALSE(closed());
            EXPECT_TRUE(frame->saved_state().editor_dirty());
            close_window();
            continue;
        }
        ASSERT_EQ(answerer.seen().size(), 1u);
        ASSERT_TRUE(closed());
        std::ifstream in(file, std::ios::binary);
        const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(written, "10 PRINT 1\r\n20 END\r\n30 REM");
    }
}

// Yes with a named program: the window ends only once "Program saved to
// …" has been spoken whole, and never waits more than about 3 s for it; a
// save that fails says why and the window stays.
TEST_F(SaveQuestionTest, YesEndsTheWindowOnceTheSaveHasBeenHeard) {
    // 25 ms a character: the question is spoken in about 3 s.
    const struct {
        const char* what;
        std::string name;
        bool write_fails;
    } cases[] = {
        {"heard", "kept.txt", false},                              // about 0.7 s of speech
        {"too long to wait for", std::string(200, 'k') + ".txt", false},  // about 5.6 s
        {"the save fails", "kept.txt", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        voice_ms_per_char = 25.0;
        open_window();
        ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }, std::chrono::seconds(30)));
        gone_ = std::make_shared<bool>(false);
        auto gone_at = std::make_shared<long long>(0);
        frame->Bind(wxEVT_DESTROY, [gone = gone_, gone_at, self = frame](wxWindowDestroyEvent& e) {
            if (e.GetEventObject() == self && !*gone) {
                *gone = true;
                *gone_at = voice_clock_ms();
            }
            e.Skip();
        });
        if (c.write_fails) {
            frame->program_saving().set_write_program_file([](const std::filesystem::path& path, std::string_view) {
                throw std::system_error(EACCES, std::generic_category(), path.string());
            });
        }
        frame->saved_state().set_current_program_filename(c.name);
        set_program(kProgram);
        pump_for(std::chrono::milliseconds(500));
        ModalAnswerer answerer(wxID_NONE);
        std::vector<std::string> boxes;
        long long answered_at = 0;
        answerer.on_shown([&](wxDialog& box) {
            boxes.push_back(box.GetTitle().utf8_string());
            answered_at = voice_clock_ms();
            box.EndModal(box.GetTitle() == "Save changes" ? wxID_YES : wxID_OK);
        });
        frame->Close();
        if (c.write_fails) {
            EXPECT_EQ(boxes, (std::vector<std::string>{"Save changes", "Error"}));
            EXPECT_FALSE(pump_until([&] { return *gone_; }, std::chrono::seconds(4)));
            EXPECT_TRUE(frame->saved_state().editor_dirty());
            close_window();
            continue;
        }
        EXPECT_FALSE(*gone_);
        ASSERT_TRUE(pump_until([&] { return *gone_; }, std::chrono::seconds(6)));
        frame = nullptr;
        const std::string saved = "Program saved to '" + c.name + "'.";
        long long said_at = 0;
        for (const RecordedSpeak& call : speech_log->calls())
            if (call.text.find(saved) != std::string::npos) said_at = call.time_ms;
        ASSERT_NE(said_at, 0) << "never spoken";
        const long long said_until = said_at + static_cast<long long>(25.0 * static_cast<double>(saved.size()));
        if (said_until - answered_at < 3000) {
            // Heard to its end (the clocks' rounding aside) before the window went.
            EXPECT_GE(*gone_at, said_until - 20);
        } else {
            EXPECT_LT(*gone_at, said_until);
        }
        // At most 3 s after the answer, with some room for a loaded machine.
        EXPECT_LT(*gone_at - answered_at, 4500);
        EXPECT_EQ(boxes, std::vector<std::string>{"Save changes"});
    }
}

// The answer ends the question's words, whether its key came once the box
// was shown or in the 2 s before (it acts as the box appears): Escape's
// return to conversational mode is heard at once, N closes, and Enter says
// the save at once, then closes.
TEST_F(SaveQuestionTest, TheAnswerEndsTheQuestionsWords) {
    const struct {
        const char* name;
        int key;
        bool before_shown;
    } cases[] = {
        {"Escape once shown", WXK_ESCAPE, false}, {"Escape before", WXK_ESCAPE, true},
        {"N once shown", 'n', false},             {"N before", 'n', true},
        {"Enter once shown", WXK_RETURN, false},  {"Enter before", WXK_RETURN, true},
    };
    // Generous: the words are due within 0.5 s of the answer.
    constexpr long long kPromptMs = 1500;
    constexpr long long kBoxWaitMs = 2000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        voice_ms_per_char = 60.0;  // the question takes about 7 s
        open_window();
        ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }, std::chrono::seconds(30)));
        gone_ = std::make_shared<bool>(false);
        frame->Bind(wxEVT_DESTROY, [gone = gone_, self = frame](wxWindowDestroyEvent& e) {
            if (e.GetEventObject() == self) *gone = true;
            e.Skip();
        });
        frame->saved_state().set_current_program_filename("kept.txt");
        const std::filesystem::path file = frame->window_settings().programs_folder() / "kept.txt";
        set_program(kProgram);
        pump_for(std::chrono::milliseconds(300));
        ModalAnswerer answerer(wxID_NONE);
        long long answered_at = 0;
        answerer.on_shown([&](wxDialog& box) {
            if (!c.before_shown) {
                give_x_focus(box);
                pump_for(std::chrono::milliseconds(300));
                answered_at = voice_clock_ms();
                wxUIActionSimulator().Char(c.key);
            }
            // A key that did not answer leaves the box open: end the test's wait.
            if (!pump_until([&] { return !box.IsModal(); }, std::chrono::milliseconds(1000))) box.EndModal(wxID_NONE);
        });
        // Typed while the question is said, before the box is shown.
        if (c.before_shown) wxUIActionSimulator().Char(c.key);
        frame->Close();
        EXPECT_EQ(answerer.seen().size(), 1u);
        EXPECT_TRUE(answerer.seen().empty() || answerer.seen()[0].result != wxID_NONE) << "the key did not answer";
        // N and Enter end the window (Enter once the save has been heard).
        const bool closes = c.key != WXK_ESCAPE;
        EXPECT_EQ(pump_until([&] { return *gone_; }, std::chrono::seconds(closes ? 10 : 1)), closes);
        if (*gone_) frame = nullptr;

        // What the voice was given from the question on, once what follows
        // it has come (N: only the stop).
        const char* after = c.key == WXK_ESCAPE ? "Interactive mode" : c.key == WXK_RETURN ? "Program saved to" : "";
        std::vector<RecordedSpeak> said;
        pump_until(
            [&] {
                said = calls_from(kQuestion);
                return std::any_of(said.begin() + (said.empty() ? 0 : 1), said.end(),
                                   [after](const RecordedSpeak& call) { return call.text.find(after) != std::string::npos; });
            },
            std::chrono::seconds(10));
        if (said.size() < 2) {
            ADD_FAILURE() << "nothing after the question";
        } else {
            const RecordedSpeak& question = said[0];
            // A key typed before acts once the box has come, after its wait.
            if (c.before_shown) answered_at = question.time_ms + kBoxWaitMs;
            EXPECT_TRUE(said[1].cut) << "the question was heard to its end";
            EXPECT_LT(said[1].time_ms - answered_at, kPromptMs) << "cut " << said[1].time_ms - question.time_ms << " ms in";
            if (c.before_shown) {
                EXPECT_GE(said[1].time_ms - question.time_ms, kBoxWaitMs - 50);
            }
            const auto heard = std::find_if(said.begin() + 1, said.end(), [after](const RecordedSpeak& call) {
                return call.text.find(after) != std::string::npos;
            });
            if (heard == said.end()) {
                ADD_FAILURE() << "never heard: " << after;
            } else if (*after) {
                EXPECT_LT(heard->time_ms - answered_at, kPromptMs) << after;
            }
        }
        if (frame) close_window();
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
}

TEST_F(SaveQuestionTest, AQuestionLongerThanTwoSecondsGoesOnUnderTheBox) {
    voice_ms_per_char = 40.0;  // the question and hint take about 4.6 s
    open_window();
    ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }, std::chrono::seconds(30)));
    ModalAnswerer answerer(wxID_NO);
    bool speaking_at_show = false;
    answerer.on_shown([&](wxDialog&) { speaking_at_show = frame->tts_worker->is_in_blocking_speak(); });
    EXPECT_EQ(frame->saved_state().show_save_question(), wxID_NO);
    EXPECT_TRUE(speaking_at_show);
}

}  // namespace
}  // namespace tolvan::testing
