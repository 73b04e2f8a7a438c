/*
 * Splits text at its embedded control sequences, turns each sequence into an action, and speaks or
 * plays the pieces in text order. One scanner, find_scs, serves both splitting and removal, so the
 * spoken and the shown text agree on where a sequence ends. plan_scs_command reads a parameter
 * without side effects; execute_scs_command then acts on the result, and speak_scs_segments
 * carries the pitch from one piece to the next. Given a queued list, the sounds' end events are
 * collected there for the caller; without one, each sound is waited for on the spot.
 */
#include "speech/speech_sequences.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>

#include "speech/front_ends.h"

namespace tolvan {
namespace {

constexpr std::int64_t kMaxInt = std::numeric_limits<std::int64_t>::max();

// Plain range checks do not depend on the locale and are defined for negative char values, such as
// the bytes of UTF-8 text.
bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_param_char(char c) { return is_ascii_digit(c) || c == ':' || c == '/' || c == '*' || c == '.'; }
char ascii_upper_char(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Offsets are into the searched text, and param is a view of it, so a match must not outlive that
// text.
struct ScsMatch {
    std::size_t start = 0;
    std::size_t end = 0;  // one past the parameter
    char letter = 0;
    std::string_view param;
};

// The next sequence at or after `from`, left to right, never overlapping.
std::optional<ScsMatch> find_scs(std::string_view text, std::size_t from) {
    std::size_t pos = from;
    while ((pos = text.find(SCS_MARK, pos)) != std::string_view::npos) {
        const std::size_t letter_at = pos + SCS_MARK.size();
        if (letter_at < text.size() && is_ascii_letter(text[letter_at])) {
            // The run is greedy: in "a!%T440/500b" the parameter is "440/500" and end is the index
            // of "b". A full stop written straight after a number is taken in too, so "!%P60." has
            // the parameter "60.", which does not read as an integer.
            std::size_t end = letter_at + 1;
            while (end < text.size() && is_param_char(text[end])) ++end;
            return ScsMatch{pos, end, text[letter_at], text.substr(letter_at + 1, end - letter_at - 1)};
        }
        ++pos;  // "!%!%W" holds a sequence one character further on
    }
    return std::nullopt;
}

// A whole run of decimal digits as an integer; too many digits saturate.
std::optional<std::int64_t> read_scs_int(std::string_view text) {
    // Empty is no number here; commands with a default for a missing parameter test for that
    // before calling.
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (!is_ascii_digit(c)) return std::nullopt;
        const int digit = c - '0';
        // The test comes before the multiplication, so the signed value cannot overflow. Once
        // saturated it stays at the maximum, but the loop goes on, because a later character that
        // is no digit must still reject the whole text.
        value = value > (kMaxInt - digit) / 10 ? kMaxInt : value * 10 + digit;
    }
    return value;
}

// Digits with at most one decimal point and at least one digit ("440.",
// ".5"); a value beyond the double range saturates.
std::optional<double> read_scs_float(std::string_view text) {
    bool digit_seen = false;
    bool nonzero_whole = false;
    int points = 0;
    for (char c : text) {
        if (c == '.') {
            ++points;
        } else if (is_ascii_digit(c)) {
            digit_seen = true;
            // from_chars reports too large and too small with the same error code. A nonzero digit
            // before the point means the value was too large; without one it was too small and
            // becomes 0.
            if (points == 0 && c != '0') nonzero_whole = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digit_seen || points > 1) return std::nullopt;
    double value = 0.0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (res.ec == std::errc::result_out_of_range)
        return nonzero_whole ? std::numeric_limits<double>::max() : 0.0;
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// Takes the parameter apart from the right: "440:880/500*2" yields shape 2, then length 500, then
// the frequencies 440 and 880. A part left out keeps the default of ScsTone, while a part that is
// present but unreadable rejects the whole tone.
std::optional<ScsAction> plan_tone(std::string_view param) {
    ScsTone tone;
    std::string_view rest = param;
    // The shape has to come last: in "440*2/500" the text after the star is "2/500", which is no
    // integer, so nothing is planned.
    if (const auto star = rest.rfind('*'); star != std::string_view::npos) {
        const auto shape = read_scs_int(rest.substr(star + 1));
        if (!shape) return std::nullopt;
        tone.shape = *shape;
        rest = rest.substr(0, star);
    }
    if (const auto slash = rest.rfind('/'); slash != std::string_view::npos) {
        const auto length = read_scs_int(rest.substr(slash + 1));
        if (!length) return std::nullopt;
        tone.length_ms = *length;
        rest = rest.substr(0, slash);
    }
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t colon = rest.find(':', start);
        // Without a further colon the piece runs to the end, and start then moves past the size,
        // which ends the loop.
        if (colon == std::string_view::npos) colon = rest.size();
        const std::string_view piece = rest.substr(start, colon - start);
        // Empty pieces are skipped, so "440::880" and "440:880:" both give two frequencies.
        if (!piece.empty()) {
            const auto frequency = read_scs_float(piece);
            if (!frequency) return std::nullopt;
            tone.frequencies.push_back(*frequency);
        }
        start = colon + 1;
    }
    if (tone.frequencies.empty()) return std::nullopt;
    return tone;
}

}  // namespace

// In slices, so that no bound is too long for the clock.
void wait_at_most(Event& event, double seconds) {
    constexpr double kSlice = 3600.0;
    // A bound of 9000 s is waited in steps of 3600, 3600 and 1800. Zero or less returns at once,
    // without looking at the event.
    while (seconds > 0.0) {
        const double step = std::min(seconds, kSlice);
        if (event.wait_for_seconds(step)) return;
        seconds -= step;
    }
}

// "Hi!%w2there" becomes {"text", "Hi"}, {"W", "2"}, {"text", "there"}. The kind "text" cannot
// clash with a command, whose kind is a single capital letter.
std::vector<ScsSegment> parse_scs_segments(std::string_view text) {
    std::vector<ScsSegment> segments;
    std::size_t pos = 0;
    while (const auto match = find_scs(text, pos)) {
        // Adjacent sequences, or one at the very start, leave no gap, and this test keeps empty
        // text segments out.
        if (match->start > pos) segments.push_back({"text", std::string(text.substr(pos, match->start - pos))});
        segments.push_back({std::string(1, ascii_upper_char(match->letter)), std::string(match->param)});
        pos = match->end;
    }
    if (pos < text.size()) segments.push_back({"text", std::string(text.substr(pos))});
    return segments;
}

// Sequences whose letter has no effect are removed as well, since the scanner accepts any ASCII
// letter: "A!%Q7B" is shown as "AB".
std::string remove_scs_sequences(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    std::size_t pos = 0;
    while (const auto match = find_scs(text, pos)) {
        shown.append(text.substr(pos, match->start - pos));
        pos = match->end;
    }
    shown.append(text.substr(pos));
    return shown;
}

// Expects the letter in upper case, as parse_scs_segments delivers it; a lower-case one matches no
// branch.
std::optional<ScsAction> plan_scs_command(std::string_view cmd, std::string_view param) {
    if (cmd == "E") {
        const auto n = param.empty() ? std::optional<std::int64_t>(0) : read_scs_int(param);
        if (!n) return std::nullopt;
        // Only the upper end needs a limit, since a parameter of digits cannot be negative.
        return ScsClick{std::min<std::int64_t>(*n, 19)};
    }
    if (cmd == "P") {
        const auto n = param.empty() ? std::optional<std::int64_t>(0) : read_scs_int(param);
        if (!n) return std::nullopt;
        // Both "!%P" and "!%P0" return to the neutral period. Other values pass without an upper
        // limit here.
        return ScsSetPitch{*n == 0 ? NEUTRAL_PITCH_PERIOD : *n};
    }
    if (cmd == "T") {
        if (param.empty()) return std::nullopt;
        return plan_tone(param);
    }
    if (cmd == "W") {
        const auto n = param.empty() ? std::optional<std::int64_t>(1) : read_scs_int(param);
        if (!n) return std::nullopt;
        // Units of 50 ms: 3 gives 150. The division guards the multiplication against overflow,
        // and the minimum below turns "!%W0" into a pause of 50 ms.
        const std::int64_t delay = *n > kMaxInt / 50 ? kMaxInt : 50 * *n;
        return ScsPause{std::max<std::int64_t>(50, delay)};
    }
    return std::nullopt;
}

double scs_wait_seconds(const ScsAction& action) {
    return std::visit(
        [](const auto& a) -> double {
            using A = std::decay_t<decltype(a)>;
            // Tones and pauses get their own length plus one second, tones at least 2 s: the
            // default 1300 ms gives 2.3 s, 500 ms gives 2 s. A further action type would fall into
            // the last branch and compile only if it had a delay_ms.
            if constexpr (std::is_same_v<A, ScsClick>)
                return 2.0;
            else if constexpr (std::is_same_v<A, ScsSetPitch>)
                return 0.0;
            else if constexpr (std::is_same_v<A, ScsTone>)
                return std::max(2.0, static_cast<double>(a.length_ms) / 1000.0 + 1.0);
            else
                return static_cast<double>(a.delay_ms) / 1000.0 + 1.0;
        },
        action);
}

// ---- the window side: running commands and walking segments

std::int64_t FrontEnds::execute_scs_command(std::string_view cmd, std::string_view param, std::int64_t pitch,
                                            QueuedSpeechList* queued) {
    try {
        const auto action = plan_scs_command(cmd, param);
        // An unusable command makes no sound and leaves the pitch as it was.
        if (!action) return pitch;
        if (const auto* set_pitch = std::get_if<ScsSetPitch>(&*action)) {
            // The host is told before the new pitch is returned; if that call throws, the handler
            // below swallows it and the old pitch stays in force for the following segments.
            host_.set_interpreter_pitch_period(set_pitch->pitch_period);
            return set_pitch->pitch_period;
        }
        // Ownership is shared because the wait can run out before the sound ends, and a queued
        // entry outlives this call.
        auto done = std::make_shared<Event>();
        if (const auto* click = std::get_if<ScsClick>(&*action)) {
            sound_queue_.put(make_click(click->click_number, pitch, done));
        } else if (const auto* tone = std::get_if<ScsTone>(&*action)) {
            sound_queue_.put(make_sound(tone->frequencies, static_cast<double>(tone->length_ms), tone->shape, done));
        } else if (const auto* pause = std::get_if<ScsPause>(&*action)) {
            // A pause is a sound without frequencies, so it takes its turn in the same queue as
            // clicks and tones.
            sound_queue_.put(make_sound({}, static_cast<double>(pause->delay_ms), 5, done));
        }
        // With a list the call returns at once, leaving the event and its time limit to the list's
        // owner; otherwise this thread blocks here, so that the next segment starts after the
        // sound or the limit.
        if (queued)
            queued->push_back({done, scs_wait_seconds(*action)});
        else
            wait_at_most(*done, scs_wait_seconds(*action));
    } catch (...) {
        // A sequence that cannot run is skipped; the speech goes on.
    }
    return pitch;
}

std::int64_t FrontEnds::speak_scs_segments(std::string_view text, std::int64_t pitch, QueuedSpeechList* queued,
                                           bool program) {
    // A pitch command affects only what follows it. With pitch 56, "A!%P80B!%E" speaks "A" at 56
    // and "B" at 80, then clicks with 80.
    std::int64_t current_pitch = pitch;
    for (const auto& segment : parse_scs_segments(text)) {
        if (segment.kind == "text")
            speak_one_segment(segment.text, current_pitch, queued, program);
        else
            current_pitch = execute_scs_command(segment.kind, segment.text, current_pitch, queued);
    }
    return current_pitch;
}

void FrontEnds::speak_output_text(std::string_view text, std::int64_t pitch, QueuedSpeechList* queued,
                                  bool program) {
    // A mark without a letter after it also goes the longer way and comes back as one text
    // segment. The final pitch is not returned from here; a change reaches the host through
    // execute_scs_command.
    if (text.find(SCS_MARK) != std::string_view::npos)
        speak_scs_segments(text, pitch, queued, program);
    else
        speak_one_segment(text, pitch, queued, program);
}

// Passes no list on either path, so sounds within a prompt are waited for one by one, and the
// speech is marked as the program's.
void FrontEnds::speak_prompt_text(std::string_view text, std::int64_t pitch) {
    if (text.find(SCS_MARK) != std::string_view::npos)
        speak_scs_segments(text, pitch, nullptr, true);
    else
        speak_blocking(SpeechPayload(std::string(text)), pitch, nullptr, true);
}

std::string FrontEnds::shown_text(std::string_view text) { return remove_scs_sequences(text); }

}  // namespace tolvan
