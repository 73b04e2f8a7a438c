/*
 * Works out what a changed selection should say by comparing its two ends with the pair remembered
 * from the last call. selection_change decides from positions alone which piece to speak, and
 * selection_change_message words that piece. selection_difference_speech joins the two for callers
 * that hold the whole text. No state is kept here: the caller must store the returned remembered
 * pair and pass it to the next call, or the same piece would be spoken again.
 */
#include "window/logic/selection_speech.h"

#include <algorithm>
#include <vector>

#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

// `from` is clamped first and then serves as the lower bound for `to`, so the length never goes
// negative. In a text of five code points, 3 to 9 gives 3 to 5, and 7 to 9 gives an empty piece.
std::u32string_view slice(const std::u32string& text, long from, long to) {
    const long n = static_cast<long>(text.size());
    from = std::clamp(from, 0L, n);
    to = std::clamp(to, from, n);
    return std::u32string_view(text).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

std::string with(std::string_view translated, MessageArg arg) {
    return format_message(translated, std::vector<MessageArg>{std::move(arg)});
}

std::string spoken_piece(const std::string& translated, std::u32string_view text, const PronunciationMap& names) {
    return with(translated, spoken_form(text, names));
}

}  // namespace

std::string spoken_form(std::u32string_view text, const PronunciationMap& names) {
    // The controls step over a CR LF pair as one line end: it is named once.
    if (text == U"\r\n") text = U"\n";
    std::string utf8 = from_code_points(text);
    // The size counts code points, not bytes, so an accented letter in one code point is looked up
    // by name too; a character without an entry is spoken as it stands.
    if (text.size() == 1) {
        const auto found = names.find(utf8);
        if (found != names.end()) return found->second;
    }
    return utf8;
}

SelectionChange selection_change(std::pair<long, long> selection, SelectionPair remembered,
                                 const SelectionSpeechOptions& options) {
    const auto [from, to] = selection;
    SelectionChange out;
    if (from == to) {
        if (remembered.from != -1 && remembered.to != -1) {
            // The old range becomes the piece, and the empty last member resets the remembered
            // pair to (-1, -1), so a further caret move says nothing.
            out = {SelectionChangeKind::collapsed, remembered.from, remembered.to, {}};
        }
        return out;  // remembered stays (-1, -1)
    }
    out.remembered = {from, to};
    if (remembered.from == -1 || remembered.to == -1) {
        // With the default limit, a new selection of exactly 100 characters is read out and one of
        // 101 is counted. This applies only to a new selection; a piece added to a remembered one
        // is read at any length.
        out.kind = to - from > options.count_above ? SelectionChangeKind::counted : SelectionChangeKind::selected;
        out.from = from;
        out.to = to;
        return out;
    }
    // Only the first change is spoken when both ends moved.
    if (from < remembered.from) {
        // Grown at the front: from (5, 8) to (3, 8) the piece is 3 to 5.
        out.kind = SelectionChangeKind::selected;
        out.from = from;
        out.to = remembered.from;
    } else if (to > remembered.to) {
        // Grown at the end: from (5, 8) to (5, 10) the piece is 8 to 10.
        out.kind = SelectionChangeKind::selected;
        out.from = remembered.to;
        out.to = to;
    } else if (from > remembered.from) {
        // Shrunk at the front: from (5, 8) to (7, 8) the piece is 5 to 7, which has just left the
        // selection.
        out.kind = SelectionChangeKind::not_selected;
        out.from = remembered.from;
        out.to = from;
    } else if (to < remembered.to) {
        // Shrunk at the end: from (5, 8) to (5, 6) the piece is 6 to 8.
        out.kind = SelectionChangeKind::not_selected;
        out.from = to;
        out.to = remembered.to;
    }
    // With both ends unchanged no branch was taken, so the kind is still none and nothing is said.
    return out;
}

std::optional<std::string> selection_change_message(const SelectionChange& change, std::u32string_view piece,
                                                    const PronunciationMap& names,
                                                    const SelectionSpeechOptions& options) {
    // Handled before the test for an empty piece, because the count comes from the positions and
    // the caller need not fetch the text.
    if (change.kind == SelectionChangeKind::counted) {
        return with(_("%s characters selected."), static_cast<std::int64_t>(change.to - change.from));
    }
    if (change.kind == SelectionChangeKind::none || piece.empty()) return std::nullopt;
    switch (change.kind) {
        case SelectionChangeKind::collapsed:
            return options.collapse == CollapseWording::unselected ? spoken_piece(_("%s unselected."), piece, names)
                                                                   : spoken_piece(_("%s not selected."), piece, names);
        case SelectionChangeKind::selected:
            return spoken_piece(_("%s selected."), piece, names);
        default:
            return spoken_piece(_("%s not selected."), piece, names);
    }
}

SelectionSpeech selection_difference_speech(std::pair<long, long> selection, const std::u32string& text,
                                            SelectionPair remembered, const PronunciationMap& names,
                                            const SelectionSpeechOptions& options) {
    const SelectionChange change = selection_change(selection, remembered, options);
    SelectionSpeech out;
    // Copied before the early return, so the caller gets the current pair even when there is
    // nothing to say.
    out.remembered = change.remembered;
    if (change.kind == SelectionChangeKind::none) return out;
    out.message = selection_change_message(change, slice(text, change.from, change.to), names, options);
    return out;
}

}  // namespace tolvan
