#pragma once
// What the line-entry dialog shows, says and accepts in each of its modes:
// a text to find, a program line number to go to, a variable's new value.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tolvan {

enum class LineEntryMode { text, line, value };

// "line" and "value" name their modes; any other text is the find mode.
LineEntryMode line_entry_mode(std::string_view mode);

// Checks a value: the error text to show, or none (or an empty text) when
// the entry is acceptable.
using LineEntryValidator = std::function<std::optional<std::string>(const std::string& entry)>;

// The texts of a mode, translated when they are built. `prompt` is the
// value mode's own, already translated and filled in.
std::string line_entry_title(LineEntryMode mode, const std::string& prompt);
// The field's label, without its colon.
std::string line_entry_label(LineEntryMode mode, const std::string& prompt);
std::string line_entry_first_prompt(LineEntryMode mode, const std::string& initial_text,
                                    std::optional<std::int64_t> min_line, std::optional<std::int64_t> max_line,
                                    const std::string& prompt);

// The outcome of OK: the entry handed back, or the message of the error
// box (translated) while the dialog stays open.
struct LineEntryCheck {
    std::optional<std::string> accepted;
    std::string error;
};

// Find: the text without the white space around it, not empty. Line: the
// same, made of the ASCII digits 0-9 only (any number of them). Value: the
// text exactly as typed, when the validator finds no error.
LineEntryCheck check_line_entry(LineEntryMode mode, std::string_view text, const LineEntryValidator& validator);

// True for a non-empty run of the ASCII digits 0-9 (a superscript two or an
// Arabic-Indic digit is not one).
bool is_line_number_text(std::string_view text);

// The line number that an accepted line-mode entry names; none when it is
// not digits only or too large for any line (past 64 bits), so that such a
// number is no line of the program rather than a wrapped one.
std::optional<std::int64_t> parse_line_number(std::string_view digits);

}  // namespace tolvan
