// An update found by the silent check while a start-up dialog is open: the
// application menu, and the program catalog with its new-items box above it
// (the catalog ends only once the box has closed). Either ends cancelled,
// without its usual after-close steps, and the offer follows once.
#include <wx/dialog.h>

#include "app/main_menu.h"
#include "app/start_boxes_controller.h"
#include "online/catalog_command.h"
#include "online/program_database_dialog.h"
#include "online/update_check.h"
#include "window/support/catalog_fixture.h"
#include "window/support/modal_answerer.h"

namespace tolvan::testing {
namespace {

using std::chrono::milliseconds;

const char* const kOfferText = "A new version 2.1 is available. Do you want to install it?";

class UpdateHandoverTest : public CatalogFixture {
protected:
    void found_update() {
        frame->update_check().on_startup_update_found({"2.1", server->url("/tolvan/interpreter/tbisetup.exe")});
    }
};

TEST_F(UpdateHandoverTest, TheApplicationMenuEndsCancelledAndTheOfferFollows) {
    open_online({});
    ModalAnswerer answerer(wxID_NONE);
    answerer.on_shown([&](wxDialog& dialog) {
        if (answerer.seen().size() == 1) {
            ASSERT_NE(frame->start_boxes().startup_modal_dlg(), nullptr);
            found_update();
            // Ended at once: nothing is above it.
            EXPECT_EQ(frame->start_boxes().startup_modal_dlg(), nullptr);
        } else {
            dialog.EndModal(wxID_NO);
        }
    });
    const std::size_t from = mark();
    frame->menu().on_show_app_menu();
    ASSERT_TRUE(pump_until([&] { return answerer.seen().size() >= 2 && answerer.seen()[1].result != wxID_NONE; }));
    EXPECT_EQ(answerer.seen()[0].title, "Main menu");
    EXPECT_EQ(answerer.seen()[0].result, wxID_CANCEL);
    EXPECT_EQ(answerer.seen()[1].title, "Update");
    EXPECT_EQ(answerer.seen()[1].message, kOfferText);
    ASSERT_TRUE(wait_for_spoken("Interactive mode"));
    pump_for(milliseconds(300));
    EXPECT_EQ(answerer.seen().size(), 2u);
    EXPECT_FALSE(frame->start_boxes().pending_update().has_value());
    // The offer was heard, the menu's own mode announcement never came first.
    const auto said = speech_since(from);
    const auto offer_at = std::find_if(said.begin(), said.end(),
                                       [](const std::string& r) { return r.find("A new version 2.1") != std::string::npos; });
    ASSERT_NE(offer_at, said.end()) << ::testing::PrintToString(said);
    EXPECT_EQ(std::count(said.begin(), offer_at, "SPEAK_PURGE Interactive mode"), 0) << ::testing::PrintToString(said);
}

TEST_F(UpdateHandoverTest, TheCatalogWithItsNewItemsBoxOpenEndsOnceTheBoxHasClosed) {
    open_online(
        {{kCatalogJson, {{"body", R"([{"name": "Alpha", "author": "A", "year": 1990, "url": "a.bas"}])"}}},
         {kTrack, {{"body", "ok"}}}},
        [](Settings& s) { s["catalog_last_seen_ids"] = nlohmann::ordered_json::array({"an older program"}); });
    ModalAnswerer answerer(wxID_NONE);
    bool catalog_open_after_handover = false, offer_waited = false;
    answerer.on_shown([&](wxDialog& dialog) {
        if (dynamic_cast<ProgramDatabaseDialog*>(&dialog)) return;  // the notice comes above it
        if (dialog.GetTitle() == "Program catalog") {
            found_update();
            pump_for(milliseconds(200));
            // The catalog waits for the box above it, and so does the offer.
            catalog_open_after_handover = frame->start_boxes().startup_modal_dlg() == nullptr;
            offer_waited = answerer.seen().size() == 2;
            dialog.EndModal(wxID_OK);
        } else {
            dialog.EndModal(wxID_NO);
        }
    });
    frame->catalog_command().on_open_program_database();
    ASSERT_TRUE(pump_until([&] { return answerer.seen().size() >= 3 && answerer.seen()[2].result != wxID_NONE; },
                           std::chrono::seconds(20)));
    EXPECT_TRUE(catalog_open_after_handover);
    EXPECT_TRUE(offer_waited);
    EXPECT_EQ(answerer.seen()[1].title, "Program catalog");  // the new-items box
    EXPECT_EQ(answerer.seen()[2].title, "Update");
    EXPECT_EQ(answerer.seen()[2].message, kOfferText);
    ASSERT_TRUE(wait_for_spoken("Interactive mode"));
    pump_for(milliseconds(300));
    EXPECT_EQ(answerer.seen().size(), 3u);
    // The catalog's result was not acted on: nothing downloaded.
    for (const std::string& path : fetched()) EXPECT_EQ(path.rfind(kPrograms, 0), std::string::npos) << path;
}

}  // namespace
}  // namespace tolvan::testing
