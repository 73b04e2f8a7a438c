// The program catalog over the real window and the loopback HTTPS server:
// the notice, the title and the first row heard in that order; failures
// giving the error box and "Catalog is empty" with the seen programs kept;
// the keys and the boundary speech; F2's viewer and Ctrl+M's menu with what
// is spoken when they close; the three close codes; and the end for an
// update offer waiting for a box, viewer or menu above the catalog.
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>

#include "app/app.h"
#include "app/frame_wiring.h"
#include "window/logic/platform_helpers.h"
#include "app/main_menu.h"
#include "online/catalog_host.h"
#include "online/logic/catalog_json.h"
#include "online/logic/catalog_rows.h"
#include "online/logic/catalog_seen_ids.h"
#include "language/lang.h"
#include "language/unicode_text.h"
#include "online/program_database_dialog.h"
#include "settings/window_settings.h"
#include "speech/request_trace.h"
#include "support/https_test_server.h"
#include "window/support/modal_answerer.h"
#include "window/support/modal_script.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

using std::chrono::milliseconds;
using Requests = std::vector<std::string>;
using Ids = std::vector<std::string>;

// Runs the catalog dialog against routes set on a local HTTPS server and checks rows, stored
// settings and the exact sequence of speech requests. A test first calls open_catalog_window(),
// which sets the route, opens the window and makes the host the dialog needs; run_catalog() then
// shows a dialog and runs the test's script inside its modal loop, and the script has to bring
// about its end. The request log, the route table and the settings persist between openings in one
// test, so marks are taken before each step and loops reset the dialog before the next opening.
constexpr const char* CATALOG = "/tolvan/interpreter/catalog.json";
// Instruction files are requested below this path, as in PROGRAMS + "hrad.txt".
constexpr const char* PROGRAMS = "/tolvan/interpreter/programs/";
const char* const kBoundary = "SOUND 800/100/1";
const char* const kTitle = "SPEAK_BLOCKING@56 Program catalog";

// Five programs in no order; Czech collation lists them Cesta, Čert, Hrad,
// Chata, Zima.
const char* const kCatalog = R"([
    {"name": "Hrad", "author": "Jan Novák", "year": 1991, "url": "hrad.bas", "instructions": "hrad.txt"},
    {"name": "Chata", "author": "", "year": "0", "file": "chata.bas"},
    {"name": "Čert", "author": "Eva", "url": "cert.bas"},
    {"name": "Cesta", "author": "Petr", "year": 1993, "url": "cesta.bas", "instructions": "  "},
    {"name": "Zima", "url": "zima.bas", "year": 2001},
    {"name": "No address"}
])";
// Speech derived from kCatalog: a missing or empty author becomes "unknown author", a year of "0"
// becomes "unknown year", and a missing year leaves nothing after the comma. The hint follows
// instructions that are more than blanks. "No address" has neither "url" nor "file" and gets no
// row, while Chata is taken through "file".
const Requests kRows = {"Cesta, Petr, 1993", "Čert, Eva, ", "Hrad, Jan Novák, 1991. Press F2 for instructions",
                        "Chata, unknown author, unknown year", "Zima, unknown author, 2001"};
// Programs are remembered by address, in code point order and not in the list's Czech order:
// "cert" comes before "cesta" because r precedes s.
const Ids kAllIds = {"cert.bas", "cesta.bas", "chata.bas", "hrad.bas", "zima.bas"};

std::string purge(const std::string& text) { return "SPEAK_PURGE " + text; }

class ProgramDatabaseDialogTest : public WindowTest {
protected:
    // The dialog was built on the host and the frame, so it goes first, then the host, and the
    // window last.
    void TearDown() override {
        dialog.reset();
        host.reset();
        WindowTest::TearDown();
    }

    // The window with its greeting over, its online services on the
    // loopback server, the catalog served and, when given, the ids seen.
    // A notice is shown from inside the catalog's loop: the catalog is then
    // answered a little late, so that the test's script is running by then.
    void open_catalog_window(const std::string& catalog = kCatalog, std::optional<Ids> seen = std::nullopt) {
        // Set before the window opens, so the catalog route is there from the start. The 0.3 s
        // delay applies when seen programs are given, the case in which a notice can appear.
        serve(catalog, seen ? 0.3 : 0.0);
        FrameOptions options;
        // The server's own CA file lets the client accept its certificate, so requests take the
        // real HTTPS path.
        options.online.http = HttpClientConfig{server.ca_file()};
        options.online.service_host = server.host();
        open_window(std::move(options));
        ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
        // Built from the translated word, so the wait also works when a test has switched the
        // language beforehand.
        ASSERT_TRUE(wait_for_request("SPEAK_BLOCKING@56 " + get_app_name() + "\n" + _("Ready")));
        pump_for(milliseconds(150));
        host = make_catalog_host(*frame);
        // Has to follow open_window(), because the settings belong to the frame.
        if (seen) set_seen_ids(*seen);
        // Records the menu commands that reach the window; Skip() passes the event on so that the
        // window's own handler still runs.
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
            commands.push_back(e.GetId());
            e.Skip();
        });
    }
    void serve(const std::string& catalog, double delay_s = 0) {
        serve_route({{"body", catalog}, {"delay", delay_s}});
    }
    // Replaces the catalog's route and sends the whole table again, so routes a test added for
    // instruction files stay in place.
    void serve_route(const nlohmann::json& route) {
        routes[CATALOG] = route;
        server.set_routes(routes);
    }
    void set_seen_ids(const Ids& ids) {
        // A changed copy replaces the settings as a whole; the other keys keep their values.
        Settings settings = *frame->settings();
        settings[CATALOG_SEEN_IDS_KEY] = ids;
        frame->window_settings().replace_settings(std::move(settings));
    }
    // The value in memory. saved_seen_ids() reads the file instead, so a test can tell a change
    // that was merely made from one that was also written.
    nlohmann::ordered_json seen_ids() const { return frame->settings()->at(CATALOG_SEEN_IDS_KEY); }
    nlohmann::json saved_seen_ids() const {
        std::ifstream in(frame->window_settings().settings_file());
        // A missing key or unreadable JSON throws here, which fails the test.
        return nlohmann::json::parse(in).at(CATALOG_SEEN_IDS_KEY);
    }
    // The window's sounds without menu.wav, so that the menu speaks at once.
    void use_sounds_without_menu_sample() {
        const std::filesystem::path folder = temp_dir / "Sounds";
        // A second call in the same test finds the copy in use already and must not copy the
        // folder onto itself.
        if (frame->sounds_directory == folder) return;
        // The sample is removed from a copy in the temporary folder; the window's original sounds
        // stay untouched.
        std::filesystem::copy(frame->sounds_directory, folder);
        std::filesystem::remove(folder / "menu.wav");
        frame->sounds_directory = folder;
    }

    // Shows a new catalog and runs `script` once it is on screen; the script
    // ends it. Returns the modal result.
    int run_catalog(const std::function<void(ProgramDatabaseDialog&)>& script) {
        // Marked before construction, so wait_listed() cannot be satisfied by the same row spoken
        // in an earlier opening.
        opened_at = requests().size();
        // Kept in the member so that a test can still ask for the chosen record after the modal
        // loop. A dialog left there from before would be destroyed only after the new one was
        // built, hence the resets in the tests' loops.
        dialog = std::make_unique<ProgramDatabaseDialog>(frame, *host);
        const ModalRun run = run_modal(*dialog, [&] { script(*dialog); });
        // The script itself must bring about the end of the dialog; a script that returned too
        // early shows up here.
        EXPECT_FALSE(run.left_open);
        return run.result;
    }
    // Waits until `request` was taken after the first `mark` requests.
    bool taken_since(std::size_t mark, const std::string& request,
                     std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        // The log is read again on each poll while events keep running. The request must match in
        // full, not just by its beginning.
        return pump_until(
            [&] {
                const Requests got = since(mark);
                return std::find(got.begin(), got.end(), request) != got.end();
            },
            limit);
    }
    // Waits until this opening's first row has been spoken, and a little longer.
    void wait_listed(const std::string& first_row = kRows[0]) {
        // An ASSERT returns from this helper alone, so the calling script goes on and can still
        // close the dialog.
        ASSERT_TRUE(taken_since(opened_at, purge(first_row))) << first_row;
        pump_for(milliseconds(120));
    }
    // A mark beyond the log's end is clamped and gives an empty list.
    Requests since(std::size_t first) const {
        const Requests all = requests();
        return {all.begin() + static_cast<long>(std::min(first, all.size())), all.end()};
    }
    // Presses the key; waits for `last` (when given), then 250 ms for
    // delayed calls; returns what was taken meanwhile.
    Requests after_key(int key, const std::string& last, int modifiers = 0) {
        const std::size_t mark = requests().size();
        press_key(key, modifiers);
        // An empty `last` means that no particular request is awaited; the caller then judges
        // whatever arrived.
        if (!last.empty()) {
            EXPECT_TRUE(taken_since(mark, last)) << last;
        }
        // Longer than the 150 ms after which a row follows the boundary sound, so a late or
        // surplus request is still caught in the returned slice.
        pump_for(milliseconds(250));
        return since(mark);
    }
    // The text shown in the three columns, joined by "|". It differs from the speech: no hint, and
    // long values are cut.
    std::vector<std::string> row_texts(const ProgramDatabaseDialog& d) const {
        std::vector<std::string> rows;
        wxListCtrl* list = d.file_list();
        for (long i = 0; i < list->GetItemCount(); ++i)
            rows.push_back(list->GetItemText(i, 0).utf8_string() + "|" + list->GetItemText(i, 1).utf8_string() +
                           "|" + list->GetItemText(i, 2).utf8_string());
        return rows;
    }
    // The paths the server was asked for, the window's usage ping and the
    // update check's version file left out.
    std::vector<std::string> fetched() const {
        std::vector<std::string> paths;
        // Those two requests come from the window itself, at moments the test does not control,
        // and would upset the counts.
        for (const auto& r : server.requests())
            if (r.path.find("/analytics/") == std::string::npos && r.path != "/tolvan/interpreter/version.txt")
                paths.push_back(r.path);
        return paths;
    }
    static long selected(const ProgramDatabaseDialog& d) {
        // Gives -1 when no row is selected.
        return d.file_list()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    }
    static std::string status(const ProgramDatabaseDialog& d) { return d.status_label()->GetLabel().utf8_string(); }

    test::HttpsTestServer server;
    // The complete route table as last sent to the server; additions are made here and then passed
    // on with set_routes().
    nlohmann::json routes = nlohmann::json::object();
    std::unique_ptr<CatalogHost> host;
    std::unique_ptr<ProgramDatabaseDialog> dialog;
    std::size_t opened_at = 0;  // requests before the last opening
    // Ids in the order in which they reached the window, duplicates included.
    std::vector<int> commands;
};

TEST_F(ProgramDatabaseDialogTest, NoticeThenTitleThenFirstRowThenTheSeenProgramsStored) {
    // Two of the five listed programs are known, so three are new. "gone.bas" is in no catalog row
    // and has to vanish from the stored list.
    open_catalog_window(kCatalog, Ids{"hrad.bas", "zima.bas", "gone.bas"});
    const std::size_t before = requests().size();
    std::vector<ModalAnswerer::Seen> boxes;
    Requests at_box;
    std::vector<std::string> rows;
    const int result = run_catalog([&](ProgramDatabaseDialog& d) {
        ModalAnswerer answerer(wxID_NONE);
        answerer.on_shown([&](wxDialog& box) {
            // A copy made as the box appears: it holds the notice alone, which proves that title
            // and first row wait for the box to close.
            at_box = since(before);
            // The simulated Enter goes to the window with the X focus, so the box must have it
            // before the key is pressed.
            give_x_focus(box);
            pump_for(milliseconds(40));
            press_key(WXK_RETURN);
        });
        // Also runs the events in which the box appears and is answered, since the first row comes
        // after it.
        wait_listed();
        // The answerer lives no longer than this script, so its record is copied out for the
        // checks below.
        boxes = answerer.seen();
        rows = row_texts(d);
        EXPECT_EQ(selected(d), 0);
        wxWindow* focus = wxWindow::FindFocus();
        // The list control may hand the focus to an inner child window, so either one counts.
        EXPECT_TRUE(focus && (focus == d.file_list() || focus->GetParent() == d.file_list()));
        press_key(WXK_ESCAPE);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    const std::string notice = "3 new programs were added to the catalog: Cesta, Čert and Chata.";
    EXPECT_EQ(at_box, Requests{purge(notice + " Press Enter.")});
    // Full equality also rules out a row or title spoken twice.
    EXPECT_EQ(since(before), (Requests{purge(notice + " Press Enter."), kTitle, purge(kRows[0])}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Program catalog");
    EXPECT_EQ(boxes[0].message, notice);
    EXPECT_TRUE(boxes[0].style & wxICON_INFORMATION);
    EXPECT_EQ(boxes[0].result, wxID_OK);
    EXPECT_EQ(rows, (std::vector<std::string>{"Cesta|Petr|1993", "Čert|Eva|", "Hrad|Jan Novák|1991",
                                              "Chata|unknown author|unknown year", "Zima|unknown author|2001"}));
    // Sorted by code point, the one gone dropped; in memory and in settings.json.
    EXPECT_EQ(seen_ids(), nlohmann::ordered_json(kAllIds));
    EXPECT_EQ(saved_seen_ids(), nlohmann::json(kAllIds));
    EXPECT_FALSE(dialog->has_selected_record());
    // One GET of the service host's catalog.json.
    EXPECT_EQ(fetched(), std::vector<std::string>{CATALOG});
    const auto log = server.requests();
    // Looked up by path because the log also contains the window's own requests.
    const auto get = std::find_if(log.begin(), log.end(), [](const auto& r) { return r.path == CATALOG; });
    ASSERT_NE(get, log.end());
    EXPECT_EQ(get->method, "GET");
    EXPECT_FALSE(get->header("Cookie").has_value());
    EXPECT_FALSE(get->header("Authorization").has_value());
}

// With no stored list there is nothing to compare with, so five unknown programs are no news:
// title and first row are heard without a box.
TEST_F(ProgramDatabaseDialogTest, WindowControlsAndTheSilentFirstOpening) {
    open_catalog_window();
    const std::size_t before = requests().size();
    const int result = run_catalog([&](ProgramDatabaseDialog& d) {
        EXPECT_EQ(d.GetTitle(), "Program catalog");
        EXPECT_EQ(d.GetSize(), wxSize(700, 480));
        wxListCtrl* list = d.file_list();
        EXPECT_TRUE(list->HasFlag(wxLC_REPORT) && list->HasFlag(wxLC_SINGLE_SEL) && list->HasFlag(wxLC_HRULES) &&
                    list->HasFlag(wxLC_VRULES));
        // Stops the script here if the count is wrong, before the columns are read by index.
        ASSERT_EQ(list->GetColumnCount(), 3);
        const std::vector<std::pair<std::string, int>> columns = {{"Name", 340}, {"Author", 230}, {"Year", 80}};
        for (int i = 0; i < 3; ++i) {
            wxListItem column;
            // GetColumn() fills in just the fields named by the mask.
            column.SetMask(wxLIST_MASK_TEXT);
            list->GetColumn(i, column);
            EXPECT_EQ(column.GetText().utf8_string(), columns[i].first);
            EXPECT_EQ(list->GetColumnWidth(i), columns[i].second);
        }
        EXPECT_EQ(d.close_button()->GetLabel(), "Close program catalog");
        EXPECT_EQ(status(d), "");
        wait_listed();
        press_key(WXK_ESCAPE);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    // Nothing stored yet: no notice, and the programs are stored as seen.
    EXPECT_EQ(since(before), (Requests{kTitle, purge(kRows[0])}));
    EXPECT_EQ(seen_ids(), nlohmann::ordered_json(kAllIds));
    EXPECT_EQ(saved_seen_ids(), nlohmann::json(kAllIds));
}

TEST_F(ProgramDatabaseDialogTest, StoredListsThatCountAsNothingStoredAreSilent) {
    open_catalog_window();
    // An empty array, a bare string instead of an array, and an array without one usable address.
    // They must be treated like a missing list: no notice, then the full list of addresses stored
    // in their place.
    for (const nlohmann::ordered_json& stored :
         {nlohmann::ordered_json::array(), nlohmann::ordered_json("hrad.bas"), nlohmann::ordered_json({"", nullptr, 0})}) {
        SCOPED_TRACE(stored.dump());
        Settings settings = *frame->settings();
        settings[CATALOG_SEEN_IDS_KEY] = stored;
        frame->window_settings().replace_settings(std::move(settings));
        const std::size_t before = requests().size();
        run_catalog([&](ProgramDatabaseDialog&) {
            wait_listed();
            press_key(WXK_ESCAPE);
        });
        EXPECT_EQ(since(before), (Requests{kTitle, purge(kRows[0])}));
        EXPECT_EQ(seen_ids(), nlohmann::ordered_json(kAllIds));
        // The old dialog must be gone before the next round builds its own.
        dialog.reset();
    }
}

TEST_F(ProgramDatabaseDialogTest, FailuresGiveTheErrorBoxThenAnEmptyListAndKeepTheSeenPrograms) {
    open_catalog_window(kCatalog, Ids{"keep.bas"});
    struct Case {
        const char* what;
        nlohmann::json route;
        std::string error;
        // What the box says after "Error.": no second stop after the
        // message's own.
        std::string said = error + ".";
    };
    // Forty levels of arrays. The error is reported at column 33, the 33rd bracket, so 32 levels
    // are still accepted.
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    // The columns can be counted in the bodies: the broken JSON has 22 characters and fails at its
    // end, column 23, and the byte-order mark fails at the very first column. The last body is
    // 16,777,217 bytes, one more than the limit.
    const std::vector<Case> cases = {
        {"no catalog on the server", {{"status", 404}, {"body", "[]"}}, "Error loading the catalog: HTTP error 404"},
        {"not JSON", {{"body", R"([{"name": "A", "url": )"}},
         "Error loading the catalog: The file is not valid JSON (line 1, column 23).",
         "Error loading the catalog: The file is not valid JSON (line 1, column 23)."},
        {"a byte-order mark", {{"body", "\xEF\xBB\xBF[]"}},
         "Error loading the catalog: The file is not valid JSON (line 1, column 1).",
         "Error loading the catalog: The file is not valid JSON (line 1, column 1)."},
        {"nesting past the cap", {{"body", deep}},
         "Error loading the catalog: The file is not valid JSON (line 1, column 33).",
         "Error loading the catalog: The file is not valid JSON (line 1, column 33)."},
        {"a body past 16 MiB", {{"body_size", 16u * 1024 * 1024 + 1}}, "Error loading the catalog: Response too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        serve_route(c.route);
        const std::size_t before = requests().size();
        std::vector<ModalAnswerer::Seen> boxes;
        const int result = run_catalog([&](ProgramDatabaseDialog& d) {
            ModalAnswerer answerer(wxID_OK);
            // Twice the usual limit, as one case has to transfer more than 16 MiB first.
            ASSERT_TRUE(taken_since(opened_at, purge("Catalog is empty"), std::chrono::seconds(20)));
            // Time for a second box to show up, which the count below would catch.
            pump_for(milliseconds(100));
            boxes = answerer.seen();
            EXPECT_EQ(d.file_list()->GetItemCount(), 0);
            press_key(WXK_ESCAPE);
        });
        EXPECT_EQ(result, wxID_CANCEL);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Error");
        EXPECT_EQ(boxes[0].message, c.error);
        // The box spoken and closed (its INTERRUPT) before the empty list is said.
        EXPECT_EQ(since(before),
                  (Requests{"SPEAK_BLOCKING@56 Error. " + c.said + " Press Enter.", "INTERRUPT",
                            purge("Catalog is empty")}));
        // A failed load says nothing about which programs exist. Storing its empty result would
        // make the whole catalog look new at the next success.
        EXPECT_EQ(seen_ids(), nlohmann::ordered_json(Ids{"keep.bas"}));
        dialog.reset();
    }
}

// Valid JSON of the wrong shape counts as a successful load with no records. Unlike a failure it
// brings no box, and it does replace the stored list, here with an empty one.
TEST_F(ProgramDatabaseDialogTest, ATopLevelObjectIsAnEmptyCatalogWithoutABox) {
    open_catalog_window(R"({"name": "Hrad", "url": "hrad.bas"})", Ids{"hrad.bas"});
    const std::size_t before = requests().size();
    std::size_t boxes = 0;
    run_catalog([&](ProgramDatabaseDialog&) {
        ModalAnswerer answerer(wxID_OK);
        ASSERT_TRUE(taken_since(opened_at, purge("Catalog is empty")));
        pump_for(milliseconds(100));
        boxes = answerer.seen().size();
        press_key(WXK_ESCAPE);
    });
    EXPECT_EQ(boxes, 0u);
    EXPECT_EQ(since(before), Requests{purge("Catalog is empty")});
    // The check ran with no records: nothing is seen any more.
    EXPECT_EQ(seen_ids(), nlohmann::ordered_json::array());
}

TEST_F(ProgramDatabaseDialogTest, ListKeysBoundaryAndEnter) {
    open_catalog_window();
    const int result = run_catalog([&](ProgramDatabaseDialog& d) {
        wait_listed();
        EXPECT_EQ(status(d), "");  // Cesta's instructions are blanks only
        // Up on row 0 keeps the selection: the sound comes at once and the same row follows it.
        EXPECT_EQ(after_key(WXK_UP, purge(kRows[0])), (Requests{kBoundary, purge(kRows[0])}));
        EXPECT_EQ(after_key(WXK_DOWN, purge(kRows[1])), Requests{purge(kRows[1])});
        EXPECT_EQ(after_key(WXK_DOWN, purge(kRows[2])), Requests{purge(kRows[2])});
        // The status text follows the selection: it appears on Hrad, which has instructions, and
        // is empty again on Zima.
        EXPECT_EQ(status(d), "Press F2 for instructions");
        EXPECT_EQ(after_key(WXK_END, purge(kRows[4])), Requests{purge(kRows[4])});
        EXPECT_EQ(status(d), "");
        EXPECT_EQ(after_key(WXK_DOWN, purge(kRows[4])), (Requests{kBoundary, purge(kRows[4])}));
        // Down on the last of five rows leaves index 4 selected.
        EXPECT_EQ(selected(d), 4);
        // A bare Ctrl is stopped by the dialog and by the list: two INTERRUPTs.
        EXPECT_EQ(after_key(WXK_CONTROL, ""), (Requests{"INTERRUPT", "INTERRUPT"}));
        EXPECT_EQ(after_key(WXK_HOME, purge(kRows[0])), Requests{purge(kRows[0])});
        // Up at the top and Down at once: the row due 150 ms after the
        // boundary may come before the move, never after the row the move
        // selected (it would cut that row and name the wrong one).
        std::size_t mark = requests().size();
        wxUIActionSimulator keys;
        // No events are pumped between the two keys, so Down can be handled while the repeat of
        // row 0 is still pending.
        keys.Char(WXK_UP);
        keys.Char(WXK_DOWN);
        ASSERT_TRUE(taken_since(mark, purge(kRows[1])));
        pump_for(milliseconds(250));
        const Requests moved = since(mark);
        // Both outcomes depend on timing and are accepted; row 0 after row 1 is in neither.
        EXPECT_TRUE(moved == (Requests{kBoundary, purge(kRows[1])}) ||
                    moved == (Requests{kBoundary, purge(kRows[0]), purge(kRows[1])}))
            << ::testing::PrintToString(moved);
        // Up at the top and Enter at once: nothing is put once the dialog
        // has ended.
        EXPECT_EQ(after_key(WXK_HOME, purge(kRows[0])), Requests{purge(kRows[0])});
        // The same race with Enter: the repeat of row 0 is pending when the dialog ends.
        keys.Char(WXK_UP);
        keys.Char(WXK_RETURN);
        ASSERT_TRUE(pump_until([&] { return !d.IsModal(); }));
        // Counts entries put into the speech queue, so a late one is noticed even if it would
        // never be spoken. The wait of 250 ms outlasts the 150 ms delay.
        const std::uint64_t puts_at_end = frame->speech_queue().puts();
        pump_for(milliseconds(250));
        EXPECT_EQ(frame->speech_queue().puts(), puts_at_end);
    });
    EXPECT_EQ(result, wxID_OK);
    ASSERT_TRUE(dialog->has_selected_record());
    // The record keeps the catalog's values rather than the displayed ones: the number 1993 has
    // become text, and the blank instructions are still two spaces.
    EXPECT_EQ(dialog->selected_record(), (CatalogRecord{"Cesta", "Petr", "1993", "cesta.bas", "  "}));
}

TEST_F(ProgramDatabaseDialogTest, AnEmptyOrLoadingListAndTheThreeCloseCodes) {
    open_catalog_window();
    // Five seconds keep the catalog loading while a case presses its keys and closes the dialog,
    // so the list stays empty throughout.
    serve_route({{"body", "[]"}, {"delay", 5}});
    struct Case {
        const char* what;
        std::function<void(ProgramDatabaseDialog&)> close;
        int result;
        Requests heard;
    };
    const std::vector<Case> cases = {
        {"Escape in the list", [&](ProgramDatabaseDialog&) { press_key(WXK_ESCAPE); }, wxID_CANCEL, {}},
        {"the Close button", [&](ProgramDatabaseDialog& d) {
             // The button's event is sent directly to its handler, so neither the focus nor the
             // pointer plays a part and nothing is spoken.
             wxCommandEvent click(wxEVT_BUTTON, d.close_button()->GetId());
             click.SetEventObject(d.close_button());
             d.close_button()->GetEventHandler()->ProcessEvent(click);
         }, wxID_CANCEL, {}},
        {"Escape on the Close button", [&](ProgramDatabaseDialog&) {
             // Tab moves to the button, which speaks its label; that one request is what this case
             // expects to hear.
             press_key(WXK_TAB);
             press_key(WXK_ESCAPE);
         }, wxID_CANCEL, {purge("Close program catalog")}},
        {"the close box", [&](ProgramDatabaseDialog& d) { d.Close(); }, wxID_ABORT, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Requests while_loading;
        Requests closing;
        const int result = run_catalog([&](ProgramDatabaseDialog& d) {
            pump_for(milliseconds(100));
            const std::size_t mark = requests().size();
            // Enter and F2 have no row to act on, so they must neither close the dialog nor speak.
            for (int key : {WXK_DOWN, WXK_UP, WXK_RETURN, WXK_F2}) press_key(key);
            pump_for(milliseconds(250));
            while_loading = since(mark);
            EXPECT_EQ(status(d), "");
            EXPECT_TRUE(d.IsModal());
            // Proves that the keys met the loading state and not a catalog that had arrived empty.
            EXPECT_FALSE(d.loaded());
            // A second mark, so what closing causes is judged apart from the keys before it.
            const std::size_t closing_mark = requests().size();
            c.close(d);
            pump_for(milliseconds(100));
            closing = since(closing_mark);
        });
        // Down at the end of the empty list: the boundary only; Up goes to the list.
        EXPECT_EQ(while_loading, Requests{kBoundary});
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(closing, c.heard);
        EXPECT_FALSE(dialog->has_selected_record());
        // The dialog is destroyed while the delayed answer may still be on its way, so this also
        // exercises leaving during a load.
        dialog.reset();
    }
}

// Row 1 is selected first, so hearing it after Shift+Tab shows that the list returns to its
// selection and not to the top.
TEST_F(ProgramDatabaseDialogTest, TabToTheCloseButtonAndBack) {
    open_catalog_window();
    run_catalog([&](ProgramDatabaseDialog& d) {
        wait_listed();
        press_key(WXK_DOWN);
        pump_for(milliseconds(100));
        EXPECT_EQ(after_key(WXK_TAB, purge("Close program catalog")), Requests{purge("Close program catalog")});
        EXPECT_EQ(wxWindow::FindFocus(), d.close_button());
        // The awaited row is the one selected before the Tab, and nothing besides it may be heard.
        EXPECT_EQ(after_key(WXK_TAB, purge(kRows[1]), wxMOD_SHIFT), Requests{purge(kRows[1])});
        EXPECT_EQ(selected(d), 1);
        press_key(WXK_ESCAPE);
    });
}

TEST_F(ProgramDatabaseDialogTest, CtrlMOpensTheMenuAboveTheCatalog) {
    open_catalog_window();
    use_sounds_without_menu_sample();
    // Escape out of the menu: the title and the row without its hint.
    Requests after_menu;
    std::vector<ModalAnswerer::Seen> menus;
    int result = run_catalog([&](ProgramDatabaseDialog& d) {
        wait_listed();
        // Two Downs reach Hrad, the one row whose speech normally ends in the F2 hint, so its
        // absence later can be noticed.
        press_key(WXK_DOWN);
        press_key(WXK_DOWN);
        pump_for(milliseconds(100));
        const std::size_t mark = requests().size();
        ModalAnswerer answerer(wxID_NONE);
        answerer.on_shown([&](wxDialog& menu) {
            give_x_focus(menu);
            EXPECT_TRUE(taken_since(mark, purge("Main menu. File, Submenu")));
            press_key(WXK_ESCAPE);
        });
        press_key('M', wxMOD_CONTROL);
        // `seen` is filled when the menu appears, its result once it closes; waiting for both
        // avoids pressing Escape on the wrong window.
        ASSERT_TRUE(pump_until([&] { return !answerer.seen().empty() && answerer.seen()[0].result != wxID_NONE; }));
        pump_for(milliseconds(200));
        menus = answerer.seen();
        after_menu = since(mark);
        EXPECT_TRUE(d.IsModal());
        // The menu must leave the catalog open with the same row selected.
        EXPECT_EQ(selected(d), 2);
        press_key(WXK_ESCAPE);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].title, "Main menu");
    ASSERT_FALSE(after_menu.empty());
    // Title and row form one request here, whereas the viewer opened with F2 is followed by two.
    EXPECT_EQ(after_menu.back(), purge("Program catalog. Hrad, Jan Novák, 1991"));
    dialog.reset();

    // A command chosen in the menu: the catalog ends and the command reaches the window.
    const int echo_characters = frame->menu().id(MenuCommand::echo_characters);
    result = run_catalog([&](ProgramDatabaseDialog&) {
        wait_listed();
        const std::size_t mark = requests().size();
        ModalAnswerer answerer(wxID_NONE);
        answerer.on_shown([&](wxDialog& menu) {
            give_x_focus(menu);
            EXPECT_TRUE(taken_since(mark, purge("Main menu. File, Submenu")));
            // The key path depends on the order of the menu's entries; moving entries there means
            // changing it here.
            for (int key : {WXK_DOWN, WXK_RETURN, WXK_RETURN, WXK_RETURN}) press_key(key);
        });
        press_key('M', wxMOD_CONTROL);
        // The script does not close the catalog itself. Choosing the command has to do that, or
        // run_catalog() reports the dialog as left open.
        pump_for(milliseconds(300));
    });
    EXPECT_EQ(result, wxID_CANCEL);
    // The command may reach the window after the modal loop has ended, so events are pumped until
    // it has been recorded once.
    ASSERT_TRUE(pump_until([&] { return std::count(commands.begin(), commands.end(), echo_characters) == 1; }));
}

TEST_F(ProgramDatabaseDialogTest, F2ReadsTheInstructionsThenTheTitleAndTheSameRow) {
    // Blanks around a path and a leading slash are both dropped, so the first two entries lead to
    // the same file. An entry of a space and a tab counts as no instructions.
    open_catalog_window(R"([
        {"name": "Hrad", "url": "hrad.bas", "instructions": " hrad.txt "},
        {"name": "", "url": "noname.bas", "instructions": "/hrad.txt"},
        {"name": "Cesta", "url": "cesta.bas", "instructions": " \t "}
    ])");
    routes[std::string(PROGRAMS) + "hrad.txt"] = {{"body", "First line\r\nSecond line"}};
    server.set_routes(routes);
    // In list order: the empty name sorts first, and its speech therefore starts with the comma.
    const Requests rows = {", unknown author, . Press F2 for instructions", "Cesta, unknown author, ",
                           "Hrad, unknown author, . Press F2 for instructions"};
    struct Case {
        long row;
        std::optional<std::string> viewer_title;
    };
    // Row 2 is Hrad, whose name titles the viewer. Row 0 has no name and gets the general title,
    // and row 1 has nothing to open.
    for (const Case& c : std::vector<Case>{{2, "Hrad"}, {0, "Instructions"}, {1, std::nullopt}}) {
        SCOPED_TRACE(c.row);
        // The server's log runs through all three rounds, so each round counts from here.
        const std::size_t served = fetched().size();
        Requests heard;
        std::vector<ModalAnswerer::Seen> viewers;
        run_catalog([&](ProgramDatabaseDialog& d) {
            wait_listed(rows[0]);
            for (long i = 0; i < c.row; ++i) press_key(WXK_DOWN);
            pump_for(milliseconds(100));
            ModalAnswerer answerer(wxID_NONE);
            const std::size_t mark = requests().size();
            answerer.on_shown([&](wxDialog& viewer) {
                give_x_focus(viewer);
                EXPECT_TRUE(taken_since(mark, "SPEAK_PURGE_WITH_HANDLE First line"));
                press_key(WXK_ESCAPE);
            });
            press_key(WXK_F2);
            // The title is spoken after the viewer has closed. Without a viewer there is nothing
            // to wait for, and the pump below gives an unwanted one time to appear.
            if (c.viewer_title) {
                ASSERT_TRUE(taken_since(mark, kTitle));
            }
            pump_for(milliseconds(300));
            heard = since(mark);
            viewers = answerer.seen();
            EXPECT_EQ(selected(d), c.row);
            press_key(WXK_ESCAPE);
        });
        if (!c.viewer_title) {
            // Blank instructions: F2 opens nothing and says nothing.
            EXPECT_TRUE(viewers.empty());
            EXPECT_EQ(heard, Requests{});
            EXPECT_EQ(fetched().size(), served + 1);  // the catalog only
        } else {
            ASSERT_EQ(viewers.size(), 1u);
            EXPECT_EQ(viewers[0].title, *c.viewer_title);
            // Read aloud at once; after it: the title at pitch 56, then the row.
            ASSERT_GE(heard.size(), 3u);
            const auto read = std::find(heard.begin(), heard.end(), "SPEAK_PURGE_WITH_HANDLE First line");
            // The reading must come before the last two requests. If it was not found, the
            // position equals the size and this fails as well.
            EXPECT_LT(read - heard.begin(), static_cast<long>(heard.size()) - 2);
            const Requests tail(heard.end() - 2, heard.end());
            EXPECT_EQ(tail, (Requests{kTitle, purge(rows[static_cast<std::size_t>(c.row)])}));
            const std::vector<std::string> paths = fetched();
            // One request for the catalog and one for the instructions.
            ASSERT_EQ(paths.size(), served + 2);
            EXPECT_EQ(paths.back(), std::string(PROGRAMS) + "hrad.txt");
        }
        dialog.reset();
    }
}

TEST_F(ProgramDatabaseDialogTest, AnUpdateOfferEndsTheCatalogOnceTheWindowAboveHasClosed) {
    // Passing seen programs also turns on the 0.3 s delay, which the notice case needs so that its
    // script is running before the box appears.
    open_catalog_window(kCatalog, Ids{"hrad.bas"});
    routes[std::string(PROGRAMS) + "hrad.txt"] = {{"body", "Guide"}};
    server.set_routes(routes);
    use_sounds_without_menu_sample();
    struct Case {
        const char* what;
        bool listed_first;  // the window above is opened from the listed catalog
        std::function<void()> open;
        std::string shown;  // what the window above has said once it is up
        int close_key;
    };
    // The notice opens by itself, so its `open` does nothing. It announces 4 new programs: five
    // listed, less the known "hrad.bas".
    const std::vector<Case> cases = {
        {"the new-items box", false, [] {}, "SPEAK_PURGE 4 new programs", WXK_RETURN},
        {"the instructions viewer", true, [&] {
             press_key(WXK_DOWN);
             press_key(WXK_DOWN);
             press_key(WXK_F2);
         }, "SPEAK_PURGE_WITH_HANDLE Guide", WXK_ESCAPE},
        {"the application menu", true, [&] { press_key('M', wxMOD_CONTROL); }, "SPEAK_PURGE Main menu", WXK_ESCAPE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A notice only where it is the window above.
        set_seen_ids(c.listed_first ? kAllIds : Ids{"hrad.bas"});
        // Shared by the script and the callback: first the start of what the upper window says,
        // later the start of what follows its closing.
        std::size_t mark = 0;
        bool modal_while_above = false;
        Requests after;
        const int result = run_catalog([&](ProgramDatabaseDialog& d) {
            ModalAnswerer answerer(wxID_NONE);
            answerer.on_shown([&](wxDialog& above) {
                give_x_focus(above);
                EXPECT_TRUE(pump_until([&] {
                    // Compared by beginning, because the notice goes on with names and the menu
                    // with its first entry.
                    for (const std::string& r : since(mark))
                        if (r.rfind(c.shown, 0) == 0) return true;
                    return false;
                })) << c.shown;
                // The request arrives while the upper window is open. Both windows must still be
                // modal 150 ms later, so the catalog's end is postponed and not forced through the
                // nested loop.
                d.cancel_for_update();
                pump_for(milliseconds(150));
                modal_while_above = d.IsModal() && above.IsModal();
                // Moved just before the closing key, so `after` holds what was spoken from then
                // on.
                mark = requests().size();
                press_key(c.close_key);
            });
            if (c.listed_first) wait_listed();
            // Must precede open(), or the upper window's speech could fall before the mark and be
            // missed.
            mark = requests().size();
            c.open();
            // No key is sent to the catalog. If the postponed end does not come, the dialog is
            // reported as left open.
            pump_until([&] { return !d.IsModal(); });
            pump_for(milliseconds(300));
            after = since(mark);
        });
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_TRUE(dialog->cancelled());
        EXPECT_TRUE(modal_while_above);
        // Nothing of the catalog is spoken after the window above has closed.
        for (const std::string& r : after) {
            EXPECT_NE(r, kTitle);
            EXPECT_EQ(r.find("Program catalog"), std::string::npos) << r;
            for (const std::string& row : kRows) EXPECT_NE(r, purge(row));
        }
        // The seen programs were stored when the notice closed.
        EXPECT_EQ(seen_ids(), nlohmann::ordered_json(kAllIds));
        dialog.reset();
    }
}

// 5,000 programs from the loopback server, listed in the order the sort
// gives; prints the time from the modal start to the first row's request,
// the sort alone, and the longest the GUI thread went without serving a
// 2 ms timer meanwhile.
TEST_F(ProgramDatabaseDialogTest, FiveThousandProgramsListedAndTimed) {
    using Clock = std::chrono::steady_clock;
    const std::vector<std::string> stems = {"Čáp", "Cap", "Chata", "Hrad", "Řeka", "Zima", "auto", "Šipka", "Ďábel"};
    nlohmann::json catalog = nlohmann::json::array();
    for (int i = 0; i < 5000; ++i) {
        // Since 7 and 9 have no common factor, i * 7 runs through all nine stems: i = 0 gives "Čáp
        // 4999", i = 1 "Šipka 4998". The falling number makes every name different and keeps the
        // input out of sorted order.
        const std::string name = stems[static_cast<std::size_t>(i * 7) % stems.size()] + " " + std::to_string(4999 - i);
        catalog.push_back({{"name", name}, {"author", "Autor " + std::to_string(i % 97)}, {"year", 1980 + i % 40},
                           {"url", "p" + std::to_string(i) + ".bas"}, {"instructions", i % 3 ? "" : "i.txt"}});
    }
    const std::string body = catalog.dump();
    open_catalog_window(body);

    // The expected order comes from the same parse and sort functions, so this test checks that
    // the dialog lists their result, not the collation rules.
    CatalogLoad expected = parse_catalog(body);
    ASSERT_FALSE(expected.failed());
    const auto sort_start = Clock::now();
    sort_catalog(expected.records, catalog_sort_collator().get());
    const double sort_ms = std::chrono::duration<double, std::milli>(Clock::now() - sort_start).count();
    const std::string first_row = catalog_row_speech(expected.records[0], true);

    // Zero means not spoken yet. It is atomic so that the trace listener can set it from another
    // thread while the timer reads it.
    std::atomic<long long> first_row_at{0};
    TraceListenerHandle listener = request_trace_add_listener([&](const TraceEntry& e) {
        // The first match is kept; a later repeat of the row does not move the time.
        if (e.request == purge(first_row) && first_row_at.load() == 0)
            first_row_at = Clock::now().time_since_epoch().count();
    });
    Clock::time_point last_tick{};
    Clock::duration longest{};
    wxTimer ticker;
    ticker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const Clock::time_point now = Clock::now();
        // The first tick has no predecessor and just sets the start. Gaps are measured until the
        // first row is requested, so later work in the script does not count.
        if (last_tick != Clock::time_point{} && first_row_at.load() == 0) longest = std::max(longest, now - last_tick);
        last_tick = now;
    });
    std::vector<std::string> rows;
    const Clock::time_point start = Clock::now();
    ticker.Start(2);
    run_catalog([&](ProgramDatabaseDialog& d) {
        wait_listed(first_row);
        for (long i = 0; i < d.file_list()->GetItemCount(); ++i) rows.push_back(d.file_list()->GetItemText(i).utf8_string());
        press_key(WXK_ESCAPE);
    });
    ticker.Stop();
    ASSERT_EQ(rows.size(), 5000u);
    // Stops at the first difference and prints its index, instead of reporting thousands of
    // shifted rows.
    for (std::size_t i = 0; i < rows.size(); ++i) ASSERT_EQ(rows[i], expected.records[i].name) << i;
    // The stored number is the raw tick count of the same clock, so it is turned back into a time
    // point before `start` is subtracted.
    const double first_ms =
        std::chrono::duration<double, std::milli>(Clock::time_point(Clock::duration(first_row_at.load())) - start).count();
    // The times are printed and not checked; a slow machine fails only if the first row misses the
    // limit in wait_listed().
    std::printf("5,000 programs: modal start to the first row's request %.0f ms; the sort alone %.1f ms; "
                "longest GUI stall while loading %.0f ms\n",
                first_ms, sort_ms, std::chrono::duration<double, std::milli>(longest).count());
}

// Names of 200,000 characters: the rows and the notice's box show them
// cut, ending in "…", so that drawing them does not hold the window; what
// is spoken keeps every word.
TEST_F(ProgramDatabaseDialogTest, LongNamesAreShownCutAndSpokenWhole) {
    const std::string a_name = "A" + std::string(200000, 'a');
    const std::string b_name = "B" + std::string(200000, 'b');
    // The longer-named fields come in reverse order to make the sort visible. The second record
    // has an empty "url", which still gets it a row, unlike an entry without the field.
    const nlohmann::json catalog = nlohmann::json::array({
        {{"name", b_name}, {"author", std::string(300, 'w')}, {"year", 1990}, {"url", "b.bas"}},
        {{"name", a_name}, {"author", "Ann"}, {"url", ""}},
    });
    open_catalog_window(catalog.dump(), Ids{"old.bas"});
    const std::size_t before = requests().size();
    std::vector<ModalAnswerer::Seen> boxes;
    std::vector<std::string> rows;
    run_catalog([&](ProgramDatabaseDialog& d) {
        ModalAnswerer answerer(wxID_NONE);
        answerer.on_shown([&](wxDialog& box) {
            give_x_focus(box);
            pump_for(milliseconds(40));
            press_key(WXK_RETURN);
        });
        // The spoken row is awaited with its full 200,000-character name, so cut speech would
        // never match.
        wait_listed(a_name + ", Ann, ");
        boxes = answerer.seen();
        rows = row_texts(d);
        press_key(WXK_ESCAPE);
    });
    const std::string notice = "2 new programs were added to the catalog: " + a_name + " and " + b_name + ".";
    EXPECT_EQ(since(before), (Requests{purge(notice + " Press Enter."), kTitle, purge(a_name + ", Ann, ")}));
    ASSERT_EQ(boxes.size(), 1u);
    // The expected text is made with the same cutting function; the next two checks confirm
    // independently that the beginning is unchanged and the length is right.
    EXPECT_EQ(boxes[0].message, shown_text(notice, CATALOG_BOX_CHARS));
    EXPECT_EQ(boxes[0].message.substr(0, 60), notice.substr(0, 60));
    // The limit counts code points, and the ellipsis is one more on top of it.
    EXPECT_EQ(code_point_count(boxes[0].message), CATALOG_BOX_CHARS + 1);
    const std::string cut = "\u2026";
    // The first letter plus CATALOG_CELL_CHARS - 1 repeated ones fill the limit exactly, then the
    // ellipsis follows. The 300-character author is cut in the same way, while short values stay
    // whole.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "A" + std::string(CATALOG_CELL_CHARS - 1, 'a') + cut + "|Ann|",
                        "B" + std::string(CATALOG_CELL_CHARS - 1, 'b') + cut + "|" + std::string(CATALOG_CELL_CHARS, 'w') + cut + "|1990",
                    }));
    // The identity of the record without an address is its whole name.
    EXPECT_EQ(seen_ids(), nlohmann::ordered_json(Ids{a_name, "b.bas"}));
}

// The text GTK shows inside a widget (a button's label).
void gather_shown_text(GtkWidget* widget, std::string& out) {
    // A hidden widget is skipped together with its children, since nothing in it is on screen.
    if (!gtk_widget_get_visible(widget)) return;
    if (GTK_IS_LABEL(widget)) {
        out += gtk_label_get_text(GTK_LABEL(widget));
        return;
    }
    // Walks down through the children, internal ones included. GTK takes a plain C callback, so
    // the lambda captures nothing and gets the string through the data pointer.
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer data) { gather_shown_text(child, *static_cast<std::string*>(data)); }, &out);
}

// Searches depth first and returns the text of the first button with this id; wxID_ANY accepts any
// button. Reading the GTK widget gives the words on screen, which need not be the label wx has
// stored. The result is empty when no button matches.
std::string shown_button_text(wxWindow& parent, int id) {
    for (wxWindow* child : parent.GetChildren()) {
        if (auto* button = dynamic_cast<wxButton*>(child); button && (id == wxID_ANY || button->GetId() == id)) {
            std::string text;
            gather_shown_text(button->GetHandle(), text);
            return text;
        }
        if (std::string inner = shown_button_text(*child, id); !inner.empty()) return inner;
    }
    return {};
}

TEST_F(ProgramDatabaseDialogTest, CzechWordsShownAndSpoken) {
    // Switched before the window and the dialog are built, because they fetch their texts as they
    // are created.
    use_language("cs");
    // The language is global to the process. The destructor sets English again even when an ASSERT
    // leaves the test early, so later tests are unaffected.
    struct Restore {
        ~Restore() { use_language("en"); }
    } restore;
    // One of two programs is new, which calls for the singular form in the notice. Chata's year is
    // the number 0 and is shown as unknown, just like the text "0" in kCatalog; Hrad has no year,
    // and its cell stays empty.
    open_catalog_window(R"([{"name": "Hrad", "url": "hrad.bas", "instructions": "h.txt"},
                            {"name": "Chata", "url": "chata.bas", "year": 0}])",
                        Ids{"chata.bas"});
    const std::size_t before = requests().size();
    std::vector<ModalAnswerer::Seen> boxes;
    std::string ok_label, close_label, status_text;
    std::vector<std::string> headers;
    run_catalog([&](ProgramDatabaseDialog& d) {
        ModalAnswerer answerer(wxID_NONE);
        answerer.on_shown([&](wxDialog& box) {
            // Read while the box exists; its widgets are gone after Enter.
            ok_label = shown_button_text(box, wxID_OK);
            give_x_focus(box);
            pump_for(milliseconds(40));
            press_key(WXK_RETURN);
        });
        wait_listed("Hrad, neznámý autor, . Pro návod stiskněte F2");
        boxes = answerer.seen();
        close_label = shown_button_text(d, d.close_button()->GetId());
        status_text = status(d);
        for (int i = 0; i < 3; ++i) {
            wxListItem column;
            column.SetMask(wxLIST_MASK_TEXT);
            d.file_list()->GetColumn(i, column);
            headers.push_back(column.GetText().utf8_string());
        }
        EXPECT_EQ(d.GetTitle().utf8_string(), "Katalog programů");
        EXPECT_EQ(row_texts(d), (std::vector<std::string>{"Hrad|neznámý autor|", "Chata|neznámý autor|neznámý rok"}));
        press_key(WXK_ESCAPE);
    });
    const std::string notice = "Do katalogu přibyl 1 nový program: Hrad.";
    // The title, hint and key prompt must all be translated in speech as well, not just in the
    // controls checked below.
    EXPECT_EQ(since(before), (Requests{purge(notice + " Stiskněte Enter."), "SPEAK_BLOCKING@56 Katalog programů",
                                       purge("Hrad, neznámý autor, . Pro návod stiskněte F2")}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Katalog programů");
    EXPECT_EQ(boxes[0].message, notice);
    EXPECT_EQ(ok_label, "OK");
    EXPECT_EQ(close_label, "Zavřít katalog programů");
    EXPECT_EQ(status_text, "Pro návod stiskněte F2");
    EXPECT_EQ(headers, (std::vector<std::string>{"Název", "Autor", "Rok"}));
}

TEST_F(ProgramDatabaseDialogTest, CancelledBeforeItIsShown) {
    open_catalog_window();
    // Built directly instead of through run_catalog(), as no script is to run and nothing will
    // close the dialog from outside.
    dialog = std::make_unique<ProgramDatabaseDialog>(frame, *host);
    dialog->cancel_for_update();
    const std::size_t before = requests().size();
    // Must return by itself. A dialog that forgot the earlier cancellation would wait here for a
    // user.
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    // Gives a late title, row or notice time to appear before the log is checked for silence.
    pump_for(milliseconds(500));
    EXPECT_EQ(since(before), Requests{});
}

}  // namespace
}  // namespace tolvan::testing
