// The line-entry dialog in its three modes as find, go to line and the
// variable edit open it: title, label, field and first prompt by mode; what
// OK accepts and hands back, and the spoken error box of a refusal with the
// dialog left open and its first prompt said again; a parent that offers speech only (the text viewer) and
// one without speech; a dialog gone before its prompt was due.
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>

#include "dialogs/dialog_services.h"
#include "dialogs/line_entry_dialog.h"
#include "window/support/field_dialog_checks.h"
#include "window/support/modal_answerer.h"
#include "window/support/modal_script.h"
#include "input/keyboard.h"

namespace tolvan::testing {
namespace {

using Requests = std::vector<std::string>;

// A parent like the text viewer: speech and sounds (through the main
// window's queues), no keyboard services, no word-echo buffer.
class SpeechOnlyWindow : public wxFrame, public SpeechServices {
public:
    explicit SpeechOnlyWindow(MyFrame& frame) : wxFrame(nullptr, wxID_ANY, "Viewer"), frame_(frame) {}
    SpeechQueue& dialog_speech_queue() override { return frame_.dialog_speech_queue(); }
    SoundQueue& dialog_sound_queue() override { return frame_.dialog_sound_queue(); }
    Event& dialog_interrupt_event() override { return frame_.dialog_interrupt_event(); }
    PronunciationMapPtr pronunciation_map() const override { return std::make_shared<const PronunciationMap>(); }
    void speak(const std::string& text) override { frame_.speak(text); }

private:
    MyFrame& frame_;
};

struct Opening {
    std::string initial_text;
    std::string mode;
    std::optional<std::int64_t> min_line{}, max_line{};
    std::optional<std::string> prompt{};
    LineEntryValidator validator{};
};

class LineEntryDialogTest : public FieldDialogTest {
protected:
    std::unique_ptr<SearchTextDialog> make(wxWindow* parent, const Opening& o) {
        return std::make_unique<SearchTextDialog>(parent, o.initial_text, o.mode, o.min_line, o.max_line, o.prompt,
                                                  o.validator);
    }
    // The dialog open over `parent` with `typed` in its field: `key` pressed;
    // a refusal's box answered with Enter. What came of it.
    struct Outcome {
        ModalRun run;
        std::vector<ModalAnswerer::Seen> boxes;
        Requests at_box;
        Requests heard;
        wxString field_after;
        bool field_focused = false;
    };
    Outcome accept(SearchTextDialog& dialog, const std::string& typed, int key = WXK_RETURN) {
        Outcome out;
        dialog.txt_search->ChangeValue(wxString::FromUTF8(typed));
        dialog.txt_search->SetInsertionPointEnd();
        const std::size_t from = mark();
        out.run = run_modal(dialog, [&] {
            ModalAnswerer answerer(wxID_NONE);
            answerer.on_shown([&](wxDialog& box) {
                out.at_box = requests_since(from);
                give_x_focus(box);
                pump_for(std::chrono::milliseconds(30));
                wxUIActionSimulator().Char(WXK_RETURN);
                pump_for(std::chrono::milliseconds(30));
            });
            dialog.txt_search->SetFocus();
            pump_until([&] { return focused(dialog.txt_search); }, std::chrono::seconds(2));
            press_key(key);
            pump_until([&] { return !dialog.IsModal() || (!answerer.seen().empty() && answerer.seen()[0].result != wxID_NONE); });
            out.boxes = answerer.seen();
            if (dialog.IsModal()) {
                pump_until([&] { return focused(dialog.txt_search); }, std::chrono::seconds(2));
                out.field_focused = focused(dialog.txt_search);
            }
        });
        out.heard = settled_since(from);
        out.field_after = dialog.txt_search->GetValue();
        return out;
    }
};

TEST_F(LineEntryDialogTest, ModeDecidesTitleLabelFieldAndFirstPrompt) {
    struct Case {
        const char* what;
        Opening opening;
        const char* title;
        const char* label;
        const char* prompt_request;
    };
    const std::vector<Case> cases = {
        {"find with the last search text", {"PRINT A", "text"}, "Find text", "Search text:",
         "SPEAK_PURGE Find text. Enter search text and press Enter."},
        {"go to line", {"", "line", 10, 2500}, "Go to line", "Line number:",
         "SPEAK_PURGE Go to line. Enter line number in range 10 to 2500 and press Enter."},
        {"a value with a current one", {"HELLO", "value", {}, {}, std::string("Value of variable A$")},
         "Value of variable A$", "Value of variable A$:", "SPEAK_PURGE Value of variable A$. Current value: HELLO"},
        {"a value without one", {"", "value", {}, {}, std::string("Element indices of array B, maximum 10")},
         "Element indices of array B, maximum 10", "Element indices of array B, maximum 10:",
         "SPEAK_PURGE Element indices of array B, maximum 10"},
        {"an unknown mode", {"", "lines"}, "Find text", "Search text:",
         "SPEAK_PURGE Find text. Enter search text and press Enter."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame->keyboard().word_buffer() = "abc";
        const std::size_t from = mark();
        auto dialog = make(frame, c.opening);
        EXPECT_EQ(frame->keyboard().word_buffer(), "");
        EXPECT_TRUE(wait_request_since(from, c.prompt_request));
        EXPECT_EQ(settled_since(from), Requests{c.prompt_request});
        expect_field_dialog_layout(*dialog, *dialog->txt_search, c.title, c.label);
        // The field takes Enter itself (the default button would answer it late).
        EXPECT_TRUE(dialog->txt_search->HasFlag(wxTE_PROCESS_ENTER));
        EXPECT_EQ(dialog->txt_search->GetValue().utf8_string(), c.opening.initial_text);
        // A given text is wholly selected, but not yet spoken as a selection.
        long sel_from = 0, sel_to = 0;
        dialog->txt_search->GetSelection(&sel_from, &sel_to);
        const long length = static_cast<long>(dialog->txt_search->GetValue().length());
        EXPECT_EQ(std::make_pair(sel_from, sel_to), c.opening.initial_text.empty() ? std::make_pair(sel_to, sel_to)
                                                                                    : std::make_pair(0L, length));
        EXPECT_EQ(std::make_pair(dialog->sel_from, dialog->sel_to), std::make_pair(-1L, -1L));
        expect_field_focused_and_escape_cancels(*dialog, *dialog->txt_search);
        EXPECT_FALSE(dialog->get_text());
    }
}

TEST_F(LineEntryDialogTest, OkAcceptsOrRefusesByMode) {
    struct Case {
        const char* mode;
        const char* typed;
        std::optional<std::string> accepted;
        const char* error;
        int key = WXK_RETURN;
    };
    const std::vector<Case> cases = {
        {"line", " 120 ", "120", ""},
        {"line", "0", "0", ""},
        {"line", "99999999999999999999", "99999999999999999999", "", WXK_F8},
        {"line", "", std::nullopt, "Enter line number."},
        {"line", "   ", std::nullopt, "Enter line number.", WXK_F8},
        {"line", "-5", std::nullopt, "Enter a valid line number."},
        {"line", "1 0", std::nullopt, "Enter a valid line number."},
        {"line", "1x", std::nullopt, "Enter a valid line number."},
        {"line", "1\u00b2", std::nullopt, "Enter a valid line number."},
        {"text", "  GOSUB \t", "GOSUB", ""},
        {"text", "  ", std::nullopt, "Enter search text."},
        {"other", "  x ", "x", ""},
        {"value", "", "", ""},  // no validator: anything, even nothing
        {"value", "  7 ", "  7 ", "", WXK_F8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " '" + c.typed + "'");
        const Opening opening{"", c.mode, 10, 20, std::string("Value of variable X")};
        auto dialog = make(frame, opening);
        pump_for(std::chrono::milliseconds(200));  // the first prompt
        const Outcome out = accept(*dialog, c.typed, c.key);
        EXPECT_EQ(dialog->get_text(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(out.run.result, wxID_OK);
            EXPECT_FALSE(out.run.left_open);
            EXPECT_TRUE(out.boxes.empty());
            EXPECT_EQ(out.heard, Requests{});
        } else {
            // Each refusal ends in a stop of its own: the box adds none.
            const std::string spoken = std::string("SPEAK_BLOCKING@56 Error. ") + c.error + " Press Enter.";
            const std::string again = std::string(c.mode) == "line"
                                          ? purge("Go to line. Enter line number in range 10 to 20 and press Enter.")
                                          : purge("Find text. Enter search text and press Enter.");
            EXPECT_TRUE(out.run.left_open);
            ASSERT_EQ(out.boxes.size(), 1u);
            EXPECT_EQ(out.boxes[0].title, "Error");
            EXPECT_EQ(out.boxes[0].message, c.error);
            EXPECT_EQ(out.at_box, Requests{spoken});
            EXPECT_EQ(out.heard, (Requests{spoken, "INTERRUPT", again}));
            EXPECT_TRUE(out.field_focused);
            EXPECT_EQ(out.field_after.utf8_string(), c.typed);  // the field keeps its text
        }
    }
}

// Enter is answered by the field itself: GTK's default button would click
// only after showing itself pressed for 250 ms, so go to line, find and a
// variable's value would answer late. Its OK button still accepts.
TEST_F(LineEntryDialogTest, EnterIsTakenByTheFieldNotByTheDefaultButtonsDelayedClick) {
    for (const char* mode : {"line", "text", "value"}) {
        SCOPED_TRACE(mode);
        auto dialog = make(frame, Opening{"", mode, 10, 20, std::string("Value of variable X"), {}});
        int button_clicks = 0;
        dialog->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
            if (event.GetId() == wxID_OK) ++button_clicks;
            event.Skip();
        });
        pump_for(std::chrono::milliseconds(200));  // the first prompt
        const Outcome out = accept(*dialog, "15");
        EXPECT_EQ(out.run.result, wxID_OK);
        EXPECT_EQ(dialog->get_text(), std::optional<std::string>("15"));
        EXPECT_EQ(button_clicks, 0);
    }
}

TEST_F(LineEntryDialogTest, ValidatorSeesTheTextAsTypedEachTime) {
    std::vector<std::string> seen;
    Opening opening{"5", "value", {}, {}, std::string("Value of variable N")};
    opening.validator = [&](const std::string& entry) -> std::optional<std::string> {
        seen.push_back(entry);
        if (entry.find('x') != std::string::npos) return std::string("Type mismatch");
        return std::nullopt;
    };
    auto dialog = make(frame, opening);
    pump_for(std::chrono::milliseconds(200));
    const Outcome refused = accept(*dialog, " x ");
    EXPECT_TRUE(refused.run.left_open);
    ASSERT_EQ(refused.boxes.size(), 1u);
    EXPECT_EQ(refused.boxes[0].message, "Type mismatch");
    // The prompt again with what the field holds now.
    EXPECT_EQ(refused.heard, (Requests{"SPEAK_BLOCKING@56 Error. Type mismatch. Press Enter.", "INTERRUPT",
                                       purge("Value of variable N. Current value:  x ")}));
    EXPECT_FALSE(dialog->get_text());
    const Outcome accepted = accept(*dialog, " 42 ");
    EXPECT_EQ(accepted.run.result, wxID_OK);
    EXPECT_EQ(dialog->get_text(), " 42 ");
    EXPECT_EQ(seen, (std::vector<std::string>{" x ", " 42 "}));
}

// The text viewer's find: its own speech says the prompt (also after a
// refusal), and the error box speaks through the queue and stop event
// copied from it.
TEST_F(LineEntryDialogTest, SpeechOnlyParentSpeaksPromptAndBox) {
    auto* viewer = new SpeechOnlyWindow(*frame);
    {
        const std::size_t from = mark();
        auto dialog = make(viewer, Opening{"", "text"});
        EXPECT_EQ(dialog->tts_queue, &frame->dialog_speech_queue());
        EXPECT_EQ(dialog->tts_interrupt_event, &frame->dialog_interrupt_event());
        EXPECT_TRUE(wait_request_since(from, "SPEAK_PURGE Find text. Enter search text and press Enter."));
        const Outcome refused = accept(*dialog, "");
        EXPECT_EQ(refused.heard, (Requests{"SPEAK_BLOCKING@56 Error. Enter search text. Press Enter.", "INTERRUPT",
                                           purge("Find text. Enter search text and press Enter.")}));
        // Ctrl+B and Ctrl+E find no toggle there and do nothing.
        const std::size_t keys_from = mark();
        const ModalRun run = run_modal(*dialog, [&] {
            dialog->txt_search->SetFocus();
            pump_until([&] { return focused(dialog->txt_search); }, std::chrono::seconds(2));
            press_key('B', wxMOD_CONTROL);
            press_key('E', wxMOD_CONTROL);
        });
        EXPECT_TRUE(run.left_open);
        // Only the bare Ctrl of each press stops the speech.
        EXPECT_EQ(settled_since(keys_from), (Requests{"INTERRUPT", "INTERRUPT"}));
        EXPECT_EQ(dialog->txt_search->GetValue(), "");
    }
    viewer->Destroy();
    pump_for(std::chrono::milliseconds(50));
}

TEST_F(LineEntryDialogTest, ParentWithoutSpeechGetsTheBoxOnly) {
    auto* plain = new wxFrame(nullptr, wxID_ANY, "Plain");
    const std::size_t from = mark();
    {
        auto dialog = make(plain, Opening{"", "line", 1, 9});
        EXPECT_EQ(dialog->tts_queue, nullptr);
        EXPECT_EQ(dialog->tts_interrupt_event, nullptr);
        std::vector<ModalAnswerer::Seen> boxes;
        const ModalRun run = run_modal(*dialog, [&] {
            ModalAnswerer answerer(wxID_OK);
            dialog->on_ok();
            boxes = answerer.seen();
        });
        EXPECT_TRUE(run.left_open);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].message, "Enter line number.");
    }
    plain->Destroy();
    pump_for(std::chrono::milliseconds(200));
    EXPECT_EQ(settled_since(from), Requests{});
}

TEST_F(LineEntryDialogTest, DialogGoneBeforeItsPromptSaysNothing) {
    const std::size_t from = mark();
    delete new SearchTextDialog(frame, "", "line", 1, 100);
    (new SearchTextDialog(frame))->Destroy();
    pump_for(std::chrono::milliseconds(400));
    EXPECT_EQ(settled_since(from), Requests{});
}

}  // namespace
}  // namespace tolvan::testing
