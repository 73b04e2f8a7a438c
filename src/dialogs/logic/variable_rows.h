#pragma once
// What the variable list shows and says: one row per variable, read from the
// interpreter each time it is asked for, and the texts the list speaks.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvan {

class TolvanInterpreter;

// One row: the variable key and "scalar" or "array".
struct VariableEntry {
    std::string key;
    std::string kind;
    bool operator==(const VariableEntry&) const = default;
};

// The rows of the list, in the interpreter's display order.
std::vector<VariableEntry> variable_entries(const TolvanInterpreter& interpreter);

// The maxima of an array's dimensions (element counts minus 1), joined by
// "," without blanks: {6, 4} gives "5,3".
std::string array_maxima_text(const std::vector<std::int64_t>& dims);

// "A, 5", "B$, empty", "C(), array, maximum indices 5,3",
// "D(), array, not defined", with "Watched " in front of a watched entry.
std::string variable_row_text(const TolvanInterpreter& interpreter, const VariableEntry& entry);

// The row to start on: `requested` kept within 0 .. count - 1 (0 when there
// are no rows).
long clamp_start_row(long requested, long count);

// The list's first words: the message (when not empty), "Variable list"
// (when `announce_title`), then the row or, with none, "There are no
// variables.", joined by ". " even after a part's own full stop.
std::string variable_list_opening(const std::optional<std::string>& message, bool announce_title,
                                  const std::optional<std::string>& row_text);

// What Space says: the new row when the variable is watched now, else
// "Watching cancelled. " and the row.
std::string watch_toggle_speech(bool watched_now, const std::string& row_text);

}  // namespace tolvan
