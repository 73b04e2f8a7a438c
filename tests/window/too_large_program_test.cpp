// A program too large for the memory map: the editor's text stays the
// user's program. Typed numbered lines edit that text, each attempt to load
// it says again that it does not fit, saving writes all of it (or, as a
// tokenized file, nothing), and once it fits the interpreter holds it again.
#include <fstream>
#include <iterator>
#include <map>

#include "editor/program_saving.h"
#include "editor/program_sync.h"
#include "editor/saved_state.h"
#include "language/bas_format.h"
#include "language/basic_line.h"
#include "language/errors.h"
#include "language/memory_map.h"
#include "language/program_image.h"
#include "language/token_tables.h"
#include "window/support/modal_answerer.h"
#include "window/support/program_loading_fixture.h"

namespace fs = std::filesystem;

namespace tolvan::testing {
namespace {

const std::string kDoesNotFit = "Program is too large to fit into memory map at address 257.";
const std::string kSyncError = "Critical error in sync_program_from_editor: " + kDoesNotFit;

std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string joined_rows(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

// 5,000 lines, about twice what memory holds.
std::vector<std::string> five_thousand_rows() {
    std::vector<std::string> rows;
    for (int n = 10; n <= 50000; n += 10)
        rows.push_back(std::to_string(n) + " PRINT \"LINE " + std::to_string(n) + "\"");
    return rows;
}

// Lines of one size whose image passes the end of memory by less than one
// of them: without any one line the program fits.
std::vector<std::string> just_too_large_rows() {
    std::vector<std::string> rows;
    std::int64_t end = PROGRAM_RAM_BASE + 2;  // the image's end marker
    for (int n = 10; end <= MemoryMap::MEMORY_SIZE; n += 10) {
        rows.push_back(std::to_string(n) + " REM " + std::string(60, 'x'));
        end += static_cast<std::int64_t>(line_token_bytes(text_to_lines(rows.back()).front()).size() +
                                          BAS_RECORD_OVERHEAD);
    }
    return rows;
}

std::map<std::int64_t, TolvanBasicLine> program_of(const std::string& text) {
    std::map<std::int64_t, TolvanBasicLine> program;
    for (TolvanBasicLine& line : text_to_lines(text)) program.insert_or_assign(*line.line_number, std::move(line));
    return program;
}

class TooLargeProgramTest : public ProgramLoadingFixture {
protected:
    // Types a line into the input field and waits for the prompt after it.
    void enter_line(const std::string& text) {
        const int prompts = frame->console().prompts_prepared();
        type_text(text);
        press_key(WXK_RETURN);
        ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > prompts; })) << text;
        pump_for(std::chrono::milliseconds(20));
    }
    std::size_t sync_errors_since(std::size_t from) const {
        std::size_t count = 0;
        for (const std::string& r : requests_since(from))
            if (r.find(kSyncError) != std::string::npos) ++count;
        return count;
    }
    // LOAD of a text file holding `rows`; the load says that it does not fit.
    void load_text(const std::string& name, const std::vector<std::string>& rows) {
        write_bytes(folder / (name + ".txt"), joined_rows(rows));
        const std::size_t from = mark();
        load_command(name);
        ASSERT_TRUE(wait_loaded(from)) << ::testing::PrintToString(requests_since(from));
        ASSERT_EQ(sync_errors_since(from), 1u) << ::testing::PrintToString(requests_since(from));
        ASSERT_EQ(editor_text(), joined_rows(rows));
        ASSERT_TRUE(frame->runs().interpreter()->program_lines.empty());
    }
};

TEST_F(TooLargeProgramTest, TypedNumberedLinesEditTheEditorsTextWhileTheProgramDoesNotFit) {
    open_for_loading();
    std::vector<std::string> rows = five_thousand_rows();
    load_text("big", rows);
    struct Step {
        const char* typed;
        std::function<void(std::vector<std::string>&)> edit;
    };
    const auto at = [](std::vector<std::string>& r, const std::string& row) {
        return std::find(r.begin(), r.end(), row);
    };
    const Step steps[] = {
        {"5 REM NEW", [](auto& r) { r.insert(r.begin(), "5 REM NEW"); }},
        {"20 print \"twenty\"", [&](auto& r) { *at(r, "20 PRINT \"LINE 20\"") = "20 print \"twenty\""; }},
        {"30", [&](auto& r) { r.erase(at(r, "30 PRINT \"LINE 30\"")); }},
        {"25 END", [&](auto& r) { r.insert(at(r, "40 PRINT \"LINE 40\""), "25 END"); }},
        {"60000 END", [](auto& r) { r.push_back("60000 END"); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.typed);
        const std::size_t from = mark();
        enter_line(step.typed);
        step.edit(rows);
        EXPECT_EQ(editor_text(), joined_rows(rows));
        // Still too large: said again, and the interpreter holds no part of it.
        EXPECT_EQ(sync_errors_since(from), 1u) << ::testing::PrintToString(requests_since(from));
        EXPECT_TRUE(frame->runs().interpreter()->program_lines.empty());
        EXPECT_TRUE(frame->saved_state().editor_dirty());
    }
}

TEST_F(TooLargeProgramTest, TheErrorIsSaidAtEachAttemptToLoadItAndNotOnceItFits) {
    open_for_loading();
    std::vector<std::string> rows = just_too_large_rows();
    ASSERT_THROW(build_program_image(program_of(joined_rows(rows))), ValueError);
    load_text("big", rows);

    // A mode switch, a typed LIST and a run each try it again; none of them
    // takes a part of it, or nothing, for the program.
    std::size_t from = mark();
    frame->console().on_set_active_mode("editor");
    frame->console().on_set_active_mode("conversational");
    ASSERT_TRUE(pump_until([&] { return sync_errors_since(from) == 1; }));
    from = mark();
    enter_line("LIST");
    EXPECT_EQ(sync_errors_since(from), 1u) << ::testing::PrintToString(requests_since(from));
    EXPECT_EQ(output_text().find(" REM x"), std::string::npos) << output_text();
    from = mark();
    frame->runs().run_program();
    ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 ERROR: " + kDoesNotFit))
        << ::testing::PrintToString(requests_since(from));
    EXPECT_FALSE(frame->runs().interpreter_is_running());
    EXPECT_TRUE(frame->runs().interpreter()->program_lines.empty());
    EXPECT_EQ(editor_text(), joined_rows(rows));
    // Nothing runs, so the field takes the keys again.
    EXPECT_TRUE(pump_until([&] { return focused(frame->input_field); }));

    // Without its first line it fits: nothing is said, the interpreter
    // holds the rest, and typed lines go their usual way again.
    from = mark();
    enter_line("10");
    rows.erase(rows.begin());
    EXPECT_EQ(editor_text(), joined_rows(rows));
    EXPECT_EQ(frame->runs().interpreter()->program_lines.size(), rows.size());
    frame->console().on_set_active_mode("editor");
    frame->console().on_set_active_mode("conversational");
    enter_line("20");
    EXPECT_FALSE(frame->runs().interpreter()->program_lines.contains(20));
    rows.erase(rows.begin());
    ASSERT_TRUE(pump_until([&] { return editor_text() == joined_rows(rows).substr(0, joined_rows(rows).size() - 1); }));
    EXPECT_EQ(sync_errors_since(from), 0u) << ::testing::PrintToString(requests_since(from));
}

TEST_F(TooLargeProgramTest, CtrlSWritesTheEditorsWholeText) {
    open_for_loading();
    const std::vector<std::string> rows = five_thousand_rows();
    load_text("big", rows);
    enter_line("5 REM NEW");
    const std::size_t from = mark();
    press_key('S', wxMOD_CONTROL);
    ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 Program saved to 'big.txt'."));
    std::string expected = "5 REM NEW\r\n";
    for (const std::string& row : rows) expected += row + "\r\n";
    EXPECT_EQ(file_bytes(folder / "big.txt"), expected);
    EXPECT_FALSE(frame->saved_state().editor_dirty());
}

TEST_F(TooLargeProgramTest, SavingAsATokenizedFileFailsAndWritesNothing) {
    open_for_loading();
    load_text("big", five_thousand_rows());
    enter_line("5 REM NEW");
    const std::string old_bytes = "the old file, whole";
    write_bytes(folder / "big.bas", old_bytes);
    ModalAnswerer answerer(wxID_OK);
    EXPECT_FALSE(frame->program_saving().save_program_to_path(folder / "big.bas"));
    EXPECT_FALSE(frame->program_saving().save_program_to_path(folder / "new.bas"));
    ASSERT_EQ(answerer.seen().size(), 2u);
    for (const ModalAnswerer::Seen& seen : answerer.seen())
        EXPECT_EQ(seen.message, "ERROR saving file: " + kDoesNotFit);
    EXPECT_EQ(file_bytes(folder / "big.bas"), old_bytes);
    EXPECT_FALSE(fs::exists(folder / "new.bas"));
    EXPECT_TRUE(frame->saved_state().editor_dirty());
    EXPECT_EQ(editor_text().rfind("5 REM NEW\n10 PRINT \"LINE 10\"\n", 0), 0u);
}

TEST_F(TooLargeProgramTest, WhicheverLoadOfTheProgramFailedATypedLineEditsTheEditorsText) {
    open_for_loading();
    const std::string big = joined_rows(five_thousand_rows());
    struct Case {
        const char* name;
        std::function<void()> fail;  // a load of `big` that fails
    };
    const Case cases[] = {
        {"a run", [&] {
             set_program(big);
             frame->runs().run_program();
         }},
        {"a mode switch", [&] {
             frame->console().on_set_active_mode("editor");
             set_program(big);
             frame->console().on_set_active_mode("conversational");
         }},
        // The run's text never counted as loaded: the save loads it
        // again, rather than writing what the interpreter held since.
        {"a tokenized save", [&] {
             set_program(big);
             ModalAnswerer answerer(wxID_OK);
             EXPECT_FALSE(frame->program_saving().save_program_to_path(folder / "x.bas"));
             EXPECT_FALSE(fs::exists(folder / "x.bas"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_program("10 PRINT 1");
        frame->program_sync().sync_program_from_editor();
        ASSERT_EQ(frame->runs().interpreter()->program_lines.size(), 1u);
        c.fail();
        pump_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(frame->runs().interpreter()->program_lines.empty());
        EXPECT_EQ(editor_text(), big);
        enter_line("5 REM NEW");
        EXPECT_EQ(editor_text(), "5 REM NEW\n" + big);
    }
}

}  // namespace
}  // namespace tolvan::testing
