// What the editor's caret is on, spoken after a caret move: the character,
// the word that begins there, or the current row with the breakpoint tones;
// line ends and the end of the text are sounds, not speech.
#include "editor/editor_commands.h"

#include <algorithm>
#include <set>

#include <wx/textctrl.h>

#include "window/window_services.h"
#include "window/logic/editor_caret_text.h"
#include "editor/logic/editor_lines.h"
#include "window/logic/selection_speech.h"
#include "language/lang.h"
#include "speech/sound_requests.h"
#include "speech/speech_requests.h"

namespace tolvan {
namespace {

std::wstring editor_wide_text(wxTextCtrl& editor) { return editor.GetValue().ToStdWstring(); }

// The caret's line with its line feed (none on the last line) and the
// caret's index in it: what the announcements look at, without fetching
// the whole text of a long program on every key. A display row is a line
// (the editor does not wrap).
struct CaretLine {
    std::wstring text;
    std::size_t index = 0;
};

CaretLine caret_line(wxTextCtrl& editor, long pos) {
    long col = 0, row = 0;
    if (!editor.PositionToXY(pos, &col, &row)) {
        return CaretLine{editor_wide_text(editor), static_cast<std::size_t>(std::max<long>(pos, 0))};
    }
    CaretLine line{editor.GetLineText(row).ToStdWstring(), static_cast<std::size_t>(std::max<long>(col, 0))};
    if (row + 1 < editor.GetNumberOfLines()) line.text.push_back(L'\n');
    return line;
}

std::size_t caret_index(long pos) { return static_cast<std::size_t>(std::max<long>(pos, 0)); }

std::string utf8(const std::wstring& text) { return wxString(text).utf8_string(); }

// One character by its pronunciation name (or as itself).
std::string character_name(const std::wstring& ch, const PronunciationMap& names) {
    return spoken_form(std::u32string(ch.begin(), ch.end()), names);
}

}  // namespace

void EditorCommands::announce_editor_char_at_cursor() {
    try {
        const long pos = editor_.GetInsertionPoint();
        const CaretLine line = caret_line(editor_, pos);
        const CaretItem item = caret_character(line.text, line.index);
        if (item.kind == CaretItemKind::end_of_text) {
            textLeftRightEdgeSound();
            return;
        }
        if (item.kind == CaretItemKind::line_end) {
            newLineSound();
            return;
        }
        const std::string spoken = character_name(item.text, *host_->pronunciation_map());
        if (item.last_of_line) {
            speak_char_with_click(spoken, pos);
            return;
        }
        // A click still pending for an earlier last character is cancelled.
        if (last_char_interrupted_) *last_char_interrupted_ = true;
        window_.speak(spoken);
    } catch (const std::exception&) {
    }
}

void EditorCommands::speak_char_with_click(const std::string& char_to_speak, long current_pos) {
    auto was_interrupted = std::make_shared<std::atomic<bool>>(false);
    // The worker sets the flag of the latest request when it starts any
    // other purge speech; earlier requests keep their own flags.
    last_char_interrupted_ = was_interrupted;
    host_->attach_last_char_interrupted(was_interrupted);
    std::weak_ptr<bool> alive = alive_;
    auto done_cb = [this, alive, was_interrupted, current_pos] {
        try {
            const auto a = alive.lock();
            if (!a || !*a) return;
            if (editor_.GetInsertionPoint() == current_pos && !was_interrupted->load()) {
                window_.sounds().put(make_click(2));
            }
        } catch (...) {
        }
    };
    window_.speech_queue().put(SpeakPurgeWithHandle{SpeechPayload(char_to_speak), [](unsigned long) {}, std::move(done_cb)});
}

void EditorCommands::announce_editor_word_at_cursor() {
    try {
        const CaretLine line = caret_line(editor_, editor_.GetInsertionPoint());
        const CaretItem item = caret_word(line.text, line.index);
        switch (item.kind) {
            case CaretItemKind::end_of_text:
                textLeftRightEdgeSound();
                return;
            case CaretItemKind::line_end:
                newLineSound();
                return;
            case CaretItemKind::blank:
                window_.speak(_("space"));
                return;
            case CaretItemKind::text:
                window_.speak(utf8(item.text));
                return;
            case CaretItemKind::sign:
                window_.speak(character_name(item.text, *host_->pronunciation_map()));
                return;
        }
    } catch (const std::exception&) {
    }
}

bool EditorCommands::is_breakpoint_line_start(long pos, long visual_row) {
    const std::set<std::int64_t> marked = host_->breakpoint_lines();
    if (marked.empty()) return false;
    const long row_start = editor_.XYToPosition(0, visual_row);
    if (row_start < 0) return false;
    long col = 0, row = 0;
    if (!editor_.PositionToXY(pos, &col, &row) || row != visual_row) {
        return tolvan::is_breakpoint_line_start(editor_wide_text(editor_), caret_index(pos), caret_index(row_start),
                                                [&](std::int64_t number) { return marked.contains(number); });
    }
    const CaretLine line = caret_line(editor_, pos);
    return tolvan::is_breakpoint_line_start(line.text, line.index, 0,
                                            [&](std::int64_t number) { return marked.contains(number); });
}

void EditorCommands::announce_editor_current_line() {
    try {
        const long pos = editor_.GetInsertionPoint();
        long col = 0, row = 0;
        const bool located = editor_.PositionToXY(pos, &col, &row);
        const std::wstring line = located ? announced_row_text(editor_.GetLineText(row).ToStdWstring())
                                          : trimmed_line_text(editor_wide_text(editor_), caret_index(pos));
        if (line.empty()) {
            window_.speak(_("Blank"));
            return;
        }
        if (located && is_breakpoint_line_start(pos, row)) {
            window_.sounds().put(SoundThenTtsCmd{ToneParams{{500.0, 700.0}, 100.0, 3}, utf8(line), nullptr});
        } else {
            window_.speak(utf8(line));
        }
    } catch (const std::exception&) {
    }
}

}  // namespace tolvan
