/*
 * Decides how one piece of text is voiced: blank text is dropped, one to three marks become a
 * short silence, and other text is spoken without its outer marks, with breaks in place of
 * semicolons. The helpers classify decoded code points but cut the original string at byte
 * offsets, so a cut falls between characters. speak_one_segment applies them in a fixed order and
 * sends the result to the sound queue or to speak_blocking. With a queued list it leaves the wait
 * for a pause to the caller; without one it waits here and keeps the GUI served.
 */
#include "speech/segment_speech.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <utility>

#include "language/unicode_text.h"
#include "speech/front_ends.h"
#include "speech/speech_markup.h"

namespace tolvan {
namespace {

struct CodePoint {
    std::size_t offset;  // of its first byte
    std::size_t next;    // one past its last byte
    char32_t cp;
};

// next_code_point moves pos past the character it reads, so the start is saved first. In UTF-8,
// "a…" gives the byte ranges 0 to 1 and 1 to 4.
std::vector<CodePoint> code_points_of(std::string_view text) {
    std::vector<CodePoint> out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t at = pos;
        char32_t cp = 0;
        if (!next_code_point(text, pos, cp)) break;
        out.push_back({at, pos, cp});
    }
    return out;
}

bool is_space_or_punctuation(char32_t cp) { return is_unicode_space(cp) || is_segment_punctuation(cp); }

// Commas and white space: what may stand before a semicolon in its group.
bool is_group_lead(char32_t cp) { return cp == U',' || is_unicode_space(cp); }
// Commas, semicolons and white space: what may follow it in its group.
bool is_group_tail(char32_t cp) { return cp == U',' || cp == U';' || is_unicode_space(cp); }

}  // namespace

bool is_segment_punctuation(char32_t cp) {
    switch (cp) {
        case U';':
        case U',':
        case U'\u2026':
        case U'.':
        case U'!':
        case U':':
        case U'?':
            return true;
        default:
            return false;
    }
}

// Blanks between marks are skipped, so ". . ." is a pause, but a tab between them makes it
// ordinary text. "...." fails at its fourth mark, while a single "…" counts as one. An empty piece
// has no mark and gives false.
bool is_punctuation_pause(std::string_view text_seg) {
    const std::string_view trimmed = strip_space(text_seg);
    std::size_t marks = 0;
    for (const auto& c : code_points_of(trimmed)) {
        if (c.cp == U' ') continue;
        if (!is_segment_punctuation(c.cp) || ++marks > 3) return false;
    }
    return marks >= 1;
}

// Only the ends are trimmed: "..., Hello, world!" becomes "Hello, world". A piece made up of
// nothing but marks and white space comes back empty.
std::string clean_segment_text(std::string_view text_seg) {
    const auto cps = code_points_of(text_seg);
    std::size_t first = 0;
    while (first < cps.size() && is_space_or_punctuation(cps[first].cp)) ++first;
    std::size_t last = cps.size();
    while (last > first && is_space_or_punctuation(cps[last - 1].cp)) --last;
    if (first >= last) return {};
    return std::string(text_seg.substr(cps[first].offset, cps[last - 1].next - cps[first].offset));
}

// "a , ; b;;c" gives "a", "b" and "c": the first group runs from the blank after "a" to the blank
// before "b", and the second is both semicolons. A text of semicolons alone gives an empty list,
// which differs from the nullopt of a text without any.
std::optional<std::vector<std::string>> split_semicolon_groups(std::string_view text) {
    if (text.find(';') == std::string_view::npos) return std::nullopt;
    const auto cps = code_points_of(text);
    std::vector<std::string> parts;
    std::size_t part_start = 0;  // byte offset of the current part
    std::size_t i = 0;
    while (i < cps.size()) {
        // A group starts here when the run of commas and white space from
        // here is followed by a semicolon.
        std::size_t j = i;
        while (j < cps.size() && is_group_lead(cps[j].cp)) ++j;
        if (j < cps.size() && cps[j].cp == U';') {
            std::size_t k = j + 1;
            while (k < cps.size() && is_group_tail(cps[k].cp)) ++k;
            const std::size_t group_start = cps[i].offset;
            // A group at the very start of the text has nothing before it, and this test keeps an
            // empty part out of the list.
            if (group_start > part_start) parts.emplace_back(text.substr(part_start, group_start - part_start));
            // A group that reaches the end moves the start to the text's size, so no empty last
            // part is added after the loop.
            part_start = k < cps.size() ? cps[k].offset : text.size();
            i = k;
        } else {
            // Every start inside the run ends at the same place: skip it.
            i = j > i ? j : i + 1;
        }
    }
    if (part_start < text.size()) parts.emplace_back(text.substr(part_start));
    return parts;
}

std::optional<std::string> semicolon_break_body(std::string_view cleaned) {
    const auto parts = split_semicolon_groups(cleaned);
    if (!parts) return std::nullopt;
    std::string body;
    for (std::size_t n = 0; n < parts->size(); ++n) {
        if (n > 0) body += SEMICOLON_BREAK;
        // Each part is escaped on its own, because escaping the joined body would turn the break
        // tags into spoken text.
        body += escape_markup_text((*parts)[n]);
    }
    return body;
}

// ---- the window side

void FrontEnds::speak_one_segment(std::string_view text_seg, std::int64_t pitch, QueuedSpeechList* queued,
                                  bool program) {
    if (strip_space(text_seg).empty()) return;

    // Must come before the cleaning, which would strip such a piece to nothing and lose the pause.
    if (is_punctuation_pause(text_seg)) {
        try {
            auto done = std::make_shared<Event>();
            // No frequencies means silence. The event is shared with the request, so it stays
            // valid if the sound thread sets it after the wait here has timed out.
            sound_queue_.put(make_sound({}, PUNCTUATION_PAUSE_MS, 5, done));
            if (queued) {
                queued->push_back({done, PUNCTUATION_PAUSE_WAIT_SECONDS});
                return;
            }
            using Clock = std::chrono::steady_clock;
            // The limit is 300 ms for a 250 ms silence, so a busy sound thread delays the program
            // by little more than the pause itself.
            const auto deadline =
                Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(PUNCTUATION_PAUSE_WAIT_SECONDS));
            while (!done->is_set() && Clock::now() < deadline) {
                try {
                    // An exception from a GUI handler is swallowed so that it does not cut the
                    // pause short.
                    host_.process_pending_gui_events();
                } catch (...) {
                }
                done->wait_for(std::chrono::milliseconds(5));
            }
        } catch (...) {
            // The pause is skipped.
        }
        return;
    }

    const std::string cleaned = clean_segment_text(text_seg);
    // Reached by pieces such as "....", which have too many marks for a pause and no text to
    // speak: they stay silent.
    if (cleaned.empty()) return;

    if (const auto body = semicolon_break_body(cleaned)) {
        // The markup carries a pitch of its own, worked out from the settings pitch and the
        // requested period; the period is also passed on beside it.
        const int absmiddle = pitch_period_to_absmiddle(host_.settings_pitch(), static_cast<double>(pitch));
        speak_blocking(SpeechPayload::markup(markup_envelope(absmiddle, *body)), pitch, queued, program);
    } else {
        speak_blocking(SpeechPayload(cleaned), pitch, queued, program);
    }
}

}  // namespace tolvan
