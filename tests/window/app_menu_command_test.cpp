// File > Show menu as a command: refused on the virtual screen, the mode
// re-announcement with its focus after the menu closes, an update offer
// taking over the open menu; and the start-up actions "menu" and "catalog",
// which hold the conversational loop until their dialog first closes and
// are heard without a banner or "Ready".
#include <filesystem>
#include <fstream>

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include "app/main_menu.h"
#include "app/start_boxes_controller.h"
#include "console/virtual_screen.h"
#include "dialogs/application_menu_dialog.h"
#include "dialogs/startup_dialog.h"
#include "input/input_line.h"
#include "online/program_database_dialog.h"
#include "window/support/catalog_fixture.h"
#include "window/support/modal_answerer.h"

namespace tolvan::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Two ways to the same dialogs: through the menu command in a window already open, or through a
// start-up action read from the settings file. In both, the callback given to the answerer runs
// inside the dialog's modal loop and has to end it.
class AppMenuCommandTest : public CatalogFixture {
protected:
    // Opens the menu through its command and leaves it with Escape.
    void menu_and_escape() {
        ModalAnswerer answerer(wxID_NONE);
        // Taken before the menu opens, so that its announcement falls after the mark however early
        // it comes.
        const std::size_t from = mark();
        answerer.on_shown([&](wxDialog& menu) {
            give_x_focus(menu);
            ASSERT_TRUE(wait_opened_since(from));
            press_key(WXK_ESCAPE);
        });
        // Returns once the menu has closed, so the answerer's record is complete on the next line.
        frame->menu().on_show_app_menu();
        ASSERT_EQ(answerer.seen().size(), 1u);
        EXPECT_EQ(answerer.seen()[0].title, "Main menu");
    }
    // The menu's opening announcement since `from`.
    bool wait_opened_since(std::size_t from) {
        // Only the start of the request is compared, because the first row's text follows the
        // title, as in "Main menu. File, Submenu".
        return pump_until([&] {
            for (const std::string& r : requests_since(from))
                if (r.rfind("SPEAK_PURGE Main menu", 0) == 0) return true;
            return false;
        });
    }
    void write_settings(const std::string& json) {
        const fs::path settings = temp_dir / "config" / "Fendor" / "TolvanBasicInterpreter" / "settings.json";
        fs::create_directories(settings.parent_path());
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a window reads it.
        std::ofstream(settings, std::ios::binary) << json;
    }
    // A start whose start-up action opens `title`; `act` leaves it.
    std::vector<std::string> start_with(const std::string& action, const std::string& title,
                                        const std::function<void(wxDialog&)>& act) {
        // The action is pasted in unescaped and so must hold no quote or backslash; "menu" ends
        // the text with "startupaction": "menu"}.
        write_settings(R"({"language": "en", "collect_analytics": false, "startupaction": ")" + action + R"("})");
        server = std::make_unique<test::HttpsTestServer>(nlohmann::json{
            {kCatalogJson, {{"body", R"([{"name": "Alpha", "url": "a.bas"}])"}}}});
        ModalAnswerer answerer(wxID_NONE);
        // Stays -1 when no dialog appears, which fails the later comparison with 0 instead of
        // passing unnoticed.
        int prompts_while_open = -1;
        answerer.on_shown([&](wxDialog& dialog) {
            give_x_focus(dialog);
            // The loop waits for the dialog: no prompt, no greeting yet.
            pump_for(milliseconds(900));
            // Read before `act`, since leaving the dialog releases the loop and a prompt may
            // follow at once.
            prompts_while_open = frame->console().prompts_prepared();
            act(dialog);
        });
        FrameOptions options;
        options.online.http.ca_file = server->ca_file();
        options.online.service_host = server->host();
        open_window(std::move(options));
        // A record exists from the moment the dialog is shown, with wxID_NONE as its result; only
        // another result means that it has closed.
        EXPECT_TRUE(pump_until([&] { return !answerer.seen().empty() && answerer.seen()[0].result != wxID_NONE; },
                               std::chrono::seconds(20)));
        EXPECT_TRUE(wait_for_request("SPEAK_PURGE Interactive mode"));
        EXPECT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
        // Time for a late greeting or a second dialog to turn up, so that the checks here and the
        // callers' searches of the log would catch it.
        pump_for(milliseconds(700));
        EXPECT_EQ(prompts_while_open, 0);
        EXPECT_EQ(answerer.seen().size(), 1u);
        // The expectation above does not stop the function, so an empty list must not be indexed.
        if (!answerer.seen().empty()) {
            EXPECT_EQ(answerer.seen()[0].title, title);
        }
        return requests();
    }
};

TEST_F(AppMenuCommandTest, RefusedWithTheToneAloneOnTheVirtualScreen) {
    open_online({});
    frame->virtual_screen().set_active_for_test(true);
    const std::size_t from = mark();
    // Should the menu open after all, this answer closes it, and the test fails instead of waiting
    // in the modal loop.
    ModalAnswerer answerer(wxID_CANCEL);
    frame->menu().on_show_app_menu();
    pump_for(milliseconds(300));
    frame->virtual_screen().set_active_for_test(false);
    EXPECT_TRUE(answerer.seen().empty());
    EXPECT_EQ(requests_since(from), std::vector<std::string>{"SOUND 290/100/5"});
}

TEST_F(AppMenuCommandTest, EachModeIsHeardWithItsFocusAfterTheMenu) {
    struct Case {
        const char* name;
        bool editor, running, input, line_edit;
        std::string said;
        bool field_focused;
    };
    // The rows also fix the precedence: "input" has both `running` and `input` set and must be
    // heard as "Input mode", so a waiting INPUT outranks the run it belongs to.
    const std::vector<Case> cases{
        {"editor", true, false, false, false, "SPEAK_PURGE Editor mode", false},
        {"input", false, true, true, false, "SPEAK_PURGE Input mode", true},
        {"running", false, true, false, false, "SPEAK_PURGE Program is running", true},
        {"line edit", false, false, false, true, "SPEAK_PURGE Line editing mode", true},
        {"interactive", false, false, false, false, "SPEAK_PURGE Interactive mode", true},
        // The editor's row comes first, whatever else holds.
        {"editor while running", true, true, true, true, "SPEAK_PURGE Editor mode", false},
    };
    open_online({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->console().set_active_mode(c.editor ? "editor" : "conversational");
        // Moves the focus away from both the field and the editor, so that finding it there
        // afterwards shows that leaving the menu put it there.
        frame->focus_window_keys();
        pump_for(milliseconds(50));
        // The states themselves, as a run, its INPUT and EDIT set them.
        frame->runs().interpreter_is_running() = c.running;
        frame->input_line().inline_input_active() = c.input;
        frame->input_line().line_edit_mode() = c.line_edit;
        const std::size_t from = mark();
        menu_and_escape();
        ASSERT_TRUE(wait_request_since(from, c.said));
        EXPECT_TRUE(pump_until([&] { return focused(c.field_focused ? frame->input_field : frame->editor); }));
        // One window serves all the rows, so the states are cleared before the next; the pause
        // keeps late requests from landing after the next row's mark.
        frame->runs().interpreter_is_running() = false;
        frame->input_line().inline_input_active() = false;
        frame->input_line().line_edit_mode() = false;
        pump_for(milliseconds(100));
    }
}

TEST_F(AppMenuCommandTest, AnUpdateFoundWhileTheMenuIsOpenTakesOverSilently) {
    open_online({});
    std::vector<PendingUpdate> offered;
    // Collects the offers in a list, where the test can look at them.
    frame->start_boxes().set_update_offer([&](PendingUpdate offer) { offered.push_back(offer); });
    ModalAnswerer answerer(wxID_NONE);
    std::size_t from = 0;
    bool was_registered = false;
    const std::size_t opened = mark();
    answerer.on_shown([&](wxDialog& menu) {
        ASSERT_TRUE(wait_opened_since(opened));
        // Fetched before the registration is cleared below, because the dialog is still needed for
        // the cancel call.
        StartupDialog* dialog = frame->start_boxes().startup_modal_dlg();
        was_registered = dialog == dynamic_cast<StartupDialog*>(&menu);
        frame->start_boxes().set_startup_modal_dlg(nullptr);
        frame->start_boxes().set_pending_update({"2.1", "https://example.test/tbisetup.exe"});
        // A second mark, past the menu's own announcement, so that the silence checked at the end
        // covers only what follows the cancel.
        from = mark();
        dialog->cancel_for_update();
    });
    frame->menu().on_show_app_menu();
    EXPECT_TRUE(was_registered);
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].result, wxID_CANCEL);
    ASSERT_TRUE(pump_until([&] { return !offered.empty(); }));
    EXPECT_EQ(offered[0].version, "2.1");
    pump_for(milliseconds(300));
    // Leaving with Escape would announce the mode here; an update taking over must not.
    EXPECT_TRUE(speech_since(from).empty()) << ::testing::PrintToString(speech_since(from));
}

TEST_F(AppMenuCommandTest, AnUpdateEndsTheMenuOnlyOnceABoxAboveItHasClosed) {
    open_online({});
    std::vector<PendingUpdate> offered;
    frame->start_boxes().set_update_offer([&](PendingUpdate offer) { offered.push_back(offer); });
    ModalAnswerer answerer(wxID_NONE);
    const std::size_t opened = mark();
    ApplicationMenuDialog* menu = nullptr;
    bool modal_under_the_box = false;
    // Called twice, the second time from within the first: the menu's call opens the box and
    // blocks in ShowModal, and the box's call then runs the part below the `if`. `menu` carries
    // the dialog from one to the other.
    answerer.on_shown([&](wxDialog& shown) {
        if (auto* m = dynamic_cast<ApplicationMenuDialog*>(&shown)) {
            menu = m;
            ASSERT_TRUE(wait_opened_since(opened));
            wxGenericMessageDialog box(m, "Above the menu", "Box");
            box.ShowModal();
            return;
        }
        // The update comes while the box is up: the menu stays until it closes.
        frame->start_boxes().set_startup_modal_dlg(nullptr);
        frame->start_boxes().set_pending_update({"2.2", "https://example.test/tbisetup.exe"});
        menu->cancel_for_update();
        pump_for(milliseconds(300));
        // Read after the pause and before the box is ended: the menu has been told to cancel but
        // must still be modal.
        modal_under_the_box = menu->IsModal();
        shown.EndModal(wxID_OK);
    });
    // No key is pressed for the menu, so this returns only because the earlier cancel takes effect
    // once the box has gone.
    frame->menu().on_show_app_menu();
    EXPECT_TRUE(modal_under_the_box);
    ASSERT_TRUE(pump_until([&] { return !offered.empty(); }));
    EXPECT_EQ(offered[0].version, "2.2");
}

TEST_F(AppMenuCommandTest, TheStartUpMenuHoldsTheLoopAndIsLeftWithoutBannerOrReady) {
    // The returned log covers the whole start, up to the prompt after the menu, so a greeting at
    // any point would be found.
    const std::vector<std::string> all = start_with("menu", "Main menu", [&](wxDialog&) { press_key(WXK_ESCAPE); });
    for (const std::string& r : all) {
        EXPECT_EQ(r.find("Ready"), std::string::npos) << r;
        EXPECT_EQ(r.find("Tolvan Basic Interpreter"), std::string::npos) << r;
    }
    // The window's text is searched as well, since "Ready" could be printed without being spoken.
    EXPECT_EQ(output_text().find("Ready"), std::string::npos) << output_text();
    EXPECT_TRUE(focused(frame->input_field));
}

TEST_F(AppMenuCommandTest, TheStartUpCatalogHoldsTheLoopAndIsLeftWithoutBannerOrReady) {
    const std::vector<std::string> all = start_with("catalog", "Program catalog", [&](wxDialog& dialog) {
        auto* catalog = dynamic_cast<ProgramDatabaseDialog*>(&dialog);
        ASSERT_NE(catalog, nullptr);
        // Escape waits until the list has arrived from the test server and its one program,
        // "Alpha", has been spoken, so the catalog is left in its loaded state.
        ASSERT_TRUE(pump_until([&] { return catalog->loaded(); }, std::chrono::seconds(20)));
        ASSERT_TRUE(wait_for_spoken("Alpha"));
        press_key(WXK_ESCAPE);
    });
    for (const std::string& r : all) {
        EXPECT_EQ(r.find("Ready"), std::string::npos) << r;
        EXPECT_EQ(r.find("Tolvan Basic Interpreter"), std::string::npos) << r;
    }
    EXPECT_EQ(output_text().find("Ready"), std::string::npos) << output_text();
}

}  // namespace
}  // namespace tolvan::testing
