#pragma once
// Six keys of the ordinary keyboard typed as a Braille keyboard: a released
// chord of held keys becomes one character through the language's Braille
// table (braille_<language>.json). Prefix chords switch to capitals,
// numbers or a one-shot Ctrl. Built once by the window; its tables do not
// change afterwards, so any thread may read them.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "speech/sound_manager.h"

namespace tolvan {

// A table that is readable JSON with the four members but malformed
// otherwise (a key code that is no decimal integer, an output that is no
// text): it escapes the constructor, and the window's loader reports it.
struct BrailleTableError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class BrailleInputHandler {
public:
    // Gets the translated report of a table that cannot be used; the
    // window posts it to the GUI thread.
    using Notify = std::function<void(const std::string& message)>;

    // `sound_queue` may be null (no prefix click).
    BrailleInputHandler(const std::filesystem::path& table_path, SoundQueue* sound_queue, Notify notify = {});

    // The text of a released chord; none for an empty chord, a prefix or a
    // chord without an entry.
    std::optional<std::string> process_chord(const std::set<int>& active_wx_keys, bool space_down = false);
    // A word ended: capital and number locks and a pending Ctrl end.
    void reset_prefix_state();
    bool is_chord_key(int key_code) const { return wx_key_map.count(key_code) != 0; }

    std::map<std::string, std::string> key_to_dot_map;
    std::map<int, std::string> wx_key_map;
    std::map<std::string, std::map<std::string, std::string>> modes;
    std::map<std::string, std::string> prefixes;
    std::string state = "LOWERCASE";
    std::optional<std::string> temp_state;
    bool ctrl_once = false;
    bool space_consumed = false;

private:
    void load_table(const std::filesystem::path& table_path);

    SoundQueue* sound_queue_;
    Notify notify_;
};

// The letter ('A' to 'Z') whose Ctrl a chord's text stands for: after the
// Ctrl prefix a letter chord gives its control character (code 1 to 26).
// None for any other text.
std::optional<char> ctrl_letter_of(std::string_view text);

}  // namespace tolvan
