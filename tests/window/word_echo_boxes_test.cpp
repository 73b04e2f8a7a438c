// Word echo and the boxes of the editor: a word typed in a box belongs to
// the box and ends with it; the editor's next word boundary says only what
// was typed in the editor. Keys as the user presses them.
#include <functional>
#include <string>

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "app/main_menu.h"
#include "dialogs/line_entry_dialog.h"
#include "dialogs/save_program_dialog.h"
#include "input/keyboard.h"
#include "window/support/editor_speech_fixture.h"
#include "window/support/modal_answerer.h"

namespace tolvan::testing {
namespace {

class WordEchoBoxesTest : public EditorSpeechFixture {
protected:
    // The word echo's utterance of `word`.
    static std::string word_said(const std::string& word) { return "SPEAK_BLOCKING@56 " + word; }
    // Waits until nothing new has come for a moment (at most about 5 s).
    void settle_since(std::size_t from) {
        std::size_t count = 0;
        for (int i = 0; i < 30; ++i) {
            count = requests_since(from).size();
            pump_for(std::chrono::milliseconds(150));
            if (requests_since(from).size() == count) return;
        }
    }
    std::size_t count_since(std::size_t from, const std::string& request) const {
        std::size_t n = 0;
        for (const std::string& r : requests_since(from)) n += r == request;
        return n;
    }
};

TEST_F(WordEchoBoxesTest, AWordTypedInABoxEndsWithTheBox) {
    struct Case {
        const char* box;
        int key;
        int modifiers;
        const char* typed;
        std::function<wxTextCtrl*(wxDialog&)> field;
    };
    const auto entry_field = [](wxDialog& d) { return dynamic_cast<SearchTextDialog&>(d).txt_search; };
    const Case cases[] = {
        {"Go to line", 'G', wxMOD_CONTROL, "20", entry_field},
        {"Find", 'F', wxMOD_CONTROL, "PRINT", entry_field},
        {"Save", 'S', wxMOD_CONTROL | wxMOD_SHIFT, "prog",
         [](wxDialog& d) { return dynamic_cast<SaveProgramDialog&>(d).txt_filename; }},
    };
    open_editor();
    frame->console().on_set_active_mode("editor");
    ASSERT_TRUE(pump_until([&] { return focused(frame->editor); }));
    menu(frame->menu().id(MenuCommand::echo_words));
    ASSERT_EQ(frame->keyboard().key_echo_mode(), "slova");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        put("10 PRINT 1\n20 PRINT 2", 0);
        settle_since(mark());
        bool typed_in_box = false;
        {
            ModalAnswerer answerer(wxID_NONE);
            answerer.on_shown([&](wxDialog& dialog) {
                wxTextCtrl* field = c.field(dialog);
                give_x_focus(dialog);
                if (!pump_until([&] { return focused(field); }, std::chrono::seconds(5))) return;
                type_text(c.typed);
                typed_in_box = pump_until([&] { return field->GetValue() == c.typed; }, std::chrono::seconds(5));
                press_key(WXK_RETURN);
            });
            press_key(c.key, c.modifiers);
            ASSERT_TRUE(pump_until([&] { return !answerer.seen().empty() && answerer.seen().back().result != wxID_NONE; }));
        }
        ASSERT_TRUE(typed_in_box);
        give_x_focus(*frame);
        ASSERT_TRUE(pump_until([&] { return focused(frame->editor); }));
        settle_since(mark());  // what the box's answer says

        std::size_t from = mark();
        press_key(WXK_END);
        press_key(WXK_RETURN);
        ASSERT_TRUE(pump_until([&] { return frame->editor->GetNumberOfLines() == 3; }));
        settle_since(from);
        EXPECT_EQ(count_since(from, word_said(c.typed)), 0u) << "the box's word said in the editor";

        // The editor's own word is still said at its Enter.
        from = mark();
        type_text("GO");
        press_key(WXK_RETURN);
        EXPECT_TRUE(wait_request_since(from, word_said("GO")));
        settle_since(from);
        EXPECT_EQ(count_since(from, word_said("GO")), 1u);
        EXPECT_EQ(count_since(from, word_said(c.typed)), 0u);
    }
}

}  // namespace
}  // namespace tolvan::testing
