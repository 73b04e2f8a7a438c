// The update check in the window against the loopback server: Help > Check
// for updates with its speech and boxes, the silent check at start-up, the
// update offer answered by keys, the hand-over to the first-run question and
// to an open start-up dialog, and the installer's failure box.
#include <wx/button.h>
#include <wx/uiaction.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/main_menu.h"
#include "window/yes_no_box.h"
#include "app/start_boxes_controller.h"
#include "dialogs/startup_dialog.h"
#include "online/update_check.h"
#include "support/https_test_server.h"
#include "support/signed_installer.h"
#include "window/support/modal_answerer.h"
#include "window/support/program_run_fixture.h"

namespace tolvan::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Paths on the loopback server, used both as the keys of its routes and for comparison with the
// paths it logs. A path without a route is answered with 404, and several tests rely on that.
constexpr const char* VERSION = "/tolvan/interpreter/version.txt";
constexpr const char* BETA = "/tolvan/interpreter/beta.txt";
constexpr const char* INSTALLER = "/tolvan/interpreter/tbisetup.exe";
// The spoken offer carries the key hints that the box text in kOfferText leaves out. It is
// compared as a whole request string, verb and prefix included, so any change of wording has to be
// made here too.
const std::string kOfferSpoken =
    "SPEAK_BLOCKING@56 A new version 2.1 is available. Do you want to install it? Press Enter for Yes or Escape for No.";
const std::string kOfferText = "A new version 2.1 is available. Do you want to install it?";

// Reads a flag that the test sets, so that a test can hold and release Ctrl while the window polls
// it. The flag is atomic because the presser thread writes it, and shared so that it lives as long
// as either the probe or the fixture still holds it.
class FakeCtrl : public CtrlKeyProbe {
public:
    explicit FakeCtrl(std::shared_ptr<std::atomic<bool>> down) : down_(std::move(down)) {}
    bool ctrl_down() override { return down_->load(); }

private:
    std::shared_ptr<std::atomic<bool>> down_;
};

// A start-up dialog as a command shows it: registered while modal, and
// after it has ended the held offer is posted instead of its result.
class TestStartupDialog : public wxDialog, public StartupDialog {
public:
    explicit TestStartupDialog(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Test start-up dialog") {
        new wxButton(this, wxID_OK, "OK");
    }
    // Ends the modal loop itself, so the ShowModal() that is waiting returns wxID_CANCEL. It may
    // be called only while the dialog is modal, as EndModal() needs a running loop.
    void cancel_for_update() override {
        cancelled = true;
        EndModal(wxID_CANCEL);
    }
    bool cancelled = false;
};

// Runs the real window against a server that each test makes for itself. The usual order is
// server, settings and window, then mark(), then a ModalAnswerer, and only then the action,
// because the action may show a box before it returns.
class UpdateCheckTest : public ProgramRunFixture {
protected:
    // The window against `server`; `settings` (JSON members) go into the
    // settings file first.
    void open_with(test::HttpsTestServer& server, const std::string& settings = "", bool ready = true) {
        // The settings have to be on disk before open_window() is called further down, or the
        // window would start without them.
        const fs::path file = temp_dir / "config" / "Fendor" / "TolvanBasicInterpreter" / "settings.json";
        fs::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement. Extra members come last, after a comma that is written only when there are
        // some. With "check_updates_on_start": true the member stands in the file twice, and the
        // silent check's test needs the later one to count.
        std::ofstream(file, std::ios::binary)
            << "{\"language\": \"en\", \"check_updates_on_start\": false, \"collect_analytics\": false"
            << (settings.empty() ? "" : ", ") << settings
            << "}";
        FrameOptions options;
        // The server's certificate comes from its own authority, so the client is given that CA
        // file. Host, signature trust and download folder are replaced as well, which keeps the
        // check on the loopback server and inside temp_dir.
        options.online.http.ca_file = server.ca_file();
        options.online.service_host = server.host();
        options.online.signature = test::test_signature_trust();
        options.online.update_folder = temp_dir / "updates";
        // Captures a copy of the shared pointer and not the fixture, so a probe made later still
        // reads the same flag.
        options.make_ctrl_key_probe = [ctrl = ctrl]() -> std::unique_ptr<CtrlKeyProbe> {
            return std::make_unique<FakeCtrl>(ctrl);
        };
        open_window(std::move(options));
        if (ready) {
            ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
        }
        pump_for(milliseconds(100));
    }
    // Sends the menu command straight to the frame. ProcessEvent() returns only after the handler
    // has run, boxes included, so callers can read answerer.seen() on the next line. The answerer
    // must exist before this call, or nothing would close the box.
    void check_for_updates() {
        wxCommandEvent check(wxEVT_MENU, frame->menu().id(MenuCommand::check_for_updates));
        frame->GetEventHandler()->ProcessEvent(check);
    }
    // Presses keys into a box once it has the keyboard.
    static void press_in(wxDialog& box, const std::vector<int>& keys) {
        // The simulator sends its keys to whatever window has the keyboard, not to a given box, so
        // the box must get the focus first and the event loop some time to notice it.
        give_x_focus(box);
        pump_for(milliseconds(60));
        wxUIActionSimulator sim;
        // Pumping after each key lets a Tab move the focus before the next key arrives; otherwise
        // Tab, Tab, Space could land on the wrong button.
        for (int key : keys) {
            sim.Char(key);
            pump_for(milliseconds(30));
        }
    }
    // Counts requests that equal the text exactly, so "INTERRUPT" does not match a longer request.
    // The presser and watcher threads call this too, while the window is still adding requests.
    long count_since(std::size_t from, const std::string& request) const {
        const auto r = requests_since(from);
        return std::count(r.begin(), r.end(), request);
    }
    std::shared_ptr<std::atomic<bool>> ctrl = std::make_shared<std::atomic<bool>>(false);
};

TEST_F(UpdateCheckTest, UpToDateIsAnnouncedShownAndTheWindowReturnsToConversationalMode) {
    test::HttpsTestServer server(nlohmann::json{{VERSION, {{"body", "2.0\n"}}}});
    open_with(server);
    // Starts in the editor, so that the return to conversational mode at the end is a real change
    // and not the state the window was in anyway.
    frame->editor->SetFocus();
    frame->console().on_set_active_mode("editor");
    pump_for(milliseconds(100));
    const std::size_t from = mark();
    ModalAnswerer answerer(wxID_OK);
    std::vector<std::string> before_box;
    // Takes the requests at the moment the box appears. Finding the announcement among them shows
    // that it was asked for before the box, which a look after the box had closed could not tell.
    answerer.on_shown([&](wxDialog&) { before_box = requests_since(from); });
    check_for_updates();
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].title, "Update");
    EXPECT_EQ(answerer.seen()[0].message, "You are using the latest version 2.0.");
    EXPECT_TRUE(answerer.seen()[0].style & wxICON_INFORMATION);
    EXPECT_NE(std::find(before_box.begin(), before_box.end(),
                        "SPEAK_BLOCKING@56 You are using the latest version 2.0. Press Enter."),
              before_box.end())
        << ::testing::PrintToString(before_box);
    // Back in conversational mode, from the editor too.
    ASSERT_TRUE(wait_for_spoken("Interactive mode"));
    EXPECT_EQ(frame->console().active_mode(), "conversational");
    const auto log = server.requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].path, VERSION);
}

TEST_F(UpdateCheckTest, EachFailureGivesItsBoxThenNamesTheModeThatStays) {
    struct Case {
        const char* name;
        nlohmann::json routes;
        const char* message;
        const char* said;  // after "Update.": no second stop after the message's own
    };
    // The first message has no full stop of its own and gets one when spoken; the other two end
    // with one already and must not get a second. The 404 comes from routing the beta file alone.
    const std::vector<Case> cases = {
        {"no stable file", {{BETA, {{"body", "2.2beta1"}}}}, "Unable to check for updates: HTTP error 404",
         "Unable to check for updates: HTTP error 404."},
        {"rubbish", {{VERSION, {{"body", "<html>2.1</html>"}}}}, "Invalid version number format on the server.",
         "Invalid version number format on the server."},
        {"empty", {{VERSION, {{"body", ""}}}}, "Invalid version number format on the server.",
         "Invalid version number format on the server."},
    };
    test::HttpsTestServer server;
    // The beta channel is chosen on purpose: the window would then have reason to ask for the beta
    // file, and the log check at the end of each round shows that it does not after a failed
    // stable file.
    open_with(server, "\"update_channel\": \"beta\"");
    frame->editor->SetFocus();
    frame->console().on_set_active_mode("editor");
    pump_for(milliseconds(100));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.set_routes(c.routes);
        // One server and one window serve all the cases, so the log keeps growing. Each round
        // remembers the length it started from and expects exactly one more entry.
        const std::size_t logged = server.requests().size();
        const std::size_t from = mark();
        ModalAnswerer answerer(wxID_OK);
        check_for_updates();
        ASSERT_EQ(answerer.seen().size(), 1u);
        EXPECT_EQ(answerer.seen()[0].title, "Update");
        EXPECT_EQ(answerer.seen()[0].message, c.message);
        EXPECT_TRUE(answerer.seen()[0].style & wxICON_ERROR);
        EXPECT_TRUE(wait_request_since(from, std::string("SPEAK_BLOCKING@56 Update. ") + c.said + " Press Enter."));
        // Where the user is, said once the box has closed; the mode stays.
        EXPECT_TRUE(wait_request_since(from, "SPEAK_PURGE Editor mode"));
        EXPECT_FALSE(requested_since(from, "SPEAK_PURGE Interactive mode"));
        EXPECT_EQ(frame->console().active_mode(), "editor");
        // A failed stable file is the end: the beta file is not asked for.
        const auto log = server.requests();
        std::string paths;
        for (const auto& r : log) paths += r.method + " " + r.path + "; ";
        ASSERT_EQ(log.size(), logged + 1) << paths;
        EXPECT_EQ(log.back().path, VERSION);
    }
}

// One way of answering the offer: the keys to press, starting from the focused Yes button, and the
// id the box must then return.
struct OfferKeys {
    const char* name;
    std::vector<int> keys;
    int answer;
};

TEST_F(UpdateCheckTest, TheOfferIsAnsweredByEnterAndEscapeWhateverHasTheFocus) {
    // Each Tab moves from Yes to No and then to Cancel. Enter means Yes wherever the focus is, so
    // Tab and Enter still give wxID_YES, while Space presses the focused button and so gives
    // wxID_CANCEL after two Tabs.
    const std::vector<OfferKeys> cases = {
        {"Escape", {WXK_ESCAPE}, wxID_NO},
        {"Enter on Yes", {WXK_RETURN}, wxID_YES},
        {"Enter on No", {WXK_TAB, WXK_RETURN}, wxID_YES},
        {"keypad Enter on Cancel", {WXK_TAB, WXK_TAB, WXK_NUMPAD_ENTER}, wxID_YES},
        {"Space on Cancel", {WXK_TAB, WXK_TAB, ' '}, wxID_CANCEL},
    };
    test::HttpsTestServer server(nlohmann::json{{VERSION, {{"body", "2.1"}}}});
    open_with(server);
    for (const OfferKeys& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t from = mark();
        // With wxID_NONE the answer is left to the callback below, so the result comes from the
        // simulated keys and not from the answerer.
        ModalAnswerer answerer(wxID_NONE);
        bool yes_focused = false, critical = false;
        std::vector<std::string> before_box;
        answerer.on_shown([&](wxDialog& box) {
            if (answerer.seen().size() > 1) {
                box.EndModal(wxID_OK);  // the installer's failure box
                return;
            }
            // Requests and critical section are read first, before focus changes and key presses
            // can add requests or close the box.
            before_box = requests_since(from);
            critical = frame->tts_worker->tts_critical_section();
            give_x_focus(box);
            pump_for(milliseconds(150));
            yes_focused = focus_within(box) == box.FindWindow(wxID_YES);
            press_in(box, c.keys);
        });
        check_for_updates();
        // At least one and not exactly one, because answering Yes brings a second box. The exact
        // counts are checked below, for each kind of answer.
        ASSERT_GE(answerer.seen().size(), 1u);
        const ModalAnswerer::Seen& offer = answerer.seen()[0];
        EXPECT_EQ(offer.title, "Update");
        EXPECT_EQ(offer.message, kOfferText);
        EXPECT_TRUE(offer.style & wxYES_NO);
        EXPECT_TRUE(offer.style & wxCANCEL);
        EXPECT_TRUE(offer.style & wxICON_QUESTION);
        EXPECT_EQ(offer.result, c.answer);
        EXPECT_TRUE(yes_focused);
        EXPECT_TRUE(critical);
        EXPECT_FALSE(frame->tts_worker->tts_critical_section());
        // What was said is cut first, then the offer is said.
        const auto interrupt_at = std::find(before_box.begin(), before_box.end(), "INTERRUPT");
        const auto spoken_at = std::find(before_box.begin(), before_box.end(), kOfferSpoken);
        ASSERT_NE(spoken_at, before_box.end()) << ::testing::PrintToString(before_box);
        // A missing INTERRUPT fails here as well: std::find then returns end(), which is not
        // before the place of the offer.
        EXPECT_LT(interrupt_at, spoken_at);
        if (c.answer == wxID_YES) {
            // The installer is missing on the server: the failure box, and no mode return.
            EXPECT_TRUE(requested_since(from, "SPEAK_BLOCKING@56 Installing, please wait."));
            ASSERT_EQ(answerer.seen().size(), 2u);
            EXPECT_EQ(answerer.seen()[1].title, "Update");
            EXPECT_EQ(answerer.seen()[1].message, "Error downloading or launching the installer: HTTP error 404");
            // Gives a late mode announcement time to arrive before its absence is checked.
            pump_for(milliseconds(300));
            EXPECT_FALSE(requested_since(from, "SPEAK_PURGE Interactive mode"));
        } else {
            EXPECT_EQ(answerer.seen().size(), 1u);
            EXPECT_TRUE(wait_for_spoken("Interactive mode"));
            EXPECT_FALSE(requested_since(from, "SPEAK_BLOCKING@56 Installing, please wait."));
        }
    }
}

// A box answered while its words are still said ends them: the return to
// conversational mode is heard at once, not after the rest of them.
TEST_F(UpdateCheckTest, TheAnswerEndsTheBoxsWords) {
    const struct {
        const char* name;
        const char* version;
        const char* words;
        int key;
    } cases[] = {
        {"up to date, Enter", "2.0", "You are using the latest version 2.0.", WXK_RETURN},
        {"the offer, Escape", "2.1", kOfferText.c_str(), WXK_ESCAPE},
    };
    voice_ms_per_char = 60.0;  // the words take 4 s and more
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::HttpsTestServer server(nlohmann::json{{VERSION, {{"body", c.version}}}});
        open_with(server);
        ModalAnswerer answerer(wxID_NONE);
        long long answered_at = 0;
        answerer.on_shown([&](wxDialog& box) {
            give_x_focus(box);
            pump_for(milliseconds(150));
            // Taken just before the key goes out, on the clock that also stamps the recorded
            // speech, so the differences below are reaction times.
            answered_at = voice_clock_ms();
            wxUIActionSimulator().Char(c.key);
        });
        check_for_updates();
        ASSERT_EQ(answerer.seen().size(), 1u);
        std::vector<RecordedSpeak> said;
        // The list is fetched anew at every poll, and the checks below use the one from the last
        // poll, which ends with the mode announcement.
        ASSERT_TRUE(pump_until([&] {
            said = calls_from(c.words);
            return !said.empty() && said.back().text.find("Interactive mode") != std::string::npos;
        }));
        ASSERT_GE(said.size(), 2u);
        EXPECT_TRUE(said[1].cut) << "heard to its end";
        // Generous: due within 0.5 s of the key.
        EXPECT_LT(said[1].time_ms - answered_at, 1500);
        EXPECT_LT(said.back().time_ms - answered_at, 1500);
        // Closes the window while its server still exists, as the server goes out of scope at the
        // end of the round. The next case then opens a new window.
        close_window();
    }
}

TEST_F(UpdateCheckTest, AVerifiedInstallerIsNotStartedOnThisSystemAndTheWindowStays) {
    const fs::path installer = temp_dir / "signed.exe";
    test::write_installer(installer.string(), test::Signer::publisher);
    // Both files are served this time, and the installer's bytes come from the signed file on
    // disk, so the download can go through and the later step is reached.
    test::HttpsTestServer server(
        nlohmann::json{{VERSION, {{"body", "2.1"}}}, {INSTALLER, {{"body_file", installer.string()}}}});
    open_with(server);
    ModalAnswerer answerer(wxID_NONE);
    answerer.on_shown([&](wxDialog& box) {
        // The first box is the offer and is accepted with a real Enter; the second is the failure
        // box and is simply closed.
        if (answerer.seen().size() == 1) {
            press_in(box, {WXK_RETURN});
        } else {
            box.EndModal(wxID_OK);
        }
    });
    check_for_updates();
    ASSERT_EQ(answerer.seen().size(), 2u);
    EXPECT_EQ(answerer.seen()[1].message,
              "Error downloading or launching the installer: Automatic installation of updates is not supported on "
              "this system.");
    // Downloaded and kept in the private folder.
    EXPECT_TRUE(fs::exists(temp_dir / "updates" / "tolvan_update_setup.exe"));
    // The mask leaves the plain permission bits, so the folder must be exactly 0700: everything
    // for the owner, nothing for group and others.
    EXPECT_EQ(fs::status(temp_dir / "updates").permissions() & fs::perms::all, fs::perms::owner_all);
    pump_for(milliseconds(300));
    EXPECT_TRUE(frame->IsShown());
    EXPECT_FALSE(frame->is_closing());
}

// A Ctrl held from before the offer stops nothing; a fresh press stops the
// announcement, and the box opens at once. Prints the time from the press
// to the INTERRUPT request.
TEST_F(UpdateCheckTest, OnlyAFreshCtrlPressStopsTheOffersAnnouncement) {
    // The server has no routes. It only supplies a URL for the offer, which is answered No, so no
    // installer is fetched.
    test::HttpsTestServer server;
    voice_ms_per_char = 40.0;  // the offer takes about 4 s to say
    const fs::path file = temp_dir / "config" / "Fendor" / "TolvanBasicInterpreter" / "settings.json";
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "{\"language\": \"en\", \"check_updates_on_start\": false}";
    FrameOptions options;
    options.make_ctrl_key_probe = [c = ctrl]() -> std::unique_ptr<CtrlKeyProbe> { return std::make_unique<FakeCtrl>(c); };
    open_window(std::move(options));
    ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
    pump_for(milliseconds(200));

    *ctrl = true;  // held from before
    const std::size_t from = mark();
    // Atomic because the presser writes it. The plain double below is also written there, but the
    // test reads it only after join().
    std::atomic<long> at_release{-1};
    double press_to_interrupt_ms = -1;
    // The call that shows the offer keeps the test's own thread busy until the box is answered, so
    // the keys have to come from a second thread.
    std::thread presser([&] {
        // Wait for the offer to be spoken, then release and press anew.
        const auto start = Clock::now();
        // The limit of five seconds lets the thread end, and join() return, even if the offer is
        // never spoken.
        while (count_since(from, kOfferSpoken) == 0 && Clock::now() - start < std::chrono::seconds(5))
            std::this_thread::sleep_for(milliseconds(1));
        // Time for the held key to do harm: an INTERRUPT it caused would be counted in at_release,
        // which must stay at 1.
        std::this_thread::sleep_for(milliseconds(300));
        at_release = count_since(from, "INTERRUPT");
        *ctrl = false;
        // The release has to last long enough for the polled probe to see it, or the next press
        // would look like the same long hold.
        std::this_thread::sleep_for(milliseconds(100));
        const auto pressed = Clock::now();
        *ctrl = true;
        // The short sleep sets the resolution of the printed time. If no INTERRUPT comes, the loop
        // gives up after two seconds.
        while (count_since(from, "INTERRUPT") == at_release && Clock::now() - pressed < std::chrono::seconds(2))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        press_to_interrupt_ms = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
    });
    ModalAnswerer answerer(wxID_NO);
    Clock::time_point box_at;
    answerer.on_shown([&](wxDialog&) { box_at = Clock::now(); });
    // Start of the time checked at the end. The offer has 96 characters, which at 40 ms each take
    // 3.84 s, so a box within 2 s cannot have waited for the whole text.
    const auto offered = Clock::now();
    frame->update_check().show_new_version_dialog({"2.1", server.url(INSTALLER)});
    presser.join();
    *ctrl = false;
    // The offer's own INTERRUPT only, while Ctrl was held.
    EXPECT_EQ(at_release.load(), 1);
    // One INTERRUPT from the offer itself and one from the fresh press.
    EXPECT_EQ(count_since(from, "INTERRUPT"), 2);
    ASSERT_EQ(answerer.seen().size(), 1u);
    // The press ended the wait before its 2 s.
    EXPECT_LT(std::chrono::duration<double>(box_at - offered).count(), 2.0);
    std::printf("Ctrl press to the offer's INTERRUPT request (fake probe): %.2f ms\n", press_to_interrupt_ms);
}

// The display's own Ctrl through XTest (xdotool): the press stops the
// offer's announcement. Prints the time from the moment the X server holds
// Ctrl down to the INTERRUPT request.
TEST_F(UpdateCheckTest, AnXTestCtrlPressStopsTheOffersAnnouncement) {
    test::HttpsTestServer server;
    voice_ms_per_char = 40.0;
    // Opened without a fake probe, so the window reads the display's real Ctrl state.
    open_window();
    ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
    pump_for(milliseconds(300));
    const std::size_t from = mark();
    double server_to_interrupt_ms = -1;
    long interrupts_before_press = -1;
    std::thread presser([&] {
        const auto start = Clock::now();
        while (count_since(from, kOfferSpoken) == 0 && Clock::now() - start < std::chrono::seconds(5))
            std::this_thread::sleep_for(milliseconds(1));
        std::this_thread::sleep_for(milliseconds(200));
        interrupts_before_press = count_since(from, "INTERRUPT");
        // Watched from before the press: when the X server holds Ctrl, and
        // when the INTERRUPT is taken.
        std::atomic<bool> watching{true};
        Clock::time_point down{}, interrupted{};
        // A thread of its own, because std::system() blocks until xdotool has ended and the
        // INTERRUPT may already have come by then.
        std::thread watcher([&] {
            auto probe = make_ctrl_key_probe();
            const auto limit = Clock::now() + std::chrono::seconds(5);
            while (watching && Clock::now() < limit && interrupted == Clock::time_point{}) {
                // The two times are kept at their first sighting, so a longer hold does not move
                // them.
                if (down == Clock::time_point{} && probe->ctrl_down()) down = Clock::now();
                if (count_since(from, "INTERRUPT") > interrupts_before_press) interrupted = Clock::now();
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        });
        // A non-fatal check, so that the key is released further down even if this command fails.
        // A Ctrl left down would reach into the tests that follow.
        EXPECT_EQ(std::system("xdotool keydown Control_L"), 0);
        std::this_thread::sleep_for(milliseconds(300));
        watching = false;
        watcher.join();
        // Both times are read after join(), so the watcher no longer writes them. If either event
        // was not seen, the result stays at -1.
        if (down != Clock::time_point{} && interrupted != Clock::time_point{})
            server_to_interrupt_ms = std::chrono::duration<double, std::milli>(interrupted - down).count();
        EXPECT_EQ(std::system("xdotool keyup Control_L"), 0);
    });
    ModalAnswerer answerer(wxID_NO);
    frame->update_check().show_new_version_dialog({"2.1", server.url(INSTALLER)});
    presser.join();
    EXPECT_EQ(interrupts_before_press, 1);
    EXPECT_EQ(count_since(from, "INTERRUPT"), 2);
    ASSERT_EQ(answerer.seen().size(), 1u);
    std::printf("XTest Ctrl press (held at the X server) to the offer's INTERRUPT request: %.2f ms\n",
                server_to_interrupt_ms);
    RecordProperty("ctrl_to_interrupt_ms", std::to_string(server_to_interrupt_ms));
}

TEST_F(UpdateCheckTest, TheSilentCheckOffersANewerVersionAndIsSilentOtherwise) {
    struct Case {
        const char* name;
        nlohmann::json routes;
        bool offered;
    };
    const std::vector<Case> cases = {
        {"newer", {{VERSION, {{"body", "2.1"}}}}, true},
        {"equal", {{VERSION, {{"body", "2.0"}}}}, false},
        {"missing", {}, false},
        {"rubbish", {{VERSION, {{"body", "<html>"}}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The silent check belongs to start-up, so each case needs a newly opened window.
        close_window();
        test::HttpsTestServer server(c.routes);
        // Made before the window opens, as the offer may already come while open_with() is still
        // pumping events.
        ModalAnswerer answerer(wxID_NO);
        open_with(server, "\"check_updates_on_start\": true");
        ASSERT_TRUE(pump_until([&] { return !server.requests().empty(); }));
        // Marked once the server has been asked, so that ordinary start-up speech does not count
        // against the cases that must stay silent.
        const std::size_t from = mark();
        pump_for(milliseconds(c.offered ? 3000 : 800));
        if (c.offered) {
            ASSERT_EQ(answerer.seen().size(), 1u);
            EXPECT_EQ(answerer.seen()[0].message, kOfferText);
            EXPECT_TRUE(wait_for_spoken("Interactive mode"));
        } else {
            EXPECT_TRUE(answerer.seen().empty());
            EXPECT_EQ(requests_since(from), std::vector<std::string>{});
        }
    }
}

TEST_F(UpdateCheckTest, WithNothingOpenTheOfferComesAtOnceAndOnce) {
    test::HttpsTestServer server;
    open_with(server);
    ModalAnswerer answerer(wxID_NO);
    frame->update_check().on_startup_update_found({"2.1", server.url(INSTALLER)});
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].message, kOfferText);
    EXPECT_FALSE(frame->start_boxes().pending_update().has_value());
}

TEST_F(UpdateCheckTest, AnOpenStartupDialogEndsCancelledAndItsCommandOffers) {
    test::HttpsTestServer server;
    open_with(server);
    // Created on the heap because wxWidgets deletes a top-level window itself some time after
    // Destroy().
    auto* dialog = new TestStartupDialog(frame);
    int dialog_result = wxID_NONE;
    ModalAnswerer answerer(wxID_NONE);
    answerer.on_shown([&](wxDialog& box) {
        if (&box == dialog) {
            frame->update_check().on_startup_update_found({"2.1", server.url(INSTALLER)});
        } else {
            box.EndModal(wxID_NO);
        }
    });
    // The command: registers its dialog while modal, and afterwards posts the
    // held offer instead of acting on the result.
    StartBoxes& boxes = frame->start_boxes();
    boxes.set_startup_modal_dlg(dialog);
    dialog_result = dialog->ShowModal();
    boxes.set_startup_modal_dlg(nullptr);
    // Copied before Destroy(), as the dialog must not be read after that.
    const bool cancelled = dialog->cancelled;
    dialog->Destroy();
    if (auto offer = boxes.take_pending_update()) {
        // The offer is captured by value, because the optional that holds it is gone when the
        // posted call runs. Taking it has also emptied the held offer, so it cannot come a second
        // time.
        frame->post([&boxes, offer = *offer] { boxes.offer_update(offer); });
    }
    // Waits for the second box's result and not just its appearance, since the result is set only
    // when it closes.
    ASSERT_TRUE(pump_until([&] { return answerer.seen().size() >= 2 && answerer.seen()[1].result != wxID_NONE; }));
    EXPECT_EQ(dialog_result, wxID_CANCEL);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(answerer.seen()[1].message, kOfferText);
    EXPECT_FALSE(boxes.pending_update().has_value());
    EXPECT_TRUE(wait_for_spoken("Interactive mode"));
}

TEST_F(UpdateCheckTest, TheFirstRunQuestionHoldsTheOfferUntilItCloses) {
    for (int answer : {wxID_YES, wxID_NO}) {
        SCOPED_TRACE(answer == wxID_YES ? "Yes" : "No");
        close_window();
        // Without the settings folder the next window counts as a first start again, so the
        // question is asked in both rounds.
        fs::remove_all(temp_dir / "config");
        start_boxes = true;
        test::HttpsTestServer server;
        ModalAnswerer answerer(wxID_NONE);
        std::size_t seen_while_open = 0;
        answerer.on_shown([&](wxDialog& box) {
            if (answerer.seen().size() == 1) {
                frame->update_check().on_startup_update_found({"2.1", server.url(INSTALLER)});
                pump_for(milliseconds(100));
                // Still 1 after the pumping means that the offer was held back while the question
                // was open.
                seen_while_open = answerer.seen().size();
                box.EndModal(answer);
            } else {
                box.EndModal(wxID_NO);
            }
        });
        FrameOptions options;
        options.online.http.ca_file = server.ca_file();
        options.online.service_host = server.host();
        open_window(std::move(options));
        ASSERT_TRUE(pump_until([&] { return answerer.seen().size() >= 2 && answerer.seen()[1].result != wxID_NONE; }));
        EXPECT_EQ(seen_while_open, 1u);
        EXPECT_EQ(answerer.seen()[0].title, "First start");
        EXPECT_EQ(answerer.seen()[1].title, "Update");
        EXPECT_EQ(answerer.seen()[1].message, kOfferText);
        // Then what the answer leads to: Yes opens the program catalog.
        const std::size_t dialogs = answer == wxID_YES ? 3u : 2u;
        ASSERT_TRUE(pump_until([&] { return answerer.seen().size() >= dialogs && answerer.seen().back().result != wxID_NONE; }));
        if (answer == wxID_YES) {
            EXPECT_EQ(answerer.seen()[2].title, "Program catalog");
        }
        EXPECT_TRUE(wait_for_spoken("Interactive mode"));
        pump_for(milliseconds(300));
        // Checked after a pause, so that a repeated offer or another box would be noticed.
        EXPECT_EQ(answerer.seen().size(), dialogs);
        EXPECT_FALSE(frame->start_boxes().pending_update().has_value());
    }
}

}  // namespace
}  // namespace tolvan::testing
