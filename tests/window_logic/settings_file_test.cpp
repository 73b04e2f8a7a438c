// Loading settings.json at start-up: defaults under the stored values, the
// first start, damaged files (kept as .bak), the user id, the version
// tracking, and the atomic save in the stored layout.
#include "settings_store/settings_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/logic/startup_language.h"
#include "language/lang.h"
#include "online/logic/catalog_json.h"
#include "online/logic/catalog_seen_ids.h"

namespace tolvan {
namespace {

namespace fs = std::filesystem;

// Checks what load_settings_file returns for a path, a default programs folder and a running
// version, and what save_settings_file then leaves on disk. Tests write raw bytes to file_, load
// them, and look at the merged settings, the error and the flags is_first_run and needs_save. A
// load may copy or move a damaged file to a backup name, but new contents reach file_ only through
// save_settings_file. The keys here stand in the order a load must give them, so adding, removing
// or moving a default means changing this list too.
const std::vector<std::string> DEFAULT_KEYS = {
    "programs_folder",       "voice_enabled",        "voice_name",
    "voice_rate",            "voice_pitch",          "voice_volume",
    "sounds_enabled",        "sound_volume",         "last_run_version",
    "first_run_after_update", "check_updates_on_start", "update_channel",
    "run_after_open_from_catalog", "suppress_load_errors_after_loading", "announce_running_on_start",
    "after_run_action",      "set_conversational_after_run", "catalog_last_seen_ids",
    "collect_analytics",     "user_id"};

// Collects the keys in iteration order, so comparing the result with DEFAULT_KEYS checks their
// positions as well as their presence.
std::vector<std::string> keys_of(const Settings& s) {
    std::vector<std::string> keys;
    for (auto it = s.begin(); it != s.end(); ++it) keys.push_back(it.key());
    return keys;
}

// Accepts only a JSON string in the lower-case text form of a random UUID: 36 characters, hyphens
// at 8, 13, 18 and 23, hexadecimal digits elsewhere. The type test comes first because get_ref on
// a value of another type would throw instead of giving false.
bool is_uuid4(const Settings& v) {
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    if (s.size() != 36) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    // Index 14 opens the third group and holds the version, 4. Index 19 opens the fourth group,
    // whose top two bits are fixed to 10, which leaves 8, 9, a or b. In
    // 0b1e2f3a-4c5d-4e6f-8a9b-0c1d2e3f4a5b these are the 4 of 4e6f and the 8 of 8a9b. The size
    // test above makes both indexes valid.
    return s[14] == '4' && (s[19] == '8' || s[19] == '9' || s[19] == 'a' || s[19] == 'b');
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected error texts are English, so the interface language is fixed before a load
        // can produce one.
        set_language("en");
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Tests within one process share the path, so the folder is emptied here as well
        // as in TearDown; this also clears what an aborted run may have left.
        dir_ = fs::temp_directory_path() / ("tolvan-settings-file-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "settings.json";
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The stream is a temporary and closes at the end of the statement, so the bytes are in the
    // file before the next load.
    void write(const std::string& bytes) { std::ofstream(file_, std::ios::binary | std::ios::trunc) << bytes; }
    // Returns the raw bytes, so damaged contents, NUL bytes among them, compare exactly. A file
    // that cannot be opened gives an empty string; where absence matters, the tests ask
    // fs::exists.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Keeps the default folder and the running version constant: a stored last_run_version of
    // "2.0" is the one that counts as unchanged.
    SettingsLoad load() { return load_settings_file(file_, "/home/u/Documents/Tolvan Basic", "2.0"); }

    fs::path dir_;
    fs::path file_;
};

// Two starts in a row: the first finds no file and must ask for a save, the second reads what was
// saved and must not. The second stays quiet only if the id made by the first was stored and taken
// back, since a newly made id asks for a save.
TEST_F(SettingsFileTest, FirstStartGivesTheTwentyDefaultsWithIdAndVersion) {
    const SettingsLoad first = load();
    EXPECT_TRUE(first.is_first_run);
    EXPECT_TRUE(first.needs_save);
    EXPECT_FALSE(first.error);
    EXPECT_EQ(keys_of(first.settings), DEFAULT_KEYS);
    EXPECT_TRUE(is_uuid4(first.settings["user_id"])) << first.settings["user_id"];
    EXPECT_EQ(first.settings["last_run_version"], "2.0");
    EXPECT_EQ(first.settings["first_run_after_update"], false);
    EXPECT_EQ(first.settings["programs_folder"], "/home/u/Documents/Tolvan Basic");
    EXPECT_FALSE(fs::exists(file_)) << "the load itself writes nothing";

    save_settings_file(file_, first.settings);
    const SettingsLoad second = load();
    EXPECT_FALSE(second.is_first_run);
    EXPECT_FALSE(second.needs_save) << "nothing changed at the second start";
    EXPECT_EQ(second.settings, first.settings);
    // Parses the file directly, without the merge a load does, because a load would restore the
    // default order even if the save had written another one.
    EXPECT_EQ(keys_of(Settings::parse(read(file_))), DEFAULT_KEYS);
}

// Three defaults are stored here, voice_rate, user_id and last_run_version; they move to their
// default positions and the other seventeen are filled in. The remaining keys follow as zeta,
// language, alpha, as they stand in the file.
TEST_F(SettingsFileTest, StoredValuesTakeTheDefaultPositionsAndUnknownKeysFollowInFileOrder) {
    write(R"({"zeta": [1, 2], "voice_rate": 15, "language": "sk", "user_id": "kept-id", "alpha": null,
              "last_run_version": "2.0"})");
    const SettingsLoad l = load();
    EXPECT_FALSE(l.is_first_run);
    EXPECT_FALSE(l.error);
    EXPECT_FALSE(l.needs_save) << "a partial file is completed only when something saves it";
    std::vector<std::string> expected = DEFAULT_KEYS;
    expected.insert(expected.end(), {"zeta", "language", "alpha"});
    EXPECT_EQ(keys_of(l.settings), expected);
    EXPECT_EQ(l.settings["voice_rate"], 15);
    EXPECT_EQ(l.settings["voice_pitch"], 10);
    EXPECT_EQ(l.settings["user_id"], "kept-id");
    EXPECT_EQ(l.settings["zeta"], Settings::array({1, 2}));
    // A stored null is kept as a value, not dropped as if the key were missing.
    EXPECT_TRUE(l.settings["alpha"].is_null());
}

TEST_F(SettingsFileTest, VersionTracking) {
    struct Case {
        const char* stored;  // members after the user id
        const char* last_run_version;
        bool first_run_after_update;
        bool needs_save;
    };
    // A stored version other than 2.0, be it older, newer or a number, sets the flag and asks for
    // a save. The same version leaves the stored flag as it was, so true stays true and nothing
    // needs saving. A null, empty or missing version counts as no earlier run: 2.0 is recorded and
    // the flag becomes false, even where true was stored.
    const std::vector<Case> cases = {
        {R"("last_run_version": "1.9")", "2.0", true, true},
        {R"("last_run_version": "2.1")", "2.0", true, true},
        {R"("last_run_version": 1.9)", "2.0", true, true},
        {R"("last_run_version": "2.0", "first_run_after_update": true)", "2.0", true, false},
        {R"("last_run_version": "2.0", "first_run_after_update": false)", "2.0", false, false},
        {R"("last_run_version": null, "first_run_after_update": true)", "2.0", false, true},
        {R"("last_run_version": "", "first_run_after_update": true)", "2.0", false, true},
        {R"("first_run_after_update": true)", "2.0", false, true},
    };
    for (const auto& c : cases) {
        // The id is given so that needs_save can come only from the version. The last case becomes
        // {"user_id": "u", "first_run_after_update": true}.
        write(std::string(R"({"user_id": "u", )") + c.stored + "}");
        const SettingsLoad l = load();
        EXPECT_EQ(l.settings["last_run_version"], c.last_run_version) << c.stored;
        EXPECT_EQ(l.settings["first_run_after_update"], c.first_run_after_update) << c.stored;
        EXPECT_EQ(l.needs_save, c.needs_save) << c.stored;
        EXPECT_FALSE(l.is_first_run) << c.stored;
    }
}

TEST_F(SettingsFileTest, UserIdIsMadeWhenNotSet) {
    // Empty text, null, false, 0 and an empty list count as no id. The stored version equals the
    // running one, so the request to save comes from the new id alone. A text that is no UUID,
    // such as kept-id in an earlier test, is left as it is.
    for (const char* stored : {R"("")", "null", "false", "0", "[]"}) {
        write(std::string(R"({"last_run_version": "2.0", "user_id": )") + stored + "}");
        const SettingsLoad l = load();
        EXPECT_TRUE(is_uuid4(l.settings["user_id"])) << stored;
        EXPECT_TRUE(l.needs_save) << stored;
    }
    // A set drops repeats, so a size of 100 means that no two of the ids were equal.
    std::set<std::string> ids;
    for (int i = 0; i < 100; ++i) ids.insert(new_uuid4());
    EXPECT_EQ(ids.size(), 100u);
}

// The damaged contents differ, but the state after the load must not: defaults with a new id, an
// exact backup, and the original still in place. It is no first start, although the settings are
// the defaults, because a file was there.
TEST_F(SettingsFileTest, DamagedFileIsKeptAsBackupAndDefaultsServe) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // Places count from 1. The cut-short text has 15 characters and ends where a value should
    // begin, hence column 16. In the deeply nested one six characters come before the brackets, so
    // column 70 is the 64th bracket, the 65th open level with the object. Strings with NUL bytes
    // inside need an explicit length, or the std::string would end at the first NUL.
    const std::vector<Case> cases = {
        {"a list at the top", "[]", "The file does not hold a JSON object."},
        {"a text at the top", "\"settings\"", "The file does not hold a JSON object."},
        {"not JSON", "{\"voice_rate\": 15,\n  oops}", "The file is not valid JSON (line 2, column 3)."},
        {"cut short", "{\"voice_rate\": ", "The file is not valid JSON (line 1, column 16)."},
        {"empty", "", "The file is not valid JSON (line 1, column 1)."},
        {"not UTF-8", "{\"programs_folder\": \"Programy \xE8\"}", "The file is not UTF-8 text."},
        {"UTF-16 with its mark", std::string("\xFF\xFE{\0}\0", 6), "The file is not UTF-8 text."},
        {"a NUL byte", std::string("{\"a\": 1}\0{", 10), "The file holds a NUL byte, which is not JSON text."},
        {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF{}", "The file is not valid JSON (line 1, column 1)."},
        {"nesting too deep", "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "The file is not valid JSON (line 1, column 70)."},
        // Numbers beyond the range of a double: the place is the number's start.
        {"a number too large", "{\"x\": 1e400}", "The file is not valid JSON (line 1, column 7)."},
        {"a number too small", "{\"a\": 1,\n \"voice_rate\": -1e999}",
         "The file is not valid JSON (line 2, column 16)."},
        {"a number inside a list", "{\"ids\": [1, 2e308, 3]}", "The file is not valid JSON (line 1, column 13)."},
        {"a long number", "{\"x\": 1" + std::string(400, '0') + ".5}", "The file is not valid JSON (line 1, column 7)."},
    };
    for (const auto& c : cases) {
        // Frees the backup name for this case. With the previous copy still there, the new one
        // would go to settings.json.bak.2 and the comparison below would read the older bytes.
        fs::remove(dir_ / "settings.json.bak");
        write(c.bytes);
        const SettingsLoad l = load();
        // Ends the test on failure, since the next line dereferences the optional.
        ASSERT_TRUE(l.error) << c.what;
        EXPECT_EQ(*l.error, c.error) << c.what;
        EXPECT_FALSE(l.is_first_run) << c.what;
        EXPECT_TRUE(l.needs_save) << c.what;
        EXPECT_EQ(keys_of(l.settings), DEFAULT_KEYS) << c.what;
        EXPECT_TRUE(is_uuid4(l.settings["user_id"])) << c.what;
        EXPECT_EQ(l.settings["last_run_version"], "2.0") << c.what;
        // The stored version is lost with the damaged contents, so this counts as no earlier
        // version and not as an update.
        EXPECT_EQ(l.settings["first_run_after_update"], false) << c.what;
        EXPECT_EQ(read(dir_ / "settings.json.bak"), c.bytes) << c.what;
        EXPECT_EQ(read(file_), c.bytes) << c.what << ": the load leaves the file to the next save";
    }
}

TEST_F(SettingsFileTest, UnreadableFileIsDamagedWithTheSystemsReason) {
    // A folder at the file's path exists but cannot be read as a file, even by root. The load must
    // not take it for a missing file, which would be a first start.
    fs::create_directories(file_);
    const SettingsLoad l = load();
    ASSERT_TRUE(l.error);
    EXPECT_NE(l.error->find(file_.string()), std::string::npos) << *l.error;
    EXPECT_NE(l.error->find("directory"), std::string::npos) << *l.error;
    EXPECT_FALSE(l.is_first_run);
    EXPECT_EQ(keys_of(l.settings), DEFAULT_KEYS);
}

// A file too large to be ours is moved aside whole rather than read.
TEST_F(SettingsFileTest, FileTooLargeIsDamagedAndMovedToTheBackup) {
    // Seven bytes before the filler and two after it bring the text to nine over the limit. It is
    // valid JSON, so only its size can make the load refuse it.
    const std::string bytes = "{\"a\": \"" + std::string(MAX_SETTINGS_FILE_BYTES, 'x') + "\"}";
    write(bytes);
    const SettingsLoad l = load();
    ASSERT_TRUE(l.error);
    EXPECT_EQ(*l.error, "The file is too large: more than " + std::to_string(MAX_SETTINGS_FILE_BYTES) + " bytes.");
    EXPECT_TRUE(l.needs_save);
    EXPECT_EQ(keys_of(l.settings), DEFAULT_KEYS);
    EXPECT_EQ(read(dir_ / "settings.json.bak"), bytes);
}

// Catalogs of the shapes that grow most in settings.json: the seen
// identities they leave take at most six bytes for each byte of the body
// (a byte that is not UTF-8 is read as U+FFFD and written as \ufffd), and
// the file is read back at the next start with every value. The cap admits
// six times a catalog at its own cap, with room for the other settings.
TEST_F(SettingsFileTest, FileWrittenAfterAnyCatalogLoadsWithEveryValue) {
    const std::size_t mib = 1u << 20;
    // Pads one record with the filler to a body of exactly 1 MiB, whatever the lengths of head and
    // tail.
    const auto one_record = [&](const std::string& head, char filler, const std::string& tail) {
        return head + std::string(mib - head.size() - tail.size(), filler) + tail;
    };
    std::string small_records = "[";
    // The 32 spare bytes leave room for one more record and the closing bracket: with a five-digit
    // number, a record and its comma take 25 bytes.
    for (int i = 0; small_records.size() + 32 < mib; ++i)
        small_records += (i ? "," : "") + std::string(R"({"name":0,"url":")") + std::to_string(i) + R"("})";
    small_records += "]";
    std::string quotes = R"([{"name": "Q", "url": [)";
    while (quotes.size() + 8 < mib) quotes += R"("",)";
    quotes += R"(""]}])";
    std::string accents = R"([{"name": "E", "url": ")";
    while (accents.size() + 8 < mib) accents += "\xC3\xA9";
    accents += R"("}])";
    struct Case {
        const char* what;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"an address of bytes that are not UTF-8", one_record(R"([{"name": "Big", "url": ")", '\xFF', R"("}])")},
        {"a name of such bytes as the identity", one_record(R"([{"url": "", "name": ")", '\xFE', R"("}])")},
        {"an address whose text form is quotes", quotes},
        {"an address of two-byte characters", accents},
        {"many small records", small_records},
    };
    // No file exists yet, so these are plain defaults with an id. Their saved size is the base
    // from which the growth for each catalog is measured.
    const Settings defaults = load().settings;
    save_settings_file(file_, defaults);
    const std::uintmax_t defaults_size = fs::file_size(file_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CatalogLoad catalog = parse_catalog(c.body);
        ASSERT_FALSE(catalog.failed()) << *catalog.error;
        ASSERT_FALSE(catalog.records.empty());
        Settings s = defaults;
        s["language"] = "en";
        s["programs_folder"] = "/home/u/Moje programy";
        s[CATALOG_SEEN_IDS_KEY] = check_new_catalog_items(catalog.records, {}).seen_ids;
        save_settings_file(file_, s);
        // In the first case 28 bytes of JSON surround the filler and add 168 to the allowance,
        // which must cover the layout of the list and the added language line. The difference is
        // unsigned, so a file smaller than the base would wrap round to a huge value and fail.
        EXPECT_LE(fs::file_size(file_) - defaults_size, 6 * c.body.size());
        const SettingsLoad l = load();
        // What follows << is evaluated only when the check fails, so the empty optional is not
        // dereferenced on success.
        EXPECT_FALSE(l.error) << *l.error;
        EXPECT_EQ(l.settings, s);
        EXPECT_FALSE(fs::exists(dir_ / "settings.json.bak"));
        // The start-up reads the language with a reader that has a size limit of its own, and it
        // too must get through a file this large.
        EXPECT_EQ(read_language_setting(file_), "en");
    }
    // The bodies above are only 1 MiB. This ties the two limits together, so raising the catalog
    // cap alone too far breaks the test.
    EXPECT_GE(MAX_SETTINGS_FILE_BYTES, 6 * MAX_CATALOG_BODY_BYTES + mib);
}

// Once the backup holds the user's damaged file, later damage (of a file
// the program made of defaults) goes beside it, never over it.
TEST_F(SettingsFileTest, EarlierBackupIsNeverWrittenOver) {
    const std::vector<std::string> damaged = {"{\"language\": \"en\", oops", "[]", "{\"x\": 1e999}"};
    const std::vector<std::string> backups = {"settings.json.bak", "settings.json.bak.2", "settings.json.bak.3"};
    // Each round damages the file, loads it and saves the defaults over it, so the next round
    // starts from a sound file. The inner loop rereads the backups of earlier rounds as well:
    // after the third, the three names hold the three texts in order.
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        write(damaged[i]);
        SettingsLoad l = load();
        ASSERT_TRUE(l.error) << i;
        save_settings_file(file_, l.settings);
        EXPECT_FALSE(load().error) << i << ": the defaults are read back";
        for (std::size_t j = 0; j <= i; ++j) EXPECT_EQ(read(dir_ / backups[j]), damaged[j]) << i << " " << j;
    }
    // The reload in each round met a sound file, which must not use up a backup name.
    EXPECT_FALSE(fs::exists(dir_ / "settings.json.bak.4"));
    // A file that cannot be read is moved aside under the next free name.
    fs::remove(file_);
    // A folder occupies the name just as a file does, so the next free one is settings.json.bak.5.
    fs::create_directory(dir_ / "settings.json.bak.4");
    write("{");
    // Extends the one-byte file with zero bytes to one byte over the limit.
    fs::resize_file(file_, MAX_SETTINGS_FILE_BYTES + 1);
    ASSERT_TRUE(load().error);
    // Above the limit the original is moved away, unlike damaged text of normal size, which is
    // copied and stays in place.
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_EQ(fs::file_size(dir_ / "settings.json.bak.5"), MAX_SETTINGS_FILE_BYTES + 1);
    EXPECT_EQ(read(dir_ / "settings.json.bak"), damaged[0]);
}

// Many keys, repeated ones among them: the defaults keep their order and
// take the stored values, the other keys follow in the file's order, and a
// key given twice keeps its first place and its last value.
TEST_F(SettingsFileTest, ManyKeysKeepTheirOrderAndTheRepeatedKeyRule) {
    std::string text = "{\"zz_first\": 0, \"voice_rate\": 1";
    for (int i = 0; i < 30000; ++i) text += ", \"key" + std::to_string(i) + "\": " + std::to_string(i);
    // Three keys come a second time here. voice_rate belongs to the defaults, so the result has 20
    // defaults, zz_first and 30000 numbered keys; zz_first stays ahead of key0 but takes the value
    // given at the end.
    text += ", \"zz_first\": \"last\", \"voice_rate\": 7, \"key5\": -5}";
    write(text);
    const SettingsLoad l = load();
    ASSERT_FALSE(l.error) << *l.error;
    const std::vector<std::string> keys = keys_of(l.settings);
    ASSERT_EQ(keys.size(), DEFAULT_KEYS.size() + 1 + 30000);
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + DEFAULT_KEYS.size()), DEFAULT_KEYS);
    EXPECT_EQ(keys[DEFAULT_KEYS.size()], "zz_first");
    EXPECT_EQ(keys[DEFAULT_KEYS.size() + 1], "key0");
    EXPECT_EQ(keys.back(), "key29999");
    EXPECT_EQ(l.settings["zz_first"], "last");
    EXPECT_EQ(l.settings["voice_rate"], 7);
    EXPECT_EQ(l.settings["key5"], -5);
    EXPECT_EQ(l.settings["key29999"], 29999);
}

// Values of any type or size that a settings file can hold are no damage:
// the readers of each setting fall back on their defaults.
TEST_F(SettingsFileTest, ValuesOfAnyTypeOrSizeAreKept) {
    // 1e-400 is too small for a double and reads as 0.0 without an error, while 1e400 is damage in
    // the table above. 1e308 and -1.7e308 are still within range.
    write(R"({"voice_rate": 1e308, "voice_volume": -1.7e308, "sound_volume": 1e-400, "voice_pitch": "high",
              "language": 7, "programs_folder": [], "user_id": "u", "last_run_version": "2.0",
              "catalog_last_seen_ids": {"a": [[[]]]}})");
    const SettingsLoad l = load();
    EXPECT_FALSE(l.error) << *l.error;
    EXPECT_EQ(l.settings["voice_rate"], 1e308);
    EXPECT_EQ(l.settings["sound_volume"], 0.0);
    EXPECT_EQ(l.settings["voice_pitch"], "high");
    // A wrong type matters only when the setting is read: "high" gives way to 10 and the number 7
    // to cs.
    EXPECT_EQ(setting_number(l.settings, "voice_pitch", 10), 10);
    EXPECT_EQ(setting_text(l.settings, "language", "cs"), "cs");
    EXPECT_FALSE(fs::exists(dir_ / "settings.json.bak"));
}

// Only one leading mark is skipped: the damage table has the same three bytes twice, and there the
// load fails at column 1.
TEST_F(SettingsFileTest, ByteOrderMarkIsSkipped) {
    write("\xEF\xBB\xBF{\"language\": \"en\", \"voice_rate\": 3}");
    const SettingsLoad l = load();
    EXPECT_FALSE(l.error);
    EXPECT_EQ(l.settings["language"], "en");
    EXPECT_EQ(l.settings["voice_rate"], 3);
    EXPECT_FALSE(fs::exists(dir_ / "settings.json.bak"));
}

TEST_F(SettingsFileTest, NonAsciiFolderRoundTripsAsAnEscape) {
    Settings s = load().settings;
    s["programs_folder"] = "/home/u/Dokumenty/Programy \xC4\x8D";  // č
    save_settings_file(file_, s);
    const std::string bytes = read(file_);
    EXPECT_NE(bytes.find(R"("programs_folder": "/home/u/Dokumenty/Programy \u010d")"), std::string::npos) << bytes;
    EXPECT_EQ(load().settings["programs_folder"], "/home/u/Dokumenty/Programy \xC4\x8D");
}

}  // namespace
}  // namespace tolvan
