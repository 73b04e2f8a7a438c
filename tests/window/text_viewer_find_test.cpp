// Find in the text viewer through its keys: Ctrl+F with the line-entry
// dialog above the viewer (answered, cancelled), F3 and Shift+F3, letter
// case, wrapping without a word, a miss, an empty text; the requests in
// order and the caret afterwards.
#include <gdk/gdkkeysyms.h>

#include "dialogs/line_entry_dialog.h"
#include "window/support/modal_answerer.h"
#include "window/support/viewer_keys.h"

namespace tolvan::testing {
namespace {

using std::chrono::milliseconds;

// Every key these tests press cuts the speech first, so each expected list starts with this, even
// when the key then does nothing.
const std::string kInt = "INTERRUPT";
// Spoken by the dialog as it opens, so it stands between the key's INTERRUPT and the outcome of
// the search.
const std::string kFindPrompt = "SPEAK_PURGE Find text. Enter search text and press Enter.";
class TextViewerFindTest : public TextViewerKeysTest {
protected:
    // Ctrl+F, answered with `entry` typed over the offered text (none:
    // cancelled); `offered` receives the text the field started with.
    KeyResult ctrl_f(TextViewerDialog& viewer, std::optional<std::string> entry, std::string* offered = nullptr) {
        // The callback ends the dialog itself. The answerer has to live until press() returns,
        // because the dialog opens and closes within that call.
        ModalAnswerer answerer(wxID_NONE);
        answerer.on_shown([&](wxDialog& d) {
            auto* dialog = dynamic_cast<SearchTextDialog*>(&d);
            // Dialogs of another kind are left alone.
            if (!dialog) return;
            // Its prompt first, so that the order below is fixed.
            pump_for(milliseconds(200));
            // Read before SetValue() below replaces the offered text.
            if (offered) *offered = dialog->txt_search->GetValue().utf8_string();
            EXPECT_EQ(dialog->GetParent(), &viewer);
            // Returning here matters: on_ok() must not run on a dialog that was just cancelled.
            if (!entry) {
                dialog->EndModal(wxID_CANCEL);
                return;
            }
            dialog->txt_search->SetValue(wxString::FromUTF8(*entry));
            dialog->on_ok();
        });
        return press(viewer, GDK_KEY_f, kCtrl, milliseconds(120));
    }
};

// In any letter case "beta" starts at 6, 17 and 28, and "delta" only at 22. The carets expected
// below are these offsets, so a change to the text moves them all.
const std::string kText = "alpha Beta\ngamma beta delta\nbeta";
// Rows: "alpha Beta" 0-10, "gamma beta delta" 11-27, "beta" 28-32.

TEST_F(TextViewerFindTest, FindRepeatAndWrap) {
    // The expected phrases are the English ones.
    set_language("en");
    auto viewer = make(kText);
    run_viewer(*viewer, [&] {
        struct Step {
            const char* what;
            long caret;
            guint key;  // GDK_KEY_f: Ctrl+F answered with `entry`
            int state;
            std::optional<std::string> entry;
            Requests speech;
            long caret_after;
        };
        // The steps share one viewer and the text last searched for, so their order counts: the
        // first two need a viewer that has not searched yet, and each F3 repeats the latest
        // Ctrl+F. For example, F3 at 17 looks from 18 on and finds 28; F3 at 28 finds nothing from
        // 29 on and wraps to 6. Shift+F3 at 30 is inside the match at 28, which ends at 32, so it
        // takes 17.
        const Step steps[] = {
            {"F3 before any search does nothing", 3, GDK_KEY_F3, 0, {}, {kInt}, 3},
            {"Shift+F3 before any search does nothing", 3, GDK_KEY_F3, kShift, {}, {kInt}, 3},
            {"Ctrl+F at a match finds it again, in any letter case", 6, GDK_KEY_f, kCtrl, "bETA",
             {kInt, kFindPrompt, purge("alpha Beta")}, 6},
            {"F3 goes on one column after the caret", 6, GDK_KEY_F3, 0, {}, {kInt, purge("gamma beta delta")}, 17},
            {"F3 again", 17, GDK_KEY_F3, 0, {}, {kInt, purge("beta")}, 28},
            {"F3 on the last one wraps to the first, without a word", 28, GDK_KEY_F3, 0, {}, {kInt, purge("alpha Beta")},
             6},
            {"Shift+F3 at the start of a match takes the one before", 17, GDK_KEY_F3, kShift, {},
             {kInt, purge("alpha Beta")}, 6},
            {"Shift+F3 at column 0 passes over that row", 28, GDK_KEY_F3, kShift, {}, {kInt, purge("gamma beta delta")},
             17},
            {"Shift+F3 on the first wraps to the last", 6, GDK_KEY_F3, kShift, {}, {kInt, purge("beta")}, 28},
            {"Shift+F3 in the middle of a match: the one that ends before", 30, GDK_KEY_F3, kShift, {},
             {kInt, purge("gamma beta delta")}, 17},
            {"a miss says the text as typed; the caret stays", 12, GDK_KEY_f, kCtrl, "  Zeta ",
             {kInt, kFindPrompt, purge("text 'Zeta' not found")}, 12},
            {"F3 repeats the miss after wrapping", 12, GDK_KEY_F3, 0, {}, {kInt, purge("text 'Zeta' not found")}, 12},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            // Each step sets its own caret, so a wrong result in one does not shift the next.
            place(*viewer, s.caret);
            const KeyResult r = s.key == GDK_KEY_f ? ctrl_f(*viewer, s.entry) : press(*viewer, s.key, s.state);
            // The viewer keeps the key for itself even when there is nothing to find.
            EXPECT_FALSE(r.passed_on);
            EXPECT_EQ(r.speech, s.speech);
            // Wrapping and misses make no sound either.
            EXPECT_EQ(r.sounds, Requests{});
            EXPECT_EQ(r.caret, s.caret_after);
            // After Ctrl+F the focus must be back in the text, or the arrow keys would no longer
            // move its caret.
            EXPECT_EQ(wxWindow::FindFocus(), viewer->text_ctrl());
        }
        // The blanks around the typed text are gone, its letter case is kept, and a miss is
        // remembered like a hit.
        EXPECT_EQ(viewer->search_text, "Zeta");
    });
}

TEST_F(TextViewerFindTest, F3OntoTheOnlyMatchSpeaksItsRowAgain) {
    set_language("en");
    auto viewer = make("x\nonly HERE now\ny");
    run_viewer(*viewer, [&] {
        // The second row starts at 2, so "HERE" is at 2 + 5 = 7 and the search begins right on it.
        place(*viewer, 7);
        EXPECT_EQ(ctrl_f(*viewer, "here").speech, (Requests{kInt, kFindPrompt, purge("only HERE now")}));
        EXPECT_EQ(viewer->text_ctrl()->GetInsertionPoint(), 7);
        // Forward the search goes on from 8, finds nothing and wraps back to 7; backward it wraps
        // to the same place. The row is spoken although the caret has not moved.
        for (int state : {0, kShift}) {
            const KeyResult r = press(*viewer, GDK_KEY_F3, state);
            EXPECT_EQ(r.speech, (Requests{kInt, purge("only HERE now")}));
            EXPECT_EQ(r.caret, 7);
        }
    });
}

// Ctrl+F offers the last text; a cancel says so, then the caret's row; a hit
// drops the control's selection and the one last spoken with it.
TEST_F(TextViewerFindTest, CancelAndTheOfferedTextAndTheSelection) {
    set_language("en");
    auto viewer = make(kText);
    run_viewer(*viewer, [&] {
        // A value the field cannot start with, so the empty string expected below proves that the
        // dialog was really seen.
        std::string offered = "?";
        place(*viewer, 12);
        ctrl_f(*viewer, "delta", &offered);
        EXPECT_EQ(offered, "");
        EXPECT_EQ(viewer->text_ctrl()->GetInsertionPoint(), 22);

        place(*viewer, 3);
        const KeyResult cancelled = ctrl_f(*viewer, std::nullopt, &offered);
        EXPECT_EQ(offered, "delta");
        // The caret's row is missing here because it waits for the end of "Cancelled", which this
        // test does not report.
        ASSERT_EQ(cancelled.speech, (Requests{kInt, kFindPrompt, "SPEAK_PURGE_WITH_HANDLE Cancelled"}));
        // Cancelling keeps the earlier text, so the F3 below still looks for "delta".
        EXPECT_EQ(viewer->search_text, "delta");
        EXPECT_EQ(cancelled.caret, 3);
        EXPECT_EQ(wxWindow::FindFocus(), viewer->text_ctrl());

        // Selects 11 to 14 with the caret at the end. The two fields are set by hand to the same
        // range, as if that selection had already been spoken.
        place(*viewer, 14, 11);
        viewer->last_selection_from = 11;
        viewer->last_selection_to = 14;
        const KeyResult hit = press(*viewer, GDK_KEY_F3);
        EXPECT_EQ(hit.speech, (Requests{kInt, purge("gamma beta delta")}));
        EXPECT_EQ(hit.caret, 22);
        // The pair -1, -1 stands for no selection.
        EXPECT_EQ(std::make_pair(hit.sel_from, hit.sel_to), std::make_pair(-1L, -1L));
        EXPECT_EQ(viewer->last_selection_from, -1);
        EXPECT_EQ(viewer->last_selection_to, -1);
        // So the next Shift+Right is a new selection.
        EXPECT_EQ(press(*viewer, GDK_KEY_Right, kShift).speech, (Requests{kInt, purge("d selected.")}));
    });
}

// After "Cancelled" has been spoken the caret's row follows ("Blank" on an
// empty one).
TEST_F(TextViewerFindTest, CancelThenTheRow) {
    set_language("en");
    auto viewer = make("first\n\nthird");
    run_viewer(*viewer, [&] {
        // "first" covers 0 to 5 and the empty row is at 6, so the carets 1 and 6 lie in a row with
        // text and in a blank one.
        for (const auto& [caret, row] : {std::pair{1L, std::string("first")}, std::pair{6L, std::string("Blank")}}) {
            place(*viewer, caret);
            ModalAnswerer answerer(wxID_CANCEL);
            // The key is sent directly because the test needs the callback of the "Cancelled"
            // request, not just its description.
            send_gdk_key(*viewer, GDK_KEY_f, kCtrl);
            std::optional<SpeechRequest> r;
            std::function<void()> done;
            pump_until([&] {
                // Empties the queue on each poll. The INTERRUPT and the dialog's prompt are passed
                // over; only the tracked request is kept.
                while ((r = speech.try_get())) {
                    if (auto* tracked = std::get_if<SpeakPurgeWithHandle>(&*r)) {
                        EXPECT_EQ(describe_speech_request(*r), "SPEAK_PURGE_WITH_HANDLE Cancelled");
                        done = tracked->on_done_cb;
                    }
                }
                return static_cast<bool>(done);
            });
            // Stops the test here, since calling an empty std::function would throw.
            ASSERT_TRUE(done);
            pump_for(milliseconds(50));
            EXPECT_EQ(drain_speech(), Requests{});  // the row waits for "Cancelled"
            // Plays the worker reporting that "Cancelled" has ended. The row is looked for after
            // events have run.
            done();
            pump_for(milliseconds(50));
            EXPECT_EQ(drain_speech(), (Requests{purge(row)}));
        }
    });
}

TEST_F(TextViewerFindTest, AnEmptyTextFindsNothing) {
    set_language("en");
    auto viewer = make("");
    run_viewer(*viewer, [&] {
        EXPECT_EQ(ctrl_f(*viewer, "abc").speech, (Requests{kInt, kFindPrompt, purge("text 'abc' not found")}));
        // The miss left "abc" as the text to repeat, so F3 answers instead of staying silent.
        EXPECT_EQ(press(*viewer, GDK_KEY_F3).speech, (Requests{kInt, purge("text 'abc' not found")}));
    });
}

// Ctrl+F and F3 stop continuous reading; F3 with nothing searched does not.
TEST_F(TextViewerFindTest, FindStopsReading) {
    set_language("en");
    auto viewer = make(kText);
    run_viewer(*viewer, [&] {
        viewer->start_reading(0);
        // Takes the first row's request off the queue so that it does not appear in the speech of
        // the next key. Its end is not reported, so reading stays at that row.
        speech.try_get();
        press(*viewer, GDK_KEY_F3);
        EXPECT_TRUE(viewer->reading());
        const KeyResult r = ctrl_f(*viewer, "gamma");
        EXPECT_FALSE(viewer->reading());
        // The first INTERRUPT comes from the key, the second from stopping the reading; both
        // precede the dialog's prompt.
        EXPECT_EQ(r.speech, (Requests{kInt, kInt, kFindPrompt, purge("gamma beta delta")}));
        viewer->start_reading(0);
        speech.try_get();
        // F3 opens no dialog, so the row found follows the two INTERRUPTs directly.
        EXPECT_EQ(press(*viewer, GDK_KEY_F3).speech, (Requests{kInt, kInt, purge("gamma beta delta")}));
        EXPECT_FALSE(viewer->reading());
    });
}

// Find reads the shown text once; a new text is searched anew.
TEST_F(TextViewerFindTest, ANewTextIsSearchedAnew) {
    set_language("en");
    auto viewer = make("nothing here");
    run_viewer(*viewer, [&] {
        EXPECT_EQ(ctrl_f(*viewer, "zeta").speech, (Requests{kInt, kFindPrompt, purge("text 'zeta' not found")}));
        viewer->set_text("first\nZeta at last");
        // Lets the new text be announced, then drops that speech so that only the key's own is
        // compared.
        pump_for(milliseconds(50));
        drain_speech();
        // F3 still looks for "zeta", now in the new text, where "Zeta" follows "first" and its
        // line break at 6. A search in the text shown earlier would miss again.
        EXPECT_EQ(press(*viewer, GDK_KEY_F3).speech, (Requests{kInt, purge("Zeta at last")}));
        EXPECT_EQ(viewer->text_ctrl()->GetInsertionPoint(), 6);
    });
}

}  // namespace
}  // namespace tolvan::testing
