/*
 * Chooses what to say when a selection changes, by comparing the new range with the remembered
 * one. An empty range announces what was lost, a first selection is announced as a whole or by its
 * length, and a changed one by the piece gained or lost at one end. The caller must hand the
 * returned pair back on the next call, or the comparison has nothing to work from.
 */
#include "input/logic/selection_speech.h"

#include <algorithm>
#include <vector>

#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

// The end is clamped to no less than the start, so offsets past the text or in reverse order give
// a shorter or empty view, and substr cannot throw. In a text of 5, 3 to 9 becomes 3 to 5. The
// view points into `text` and must not outlive it.
std::u32string_view slice(const std::u32string& text, long from, long to) {
    const long n = static_cast<long>(text.size());
    from = std::clamp(from, 0L, n);
    to = std::clamp(to, from, n);
    return std::u32string_view(text).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

std::string with(std::string_view translated, MessageArg arg) {
    return format_message(translated, std::vector<MessageArg>{std::move(arg)});
}

std::string piece(const std::string& translated, std::u32string_view text,
                                 const PronunciationMap& names) {
    return with(translated, spoken_form(text, names));
}

}  // namespace

std::string spoken_form(std::u32string_view text, const PronunciationMap& names) {
    std::string utf8 = from_code_points(text);
    // Only a text of one code point is looked up; a longer one is returned as it is, even if it
    // contains characters that have names.
    if (text.size() == 1) {
        const auto found = names.find(utf8);
        if (found != names.end()) return found->second;
    }
    return utf8;
}

SelectionSpeech selection_difference_speech(std::pair<long, long> selection, const std::u32string& text,
                                            SelectionPair remembered, const PronunciationMap& names,
                                            const SelectionSpeechOptions& options) {
    const auto [from, to] = selection;
    SelectionSpeech out;
    if (from == to) {
        if (remembered.from != -1 && remembered.to != -1) {
            const std::u32string_view gone = slice(text, remembered.from, remembered.to);
            if (!gone.empty()) {
                out.message = options.collapse == CollapseWording::unselected
                                  ? piece(_("%s unselected."), gone, names)
                                  : piece(_("%s not selected."), gone, names);
            }
        }
        return out;  // remembered stays (-1, -1)
    }
    // Set before the branches below, so a change that is not spoken is still remembered.
    out.remembered = {from, to};
    if (remembered.from == -1 || remembered.to == -1) {
        const std::u32string_view selected = slice(text, from, to);
        // The limit itself is still read out: with 100, a selection of 100 is spoken and one of
        // 101 is counted.
        if (static_cast<long>(selected.size()) > options.count_above) {
            out.message = with(_("%s characters selected."), static_cast<std::int64_t>(selected.size()));
        } else {
            out.message = piece(_("%s selected."), selected, names);
        }
        return out;
    }
    // Only the first change is spoken when both ends moved.
    if (from < remembered.from) {
        out.message = piece(_("%s selected."), slice(text, from, remembered.from), names);
    } else if (to > remembered.to) {
        // Growth is tested before shrinking: from 2-5 to 3-6, the character at 5 is spoken as
        // selected and the loss of the one at 2 stays silent.
        out.message = piece(_("%s selected."), slice(text, remembered.to, to), names);
    } else if (from > remembered.from) {
        out.message = piece(_("%s not selected."), slice(text, remembered.from, from), names);
    } else if (to < remembered.to) {
        // Reached only with the start unmoved: from 2-5 to 2-4, the character at 4 is spoken.
        out.message = piece(_("%s not selected."), slice(text, to, remembered.to), names);
    }
    return out;
}

}  // namespace tolvan
