/*
 * Supplies the texts and the input check for three ways of using one entry field, chosen by
 * LineEntryMode. The text builders branch on the mode alone, and check_line_entry turns the typed
 * text into either an accepted entry or an error message. In line mode acceptance means digits
 * only, so the entry still has to pass through parse_line_number, which can refuse it for its
 * size.
 */
#include "dialogs/logic/line_entry.h"

#include <charconv>

#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"

namespace tolvan {

// The match is exact, letter case included: "Line" gives the find mode.
LineEntryMode line_entry_mode(std::string_view mode) {
    if (mode == "line") return LineEntryMode::line;
    if (mode == "value") return LineEntryMode::value;
    return LineEntryMode::text;
}

std::string line_entry_title(LineEntryMode mode, const std::string& prompt) {
    switch (mode) {
    case LineEntryMode::value:
        return prompt;
    case LineEntryMode::line:
        return _("Go to line");
    case LineEntryMode::text:
        // Leaving the switch leads to the find text below, which also gives a mode outside the
        // enumeration a defined result.
        break;
    }
    return _("Find text");
}

std::string line_entry_label(LineEntryMode mode, const std::string& prompt) {
    switch (mode) {
    case LineEntryMode::value:
        return prompt;
    case LineEntryMode::line:
        return _("Line number");
    case LineEntryMode::text:
        break;
    }
    return _("Search text");
}

std::string line_entry_first_prompt(LineEntryMode mode, const std::string& initial_text,
                                    std::optional<std::int64_t> min_line, std::optional<std::int64_t> max_line,
                                    const std::string& prompt) {
    switch (mode) {
    case LineEntryMode::line: {
        // An absent bound becomes an empty text, so both placeholders always receive an argument.
        auto number = [](std::optional<std::int64_t> n) { return n ? MessageArg(*n) : MessageArg(std::string()); };
        return format_message(_("Go to line. Enter line number in range %s to %s and press Enter."),
                              std::vector<MessageArg>{number(min_line), number(max_line)});
    }
    case LineEntryMode::value:
        if (initial_text.empty()) return prompt;
        return format_message(_("%(prompt)s. Current value: %(value)s"),
                              NamedArgs{{"prompt", prompt}, {"value", initial_text}});
    case LineEntryMode::text:
        break;
    }
    return _("Find text. Enter search text and press Enter.");
}

bool is_line_number_text(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        // Bytes of a multi-byte UTF-8 character fall outside this range whether char is signed or
        // not.
        if (c < '0' || c > '9') return false;
    }
    return true;
}

LineEntryCheck check_line_entry(LineEntryMode mode, std::string_view text, const LineEntryValidator& validator) {
    // Value mode returns before the stripping below, since blanks may belong to the value. An
    // empty entry passes too, unless the validator objects; without a validator everything passes.
    if (mode == LineEntryMode::value) {
        const std::string entry(text);
        if (validator) {
            std::optional<std::string> error = validator(entry);
            if (error && !error->empty()) return {std::nullopt, *error};
        }
        return {entry, {}};
    }
    const std::string_view stripped = strip_space(text);
    if (mode == LineEntryMode::line) {
        if (stripped.empty()) return {std::nullopt, _("Enter line number.")};
        if (!is_line_number_text(stripped)) return {std::nullopt, _("Enter a valid line number.")};
    } else if (stripped.empty()) {
        return {std::nullopt, _("Enter search text.")};
    }
    return {std::string(stripped), {}};
}

std::optional<std::int64_t> parse_line_number(std::string_view digits) {
    if (!is_line_number_text(digits)) return std::nullopt;
    std::int64_t value = 0;
    // The digit check above keeps out "-5", which from_chars would read. Leading zeros are
    // harmless: "0010" gives 10. "9223372036854775807" is the largest number read; one more sets
    // the range error and gives none.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace tolvan
