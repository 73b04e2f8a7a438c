// Open program (Ctrl+O, LOAD ?): the list of saved programs with its title
// spoken first, a chosen program loaded, and Escape, which loads nothing
// and returns to the conversation with the focus in the input field, or,
// during a run, to the run.
#include "editor/program_loading.h"
#include "editor/saved_state.h"
#include "dialogs/program_open_dialog.h"
#include "dialogs/spoken_list.h"
#include "window/support/modal_answerer.h"
#include "window/support/program_loading_fixture.h"

#include <wx/listctrl.h>

namespace tolvan::testing {
namespace {

class ProgramOpenCommandTest : public ProgramLoadingFixture {
protected:
    // The list, once shown, is left with Escape from its rows.
    void escape_the_list(ModalAnswerer& answerer) {
        answerer.on_shown([this](wxDialog& shown) {
            auto* dialog = dynamic_cast<ProgramOpenDialog*>(&shown);
            ASSERT_NE(dialog, nullptr);
            give_x_focus(*dialog);
            dialog->file_list->SetFocus();
            pump_until([&] { return wxWindow::FindFocus() != nullptr; }, std::chrono::seconds(2));
            press_key(WXK_ESCAPE);
        });
    }
};

TEST_F(ProgramOpenCommandTest, EscapeInTheListLoadsNothingAndReturnsToConversation) {
    open_for_loading();
    write_bytes(folder / "GAME.bas", beep_end_file());
    set_program("10 PRINT 1");
    frame->console().on_set_active_mode("editor");
    pump_for(std::chrono::milliseconds(50));
    ModalAnswerer answerer(wxID_NONE);
    escape_the_list(answerer);
    const std::size_t from = mark();
    frame->program_loading().load_file();
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen().front().title, "List of saved programs");
    EXPECT_EQ(answerer.seen().front().result, wxID_CANCEL);
    ASSERT_TRUE(wait_loaded(from)) << ::testing::PrintToString(requests_since(from));
    EXPECT_TRUE(pump_until([&] { return focused(frame->input_field); }));
    EXPECT_EQ(frame->console().active_mode(), "conversational");
    EXPECT_EQ(editor_text(), "10 PRINT 1");
    EXPECT_EQ(frame->saved_state().current_program_filename(), std::nullopt);
    EXPECT_FALSE(requested_since(from, "SPEAK_BLOCKING@56 File 'GAME.bas' loaded successfully."));
}

TEST_F(ProgramOpenCommandTest, AProgramChosenInTheListIsLoadedAfterItsTitleAndFirstRow) {
    open_for_loading();
    write_bytes(folder / "GAME.bas", beep_end_file());
    ModalAnswerer answerer(wxID_NONE);
    answerer.on_shown([&](wxDialog& shown) {
        auto* dialog = dynamic_cast<ProgramOpenDialog*>(&shown);
        ASSERT_NE(dialog, nullptr);
        // The first row is selected once the title has been said.
        ASSERT_TRUE(pump_until([&] { return selected_row(*dialog->file_list) == 0; }));
        dialog->selected_path = folder / "GAME.bas";
        dialog->EndModal(wxID_OK);
    });
    const std::size_t from = mark();
    frame->program_loading().load_file();
    ASSERT_TRUE(wait_loaded(from)) << ::testing::PrintToString(requests_since(from));
    const std::vector<std::string> after = requests_since(from);
    const auto title = std::find(after.begin(), after.end(), "SPEAK_BLOCKING@56 List of saved programs");
    ASSERT_NE(title, after.end()) << ::testing::PrintToString(after);
    EXPECT_NE(std::find(title, after.end(), "SPEAK_PURGE GAME.bas"), after.end());
    EXPECT_EQ(editor_text(), kBeepEndText);
    EXPECT_EQ(frame->saved_state().current_program_filename(), std::optional<std::string>("GAME.bas"));
    EXPECT_FALSE(frame->saved_state().editor_dirty());
    EXPECT_TRUE(pump_until([&] { return focused(frame->input_field); }));
}

TEST_F(ProgramOpenCommandTest, ListClosedBeforeItsTitleWasSaidSkipsTheFirstRow) {
    open_for_loading();
    write_bytes(folder / "GAME.bas", beep_end_file());
    ModalAnswerer answerer(wxID_CANCEL);  // ended as soon as it is on screen
    // A long utterance ahead keeps the title waiting until the list is gone.
    frame->tts_queue->put(SpeakBlocking{SpeechPayload(std::string(2000, 'a')), 56, nullptr});
    const std::size_t from = mark();
    frame->program_loading().load_file();
    ASSERT_EQ(answerer.seen().size(), 1u);
    ASSERT_TRUE(wait_loaded(from));
    // Whether the title was said or purged by the mode's speech, its end
    // has come; the list was gone by then.
    pump_for(std::chrono::milliseconds(2500));
    EXPECT_FALSE(requested_since(from, "SPEAK_PURGE GAME.bas")) << ::testing::PrintToString(requests_since(from));
}

// Escape in the list during a run goes back to the run, not to a prompt:
// the run's state is what is heard, no "Ready" is said or shown, and the
// program still reads the keys.
TEST_F(ProgramOpenCommandTest, EscapeDuringARunReturnsToTheRunWithoutAPrompt) {
    open_for_loading();
    set_program("10 A$=KEY$\n20 IF A$<>\"\" THEN PRINT \"GOT \";A$\n30 GOTO 10");
    frame->runs().run_program();
    ASSERT_TRUE(wait_loop_running());
    ASSERT_TRUE(pump_until([&] { return focused(frame->key_sink); }));
    pump_for(std::chrono::milliseconds(100));
    const std::string screen = output_text();
    ModalAnswerer answerer(wxID_NONE);
    escape_the_list(answerer);
    const std::size_t from = mark();
    press_key('O', wxMOD_CONTROL);
    ASSERT_TRUE(pump_until([&] { return answerer.seen().size() == 1 && answerer.seen()[0].result == wxID_CANCEL; }));
    EXPECT_EQ(answerer.seen()[0].title, "List of saved programs");
    ASSERT_TRUE(wait_request_since(from, purge("Program is running"))) << ::testing::PrintToString(requests_since(from));
    pump_for(std::chrono::milliseconds(300));
    type_text("x");
    EXPECT_TRUE(pump_until([&] { return output_text().find("GOT x") != std::string::npos; })) << output_text();
    EXPECT_EQ(output_text(), screen + "GOT x\n");
    EXPECT_FALSE(requested_since(from, purge("Ready"))) << ::testing::PrintToString(requests_since(from));
    EXPECT_FALSE(requested_since(from, purge("Interactive mode")));
    EXPECT_TRUE(frame->runs().interpreter_is_running().load());
    press_key(WXK_F1, wxMOD_SHIFT);
    ASSERT_TRUE(wait_run_over());
}

}  // namespace
}  // namespace tolvan::testing
