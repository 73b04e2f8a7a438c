#pragma once
// What a Shift movement changed in a text selection, as one spoken message:
// the text that became selected or stopped being selected, never the whole
// selection again. The input field, the editor and the dialogs' fields keep
// their own remembered pair and ask this function after each change.
#include <optional>
#include <string>
#include <utility>

#include "window/logic/language_files.h"

namespace tolvan {

// The selection as last spoken; (-1, -1) when none is remembered.
struct SelectionPair {
    long from = -1;
    long to = -1;
    bool operator==(const SelectionPair&) const = default;
};

// The message for a selection that has collapsed: the editor, the input
// field and a dialog's module routine say "unselected", a dialog's own
// method says "not selected".
enum class CollapseWording { unselected, not_selected };

struct SelectionSpeechOptions {
    CollapseWording collapse = CollapseWording::unselected;
    // A new selection longer than this is spoken by its count.
    long count_above = 100;
};

struct SelectionSpeech {
    std::optional<std::string> message;  // translated; none: say nothing
    SelectionPair remembered;
};

// `selection` is (from, to) with from <= to, in code points of `text`;
// slices past the end of the text are cut there. One character is spoken
// by its name in `names`.
SelectionSpeech selection_difference_speech(std::pair<long, long> selection, const std::u32string& text,
                                            SelectionPair remembered, const PronunciationMap& names,
                                            const SelectionSpeechOptions& options = {});

// What a selection change speaks, decided from the positions alone, so that
// a caller holding a long text reads only the piece (the text viewer).
enum class SelectionChangeKind {
    none,           // nothing to say
    collapsed,      // the remembered selection is gone
    counted,        // a new selection spoken by its count
    selected,       // a new or added piece
    not_selected,   // a removed piece
};

struct SelectionChange {
    SelectionChangeKind kind = SelectionChangeKind::none;
    long from = 0;  // the piece to speak (counted: the new selection)
    long to = 0;
    SelectionPair remembered;
};

SelectionChange selection_change(std::pair<long, long> selection, SelectionPair remembered,
                                 const SelectionSpeechOptions& options = {});

// The translated message of `change`, `piece` being its text from `from` to
// `to`; none when there is nothing to say (an empty piece too).
std::optional<std::string> selection_change_message(const SelectionChange& change, std::u32string_view piece,
                                                    const PronunciationMap& names,
                                                    const SelectionSpeechOptions& options = {});

// A text as the selection and deletion messages speak it: one character by
// its name (a CR LF pair, one line end, by the LF's), anything longer as it
// stands (UTF-8).
std::string spoken_form(std::u32string_view text, const PronunciationMap& names);

}  // namespace tolvan
