// The settings the window loads at start-up: a first start writes the file
// with a voice for the interface language, a stored file is used as it is,
// and the programs folder is made.
#include <filesystem>
#include <fstream>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>

#include "settings/window_settings.h"
#include "settings_store/default_settings.h"
#include "settings_store/settings_file.h"
#include "window/support/modal_answerer.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

namespace fs = std::filesystem;

class SettingsLoadTest : public WindowTest {
protected:
    fs::path settings_path() const { return temp_dir / "config" / "Fendor" / "TolvanBasicInterpreter" / "settings.json"; }
    void write_settings(const std::string& bytes) {
        fs::create_directories(settings_path().parent_path());
        std::ofstream(settings_path(), std::ios::binary) << bytes;
    }
    std::string read_settings() const {
        std::ifstream in(settings_path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string greeting_voice() {
        EXPECT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
        const auto calls = speech_log->calls();
        for (const auto& call : calls)
            if (!call.text.empty()) return call.voice;
        return {};
    }
};

TEST_F(SettingsLoadTest, FirstStartWritesTheDefaultsWithAVoiceForTheLanguage) {
    open_window();
    EXPECT_TRUE(frame->window_settings().is_first_run());
    const Settings stored = Settings::parse(read_settings());
    std::vector<std::string> keys;
    for (auto it = stored.begin(); it != stored.end(); ++it) keys.push_back(it.key());
    std::vector<std::string> expected;
    const Settings defaults = default_settings("");
    for (auto it = defaults.begin(); it != defaults.end(); ++it) expected.push_back(it.key());
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(stored["last_run_version"], "2.0");
    EXPECT_EQ(stored["first_run_after_update"], false);
    EXPECT_EQ(stored["user_id"].get<std::string>().size(), 36u);
    // The recording backend's default voice is English; Czech is the
    // interface language when none is stored.
    EXPECT_EQ(stored["voice_name"], "record:cs");
    EXPECT_EQ(*frame->settings(), stored);
    EXPECT_EQ(greeting_voice(), "record:cs");
    EXPECT_TRUE(fs::is_directory(frame->window_settings().programs_folder())) << frame->window_settings().programs_folder();
    EXPECT_EQ(stored["programs_folder"], frame->window_settings().programs_folder().string());
    EXPECT_EQ(frame->runs().interpreter()->programs_folder, frame->window_settings().programs_folder());
}

TEST_F(SettingsLoadTest, StoredFileIsUsedAndKept) {
    const fs::path folder = temp_dir / "Programy \xC4\x8D" / "nested";
    const std::string bytes = "\xEF\xBB\xBF{\"language\": \"sk\", \"voice_rate\": 15, \"zeta\": [\"x\"], "
                              "\"user_id\": \"id-1\", \"last_run_version\": \"2.0\", \"voice_name\": \"record:sk\", "
                              "\"programs_folder\": \"" + folder.string() + "\"}";
    write_settings(bytes);
    open_window();
    EXPECT_FALSE(frame->window_settings().is_first_run());
    const SettingsSnapshot s = frame->settings();
    EXPECT_EQ((*s)["language"], "sk");
    EXPECT_EQ((*s)["voice_rate"], 15);
    EXPECT_EQ((*s)["zeta"], Settings::array({"x"}));
    EXPECT_EQ((*s)["voice_pitch"], 10);
    EXPECT_EQ(read_settings(), bytes) << "nothing changed, so nothing was saved";
    EXPECT_FALSE(fs::exists(settings_path().string() + ".bak"));
    // The stored voice is installed and speaks the interface language.
    EXPECT_EQ(greeting_voice(), "record:sk");
    EXPECT_EQ(frame->window_settings().programs_folder(), folder);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(frame->runs().interpreter()->programs_folder, folder);

    // A folder changed later (the settings dialog) is made and used at once.
    const fs::path changed = temp_dir / "other" / "programs";
    Settings edited = *frame->settings();
    edited["programs_folder"] = changed.string();
    frame->window_settings().replace_settings(std::move(edited));
    frame->window_settings().apply_settings();
    EXPECT_TRUE(fs::is_directory(changed));
    EXPECT_EQ(frame->window_settings().programs_folder(), changed);
    EXPECT_EQ(frame->runs().interpreter()->programs_folder, changed);
}

// The voice follows the interface language: a stored voice of another
// language (the one of the language the user left, or a language stored by
// hand) gives way to a voice of the interface language, and the file keeps
// it; a voice of the interface language is the user's own and stays.
TEST_F(SettingsLoadTest, TheVoiceFollowsTheInterfaceLanguage) {
    struct Case {
        const char* language;  // nullptr: no key
        const char* stored;
        const char* heard;
        bool saved;  // the file then names the heard voice
    };
    const Case cases[] = {
        {"sk", "record:cs", "record:sk", true},
        {"es", "record:cs", "record:es", true},
        {"en", "record:sk", "record:en", true},
        {nullptr, "record:es", "record:cs", true},
        {"de", "record:en", "record:cs", true},  // not a language of ours: Czech is in force
        {"sk", "record:sk", "record:sk", false},
        {"es", "Recorded Spanish", "record:es", false},  // an older file's description
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.language ? c.language : "none") << " " << c.stored);
        std::string bytes = R"({"user_id": "u", "last_run_version": "2.0", "voice_name": ")" + std::string(c.stored) + "\"";
        if (c.language) bytes += R"(, "language": ")" + std::string(c.language) + "\"";
        bytes += "}";
        write_settings(bytes);
        open_window();
        EXPECT_EQ(greeting_voice(), c.heard);
        if (c.saved) {
            EXPECT_EQ(Settings::parse(read_settings())["voice_name"], c.heard);
            EXPECT_EQ(frame->settings()->at("voice_name"), c.heard);
        } else {
            EXPECT_EQ(read_settings(), bytes) << "kept, so not saved";
        }
        close_window();
    }
}

TEST_F(SettingsLoadTest, DamagedFileIsReportedInTheErrorBoxThenReplaced) {
    write_settings("[]");
    ModalAnswerer answerer(wxID_OK);
    open_window();
    ASSERT_FALSE(answerer.seen().empty());
    EXPECT_EQ(answerer.seen().front().message,
              "Error reading settings, using default values: The file does not hold a JSON object.");
    EXPECT_FALSE(frame->window_settings().is_first_run());
    EXPECT_EQ(Settings::parse(read_settings()).size(), 20u);
    std::ifstream backup(settings_path().string() + ".bak");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(backup), std::istreambuf_iterator<char>()), "[]");
    EXPECT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; })) << "the start goes on";
}

TEST_F(SettingsLoadTest, ProgramsFolderThatCannotBeMadeIsReportedAndTheStartGoesOn) {
    const fs::path blocker = temp_dir / "blocker";
    std::ofstream(blocker) << "a file, not a folder";
    const fs::path folder = blocker / "programs";
    write_settings(R"({"user_id": "u", "last_run_version": "2.0", "voice_name": "record:en", "programs_folder": ")" +
                   folder.string() + "\"}");
    ModalAnswerer answerer(wxID_OK);
    open_window();
    ASSERT_FALSE(answerer.seen().empty());
    EXPECT_EQ(answerer.seen().front().message,
              "Cannot create the programs folder " + folder.string() + ": Not a directory");
    EXPECT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; })) << "the start goes on";
    EXPECT_EQ(frame->window_settings().programs_folder(), folder);
}

// Whatever settings.json holds, the window starts; a damaged file is heard
// in the error box and kept as settings.json.bak.
struct HostileSettings {
    const char* what;
    std::string bytes;
    // The damage the box names; none: the file is used and no box shows.
    std::optional<std::string> damage;
    // When set, the file is made this long (its bytes then begin it).
    std::uintmax_t size = 0;
};

// Names the case when a test fails.
void PrintTo(const HostileSettings& c, std::ostream* os) { *os << c.what; }

class HostileSettingsTest : public SettingsLoadTest, public ::testing::WithParamInterface<HostileSettings> {};

TEST_P(HostileSettingsTest, WindowStartsAndDamageIsHeard) {
    const HostileSettings& c = GetParam();
    write_settings(c.bytes);
    if (c.size) fs::resize_file(settings_path(), c.size);
    ModalAnswerer answerer(wxID_OK);
    open_window();
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; })) << "the start goes on";
    const std::string backup = settings_path().string() + ".bak";
    if (!c.damage) {
        for (const auto& box : answerer.seen()) ADD_FAILURE() << "a box: " << box.message;
        EXPECT_FALSE(fs::exists(backup));
        return;
    }
    const std::string message = "Error reading settings, using default values: " + *c.damage;
    ASSERT_FALSE(answerer.seen().empty());
    EXPECT_EQ(answerer.seen().front().message, message);
    EXPECT_TRUE(wait_for_spoken(message));
    if (c.size) {
        EXPECT_EQ(fs::file_size(backup), c.size);
    } else {
        std::ifstream kept(backup, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), c.bytes);
    }
    EXPECT_EQ(Settings::parse(read_settings()).size(), 20u) << "the defaults replace the file";
}

const HostileSettings kHostileSettings[] = {
    {"number_too_large", R"({"x": 1e400})", "The file is not valid JSON (line 1, column 7)."},
    {"voice_rate_too_small", R"({"voice_rate": -1e999})", "The file is not valid JSON (line 1, column 16)."},
    {"number_in_a_list", R"({"catalog_last_seen_ids": [1, 1E+309]})",
     "The file is not valid JSON (line 1, column 31)."},
    {"list", "[]", "The file does not hold a JSON object."},
    {"not_utf8", "{\"programs_folder\": \"\xE8\"}", "The file is not UTF-8 text."},
    {"nul_byte", std::string("{}\0", 3), "The file holds a NUL byte, which is not JSON text."},
    {"nested_deep", std::string(5000, '[') + std::string(5000, ']'), "The file is not valid JSON (line 1, column 65)."},
    {"cut_short", "{\"voice_rate\": ", "The file is not valid JSON (line 1, column 16)."},
    {"too_large", "{\"a\": \"", "The file is too large: more than " + std::to_string(MAX_SETTINGS_FILE_BYTES) + " bytes.",
     MAX_SETTINGS_FILE_BYTES + 1},
    // What the writer makes of a large catalog is no damage.
    {"large_file_of_ours", "{\"a\": \"" + std::string(300000, 'x') + "\"}", std::nullopt},
    // Values of the wrong type or out of range are no damage: each reader
    // takes its default.
    {"wrong_types",
     R"({"voice_rate": "fast", "voice_pitch": [], "voice_volume": {}, "sound_volume": null, "language": 5,
         "voice_name": 12, "voice_enabled": "yes", "sounds_enabled": 0, "programs_folder": 3, "user_id": [1],
         "last_run_version": {}, "first_run_after_update": "true", "check_updates_on_start": [],
         "after_run_action": 1, "catalog_last_seen_ids": "x", "update_channel": false})",
     std::nullopt},
    {"huge_numbers",
     R"({"voice_rate": 1e308, "voice_pitch": -1e308, "voice_volume": 1.7e308, "sound_volume": -1e308,
         "user_id": "u", "last_run_version": "2.0", "voice_name": "record:en"})",
     std::nullopt},
    {"big_list", "{\"catalog_last_seen_ids\": [" + [] {
         std::string items = "0";
         for (int i = 0; i < 50000; ++i) items += ",1";
         return items;
     }() + "], \"user_id\": \"u\", \"last_run_version\": \"2.0\", \"voice_name\": \"record:en\"}",
     std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Files, HostileSettingsTest, ::testing::ValuesIn(kHostileSettings),
                         [](const ::testing::TestParamInfo<HostileSettings>& info) { return info.param.what; });

}  // namespace
}  // namespace tolvan::testing
