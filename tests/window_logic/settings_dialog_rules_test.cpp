// The settings dialog's rules without a control: loading the controls from
// the settings with their fallbacks, writing them back on OK (key order,
// untouched keys, language only when changed, the kept voice and folder),
// the printer and voice entries, the spoken descriptions and the profiles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/logic/settings_choices.h"
#include "settings/logic/settings_form.h"
#include "settings/logic/settings_profiles.h"
#include "settings_store/settings_json_writer.h"

namespace tolvan {
namespace {

Settings parse(const char* text) { return Settings::parse(text); }

// Voices and ids belong together by position. The default printer is the second one on purpose, so
// choosing it cannot be confused with falling back to the first.
FormLists voices_and_printers() {
    FormLists lists;
    lists.voices = {"Anna", "Zuzana", "Jorge"};
    lists.voice_ids = {"espeak-ng:cs", "espeak-ng:sk", "espeak-ng:es"};
    lists.printer_names = {"Laser", "Office"};
    lists.default_printer_name = "Office";
    return lists;
}

TEST(SettingsFormLoad, MissingKeysTakeTheFallbacks) {
    // Neither settings nor lists hold anything here, so each value checked below is a fallback.
    // For the voice and the printer, -1 means that nothing is selected.
    const SettingsForm f = load_settings_form(Settings::object(), FormLists{});
    EXPECT_TRUE(f.check_updates_on_start);
    EXPECT_TRUE(f.collect_analytics);
    EXPECT_EQ(f.language, 0);
    EXPECT_EQ(f.startup, 0);
    EXPECT_EQ(f.update_channel, 0);
    EXPECT_TRUE(f.voice_enabled);
    EXPECT_EQ(f.voice, -1);
    EXPECT_EQ(f.pitch, 10);
    EXPECT_EQ(f.rate, 10);
    EXPECT_EQ(f.voice_volume, 100);
    EXPECT_EQ(f.sound_volume, 100);
    EXPECT_EQ(f.printer, -1);
    EXPECT_FALSE(f.run_after_open_from_catalog);
    EXPECT_TRUE(f.announce_running_on_start);
    // No after_run_action: set_conversational_after_run (true) decides.
    EXPECT_EQ(f.after_run, 1);
    EXPECT_TRUE(f.set_conversational_after_run);
}

TEST(SettingsFormLoad, ValuesNoEntryStandsForSelectTheFirst) {
    const SettingsForm f = load_settings_form(
        parse(R"({"language":"de","startupaction":"moon","update_channel":"nightly","after_run_action":"fly"})"),
        FormLists{});
    EXPECT_EQ(f.language, 0) << "an unknown code starts the Czech interface";
    EXPECT_EQ(f.startup, 0);
    EXPECT_EQ(f.update_channel, 0);
    // A stored text that matches no entry selects the first one. It does not count as missing: a
    // missing key would give 1 by way of set_conversational_after_run.
    EXPECT_EQ(f.after_run, 0);
}

// Each interface language the program has is an entry, shown in its own
// words: the choice shows the language in force.
TEST(SettingsFormLoad, TheLanguageChoiceShowsEachInterfaceLanguage) {
    struct Case {
        const char* json;
        const char* shown;
        const char* code;  // the entry's stored value
    };
    const std::vector<Case> cases{
        {R"({})", "Čeština", "cs"},
        {R"({"language":"cs"})", "Čeština", "cs"},
        {R"({"language":"en"})", "English", "en"},
        {R"({"language":"es"})", "Español", "es"},
        {R"({"language":"sk"})", "Slovenčina", "sk"},
        {R"({"language":"ES"})", "Čeština", "cs"},  // no such code: Czech is in force
        {R"({"language":5})", "Čeština", "cs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const SettingsForm f = load_settings_form(parse(c.json), FormLists{});
        // Both bounds are asserted before the value is used as an index, because -1 cast to size_t
        // would become a huge position.
        ASSERT_GE(f.language, 0);
        ASSERT_LT(static_cast<std::size_t>(f.language), LANGUAGE_LABELS.size());
        EXPECT_EQ(LANGUAGE_LABELS[static_cast<std::size_t>(f.language)], c.shown);
        // Labels and stored codes are two lists read with the same index, so a language added to
        // one needs its entry at the same place in the other.
        EXPECT_EQ(LANGUAGE_OPTIONS[static_cast<std::size_t>(f.language)], c.code);
    }
}

TEST(SettingsFormLoad, AfterRunRuleForANullValue) {
    struct Case {
        const char* json;
        const char* shown;
    };
    // A null action counts as missing, and the older keys decide: quit_after_run set to true gives
    // "close", otherwise set_conversational_after_run set to false gives "startup_screen", and
    // with neither the answer is "conversational". In the last case the stored action wins
    // although quit_after_run is false.
    const std::vector<Case> cases{
        {R"({"after_run_action":null,"quit_after_run":true})", "close"},
        {R"({"after_run_action":null,"set_conversational_after_run":false})", "startup_screen"},
        {R"({"after_run_action":null})", "conversational"},
        {R"({"after_run_action":"close","quit_after_run":false})", "close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const Settings s = parse(c.json);
        EXPECT_EQ(after_run_value(s), c.shown);
        // The form has to select the entry of the same key, so the rule and the shown choice
        // cannot drift apart.
        EXPECT_EQ(load_settings_form(s, FormLists{}).after_run, key_index(AFTER_RUN_KEYS, c.shown));
    }
}

TEST(SettingsFormLoad, PrinterRule) {
    struct Case {
        std::string stored;
        std::vector<std::string> names;
        std::string default_name;
        int expected;
    };
    // With "Office" as the default the answer is 1, and with the unlisted "Other" it is 0, which
    // tells the default rule from the fallback to the first printer.
    const std::vector<Case> cases{
        {"Laser", {"Laser", "Office"}, "Office", 0},   // the stored one
        {"Gone", {"Laser", "Office"}, "Office", 1},    // else the default
        {"", {"Laser", "Office"}, "Office", 1},
        {"Gone", {"Laser", "Office"}, "Other", 0},     // else the first
        {"Gone", {}, "", -1},                           // none listed
        {"laser", {"Laser"}, "", 0},                    // case counts: first by rule 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(initial_printer_index(c.stored, c.names, c.default_name), c.expected);
    }
}

TEST(SettingsChoices, PrinterEntriesMarkOnlyTheExactDefault) {
    // The note is added only to the name equal to the default in every letter. "office" differs in
    // case alone and stays plain.
    EXPECT_EQ(printer_entries({"Laser", "Office", "office"}, "Office"),
              (std::vector<std::string>{"Laser", "Office (default system printer)", "office"}));
    // An empty default name means that no default is known, so no entry is marked.
    EXPECT_EQ(printer_entries({"Laser"}, ""), (std::vector<std::string>{"Laser"}));
    EXPECT_TRUE(printer_entries({}, "Office").empty());
}

TEST(SettingsChoices, VoiceIdAndPosition) {
    const std::vector<std::string> voices{"Anna", "Zuzana"};
    const std::vector<std::string> ids{"espeak-ng:cs", "espeak-ng:sk"};
    // The stored value is the id at the position of the selected name. Position -1 gives an empty
    // string, which stands for no choice.
    EXPECT_EQ(selected_voice_id(1, voices, ids), "espeak-ng:sk");
    EXPECT_EQ(selected_voice_id(-1, voices, ids), "");
    // Ids that do not pair with the names: the shown name.
    EXPECT_EQ(selected_voice_id(1, voices, {}), "Zuzana");
    // Ids are looked up as well as shown names, so a stored id and an older stored name both lead
    // to position 1.
    EXPECT_EQ(voice_index_for("espeak-ng:sk", voices, ids), 1);
    // Older files stored the shown name, in any letter case.
    EXPECT_EQ(voice_index_for("zUZANA", voices, ids), 1);
    // Without ids the lookup still works by the shown name.
    EXPECT_EQ(voice_index_for("ANNA", voices, {}), 0);
    EXPECT_EQ(voice_index_for("", voices, ids), -1);
    // A voice that is no longer installed selects nothing rather than the first voice, which lets
    // a later save keep the stored one.
    EXPECT_EQ(voice_index_for("Petra", voices, ids), -1);
}

TEST(SettingsFormStore, OkWithoutChangesKeepsOrderAndUntouchedKeys) {
    // The settings mix keys that the form edits with others it does not know, such as "mystery",
    // and leave out many that it writes.
    Settings s = parse(R"({"programs_folder":"/p","voice_enabled":true,"voice_name":"espeak-ng:sk","voice_rate":10,
        "user_id":"u-1","catalog_last_seen_ids":[3],"mystery":{"a":1},"last_run_version":"2.0"})");
    const FormLists lists = voices_and_printers();
    const SettingsForm f = load_settings_form(s, lists);
    // The result tells whether the language changed. It did not here, and the written text below
    // accordingly has no "language" key.
    EXPECT_FALSE(store_settings_form(f, lists, s));
    // Keys already present keep their places, and the missing ones are added at the end in the
    // order the form stores them. The voice id returns unchanged because loading found it at
    // position 1. The printer is "Office", since no name was stored and the default was selected.
    EXPECT_EQ(write_settings_json(s),
              "{\n"
              "    \"programs_folder\": \"/p\",\n"
              "    \"voice_enabled\": true,\n"
              "    \"voice_name\": \"espeak-ng:sk\",\n"
              "    \"voice_rate\": 10,\n"
              "    \"user_id\": \"u-1\",\n"
              "    \"catalog_last_seen_ids\": [\n"
              "        3\n"
              "    ],\n"
              "    \"mystery\": {\n"
              "        \"a\": 1\n"
              "    },\n"
              "    \"last_run_version\": \"2.0\",\n"
              "    \"check_updates_on_start\": true,\n"
              "    \"collect_analytics\": true,\n"
              "    \"startupaction\": \"conversational\",\n"
              "    \"update_channel\": \"stable\",\n"
              "    \"voice_pitch\": 10,\n"
              "    \"voice_volume\": 100,\n"
              "    \"sounds_enabled\": true,\n"
              "    \"sound_volume\": 100,\n"
              "    \"printer_name\": \"Office\",\n"
              "    \"run_after_open_from_catalog\": false,\n"
              "    \"suppress_load_errors_after_loading\": false,\n"
              "    \"announce_running_on_start\": true,\n"
              "    \"after_run_action\": \"conversational\",\n"
              "    \"set_conversational_after_run\": true\n"
              "}");
}

TEST(SettingsFormStore, LanguageWrittenOnlyWhenChanged) {
    const FormLists lists;
    struct Case {
        const char* json;
        const char* chosen;  // the entry's language; nullptr: nothing selected
        // The expected result of store_settings_form: whether the chosen language differs from the
        // one in force, which is not always the one stored.
        bool changed;
        const char* stored;  // nullptr: no language key afterwards
    };
    // An unknown code such as "de" puts Czech in force, so choosing "cs" changes nothing and "de"
    // stays in the settings. Choosing "es" does differ from Czech and replaces it.
    const std::vector<Case> cases{
        {R"({})", "cs", false, nullptr},  // cs, as the missing key reads
        {R"({"language":"sk"})", "sk", false, "sk"},
        {R"({"language":"sk"})", "en", true, "en"},
        {R"({"language":"es"})", "es", false, "es"},  // OK alone keeps Spanish
        {R"({"language":"es"})", "cs", true, "cs"},
        {R"({})", "es", true, "es"},                  // a Czech user reaches Spanish
        {R"({"language":"de"})", "cs", false, "de"},  // Czech is in force already
        {R"({"language":"de"})", "es", true, "es"},
        {R"({"language":"sk"})", nullptr, false, "sk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.json << " " << (c.chosen ? c.chosen : "none"));
        Settings s = parse(c.json);
        SettingsForm f = load_settings_form(s, lists);
        // The position is looked up from the code, so the cases do not depend on the order of the
        // languages. -1 stands for a list with nothing selected.
        f.language = c.chosen ? key_index(LANGUAGE_OPTIONS, c.chosen) : -1;
        if (c.chosen) {
            // A code missing from the options would give a negative position and pass for "nothing
            // selected", so the test stops here instead.
            ASSERT_GE(f.language, 0);
        }
        EXPECT_EQ(store_settings_form(f, lists, s), c.changed);
        if (c.stored) EXPECT_EQ(s.value("language", ""), c.stored);
        else EXPECT_FALSE(s.contains("language"));
    }
}

TEST(SettingsFormStore, KeepsStoredVoiceFolderAndPrinterWhenTheControlsHoldNone) {
    struct Case {
        int voice;
        std::string folder;
        const char* voice_after;
        const char* folder_after;
    };
    // Blanks matter only for deciding whether the field is empty. " /new " holds more than blanks
    // and is stored with the blanks around it.
    const std::vector<Case> cases{
        {-1, "/p", "espeak-ng:gone", "/p"},           // nothing selected: the stored voice stays
        {0, "", "espeak-ng:cs", "/stored"},           // empty field: the stored folder stays
        {0, "  \t", "espeak-ng:cs", "/stored"},       // blank likewise
        {1, " /new ", "espeak-ng:sk", " /new "},      // anything else as typed
    };
    const FormLists lists = voices_and_printers();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        Settings s = parse(R"({"voice_name":"espeak-ng:gone","programs_folder":"/stored"})");
        // The form is loaded with empty lists and stored with full ones. The three controls under
        // test are then set by hand, so the result depends on them and not on what loading would
        // have selected.
        SettingsForm f = load_settings_form(s, FormLists{});
        f.voice = c.voice;
        f.programs_folder = c.folder;
        // Nothing selected and no stored name means that no printer key is made at all.
        f.printer = -1;
        store_settings_form(f, lists, s);
        EXPECT_EQ(s["voice_name"], c.voice_after);
        EXPECT_EQ(s["programs_folder"], c.folder_after);
        EXPECT_FALSE(s.contains("printer_name"));
    }
}

TEST(SettingsFormStore, ChoicesStoreTheirKeysAndPrinterItsPlainName) {
    Settings s = Settings::object();
    const FormLists lists = voices_and_printers();
    SettingsForm f = load_settings_form(s, lists);
    // The form holds positions and the settings hold keys: startup 2 becomes "catalog", channel 1
    // "beta" and after_run 2 "close".
    f.startup = 2;
    f.update_channel = 1;
    f.after_run = 2;
    f.printer = 1;
    f.rate = 17;
    store_settings_form(f, lists, s);
    EXPECT_EQ(s["startupaction"], "catalog");
    EXPECT_EQ(s["update_channel"], "beta");
    EXPECT_EQ(s["after_run_action"], "close");
    // The list shows this printer as "Office (default system printer)". The stored name must not
    // carry that note, or it would match no printer at the next start.
    EXPECT_EQ(s["printer_name"], "Office");
    EXPECT_EQ(s["voice_rate"], 17);
    // The type is checked apart from the value, because the rate has to stay a whole number in the
    // settings file.
    EXPECT_TRUE(s["voice_rate"].is_number_integer());
}

TEST(SettingsChoices, DescribeControlTable) {
    struct Case {
        ControlKind kind;
        std::string label, value;
        bool include_label;
        std::string expected;
    };
    // A list box without a value falls back to its label, and to "List" when that is empty too,
    // even if the label was not asked for. A choice or text field keeps the colon with nothing
    // after it. A button speaks its value and leaves out the label. A slider without a label
    // speaks the bare value, without a colon.
    const std::vector<Case> cases{
        {ControlKind::list_box, "Categories", "General", true, "Categories: General"},
        {ControlKind::list_box, "Categories", "", true, "Categories"},
        {ControlKind::list_box, "Categories", "Voice", false, "Voice"},
        {ControlKind::list_box, "Profiles", "", false, "Profiles"},
        {ControlKind::list_box, "", "", false, "List"},
        {ControlKind::check_box, "Enable sounds", "checked", true, "Enable sounds: checked"},
        {ControlKind::check_box, "Enable sounds", "not checked", false, "not checked"},
        {ControlKind::slider, "Voice pitch", "50", true, "Voice pitch: 50"},
        {ControlKind::slider, "", "50", true, "50"},
        {ControlKind::choice, "Voice", "", true, "Voice: "},
        {ControlKind::text_field, "Folder with saved programs", "", true, "Folder with saved programs: "},
        {ControlKind::button, "Registered", "Voice test", true, "Voice test"},
        {ControlKind::other, "Label", "", true, "Label"},
        {ControlKind::other, "Label", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(describe_control(c.kind, c.label, c.value, c.include_label), c.expected);
    }
    // With true the position is scaled by five, so 10 is spoken as 50 and 11 as 55. With false the
    // value is spoken as it is, which suits a volume that already runs to 100.
    EXPECT_EQ(spoken_slider_value(10, true), 50);
    EXPECT_EQ(spoken_slider_value(11, true), 55);
    EXPECT_EQ(spoken_slider_value(100, false), 100);
}

TEST(SettingsProfiles, EachProfileSetsExactlyItsControls) {
    // The starting values are chosen to differ from what the programmer and default profiles set,
    // so a control that a profile forgets shows up as a mismatch. The rest, such as language 2 and
    // folder "/mine", show whether a profile touches something it should leave alone.
    SettingsForm start;
    start.check_updates_on_start = false;
    start.collect_analytics = false;
    start.language = 2;
    start.startup = 1;
    start.update_channel = 1;
    start.voice_enabled = false;
    start.voice = 1;
    start.pitch = 3;
    start.rate = 4;
    start.voice_volume = 5;
    start.sounds_enabled = false;
    start.sound_volume = 6;
    start.programs_folder = "/mine";
    start.printer = 1;
    start.run_after_open_from_catalog = true;
    start.suppress_load_errors_after_loading = true;
    start.announce_running_on_start = false;
    start.after_run = 2;
    start.set_conversational_after_run = false;

    SettingsForm programmer = start;
    apply_profile(programmer, "programmer");
    // The expected form starts as a copy of the form before the profile and changes only the
    // profile's own controls. Comparing whole forms then catches both a missing change and an
    // extra one.
    SettingsForm expected = start;
    expected.startup = 0;
    expected.run_after_open_from_catalog = false;
    expected.suppress_load_errors_after_loading = false;
    expected.announce_running_on_start = true;
    // Position 1 is "conversational"; 0 is "startup_screen" and 2 is "close".
    expected.after_run = 1;
    EXPECT_EQ(programmer, expected);

    SettingsForm game = start;
    // The starting form already has run_after_open_from_catalog and announce_running_on_start as
    // the game profile sets them. They are turned round first, since otherwise the test could not
    // tell a set control from an untouched one.
    game.startup = 0;
    game.run_after_open_from_catalog = false;
    game.announce_running_on_start = true;
    game.after_run = 1;
    // The expected form is built from this copy, taken after the changes above and before the
    // profile is applied.
    const SettingsForm before_game = game;
    apply_profile(game, "game");
    expected = before_game;
    expected.startup = 2;
    expected.run_after_open_from_catalog = true;
    expected.suppress_load_errors_after_loading = true;
    expected.announce_running_on_start = false;
    expected.after_run = 0;
    EXPECT_EQ(game, expected);

    SettingsForm defaults = start;
    apply_profile(defaults, "default");
    expected = start;
    expected.check_updates_on_start = true;
    expected.collect_analytics = true;
    expected.startup = 0;
    expected.update_channel = 0;
    expected.voice_enabled = true;
    expected.pitch = 10;
    expected.rate = 10;
    expected.voice_volume = 100;
    expected.sounds_enabled = true;
    expected.sound_volume = 100;
    expected.run_after_open_from_catalog = false;
    expected.suppress_load_errors_after_loading = false;
    expected.announce_running_on_start = true;
    // The default profile selects position 0, the startup screen, while a form loaded from
    // settings without these keys has 1. The two sets of defaults are separate and differ here.
    expected.after_run = 0;
    expected.set_conversational_after_run = true;
    EXPECT_EQ(defaults, expected);  // language, voice, folder, printer untouched

    SettingsForm unknown = start;
    // An unknown profile name leaves the whole form as it was.
    apply_profile(unknown, "pirate");
    EXPECT_EQ(unknown, start);
}

TEST(SettingsProfiles, GameProfileIsTheFirstRunTable) {
    Settings s = Settings::object();
    // The table is copied into empty settings in its own order, so the text compared below checks
    // the keys, the values and their order.
    for (const auto& [key, value] : game_profile_settings()) s[key] = value;
    // These are the same five choices that the profile makes on the form, written as stored keys:
    // startup 2 is "catalog" and after_run 0 is "startup_screen". A change to the game profile has
    // to be made in both shapes.
    EXPECT_EQ(s.dump(), R"({"startupaction":"catalog","run_after_open_from_catalog":true,)"
                        R"("suppress_load_errors_after_loading":true,"announce_running_on_start":false,)"
                        R"("after_run_action":"startup_screen"})");
}

}  // namespace
}  // namespace tolvan
