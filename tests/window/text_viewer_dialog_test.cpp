// The text viewer with a given text: the first announcement by start heading,
// continuous reading row by row with the caret following, one reading chain
// across stop and start, closing while a row is read, late callbacks to a
// viewer that is gone, the control (no wrapping, a visible caret the arrows
// move, U+0000 shown as U+FFFD), and the speech it offers the dialogs above
// it. Most tests play the speech worker themselves on the viewer's own
// queues, finishing each row when they choose; one reads through the real
// worker of a main window.
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/uiaction.h>

#include <optional>
#include <string>
#include <vector>

#include "window/accessible_error.h"
#include "dialogs/line_entry_dialog.h"
#include "window/logic/viewer_text.h"
#include "dialogs/text_viewer_dialog.h"
#include "speech/request_trace.h"
#include "window/support/modal_script.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

using std::chrono::milliseconds;
using Requests = std::vector<std::string>;

// A request the viewer put, and where its caret stood then.
struct Step {
    std::string request;
    long caret;
    bool operator==(const Step& o) const { return request == o.request && caret == o.caret; }
};

std::ostream& operator<<(std::ostream& os, const Step& s) { return os << "{" << s.request << " @" << s.caret << "}"; }

class TextViewerDialogTest : public WindowTest {
protected:
    std::unique_ptr<TextViewerDialog> make(const std::string& text, bool auto_read,
                                           std::optional<std::string> heading = std::nullopt) {
        return std::make_unique<TextViewerDialog>(nullptr, "Instructions", speech, interrupt, sounds, nullptr,
                                                  auto_read, text, std::move(heading));
    }
    // The next request the viewer puts, within `limit`.
    std::optional<SpeechRequest> next_request(milliseconds limit = milliseconds(2000)) {
        std::optional<SpeechRequest> got;
        pump_until([&] { return (got = speech.try_get()).has_value(); }, limit);
        return got;
    }
    // Plays the worker: every request taken in order with the caret at that
    // moment; a row's speech ends as soon as it is taken. Stops once nothing
    // more comes.
    std::vector<Step> read_through(TextViewerDialog& viewer) {
        std::vector<Step> steps;
        while (auto r = next_request(milliseconds(300))) {
            steps.push_back({describe_speech_request(*r), viewer.text_ctrl()->GetInsertionPoint()});
            if (auto* row = std::get_if<SpeakPurgeWithHandle>(&*r); row && row->on_done_cb) row->on_done_cb();
        }
        return steps;
    }
    // The row request taken next, its speech still going on.
    std::function<void()> take_row(const std::string& expected) {
        auto r = next_request();
        EXPECT_TRUE(r.has_value()) << expected;
        if (!r) return [] {};
        EXPECT_EQ(describe_speech_request(*r), expected);
        auto* row = std::get_if<SpeakPurgeWithHandle>(&*r);
        return row ? row->on_done_cb : std::function<void()>([] {});
    }
    Requests sound_requests() {
        Requests out;
        while (auto r = sounds.try_get()) out.push_back(describe_sound_request(*r));
        return out;
    }

    SpeechQueue speech;
    SoundQueue sounds;
    Event interrupt;
};

TEST_F(TextViewerDialogTest, FirstAnnouncementIsTheStartRow) {
    const std::string long_heading(300, 'H');
    const std::string usage = "Intro\n## x\nUsage\nmore\nUsage";
    struct Case {
        const char* what;
        std::string text;
        std::optional<std::string> heading;
        std::string request;
        long caret;
    };
    const std::vector<Case> cases = {
        {"an empty text", "", std::nullopt, "SPEAK_PURGE Blank", 0},
        {"the first row", "First row\nSecond", std::nullopt, "SPEAK_PURGE First row", 0},
        {"a blank first row", " \t\nx", std::nullopt, "SPEAK_PURGE Blank", 0},
        {"the heading's first row", usage, "Usage", "SPEAK_PURGE Usage", 11},
        {"a heading in other letter case is not found", usage, "usage", "SPEAK_PURGE Intro", 0},
        {"an empty heading means the top", usage, "", "SPEAK_PURGE Intro", 0},
        {"blanks around a row are part of it", "  Usage\nx", "Usage", "SPEAK_PURGE   Usage", 0},
        {"a heading wider than the viewer is one row", "top\n" + long_heading + "\nend", long_heading,
         "SPEAK_PURGE " + long_heading, 4},
        {"a CR LF row", "a\r\nUsage\r\nb", "Usage", "SPEAK_PURGE Usage", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto viewer = make(c.text, false, c.heading);
        const auto first = next_request();
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(describe_speech_request(*first), c.request);
        EXPECT_EQ(viewer->text_ctrl()->GetInsertionPoint(), c.caret);
        EXPECT_FALSE(next_request(milliseconds(100)).has_value());
        EXPECT_FALSE(viewer->reading());
    }
}

TEST_F(TextViewerDialogTest, ControlShowsTheWholeTextUnwrappedWithAVisibleCaret) {
    auto viewer = make(std::string("a\0b\nrow", 7), false);
    ASSERT_TRUE(next_request().has_value());
    wxTextCtrl* ctrl = viewer->text_ctrl();
    EXPECT_EQ(ctrl->GetValue(), wxString::FromUTF8("a\xEF\xBF\xBD" "b\nrow"));
    EXPECT_EQ(ctrl->GetNumberOfLines(), 2);
    EXPECT_TRUE(ctrl->HasFlag(wxTE_MULTILINE) && ctrl->HasFlag(wxTE_READONLY) && ctrl->HasFlag(wxTE_NOHIDESEL));
    EXPECT_TRUE(ctrl->HasFlag(wxTE_DONTWRAP));
    EXPECT_TRUE(gtk_text_view_get_cursor_visible(GTK_TEXT_VIEW(ctrl->GetConnectWidget())));
    EXPECT_EQ(viewer->GetTitle(), "Instructions");
    EXPECT_EQ(viewer->GetSize(), wxSize(700, 500));
    EXPECT_EQ(viewer->close_button()->GetLabel(), "Close");
    ASSERT_NE(viewer->pronunciation_map(), nullptr);
    EXPECT_TRUE(viewer->pronunciation_map()->empty());
}

// The start heading is looked for in the text, not in the control: its rows
// must be the control's rows.
TEST_F(TextViewerDialogTest, RowsOfTheTextAreTheControlsRows) {
    const std::string text = "a\nb\rc\r\nd\xE2\x80\xA9" "e\xE2\x80\xA8" "f\x0Bg\x0Ch\n\ri";
    auto viewer = make(text, false);
    ASSERT_TRUE(next_request().has_value());
    wxTextCtrl* ctrl = viewer->text_ctrl();
    ASSERT_EQ(ctrl->GetNumberOfLines(), 7);
    for (long row = 0; row < ctrl->GetNumberOfLines(); ++row) {
        const std::string shown = ctrl->GetLineText(row).utf8_string();
        EXPECT_EQ(find_row(text, shown), std::optional<std::size_t>(static_cast<std::size_t>(row))) << shown;
    }
}

TEST_F(TextViewerDialogTest, ArrowKeysMoveTheCaretOfTheShownText) {
    auto viewer = make("one\ntwo\nthree", false);
    std::vector<long> carets;
    const ModalRun run = run_modal(*viewer, [&] {
        pump_until([&] { return wxWindow::FindFocus() == viewer->text_ctrl(); }, std::chrono::seconds(2));
        carets.push_back(viewer->text_ctrl()->GetInsertionPoint());
        for (int key : {WXK_DOWN, WXK_DOWN, WXK_RIGHT, WXK_UP}) {
            wxUIActionSimulator().Char(key);
            pump_for(milliseconds(50));
            carets.push_back(viewer->text_ctrl()->GetInsertionPoint());
        }
        wxUIActionSimulator().Char(WXK_ESCAPE);
        pump_until([&] { return !viewer->IsModal(); }, std::chrono::seconds(2));
    });
    EXPECT_EQ(carets, (std::vector<long>{0, 4, 8, 9, 5}));
    EXPECT_EQ(run.result, wxID_CANCEL);
    EXPECT_FALSE(run.left_open);
}

TEST_F(TextViewerDialogTest, ContinuousReadingSpeaksRowsAndPassesBlankOnesInSilence) {
    interrupt.set();  // the key that started reading has just set it
    auto viewer = make("A\n\nHello\n", true);
    const std::vector<Step> steps = read_through(*viewer);
    EXPECT_EQ(steps, (std::vector<Step>{{"SPEAK_PURGE_WITH_HANDLE A", 0}, {"SPEAK_PURGE_WITH_HANDLE Hello", 4}}));
    EXPECT_FALSE(interrupt.is_set());
    // Past the last (empty) row reading ends without a word, the caret there.
    EXPECT_FALSE(viewer->reading());
    EXPECT_EQ(viewer->text_ctrl()->GetInsertionPoint(), 9);
}

TEST_F(TextViewerDialogTest, ContinuousReadingOfEmptyTextSaysNothing) {
    auto viewer = make("", true);
    EXPECT_TRUE(read_through(*viewer).empty());
    EXPECT_FALSE(viewer->reading());
    EXPECT_EQ(viewer->text_ctrl()->GetNumberOfLines(), 1);
}

TEST_F(TextViewerDialogTest, ReadingStartsAtTheHeadingRow) {
    auto viewer = make("x\nTitle\ny\nTitle", true, "Title");
    EXPECT_EQ(read_through(*viewer), (std::vector<Step>{{"SPEAK_PURGE_WITH_HANDLE Title", 3},
                                                        {"SPEAK_PURGE_WITH_HANDLE y", 8},
                                                        {"SPEAK_PURGE_WITH_HANDLE Title", 11}}));
}

TEST_F(TextViewerDialogTest, ReadingAgainWithoutARowStartsAtTheCaretRow) {
    auto viewer = make("one\ntwo", false);
    ASSERT_TRUE(next_request().has_value());
    viewer->text_ctrl()->SetInsertionPoint(5);
    viewer->start_reading();
    EXPECT_EQ(read_through(*viewer), (std::vector<Step>{{"SPEAK_PURGE_WITH_HANDLE two", 5}}));
    EXPECT_FALSE(viewer->reading());
    viewer->start_reading();
    EXPECT_EQ(read_through(*viewer), (std::vector<Step>{{"SPEAK_PURGE_WITH_HANDLE two", 5}}));
}

// Stopped and started again before the row being spoken has ended: that
// row's end must not start a second chain beside the new one.
TEST_F(TextViewerDialogTest, StopAndStartWithinARowKeepsOneChain) {
    auto viewer = make("one\ntwo\nthree", true);
    const auto first_run_row = take_row("SPEAK_PURGE_WITH_HANDLE one");
    viewer->stop_reading();
    EXPECT_EQ(describe_speech_request(*next_request()), "INTERRUPT");
    viewer->start_reading(0);
    const auto second_run_row = take_row("SPEAK_PURGE_WITH_HANDLE one");
    first_run_row();
    EXPECT_FALSE(next_request(milliseconds(150)).has_value());
    second_run_row();
    EXPECT_EQ(read_through(*viewer), (std::vector<Step>{{"SPEAK_PURGE_WITH_HANDLE two", 5},
                                                        {"SPEAK_PURGE_WITH_HANDLE three", 9}}));
}

TEST_F(TextViewerDialogTest, StoppedReadingEndsWithTheRowBeingSpoken) {
    auto viewer = make("one\ntwo", true);
    const auto row = take_row("SPEAK_PURGE_WITH_HANDLE one");
    viewer->stop_reading();
    EXPECT_FALSE(viewer->reading());
    row();
    EXPECT_EQ(read_through(*viewer), (std::vector<Step>{{"INTERRUPT", 1}}));
}

// Close button, close box, Escape: each stops the reading and ends the
// dialog; the row's late end does nothing.
TEST_F(TextViewerDialogTest, ClosingWhileARowIsReadStopsReading) {
    const std::vector<std::pair<const char*, std::function<void(TextViewerDialog&)>>> ways = {
        {"Close button",
         [](TextViewerDialog& v) {
             wxCommandEvent click(wxEVT_BUTTON, v.close_button()->GetId());
             click.SetEventObject(v.close_button());
             v.close_button()->GetEventHandler()->ProcessEvent(click);
         }},
        {"close box", [](TextViewerDialog& v) { v.Close(); }},
        {"Escape", [](TextViewerDialog&) { wxUIActionSimulator().Char(WXK_ESCAPE); }},
    };
    for (const auto& [what, close_it] : ways) {
        SCOPED_TRACE(what);
        // Escape is a key: it cuts the speech before it stops the reading.
        const Requests stops =
            std::string(what) == "Escape" ? Requests{"INTERRUPT", "INTERRUPT"} : Requests{"INTERRUPT"};
        auto viewer = make("one\ntwo", true);
        std::function<void()> row;
        // A name of its own: clang 14 cannot capture a structured binding.
        const auto& close_viewer = close_it;
        const ModalRun run = run_modal(*viewer, [&] {
            row = take_row("SPEAK_PURGE_WITH_HANDLE one");
            pump_until([&] { return wxWindow::FindFocus() == viewer->text_ctrl(); }, std::chrono::seconds(2));
            close_viewer(*viewer);
            pump_until([&] { return !viewer->IsModal(); }, std::chrono::seconds(2));
        });
        EXPECT_EQ(run.result, wxID_CANCEL);
        EXPECT_FALSE(run.left_open);
        EXPECT_FALSE(viewer->reading());
        // The row being spoken is cut at once: the stop request waits behind it.
        EXPECT_TRUE(interrupt.is_set());
        interrupt.clear();
        row();
        std::vector<std::string> after;
        while (auto r = next_request(milliseconds(150))) after.push_back(describe_speech_request(*r));
        EXPECT_EQ(after, stops);
        // A text arriving now is not shown.
        viewer->set_text("late");
        EXPECT_EQ(viewer->text_ctrl()->GetValue(), "one\ntwo");
        EXPECT_FALSE(next_request(milliseconds(100)).has_value());
    }
}

TEST_F(TextViewerDialogTest, CallbacksArrivingAfterTheViewerIsGoneDoNothing) {
    auto viewer = make("one\ntwo", true);
    const auto row = take_row("SPEAK_PURGE_WITH_HANDLE one");
    bool done_ran = false;
    viewer->speak_nonblocking_with_done("Cancelled", [&] { done_ran = true; });
    const auto cancelled = take_row("SPEAK_PURGE_WITH_HANDLE Cancelled");
    viewer.reset();
    row();
    cancelled();
    pump_for(milliseconds(50));
    EXPECT_FALSE(done_ran);
    EXPECT_FALSE(next_request(milliseconds(100)).has_value());
}

TEST_F(TextViewerDialogTest, SpeechForDialogsAboveIt) {
    auto viewer = make("text", false);
    ASSERT_TRUE(next_request().has_value());

    // Tracked speech with a callback once it has ended; a failing callback
    // is ignored.
    int done = 0;
    EXPECT_TRUE(viewer->speak_with_done("Not found", [&] { ++done; }));
    take_row("SPEAK_PURGE_WITH_HANDLE Not found")();
    EXPECT_EQ(done, 1);
    viewer->speak_nonblocking_with_done("x", [] { throw std::runtime_error("boom"); });
    EXPECT_NO_THROW(take_row("SPEAK_PURGE_WITH_HANDLE x")());
    viewer->speak("");
    viewer->speak("Said");
    EXPECT_EQ(describe_speech_request(*next_request()), "SPEAK_PURGE Said");

    // The line-entry dialog above it speaks through the viewer's queue; an
    // error box it owns does too.
    SearchTextDialog find(viewer.get(), "old");
    EXPECT_EQ(find.tts_queue, &speech);
    EXPECT_EQ(find.tts_interrupt_event, &interrupt);
    EXPECT_EQ(describe_speech_request(*next_request()), "SPEAK_PURGE Find text. Enter search text and press Enter.");
    EXPECT_EQ(owner_speech_of(viewer.get()).tts_queue, &speech);
    EXPECT_EQ(owner_speech_of(viewer.get()).tts_interrupt_event, &interrupt);

    viewer->edge_lr();
    viewer->edge_ud();
    viewer->newline_sound();
    EXPECT_EQ(sound_requests(), (Requests{"CLICK 2", "CLICK 2", "CLICK 1", "SOUND 123:155:185/150/2"}));
}

TEST_F(TextViewerDialogTest, ReadsThroughTheWindowsSpeechWorker) {
    open_window();
    ASSERT_TRUE(wait_for_request("SPEAK_BLOCKING@56 Tolvan Basic Interpreter\nReady"));
    pump_for(milliseconds(150));
    const std::size_t from = requests().size();
    TextViewerDialog viewer(frame, "Help", *frame->tts_queue, frame->dialog_interrupt_event(), frame->sound_queue,
                            frame->pronunciation_map(), true, "A\n\nHello\nworld", std::nullopt);
    ASSERT_TRUE(pump_until([&] { return !viewer.reading() && requests().size() > from; }));
    pump_for(milliseconds(200));
    const Requests all = requests();
    EXPECT_EQ(Requests(all.begin() + static_cast<long>(from), all.end()),
              (Requests{"SPEAK_PURGE_WITH_HANDLE A", "SPEAK_PURGE_WITH_HANDLE Hello", "SPEAK_PURGE_WITH_HANDLE world"}));
    EXPECT_EQ(viewer.text_ctrl()->GetInsertionPoint(), 10);
}

}  // namespace
}  // namespace tolvan::testing
