/*
 * Turns a released chord of keys into text through four maps filled from a JSON table. Loading
 * builds the maps in locals and moves them into the members only after the whole table has passed
 * its checks, so a failure never leaves a mixture. A chord goes from key codes to key names to
 * dots; the joined dots are looked up among the prefixes first, then in the table of the current
 * mode. Prefixes leave their effect in state, temp_state and ctrl_once, which later chords read.
 */
#include "window/logic/braille_input_handler.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "json/json_error_text.h"
#include "window/logic/language_files.h"
#include "language/exception_text.h"
#include "language/file_bytes.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"
#include "json/json_reader.h"

namespace tolvan {
namespace {

using Json = nlohmann::ordered_json;

// A table that cannot be used at all: reported, and the handler goes on
// with empty maps.
struct UnusableTable {
    // The translated reason, which load_table puts into its report.
    std::string text;
};

std::string arg(std::string_view fmt, const std::string& value) {
    return format_message(fmt, std::vector<MessageArg>{value});
}

const Json& member(const Json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end()) throw UnusableTable{arg(_("The table has no \"%s\"."), name)};
    return *found;
}

// A missing member and one of the wrong type fail differently: the first empties the maps and is
// reported through the callback, the second leaves the constructor as BrailleTableError.
const Json& object_member(const Json& object, const char* name) {
    const Json& value = member(object, name);
    if (!value.is_object()) throw BrailleTableError(arg(_("\"%s\" in the Braille table is not a JSON object."), name));
    return value;
}

std::string text_value(const Json& value, const std::string& where) {
    if (!value.is_string()) throw BrailleTableError(arg(_("The value of \"%s\" in the Braille table is not a text."), where));
    return value.get<std::string>();
}

// A key code written as a decimal integer; blanks around it and a sign are
// allowed, as people write numbers.
int key_code_of(const std::string& name) {
    std::string_view digits = strip_space(name);
    // from_chars accepts a minus but no plus, so one plus is dropped here. "+-5" keeps its plus
    // and is therefore rejected below.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
    int code = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    // The comparison with the end refuses trailing characters, as in "65x"; ec covers text without
    // digits and numbers too large for an int.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
        throw BrailleTableError(arg(_("\"%s\" in wx_key_map is not a decimal key code."), name));
    }
    return code;
}

// Empty text counts as not letters, so an empty entry gets no capital form.
bool letters_only(const std::string& text) {
    if (text.empty()) return false;
    std::size_t pos = 0;
    char32_t cp = 0;
    while (next_code_point(text, pos, cp)) {
        if (!is_unicode_letter(cp)) return false;
    }
    return true;
}

}  // namespace

BrailleInputHandler::BrailleInputHandler(const std::filesystem::path& table_path, SoundQueue* sound_queue,
                                         Notify notify)
    : sound_queue_(sound_queue), notify_(std::move(notify)) {
    // Runs after notify_ has been stored, because a table that cannot be used is reported from
    // inside this call.
    load_table(table_path);
}

void BrailleInputHandler::load_table(const std::filesystem::path& table_path) {
    try {
        std::string body;
        try {
            body = read_file_bytes(table_path, MAX_LANGUAGE_FILE_BYTES);
        } catch (const std::system_error& e) {
            // A missing table leaves a handler without Braille keys; a file
            // that is there but cannot be read is a fault of the installation.
            if (e.code() == std::errc::no_such_file_or_directory) {
                throw UnusableTable{format_message(_("The file %s does not exist."), std::vector<MessageArg>{table_path.string()})};
            }
            throw BrailleTableError(system_error_text(e.code()));
        }
        if (body.find('\0') != std::string::npos) throw UnusableTable{_("The file holds a NUL byte, which is not JSON text.")};
        Json data;
        try {
            data = parse_json(body);
        } catch (const nlohmann::json::exception& e) {
            throw UnusableTable{json_error_text(e, body)};
        }
        if (!data.is_object()) throw BrailleTableError(_("The file does not hold a JSON object."));

        // Every member is looked up before any is checked: a missing one is
        // the milder failure and is reported as such.
        for (const char* name : {"key_to_dot_map", "wx_key_map", "modes", "prefixes"}) member(data, name);
        // Looked up only when "modes" is an object; a wrong type is left to object_member below,
        // which raises the stricter error.
        if (data.at("modes").is_object()) member(data.at("modes"), "LOWERCASE");

        // Filled before the key codes, since each name in wx_key_map is checked against these.
        std::map<std::string, std::string> new_dots;
        for (const auto& [name, dot] : object_member(data, "key_to_dot_map").items()) {
            new_dots[name] = text_value(dot, "key_to_dot_map/" + name);
        }
        std::map<int, std::string> new_keys;
        for (const auto& [name, key_name] : object_member(data, "wx_key_map").items()) {
            const int code = key_code_of(name);
            std::string value = text_value(key_name, "wx_key_map/" + name);
            // Checked here rather than at the first chord that holds the key:
            // such a table could never decode that chord.
            if (!new_dots.count(value)) {
                throw BrailleTableError(arg(_("The key \"%s\" has no dot in key_to_dot_map."), value));
            }
            // Two spellings of one code, such as "65" and "+65", meet in the same entry, and the
            // later one wins.
            new_keys[code] = std::move(value);
        }
        std::map<std::string, std::map<std::string, std::string>> new_modes;
        for (const auto& [mode, table] : object_member(data, "modes").items()) {
            if (mode == "UPPERCASE") continue;  // replaced by the derived one below
            if (!table.is_object()) throw BrailleTableError(arg(_("\"%s\" in the Braille table is not a JSON object."), "modes/" + mode));
            auto& out = new_modes[mode];
            for (const auto& [chord, text] : table.items()) out[chord] = text_value(text, "modes/" + mode + "/" + chord);
        }
        // Derived from LOWERCASE, whose presence was checked above: a chord for "a" gives "A"
        // here. Entries that are not purely letters get no capital form, so their chords give no
        // text in this mode.
        auto& upper = new_modes["UPPERCASE"];
        for (const auto& [chord, text] : new_modes.at("LOWERCASE")) {
            if (letters_only(text)) upper[chord] = to_upper(text);
        }
        std::map<std::string, std::string> new_prefixes;
        for (const auto& [chord, action] : object_member(data, "prefixes").items()) {
            // An action that is no text is an action this handler does not
            // know: the chord only clicks.
            new_prefixes[chord] = action.is_string() ? action.get<std::string>() : std::string();
        }

        key_to_dot_map = std::move(new_dots);
        wx_key_map = std::move(new_keys);
        modes = std::move(new_modes);
        prefixes = std::move(new_prefixes);
    } catch (const UnusableTable& failure) {
        // With wx_key_map empty, is_chord_key answers false for every key and process_chord finds
        // no dots, so the handler stays usable but produces nothing.
        key_to_dot_map.clear();
        wx_key_map.clear();
        modes.clear();
        prefixes.clear();
        if (notify_) {
            // Bytes of the file or the path that are not UTF-8 must not
            // reach the output area or the voice.
            notify_(from_code_points(to_code_points(format_message(
                _("ERROR: Failed to load or process the Braille table file: %s"), std::vector<MessageArg>{failure.text}))));
        }
    }
}

std::optional<std::string> BrailleInputHandler::process_chord(const std::set<int>& active_wx_keys, bool space_down) {
    space_consumed = false;
    std::vector<std::string> dots;
    for (const int code : active_wx_keys) {
        const auto key = wx_key_map.find(code);
        // A held key outside the table is left out of the chord and does not spoil it.
        if (key == wx_key_map.end()) continue;
        const auto dot = key_to_dot_map.find(key->second);
        if (dot != key_to_dot_map.end()) dots.push_back(dot->second);
    }
    // The set runs in key-code order, not dot order. Sorting makes the dots "4" and "1" give the
    // chord "14" whichever of their keys has the lower code.
    std::sort(dots.begin(), dots.end());
    std::string chord;
    for (const std::string& dot : dots) chord += dot;
    if (chord.empty()) return std::nullopt;

    const std::string space_chord = "SPACE+" + chord;
    // Space counts only when the table has a prefix for the chord with it. Otherwise the chord is
    // looked up as if Space were up, and space_consumed stays false.
    const bool with_space = space_down && prefixes.count(space_chord);
    const auto prefix = prefixes.find(with_space ? space_chord : chord);
    if (prefix != prefixes.end()) {
        if (sound_queue_) sound_queue_->put(make_click(0));
        if (with_space) space_consumed = true;
        const std::string& action = prefix->second;
        // A one-shot capital goes to temp_state, which takes precedence over state for one chord.
        // Only LOWERCASE clears it here, so after UPPERCASE_ONCE and then NUMERIC_LOCK the next
        // chord is a capital and the numbers start with the one after.
        if (action == "UPPERCASE_ONCE") {
            temp_state = "UPPERCASE";
        } else if (action == "UPPERCASE_LOCK") {
            state = "UPPERCASE";
        } else if (action == "NUMERIC_LOCK") {
            state = "NUMERIC";
        } else if (action == "LOWERCASE") {
            state = "LOWERCASE";
            temp_state.reset();
            ctrl_once = false;
        } else if (action == "CTRL_ONCE") {
            ctrl_once = true;
        }
        return std::nullopt;
    }

    std::string mode = state;
    if (temp_state) {
        // Used up by this chord whether or not it has an entry.
        mode = *temp_state;
        temp_state.reset();
    }
    const auto table = modes.find(mode);
    // The loader insists on LOWERCASE alone, so a table may lack NUMERIC; chords then give no text
    // while that lock is on.
    if (table == modes.end()) return std::nullopt;
    const auto entry = table->second.find(chord);
    // Returns before ctrl_once is read: a pending Ctrl outlasts a chord without an entry, while a
    // one-shot capital is already spent.
    if (entry == table->second.end()) return std::nullopt;
    std::string text = entry->second;
    if (ctrl_once) {
        ctrl_once = false;
        const std::string lower = to_lower(text);
        // Ctrl with "c" or "C" gives the character with code 3. Text that is not a single letter
        // from a to z is returned unchanged, but the Ctrl is used up all the same.
        if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z') return std::string(1, static_cast<char>(lower[0] - 'a' + 1));
    }
    return text;
}

void BrailleInputHandler::reset_prefix_state() {
    // Only the lock in state ends here; a one-shot capital in temp_state still applies to the next
    // chord.
    if (state == "NUMERIC" || state == "UPPERCASE") state = "LOWERCASE";
    ctrl_once = false;
}

std::optional<char> ctrl_letter_of(std::string_view text) {
    // Reverses the Ctrl step of process_chord: code 3 gives 'C'. A byte above 0x7F fails one of
    // the two bounds whether char is signed or not.
    if (text.size() != 1 || text[0] < 1 || text[0] > 26) return std::nullopt;
    return static_cast<char>('A' + text[0] - 1);
}

}  // namespace tolvan
