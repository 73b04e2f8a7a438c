#pragma once
// Speech control sequences: "!%", one letter A-Z in either case, then a
// parameter made of digits, ":", "/", "*" and "." (the longest such run,
// possibly empty). Programs write them into printed text and INPUT prompts
// to click (E), change the pitch (P), play a tone (T) or pause (W) at that
// point of the speech. These are the pure parts: splitting, removal for
// display, and reading a command's parameter into what it will do.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/event.h"

namespace tolvan {

inline constexpr std::string_view SCS_MARK = "!%";
inline constexpr std::int64_t NEUTRAL_PITCH_PERIOD = 56;

// One piece of a text: kind "text" with a non-empty stretch of plain text,
// or kind = the sequence's letter in upper case with its parameter.
struct ScsSegment {
    std::string kind;
    std::string text;
    bool operator==(const ScsSegment&) const = default;
};

// The segments in text order: one text segment for a text without
// sequences, none for an empty text.
std::vector<ScsSegment> parse_scs_segments(std::string_view text);
// The text as shown: every sequence removed (a "!%" not followed by a
// letter is no sequence and stays).
std::string remove_scs_sequences(std::string_view text);

// What a valid command does.
struct ScsClick {
    std::int64_t click_number = 0;  // 0..19
    bool operator==(const ScsClick&) const = default;
};
struct ScsSetPitch {
    std::int64_t pitch_period = NEUTRAL_PITCH_PERIOD;
    bool operator==(const ScsSetPitch&) const = default;
};
struct ScsTone {
    std::vector<double> frequencies;
    std::int64_t length_ms = 1300;
    std::int64_t shape = 0;
    bool operator==(const ScsTone&) const = default;
};
struct ScsPause {
    std::int64_t delay_ms = 50;
    bool operator==(const ScsPause&) const = default;
};
using ScsAction = std::variant<ScsClick, ScsSetPitch, ScsTone, ScsPause>;

// Reads a command segment; nothing when the letter has no effect or the
// parameter does not read whole. Numbers too large for 64 bits saturate.
std::optional<ScsAction> plan_scs_command(std::string_view cmd, std::string_view param);

// How long the speaker waits at most for the sound of an action to end (0
// for a pitch change, which does not wait).
double scs_wait_seconds(const ScsAction& action);

// Waits until the event is set or `seconds` have passed, however long.
void wait_at_most(Event& event, double seconds);

}  // namespace tolvan
