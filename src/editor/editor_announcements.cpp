// What the editor's caret is on, spoken after a caret move: the character,
// the word that begins there, or the current row with the breakpoint tones;
// line ends and the end of the text are sounds, not speech.
#include "app/my_frame.h"
#include "editor/logic/editor_caret_text.h"
#include "editor/logic/editor_lines.h"
#include "input/logic/selection_speech.h"
#include "language/lang.h"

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

void MyFrame::announce_editor_char_at_cursor() {
    try {
        const long pos = editor->GetInsertionPoint();
        const CaretLine line = caret_line(*editor, pos);
        const CaretItem item = caret_character(line.text, line.index);
        if (item.kind == CaretItemKind::end_of_text) {
            textLeftRightEdgeSound();
            return;
        }
        if (item.kind == CaretItemKind::line_end) {
            newLineSound();
            return;
        }
        const std::string spoken = character_name(item.text, *pronunciation_map());
        if (item.last_of_line) {
            speak_char_with_click(spoken, pos);
            return;
        }
        // A click still pending for an earlier last character is cancelled.
        if (last_char_interrupted) *last_char_interrupted = true;
        speak(spoken);
    } catch (const std::exception&) {
    }
}

void MyFrame::speak_char_with_click(const std::string& char_to_speak, long current_pos) {
    auto was_interrupted = std::make_shared<std::atomic<bool>>(false);
    // The worker sets the flag of the latest request when it starts any
    // other purge speech; earlier requests keep their own flags.
    last_char_interrupted = was_interrupted;
    tts_worker->attach_last_char_interrupted(was_interrupted);
    std::weak_ptr<bool> alive = alive_;
    auto done_cb = [this, alive, was_interrupted, current_pos] {
        try {
            const auto a = alive.lock();
            if (!a || !*a || !editor) return;
            if (editor->GetInsertionPoint() == current_pos && !was_interrupted->load()) {
                sound_queue.put(make_click(2));
            }
        } catch (...) {
        }
    };
    tts_queue->put(SpeakPurgeWithHandle{SpeechPayload(char_to_speak), [](unsigned long) {}, std::move(done_cb)});
}

void MyFrame::announce_editor_word_at_cursor() {
    try {
        const CaretLine line = caret_line(*editor, editor->GetInsertionPoint());
        const CaretItem item = caret_word(line.text, line.index);
        switch (item.kind) {
            case CaretItemKind::end_of_text:
                textLeftRightEdgeSound();
                return;
            case CaretItemKind::line_end:
                newLineSound();
                return;
            case CaretItemKind::blank:
                speak(_("space"));
                return;
            case CaretItemKind::text:
                speak(utf8(item.text));
                return;
            case CaretItemKind::sign:
                speak(character_name(item.text, *pronunciation_map()));
                return;
        }
    } catch (const std::exception&) {
    }
}

bool MyFrame::is_breakpoint_line_start(long pos, long visual_row) {
    if (interpreter->breakpoints.empty()) return false;
    const long row_start = editor->XYToPosition(0, visual_row);
    if (row_start < 0) return false;
    const std::set<std::int64_t> marked = interpreter->breakpoint_list();  // read under the interpreter's lock
    long col = 0, row = 0;
    if (!editor->PositionToXY(pos, &col, &row) || row != visual_row) {
        return tolvan::is_breakpoint_line_start(editor_wide_text(*editor), caret_index(pos), caret_index(row_start),
                                                [&](std::int64_t number) { return marked.contains(number); });
    }
    const CaretLine line = caret_line(*editor, pos);
    return tolvan::is_breakpoint_line_start(line.text, line.index, 0,
                                            [&](std::int64_t number) { return marked.contains(number); });
}

void MyFrame::announce_editor_current_line() {
    try {
        const long pos = editor->GetInsertionPoint();
        long col = 0, row = 0;
        const bool located = editor->PositionToXY(pos, &col, &row);
        const std::wstring line = located ? announced_row_text(editor->GetLineText(row).ToStdWstring())
                                          : trimmed_line_text(editor_wide_text(*editor), caret_index(pos));
        if (line.empty()) {
            speak(_("Blank"));
            return;
        }
        if (located && is_breakpoint_line_start(pos, row)) {
            sound_queue.put(SoundThenTtsCmd{ToneParams{{500.0, 700.0}, 100.0, 3}, utf8(line), nullptr});
        } else {
            speak(utf8(line));
        }
    } catch (const std::exception&) {
    }
}

}  // namespace tolvan
