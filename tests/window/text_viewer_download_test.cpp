// The text viewer's download against the loopback HTTPS server: which
// address each name fetches (the requests asserted in order), the decoded
// text or the failure shown and spoken, time-outs, and closing while a
// download stalls.
#include <wx/textctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "window/logic/text_download.h"
#include "dialogs/text_viewer_dialog.h"
#include "online/online_services.h"
#include "speech/request_trace.h"
#include "support/https_test_server.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// A text_url without a scheme is fetched from below this path on the service host. The expected
// paths are built from it too, so "missing.txt" must show up in the log as
// /tolvan/interpreter/programs/missing.txt.
constexpr const char* PROGRAMS = "/tolvan/interpreter/programs/";
// The size is 16,777,216 bytes. big.txt serves one byte more, the smallest body that must be
// refused, so an off-by-one in the limit shows.
constexpr std::size_t SIXTEEN_MIB = 16u * 1024 * 1024;

// The body holds raw bytes such as 0x80, which alone are not valid UTF-8, while nlohmann::json
// expects its strings to be UTF-8 when it writes them out.
std::string latin1(const std::string& bytes) { return test::latin1_body(bytes); }

nlohmann::json routes() {
    const std::string p = PROGRAMS;
    return {
        // Kamenicky with the old machine's line end (CR 0x1A LF) and separator.
        {p + "my%20game/read%20me.txt", {{"body_latin1", latin1("\x80ten\xA1\r\x1A\nkonec\x18hry")}}},
        {"/Docs/Upper%20Case.TXT", {{"body", "Upper case\r\nsecond"}}},
        {"/plain.txt", {{"body", "plain http"}}},
        {"/up.txt", {{"redirect", "{https}/Docs/Upper%20Case.TXT"}}},
        {p + "moved.txt", {{"redirect", "{http}/plain.txt"}}},
        {p + "big.txt", {{"body_size", SIXTEEN_MIB + 1}}},
        {p + "stalled.txt", {{"body", "never all of it"}, {"stall_after", 3}}},
        {p + "silent.txt", {{"delay", 3600}}},
    };
}

// Each test takes the requests off the fixture's own queues, except the last one, which reads
// through a main window. Viewers are locals of the tests, so they are gone before the queues, the
// client and the server are.
class TextViewerDownloadTest : public WindowTest {
protected:
    // Building the viewer sends no request yet; the download starts when events are pumped.
    // Without a host the loopback server's own is used, and the client is shared with the fixture
    // so that a test can watch its use count.
    std::unique_ptr<TextViewerDialog> open(const std::string& text_url, bool auto_read = false,
                                           HttpOptions options = instruction_text_options(),
                                           std::optional<std::string> host = std::nullopt) {
        TextDownload download{text_url, client, host ? *host : server.host(), options};
        return std::make_unique<TextViewerDialog>(nullptr, "Instructions", speech, interrupt, sounds, nullptr,
                                                  auto_read, std::move(download));
    }
    // Events are pumped between the polls, because the finished download reaches the viewer
    // through them. The result is empty when `limit` passes without a request.
    std::optional<SpeechRequest> next_request(milliseconds limit) {
        std::optional<SpeechRequest> got;
        pump_until([&] { return (got = speech.try_get()).has_value(); }, limit);
        return got;
    }
    // The paths the server was asked for since the last call, in order.
    std::vector<std::string> new_paths() {
        std::vector<std::string> paths;
        const auto log = server.requests();
        // Entries before seen_ were returned by an earlier call. A redirect that is followed adds
        // an entry for each hop, from the plain and the HTTPS port alike.
        for (std::size_t i = seen_; i < log.size(); ++i) {
            EXPECT_EQ(log[i].method, "GET") << log[i].path;
            EXPECT_FALSE(log[i].header("Cookie").has_value()) << log[i].path;
            EXPECT_FALSE(log[i].header("Authorization").has_value()) << log[i].path;
            paths.push_back(log[i].path);
        }
        // Moving the mark to the end keeps one case's requests out of the next one's list.
        seen_ = log.size();
        return paths;
    }

    // The server must stay declared before the client: members are initialised in this order, and
    // the client's configuration asks the server for its CA file.
    test::HttpsTestServer server{routes()};
    std::shared_ptr<const HttpClient> client = std::make_shared<const HttpClient>(HttpClientConfig{server.ca_file()});
    SpeechQueue speech;
    SoundQueue sounds;
    Event interrupt;
    // How many entries of the server's log new_paths() has returned so far.
    std::size_t seen_ = 0;
};

TEST_F(TextViewerDownloadTest, ShowsAndSpeaksTheDownloadedTextOrTheFailure) {
    // The scheme is in capitals to check that it is recognised in any letter case.
    const std::string https = "HTTPS://127.0.0.1:" + std::to_string(server.port());
    const std::string http = "http://127.0.0.1:" + std::to_string(server.http_port());
    const std::string p = PROGRAMS;
    // One second of silence ends the two stalling cases, well inside the 20 s the loop waits for
    // the first request.
    HttpOptions short_idle = instruction_text_options();
    short_idle.idle_timeout_s = 1;
    // The members with defaults come last, so most rows can end after first_request.
    struct Case {
        const char* what;
        std::string text_url;
        std::string shown;
        std::vector<std::string> paths;
        std::string first_request;  // "": the shown text's first row, by SPEAK_PURGE
        bool auto_read = false;
        std::optional<std::string> host = std::nullopt;
        HttpOptions options = instruction_text_options();
        // Set where only the start of the message is fixed. The speech is then compared with the
        // whole text shown, and first_request stays empty.
        bool shown_is_prefix = false;
    };
    // In the first case the blanks around the name and both slashes are dropped, and the inner
    // blanks become %20 below PROGRAMS. In its body 0x80 and 0xA1 become the letters of the first
    // row, CR 0x1A LF becomes one line break and 0x18 a blank, which leaves two rows.
    const std::vector<Case> cases = {
        {"a name with blanks around, leading slashes and a blank inside", "  //my game/read me.txt \t",
         "\xC4\x8Cten\xC3\xAD\nkonec hry", {p + "my%20game/read%20me.txt"}, "SPEAK_PURGE \xC4\x8Cten\xC3\xAD"},
        {"a full https address in capitals", " " + https + "/Docs/Upper Case.TXT", "Upper case\nsecond",
         {"/Docs/Upper%20Case.TXT"}, "SPEAK_PURGE Upper case"},
        {"a plain http address", http + "/plain.txt", "plain http", {"/plain.txt"}, "SPEAK_PURGE plain http"},
        {"a redirect from http to https", http + "/up.txt", "Upper case\nsecond",
         {"/up.txt", "/Docs/Upper%20Case.TXT"}, "SPEAK_PURGE Upper case"},
        {"a redirect from https to http is not followed", "moved.txt",
         "Error loading file: Only HTTPS addresses can be downloaded.", {p + "moved.txt"},
         "SPEAK_PURGE Error loading file: Only HTTPS addresses can be downloaded."},
        {"a missing file", "/missing.txt", "Error loading file: HTTP error 404", {p + "missing.txt"},
         "SPEAK_PURGE Error loading file: HTTP error 404"},
        {"a missing file read aloud", "missing.txt", "Error loading file: HTTP error 404", {p + "missing.txt"},
         "SPEAK_PURGE_WITH_HANDLE Error loading file: HTTP error 404", true},
        {"a body over 16 MiB is no partial text", "big.txt", "Error loading file: Response too large",
         {p + "big.txt"}, "SPEAK_PURGE Error loading file: Response too large"},
        {"a server that stalls mid-body", "stalled.txt", "Error loading file: Timeout was reached",
         {p + "stalled.txt"}, "SPEAK_PURGE Error loading file: Timeout was reached", false, std::nullopt,
         short_idle},
        {"a server that never answers", "silent.txt", "Error loading file: Timeout was reached",
         {p + "silent.txt"}, "SPEAK_PURGE Error loading file: Timeout was reached", false, std::nullopt,
         short_idle},
        {"an unreachable host", "https://127.0.0.1:1/x.txt", "Error loading file: Could not connect to the server.",
         {}, "", false, std::nullopt, instruction_text_options(), true},
        {"the service host that never resolves", "x.txt",
         "Error loading file: Could not resolve host: tolvan-basic.invalid", {},
         "SPEAK_PURGE Error loading file: Could not resolve host: tolvan-basic.invalid", false,
         "tolvan-basic.invalid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto viewer = open(c.text_url, c.auto_read, c.options, c.host);
        // The first request comes only after the text or the failure is in the control, so the
        // control can be read right after it.
        const auto first = next_request(seconds(20));
        ASSERT_TRUE(first.has_value());
        const std::string shown = viewer->text_ctrl()->GetValue().utf8_string();
        if (c.shown_is_prefix) {
            EXPECT_EQ(shown.substr(0, c.shown.size()), c.shown);
            // A failure is a single row, so the row spoken is the entire text shown.
            EXPECT_EQ(describe_speech_request(*first), "SPEAK_PURGE " + shown);
        } else {
            EXPECT_EQ(shown, c.shown);
            EXPECT_EQ(describe_speech_request(*first), c.first_request);
        }
        // Reading puts the caret on the row's second character.
        EXPECT_EQ(viewer->text_ctrl()->GetInsertionPoint(), c.auto_read ? 1 : 0);
        // An empty list is checked as well: for the two hosts that cannot be reached it shows that
        // the loopback server was not asked instead.
        EXPECT_EQ(new_paths(), c.paths);
    }
}

// Nothing is shown or spoken while the text loads; closing (the Close path,
// or the opener destroying the viewer) cancels the download: its thread lets
// go of the client within about a second instead of the 15 s time-out, and
// nothing reaches the viewer afterwards.
TEST_F(TextViewerDownloadTest, ClosingWhileADownloadStallsLeavesNothingRunning) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "closed");
        auto viewer = open("stalled.txt");
        // Taken before any event runs, so it counts the fixture's and the viewer's references but
        // none of a running download.
        const long held_by_viewer = client.use_count();
        // Loading begins once the viewer's events run.
        ASSERT_TRUE(pump_until([&] { return server.requests().size() > seen_; }, seconds(10)));
        EXPECT_EQ(new_paths(), std::vector<std::string>{std::string(PROGRAMS) + "stalled.txt"});
        // The request is running on its own thread while the GUI thread is free.
        ASSERT_TRUE(pump_until([&] { return client.use_count() > held_by_viewer; }, seconds(5)));
        // The server has begun its answer and stalled, yet neither a part of the text nor a
        // message may come out.
        EXPECT_FALSE(next_request(milliseconds(300)).has_value());
        EXPECT_TRUE(viewer->text_ctrl()->GetValue().empty());

        if (destroy) {
            viewer.reset();
            // The viewer's own reference goes along with the download's, hence one less than
            // before. The 5 s limit is shorter than the 15 s time-out, so a download that merely
            // timed out would not pass.
            EXPECT_TRUE(pump_until([&] { return client.use_count() == held_by_viewer - 1; }, seconds(5)));
        } else {
            viewer->close();
            // The closed viewer still exists and keeps its reference; only the download's has to
            // go.
            EXPECT_TRUE(pump_until([&] { return client.use_count() == held_by_viewer; }, seconds(5)));
        }
        // A cancelled download must not be announced as a failure either.
        EXPECT_FALSE(next_request(milliseconds(300)).has_value());
        // After reset() the pointer is empty, so the text can be looked at only in the closed
        // viewer.
        if (viewer) {
            EXPECT_TRUE(viewer->text_ctrl()->GetValue().empty());
        }
    }
}

// As an opener will: the window's own client and service host, the window's
// speech worker, continuous reading of the downloaded text.
TEST_F(TextViewerDownloadTest, ReadsADownloadThroughTheWindowsSpeechWorker) {
    // The CA file and the host have to be set before the window opens, since the download below
    // uses the client and the host the window made from them.
    FrameOptions options;
    options.online.http.ca_file = server.ca_file();
    options.online.service_host = server.host();
    open_window(std::move(options));
    ASSERT_TRUE(wait_for_request("SPEAK_BLOCKING@56 Tolvan Basic Interpreter\nReady"));
    pump_for(milliseconds(150));
    // The window's greeting lies before this index; what follows it belongs to the viewer.
    const std::size_t from = requests().size();
    TextDownload download{"my game/read me.txt", frame->online().http_client(), frame->online().host(),
                          instruction_text_options()};
    TextViewerDialog viewer(frame, "Instructions", *frame->tts_queue, frame->dialog_interrupt_event(),
                            frame->sound_queue, frame->pronunciation_map(), true, std::move(download));
    // Asking for two new requests as well as the end of reading keeps the wait from ending before
    // both rows have been put.
    ASSERT_TRUE(pump_until([&] { return !viewer.reading() && requests().size() > from + 1; }, seconds(20)));
    // Leaves time for a surplus request to turn up, which the exact comparison below would then
    // catch.
    pump_for(milliseconds(200));
    const std::vector<std::string> all = requests();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(from), all.end()),
              (std::vector<std::string>{"SPEAK_PURGE_WITH_HANDLE \xC4\x8Cten\xC3\xAD",
                                        "SPEAK_PURGE_WITH_HANDLE konec hry"}));
    EXPECT_TRUE(wait_for_spoken("konec hry"));
    // The window's start ping may be logged too (a POST), and the update
    // check's version file.
    std::vector<std::string> gets;
    for (const auto& r : server.requests()) {
        if (r.method == "GET" && r.path != "/tolvan/interpreter/version.txt") gets.push_back(r.path);
    }
    // The full list is compared, so fetching the text twice would fail too.
    EXPECT_EQ(gets, std::vector<std::string>{std::string(PROGRAMS) + "my%20game/read%20me.txt"});
}

}  // namespace
}  // namespace tolvan::testing
