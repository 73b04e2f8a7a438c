#pragma once
// A window ready for loading programs: a programs folder of its own, the
// files tests write into it, and waits for a load to be over.
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "editor/program_loading.h"
#include "window/support/program_run_fixture.h"

namespace tolvan::testing {

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// 10 BEEP / 20 END as the program image writes it, padded to 128 bytes.
inline std::string beep_end_file() {
    std::string bytes = {'\xC2', '\x0E', '\x00', '\x07', '\x01', '\x0A', '\x00', '\x9F', '\x00',
                         '\x0D', '\x01', '\x14', '\x00', '\x80', '\x00', '\x00', '\x00'};
    bytes.append(111, '\x1A');
    return bytes;
}
inline const std::string kBeepEndText = "10 BEEP\n20 END\n";

class ProgramLoadingFixture : public ProgramRunFixture {
protected:
    void open_for_loading() {
        open_ready();
        folder = temp_dir / "programs";
        std::filesystem::create_directories(folder);
        frame->programs_folder = folder;
        frame->interpreter->programs_folder = folder;
    }
    std::string editor_text() const { return frame->editor->GetValue().utf8_string(); }
    std::vector<std::int64_t> program_numbers() const {
        std::vector<std::int64_t> numbers;
        for (const auto& [number, line] : frame->interpreter->program_lines) numbers.push_back(number);
        return numbers;
    }
    // LOAD "name" as the interpreter hands it over, from its own thread.
    void load_command(const std::string& name) {
        std::thread([this, name] { frame->program_loading().handle_load_command(name); }).join();
    }
    // The load is over once the window is back in conversational mode.
    bool wait_loaded(std::size_t from) { return wait_request_since(from, "SPEAK_PURGE Interactive mode"); }
    // The spoken texts of the blocking requests since `from`, in order.
    std::vector<std::string> blocking_since(std::size_t from) const {
        std::vector<std::string> texts;
        const std::string prefix = "SPEAK_BLOCKING@56 ";
        for (const std::string& r : requests_since(from))
            if (r.rfind(prefix, 0) == 0) texts.push_back(r.substr(prefix.size()));
        return texts;
    }
    // The report since `from`: each line spoken by blocking speech (which
    // leaves out the final full stop or colon and leading blanks), in order
    // and nothing else so, and shown as it stands, ending the screen before
    // the prompt that follows it.
    void expect_report(std::size_t from, const std::vector<std::string>& lines) {
        const std::vector<std::string> said = blocking_since(from);
        ASSERT_EQ(said.size(), lines.size()) << ::testing::PrintToString(said);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_FALSE(said[i].empty());
            EXPECT_NE(lines[i].find(said[i]), std::string::npos) << said[i] << " | " << lines[i];
        }
        // The screen breaks long lines at its width: compared without breaks.
        const auto unbroken = [](std::string text) {
            std::erase(text, '\n');
            return text;
        };
        std::string shown;
        for (const std::string& line : lines) shown += line;
        EXPECT_TRUE(pump_until([&] { return unbroken(output_text()).find(shown + "Ready") != std::string::npos; }))
            << output_text();
    }
    // Shows and says `text` and waits until it has been said.
    void show_before(const std::string& text) {
        const std::size_t from = mark();
        frame->display_output(text);
        ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 " + text));
    }
    std::filesystem::path folder;
};

}  // namespace tolvan::testing
