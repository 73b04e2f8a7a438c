// A catalog program downloaded from the loopback server and opened: each
// loader with what it says word for word, the load errors read one at a
// time before a run the settings start, the saved state afterwards, a
// failed download, a program the memory cannot hold, and a download that
// ends while a program runs.
#include <algorithm>
#include <fstream>

#include "editor/program_sync.h"
#include "editor/saved_state.h"
#include "online/catalog_download.h"
#include "platform/voice_record.h"
#include "window/support/catalog_fixture.h"
#include "window/support/modal_answerer.h"

namespace tolvan::testing {
namespace {

namespace fs = std::filesystem;

// Said, then stopped by its unsupported commands.
const std::string kCallsText = "10 PRINT \"DONE\"\n20 CALL\n30 FORMAT\n";
// 0x31 is the character "1", the first byte of the plain text served as text.bas. A tokenized file
// starts with 0xC2.
const std::string kNotTokenized = "Error: This is not a valid Tolvan BASIC file. Header ID byte is 0x31, expected 0xC2.";

// The entries differ in what selects a loader: the extension, a query behind it, or no extension
// at all. hello.txt mixes CR LF with a lone CR and holds the byte E8, which is not valid UTF-8 in
// that place. slow.bas holds its answer back so that a run can still be going when it arrives.
nlohmann::json routes() {
    const std::string p = kPrograms;
    const std::string beep = test::latin1_body(beep_end_file());
    return {
        {p + "games/beep.bas", {{"body_latin1", beep}}},
        {p + "calls.bas", {{"body_latin1", test::latin1_body(tokenized(kCallsText))}}},
        {p + "text.bas", {{"body", "10 PRINT 1\r\n"}}},
        {p + "hello.txt", {{"body_latin1", test::latin1_body("10 PRINT \"HI\xE8\"\r\n20 END\r")}}},
        {p + "beep.bas?v=2", {{"body_latin1", beep}}},
        {p + "plain", {{"body", "10 PRINT 2\n"}}},
        {p + "slow.bas", {{"body_latin1", beep}, {"delay", 1}}},
        {kTrack, {{"body", "ok"}}},
    };
}

class CatalogDownloadTest : public CatalogFixture {
protected:
    // Starts the download of `name` and waits until the loader's last word:
    // `last` spoken since `from`.
    void download(const std::string& name, const std::string& last, std::size_t from) {
        // start returns before the program has arrived, so the wait for the last word is what
        // makes the result ready to check. The caller takes the mark before this call, or early
        // speech would be lost.
        frame->catalog_download().start(name);
        ASSERT_TRUE(wait_request_since(from, last, std::chrono::seconds(20))) << ::testing::PrintToString(speech_since(from));
        // Leaves room for speech after the last expected word, which the exact comparisons would
        // then catch.
        pump_for(std::chrono::milliseconds(100));
    }
    // After any catalog load: no name (Save asks for one) and nothing to save.
    void expect_unnamed_and_saved() {
        EXPECT_FALSE(frame->saved_state().current_program_filename().has_value());
        EXPECT_FALSE(frame->saved_state().editor_dirty());
    }
};

TEST_F(CatalogDownloadTest, TokenizedProgramOpenedAnnouncedAndLeftInConversationalMode) {
    open_online(routes());
    show_before("OLD LINE");
    frame->console().on_set_active_mode("editor");
    // Lets the speech of the mode switch pass before the mark, so that it does not appear in the
    // list compared below.
    pump_for(std::chrono::milliseconds(500));
    const std::size_t from = mark();
    download("games/beep.bas", "SPEAK_PURGE Interactive mode", from);
    // The first "Ready" belongs to the load, the second to the return to conversational mode, as
    // the shared ending in the next test shows.
    EXPECT_EQ(speech_since(from), (std::vector<std::string>{"SPEAK_BLOCKING@56 Program loaded from catalog successfully.",
                                                             "SPEAK_PURGE Ready", "SPEAK_PURGE Ready",
                                                             "SPEAK_PURGE Interactive mode"}));
    EXPECT_EQ(editor_text(), kBeepEndText);
    EXPECT_EQ(program_numbers(), (std::vector<std::int64_t>{10, 20}));
    // Editor and interpreter were filled from the same text, so a later check for changes starts
    // from equal sides.
    EXPECT_EQ(frame->saved_state().interpreter_last_loaded_text(), kBeepEndText);
    expect_unnamed_and_saved();
    EXPECT_EQ(frame->console().active_mode(), "conversational");
    EXPECT_TRUE(pump_until([&] { return focused(frame->input_field); }));
    // The old screen is gone; the prompt of the return stands alone.
    EXPECT_TRUE(pump_until([&] { return output_text() == "Ready\n"; })) << output_text();
    EXPECT_EQ(fetched(), std::vector<std::string>{std::string(kPrograms) + "games/beep.bas"});
    ASSERT_TRUE(pump_until([&] { return play_pings().size() == 1; }));
    // The 43 characters end just before the value of uuid, which is left out of the comparison.
    // The slash in the name is sent as %2F.
    EXPECT_EQ(play_pings()[0].substr(0, 43), "action=play_game&data=games%2Fbeep.bas&uuid");
    // The file stays where it was written.
    const auto files = downloaded();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".bas");
    // Compared with the served bytes, so the file holds the tokenized program as it came and not
    // the text made from it.
    EXPECT_EQ(fs::file_size(files[0]), beep_end_file().size());
}

TEST_F(CatalogDownloadTest, EachLoaderSaysItsWordsAndFillsEditorAndInterpreter) {
    struct Case {
        std::string name;
        std::vector<std::string> said;  // between the start and the return
        std::string editor;
        std::vector<std::int64_t> lines;
        std::string extension;
    };
    // The UTF-8 form of U+FFFD, the replacement character. It is what the byte E8 of hello.txt
    // turns into in the editor.
    const std::string fffd = "\xEF\xBF\xBD";
    const std::vector<Case> cases{
        {"text.bas",
         {"SPEAK_BLOCKING@56 Program loaded from catalog with 1 error(s):", "SPEAK_PURGE Ready",
          "SPEAK_PURGE_WITH_HANDLE " + kNotTokenized},
         "", {}, ".bas"},
        {"beep.bas?v=2", {"SPEAK_BLOCKING@56 Program loaded.", "SPEAK_PURGE Ready"}, kBeepEndText, {10, 20}, ".bin"},
        {"/plain", {"SPEAK_BLOCKING@56 Program loaded as text.", "SPEAK_PURGE Ready"}, "10 PRINT 2\n", {}, ".bin"},
        {"hello.txt",
         {"SPEAK_BLOCKING@56 Text program loaded from catalog into the editor.", "SPEAK_PURGE Ready"},
         "10 PRINT \"HI" + fffd + "\"\n20 END\n", {5}, ".txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_online(routes());
        // An earlier program, a breakpoint on it and a line on the screen.
        set_program("5 REM OLD\n");
        frame->program_sync().sync_program_from_editor();
        // All four loaders must drop this breakpoint, even the text loader, which keeps the line
        // it belongs to.
        frame->runs().interpreter()->breakpoints.insert(5);
        show_before("OLD LINE");
        const std::size_t from = mark();
        frame->catalog_download().start(c.name);
        ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Interactive mode", std::chrono::seconds(20)));
        pump_for(std::chrono::milliseconds(100));
        std::vector<std::string> said = c.said;
        // The return to conversational mode says the same two things after every loader, so the
        // table lists just what comes before them.
        said.insert(said.end(), {"SPEAK_PURGE Ready", "SPEAK_PURGE Interactive mode"});
        EXPECT_EQ(speech_since(from), said);
        EXPECT_EQ(editor_text(), c.editor);
        EXPECT_EQ(program_numbers(), c.lines);
        EXPECT_TRUE(frame->runs().interpreter()->breakpoints.empty());
        expect_unnamed_and_saved();
        // The text loader keeps the screen; the others clear it.
        const bool kept = output_text().find("OLD LINE") != std::string::npos;
        // Checks both directions with one comparison: the old line must remain for .txt and be
        // gone for the rest.
        EXPECT_EQ(kept, c.extension == ".txt") << output_text();
        if (c.name == "text.bas") {
            // The screen breaks the long line at its width.
            std::string shown = output_text();
            // Removing the line feeds joins a message broken across rows. It also joins the prompt
            // to its end, which is why "Ready" follows directly in the searched text.
            std::erase(shown, '\n');
            EXPECT_NE(shown.find(" - " + kNotTokenized + "Ready"), std::string::npos) << output_text();
        }
        ASSERT_EQ(downloaded().size(), 1u);
        EXPECT_EQ(downloaded()[0].extension(), c.extension);
        close_window();
        // The files of this row would otherwise be counted in the next one, which expects a single
        // download. The window is closed first and the next row opens its own.
        fs::remove_all(tmp);
        fs::create_directories(tmp);
    }
}

TEST_F(CatalogDownloadTest, ErrorsAreReadOneAtATimeBeforeTheRunTheSettingStarts) {
    RecordingOptions ro;
    // Speech takes time here: at 8 ms a character the first error, 30 characters long, lasts about
    // 240 ms. That leaves a gap in which the second error can be seen not to have been requested.
    ro.ms_per_char = 8.0;
    auto made = std::make_shared<RecordingSpeechPlatform>(ro);
    // The factory below hands out a copy of this platform, so the test reads the requests through
    // the log taken here.
    speech_log = made->log();
    server = std::make_unique<test::HttpsTestServer>(routes());
    FrameOptions options;
    options.make_speech_platform = [made]() -> std::unique_ptr<SpeechPlatform> {
        return std::make_unique<RecordingSpeechPlatform>(*made);
    };
    options.online.http.ca_file = server->ca_file();
    options.online.service_host = server->host();
    open_window(std::move(options));
    // The window is opened by hand in this test, so it also has to wait until the prompts are
    // prepared before anything is measured.
    ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
    Settings settings = *frame->settings();
    settings["run_after_open_from_catalog"] = true;
    settings["suppress_load_errors_after_loading"] = false;
    frame->window_settings().replace_settings(settings);

    const std::size_t from = mark();
    frame->catalog_download().start("calls.bas");
    const std::string first = "Unsupported command on line 20";
    const std::string second = "Unsupported command on line 30";
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE_WITH_HANDLE " + first, std::chrono::seconds(20)));
    // The second error waits for the first to be heard to its end.
    ASSERT_TRUE(pump_until([&] { return output_text().find(" - " + first) != std::string::npos; }));
    // Checked without waiting, while the first error is still being spoken. Neither the speech nor
    // the screen may be ahead of it.
    EXPECT_FALSE(requested_since(from, "SPEAK_PURGE_WITH_HANDLE " + second));
    EXPECT_EQ(output_text().find(" - " + second), std::string::npos);
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE_WITH_HANDLE " + second));
    ASSERT_TRUE(wait_for_spoken("DONE", std::chrono::seconds(20)));
    const std::vector<std::string> said = speech_since(from);
    // Gives the position of a request in the list. One that is missing gives the length of the
    // list, so it cannot pass as coming before another.
    const auto at = [&](const std::string& r) { return std::find(said.begin(), said.end(), r) - said.begin(); };
    // Searched by part of the text, because the request carries more than the printed word.
    const auto done = std::find_if(said.begin(), said.end(), [](const std::string& r) {
                          return r.find("DONE") != std::string::npos;
                      }) - said.begin();
    EXPECT_EQ(said[0], "SPEAK_BLOCKING@56 Program loaded from catalog with 2 error(s):");
    EXPECT_LT(at("SPEAK_PURGE_WITH_HANDLE " + first), at("SPEAK_PURGE_WITH_HANDLE " + second));
    EXPECT_LT(at("SPEAK_PURGE_WITH_HANDLE " + second), done);
    // Heard once each: the screen's line is not spoken again.
    EXPECT_EQ(std::count(said.begin(), said.end(), "SPEAK_PURGE  - " + first), 0);
    EXPECT_TRUE(wait_run_over());
}

TEST_F(CatalogDownloadTest, TheGameProfileRunsTheProgramRightAfterItsAnnouncement) {
    open_online(routes(), [](Settings& s) {
        s["run_after_open_from_catalog"] = true;
        s["suppress_load_errors_after_loading"] = true;
    });
    const std::size_t from = mark();
    frame->catalog_download().start("calls.bas");
    ASSERT_TRUE(wait_for_spoken("DONE", std::chrono::seconds(20)));
    const std::vector<std::string> said = speech_since(from);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said[0], "SPEAK_BLOCKING@56 Program loaded from catalog.");
    for (const std::string& r : said) EXPECT_EQ(r.find("Unsupported"), std::string::npos) << r;
    EXPECT_EQ(output_text().find("Unsupported"), std::string::npos);
    EXPECT_TRUE(wait_run_over());
    // The unsupported lines stay in the program text; only their messages are left out.
    EXPECT_EQ(editor_text(), kCallsText);
}

TEST_F(CatalogDownloadTest, AFailedDownloadShowsTheBoxSendsNoPingAndOpensNothing) {
    struct Case {
        std::string name;
        std::string message;
    };
    open_online(routes());
    // The first name is missing on the server and gives the full message. The second is a complete
    // http address, and just the start of its message is compared.
    const std::vector<Case> cases{
        {"missing.bas", "ERROR downloading from catalog: HTTP error 404"},
        // A program is fetched over https only.
        {server->http_url(std::string(kPrograms) + "games/beep.bas"), "ERROR downloading from catalog: "},
    };
    set_program("5 REM KEPT\n");
    frame->saved_state().mark_editor_saved_state();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t from = mark();
        // Made anew for every row, so the count of boxes starts at zero and one box means one for
        // this download.
        ModalAnswerer answerer(wxID_OK);
        frame->catalog_download().start(c.name);
        ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Interactive mode", std::chrono::seconds(20)));
        ASSERT_EQ(answerer.seen().size(), 1u);
        EXPECT_EQ(answerer.seen()[0].title, "Error");
        EXPECT_EQ(answerer.seen()[0].message.rfind(c.message, 0), 0u) << answerer.seen()[0].message;
        EXPECT_EQ(editor_text(), "5 REM KEPT\n");
    }
    // The absence of a ping is checked after a pause, since one sent late would otherwise be
    // missed.
    pump_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(play_pings().empty());
    // The first file stays behind, empty.
    const auto files = downloaded();
    // One file for each of the two attempts, both without content: the file exists before the
    // first byte has arrived.
    ASSERT_EQ(files.size(), 2u);
    for (const fs::path& file : files) EXPECT_EQ(fs::file_size(file), 0u);
}

TEST_F(CatalogDownloadTest, AProgramTheMemoryCannotHoldIsReportedAndTheWindowGoesOn) {
    // Records with an implausible next address, about 65 KB of them: the
    // reader takes them all, the memory cannot hold their image.
    std::string records;
    for (int n = 1; n <= 990; ++n) {
        // The length is given for a pair of equal bytes that read as the address 257, the number
        // in the message below. The line number follows with its low byte first: 990 is stored as
        // DE 03.
        records += std::string("\x01\x01", 2);
        records += static_cast<char>(n & 0xFF);
        records += static_cast<char>(n >> 8);
        records += '\x8F' + std::string(60, 'x') + '\0';
    }
    // Two zero bytes end the program. They are made by count, because a literal of zero bytes
    // would give an empty string.
    records += std::string(2, '\0');
    std::string file = "\xC2";
    // A record has 66 bytes, so 990 of them and the end mark make 65,342, stored as 3E FF. That
    // still fits the two-byte length, whose limit is 65,535, so the header is valid and the
    // failure comes later, in memory.
    file += static_cast<char>(records.size() & 0xFF);
    file += static_cast<char>(records.size() >> 8);
    file += records;
    nlohmann::json r = routes();
    r[std::string(kPrograms) + "huge.bas"] = {{"body_latin1", test::latin1_body(file)}};
    open_online(r);
    set_program("5 REM KEPT\n");
    const std::size_t from = mark();
    ModalAnswerer answerer(wxID_OK);
    frame->catalog_download().start("huge.bas");
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Interactive mode", std::chrono::seconds(20)));
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].message, "Program is too large to fit into memory map at address 257.");
    // The load failed before the editor was touched, so the earlier program is still there.
    EXPECT_EQ(editor_text(), "5 REM KEPT\n");
    // Still usable: a typed command runs.
    enter_line("PRINT 6*7");
    EXPECT_TRUE(wait_for_spoken("42"));
}

TEST_F(CatalogDownloadTest, ADownloadEndingDuringARunStopsAndJoinsTheRunFirst) {
    open_online(routes());
    set_program("10 GOTO 10\n");
    frame->runs().run_program();
    // The endless loop must really be running before the download starts, or there would be
    // nothing to stop when it ends.
    ASSERT_TRUE(wait_loop_running());
    const std::size_t from = mark();
    frame->catalog_download().start("slow.bas");
    ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 Program loaded from catalog successfully.",
                                   std::chrono::seconds(20)));
    // Read at once, without waiting: by the time the success is announced the old run must already
    // have ended, as the new program replaces the lines it was executing.
    EXPECT_FALSE(frame->runs().interpreter()->run_loop_active());
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Interactive mode"));
    EXPECT_TRUE(wait_run_over());
    EXPECT_EQ(editor_text(), kBeepEndText);
    EXPECT_EQ(program_numbers(), (std::vector<std::int64_t>{10, 20}));
}

}  // namespace
}  // namespace tolvan::testing
