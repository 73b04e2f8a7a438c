// File > Program catalog over the loopback server: Enter on a row downloads
// and opens it (and how long that takes), Escape returns to conversational
// mode, a record without an address, the close box ending the application
// after the save question, and an update offer taking over the catalog.
#include <chrono>
#include <cstdio>

#include <wx/listctrl.h>

#include "app/start_boxes_controller.h"
#include "dialogs/startup_dialog.h"
#include "editor/saved_state.h"
#include "online/catalog_command.h"
#include "online/program_database_dialog.h"
#include "window/support/catalog_fixture.h"
#include "window/support/modal_answerer.h"

namespace tolvan::testing {
namespace {

using Clock = std::chrono::steady_clock;

// About 60 KB of tokenized program.
std::string sixty_kilobytes() {
    // A row is its number, " REM ", 60 letters and a line feed. The 900 rows make 61,992
    // characters and the END row brings the text to 62,000, before tokenizing. The 901 lines are
    // counted again by the test that loads it.
    std::string text;
    for (int n = 1; n <= 900; ++n) text += std::to_string(n) + " REM " + std::string(60, 'x') + "\n";
    text += "901 END\n";
    return tokenized(text);
}

// Addresses in the list are relative and are looked up below the programs folder. Gamma's address
// is three blanks and not an empty string, so the check for a missing address must cope with
// blanks.
nlohmann::json routes() {
    const std::string p = kPrograms;
    return {
        {kCatalogJson,
         {{"body", R"([{"name": "Alpha", "author": "A", "year": 1990, "url": "games/beep.bas"},
                       {"name": "Beta", "author": "B", "year": 1991, "url": "big.bas"},
                       {"name": "Gamma", "author": "C", "year": 1992, "url": "   "}])"}}},
        {p + "games/beep.bas", {{"body_latin1", test::latin1_body(beep_end_file())}}},
        {p + "big.bas", {{"body_latin1", test::latin1_body(sixty_kilobytes())}}},
        {kTrack, {{"body", "ok"}}},
    };
}

class CatalogCommandTest : public CatalogFixture {
protected:
    // Runs the command; `act` drives the catalog once its first row has
    // been spoken. Other modal windows (boxes) go to `on_box`.
    void run_catalog(const std::function<void(ProgramDatabaseDialog&)>& act,
                     const std::function<void(wxDialog&)>& on_box = {}) {
        ModalAnswerer answerer(wxID_NONE);
        // Tells the first catalog window from everything shown later. Other windows go to on_box
        // or are closed with OK, so an unexpected box cannot hang the test.
        bool seen = false;
        answerer.on_shown([&](wxDialog& shown) {
            auto* catalog = dynamic_cast<ProgramDatabaseDialog*>(&shown);
            if (!catalog || seen) {
                if (on_box) on_box(shown);
                else shown.EndModal(wxID_OK);
                return;
            }
            // Set before the waits below, which pump events: a box appearing meanwhile enters this
            // callback again and must not be treated as the catalog.
            seen = true;
            give_x_focus(*catalog);
            ASSERT_TRUE(pump_until([&] { return catalog->loaded(); }, std::chrono::seconds(20)));
            ASSERT_TRUE(wait_for_spoken("Alpha"));
            pump_for(std::chrono::milliseconds(200));
            act(*catalog);
        });
        // Blocks while the catalog is open, so act runs inside this call. What the tests check
        // afterwards happens once the catalog has closed.
        frame->catalog_command().on_open_program_database();
        EXPECT_TRUE(seen);
    }
    // Looks for a request whose address begins with the programs folder. Loading the list does not
    // count, so false means that no program was asked for.
    bool downloaded_anything() const {
        for (const std::string& path : fetched())
            if (path.rfind(kPrograms, 0) == 0) return true;
        return false;
    }
};

TEST_F(CatalogCommandTest, EnterOnARowDownloadsThatProgramAndOpensIt) {
    open_online(routes());
    std::size_t from = 0;
    Clock::time_point pressed;
    run_catalog([&](ProgramDatabaseDialog&) {
        press_key(WXK_DOWN);
        // Return acts on the selected row, so the test first waits until Beta has been spoken.
        ASSERT_TRUE(wait_for_spoken("Beta"));
        from = mark();
        pressed = Clock::now();
        press_key(WXK_RETURN);
    });
    const std::string announced = "SPEAK_BLOCKING@56 Program loaded from catalog successfully.";
    ASSERT_TRUE(pump_until([&] { return requested_since(from, announced); }, std::chrono::seconds(20)));
    // The time runs from just before Return until the polling sees the announcement. It is printed
    // for information and no limit is checked.
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - pressed);
    std::printf("Enter on a catalog row to the announcement (60 KB program): %lld ms\n",
                static_cast<long long>(took.count()));
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Interactive mode"));
    EXPECT_EQ(fetched().back(), std::string(kPrograms) + "big.bas");
    EXPECT_EQ(program_numbers().size(), 901u);
    EXPECT_FALSE(frame->saved_state().current_program_filename().has_value());
    EXPECT_FALSE(frame->saved_state().editor_dirty());
}

TEST_F(CatalogCommandTest, EscapeReturnsToConversationalModeFromTheEditorToo) {
    open_online(routes());
    // Starting in editor mode makes the return to conversational mode a real change and not the
    // state that was there before.
    frame->console().on_set_active_mode("editor");
    std::size_t from = 0;
    run_catalog([&](ProgramDatabaseDialog&) {
        from = mark();
        press_key(WXK_ESCAPE);
    });
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Interactive mode"));
    EXPECT_EQ(frame->console().active_mode(), "conversational");
    EXPECT_TRUE(pump_until([&] { return focused(frame->input_field); }));
    EXPECT_FALSE(downloaded_anything());
}

TEST_F(CatalogCommandTest, ARecordWithoutAnAddressIsSaidAndNothingIsFetched) {
    open_online(routes());
    std::size_t from = 0;
    run_catalog([&](ProgramDatabaseDialog&) {
        press_key(WXK_END);
        ASSERT_TRUE(wait_for_spoken("Gamma"));
        from = mark();
        press_key(WXK_RETURN);
    });
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Interactive mode", std::chrono::seconds(10)));
    // Gives late speech time to arrive. The list below is compared exactly, so a second "Ready" or
    // anything after the mode would fail it.
    pump_for(std::chrono::milliseconds(300));
    // The message without the line break it is shown with, "Ready" once
    // (the prompt's), and the mode last: nothing after it.
    const std::vector<std::string> said = speech_since(from);
    EXPECT_EQ(said, (std::vector<std::string>{"SPEAK_BLOCKING@56 ERROR: Record has no URL.", "SPEAK_PURGE Ready",
                                              "SPEAK_PURGE Interactive mode"}));
    EXPECT_NE(output_text().find("ERROR: Record has no URL.\nReady\n"), std::string::npos) << output_text();
    EXPECT_FALSE(downloaded_anything());
    EXPECT_TRUE(downloaded().empty());
}

TEST_F(CatalogCommandTest, TheCloseBoxEndsTheApplicationAfterTheSaveQuestion) {
    // Set before the window is opened, and the unsaved program below then gives the question a
    // reason to appear.
    save_question = true;
    open_online(routes());
    set_program("10 REM MINE\n");
    ASSERT_TRUE(frame->saved_state().editor_dirty());
    // Shared with the handler by copy, so the flag stays valid for whichever of the two lives
    // longer.
    auto gone = std::make_shared<bool>(false);
    frame->Bind(wxEVT_DESTROY, [gone, self = frame](wxWindowDestroyEvent& e) {
        // Destroy events of child windows travel up to the frame too, so the sender is compared
        // before the frame counts as gone.
        if (e.GetEventObject() == self) *gone = true;
        e.Skip();
    });
    std::vector<std::string> boxes;
    run_catalog([&](ProgramDatabaseDialog& catalog) { catalog.Close(); },
                [&](wxDialog& box) {
                    boxes.push_back(box.GetTitle().utf8_string());
                    box.EndModal(wxID_NO);
                });
    ASSERT_TRUE(pump_until([&] { return *gone; }, std::chrono::seconds(5)));
    // The window has been destroyed, so the fixture must not use this pointer again during
    // teardown.
    frame = nullptr;
    EXPECT_EQ(boxes, std::vector<std::string>{"Save changes"});
}

TEST_F(CatalogCommandTest, AnUpdateFoundWhileTheCatalogIsOpenTakesOverSilently) {
    open_online(routes());
    frame->console().on_set_active_mode("editor");
    std::vector<PendingUpdate> offered;
    // Collects the offer in place of the usual handling. It has to be in place before the catalog
    // closes, since the offer is made after that.
    frame->start_boxes().set_update_offer([&](PendingUpdate offer) { offered.push_back(offer); });
    std::size_t from = 0;
    run_catalog([&](ProgramDatabaseDialog&) {
        // What the update check does when it finds one.
        StartupDialog* dialog = frame->start_boxes().startup_modal_dlg();
        ASSERT_NE(dialog, nullptr);
        // The order matters: the dialog is no longer registered and the update is already pending
        // when the dialog is cancelled, so the code that runs after the catalog finds the offer.
        frame->start_boxes().set_startup_modal_dlg(nullptr);
        frame->start_boxes().set_pending_update({"2.1", "https://example.test/tbisetup.exe"});
        from = mark();
        dialog->cancel_for_update();
    });
    EXPECT_EQ(frame->start_boxes().startup_modal_dlg(), nullptr);
    ASSERT_TRUE(pump_until([&] { return !offered.empty(); }));
    EXPECT_EQ(offered[0].version, "2.1");
    // Silence can only be checked after a wait. Unlike Escape, this way out says nothing and
    // leaves the editor mode as it was.
    pump_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(speech_since(from).empty()) << ::testing::PrintToString(speech_since(from));
    EXPECT_EQ(frame->console().active_mode(), "editor");
}

}  // namespace
}  // namespace tolvan::testing
