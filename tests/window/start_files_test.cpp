// Whatever ram.dat, the pronunciation map and the Braille table hold, the
// window starts; a language file it cannot use is heard. A ram.dat it cannot
// read is kept as ram.dat.bak before the memory is saved over it at the exit.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>

#include "language/program_dir.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

namespace fs = std::filesystem;

std::string bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

class StartFilesTest : public WindowTest {
protected:
    fs::path data_dir() const { return temp_dir / "config" / "Fendor" / "TolvanBasicInterpreter"; }
    fs::path ram_dat() const { return data_dir() / "ram.dat"; }
    void write(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A program folder like the staged one, but with `name` of its own.
    fs::path program_with(const std::string& name) {
        const fs::path program = temp_dir / "program";
        fs::create_directories(program);
        for (const auto& entry : fs::directory_iterator(TOLVAN_STAGE_DIR)) {
            if (entry.path().filename() != name) fs::create_symlink(entry.path(), program / entry.path().filename());
        }
        set_program_dir_for_tests(program);
        return program;
    }
    void wait_for_prompt() {
        ASSERT_TRUE(pump_until([&] { return output_text().find("Ready") != std::string::npos; })) << output_text();
    }
};

struct HostileFile {
    const char* what;
    // "ram.dat" (the data folder) or a file of the program folder.
    const char* name;
    std::string bytes;
    // Grown (with zero bytes) to this size after writing; 0: as written.
    std::uintmax_t size = 0;
    // Heard once the window runs; none: nothing is said about it.
    std::optional<std::string> heard;
};

// Names the case when a test fails.
void PrintTo(const HostileFile& c, std::ostream* os) { *os << c.what; }

class HostileFileTest : public StartFilesTest, public ::testing::WithParamInterface<HostileFile> {};

TEST_P(HostileFileTest, WindowStarts) {
    const HostileFile& c = GetParam();
    const fs::path path = c.name == std::string("ram.dat") ? ram_dat() : program_with(c.name) / c.name;
    write(path, c.bytes);
    if (c.size) fs::resize_file(path, c.size);
    open_window();
    EXPECT_TRUE(frame->IsShown());
    wait_for_prompt();
    if (c.heard) {
        EXPECT_TRUE(wait_for_spoken(*c.heard)) << output_text();
    }
    EXPECT_EQ(frame->runs().memory_map()->size(), 0u);
}

const std::uintmax_t kHuge = (std::uintmax_t{64} << 20) + 1;

const HostileFile kHostileFiles[] = {
    {"ram_number_too_large", "ram.dat", R"({"1": 1e400, "2": -1e999})", 0, std::nullopt},
    {"ram_nested_deep", "ram.dat", "{\"1\": " + nested(100000) + "}", 0, std::nullopt},
    {"ram_not_utf8", "ram.dat", "{\"1\xFF\": 1}", 0, std::nullopt},
    {"ram_too_large", "ram.dat", "{", kHuge, std::nullopt},
    {"pronunciation_number_too_large", "pronunciation_en.json", R"({" ": 1e400})", 0,
     "WARNING: Cannot load pronunciation file"},
    {"pronunciation_nested_deep", "pronunciation_en.json", nested(100000), 0,
     "WARNING: Cannot load pronunciation file"},
    {"pronunciation_too_large", "pronunciation_en.json", "{", kHuge,
     "The file is too large: more than 262144 bytes."},
    {"pronunciation_not_utf8", "pronunciation_en.json", "{\"\xE8\": \"c\"}", 0,
     "WARNING: Cannot load pronunciation file"},
    {"braille_number_too_large", "braille_en.json",
     R"({"wx_key_map": {"70": "F"}, "key_to_dot_map": {"F": 1e400}, "modes": {"LOWERCASE": {}}, "prefixes": {}})",
     0, "Braille table file"},
    {"braille_nested_deep", "braille_en.json", "{\"modes\": " + nested(100000) + "}", 0, "Braille table file"},
    {"braille_key_code_too_large", "braille_en.json",
     R"({"wx_key_map": {"99999999999999999999": "F"}, "key_to_dot_map": {"F": "1"}, "modes": {"LOWERCASE": {}},
         "prefixes": {}})",
     0, "braille_en.json"},
    {"braille_too_large", "braille_en.json", "{", kHuge, "The file is too large: more than 262144 bytes."},
};

INSTANTIATE_TEST_SUITE_P(Files, HostileFileTest, ::testing::ValuesIn(kHostileFiles),
                         [](const ::testing::TestParamInfo<HostileFile>& info) { return info.param.what; });

// The memory is saved at the exit; a ram.dat that could not be read is kept
// first, byte for byte, also when ram.dat links to it.
TEST_F(StartFilesTest, RamDatThatCannotBeReadIsKeptAsBakAtTheExit) {
    const std::string damaged = "{\"1\": 2,, \xC4\x8D}";
    const fs::path linked = temp_dir / "elsewhere" / "memory.json";
    write(linked, damaged);
    fs::create_directories(data_dir());
    fs::create_symlink(linked, ram_dat());
    open_window();
    wait_for_prompt();
    EXPECT_EQ(frame->runs().memory_map()->size(), 0u);
    close_window();
    EXPECT_EQ(bytes_of(data_dir() / "ram.dat.bak"), damaged);
    EXPECT_FALSE(fs::is_symlink(data_dir() / "ram.dat.bak"));
    EXPECT_EQ(bytes_of(ram_dat()), "{}") << "the memory is saved over it";
}

TEST_F(StartFilesTest, GoodOrMissingRamDatIsNotBackedUp) {
    for (const std::optional<std::string>& stored : {std::optional<std::string>(R"({"5": 6})"),
                                                    std::optional<std::string>()}) {
        fs::remove(ram_dat());
        if (stored) write(ram_dat(), *stored);
        open_window();
        wait_for_prompt();
        EXPECT_EQ(frame->runs().memory_map()->size(), stored ? 1u : 0u);
        close_window();
        EXPECT_FALSE(fs::exists(data_dir() / "ram.dat.bak")) << stored.value_or("no file");
        EXPECT_EQ(bytes_of(ram_dat()), stored.value_or("{}"));
    }
}

}  // namespace
}  // namespace tolvan::testing
