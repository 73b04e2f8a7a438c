#pragma once
// The spoken, read-only viewer of a long text (a help page, an instruction
// text). It shows the text, then either speaks the starting row or reads the
// text aloud row after row (continuous reading), the caret following. It
// speaks only through the queues it is given, and offers them to dialogs
// opened above it (find's line-entry dialog, the spoken error box).
//
// Use (GUI thread):
//   TextViewerDialog viewer(parent, title, queue, interrupt, sounds, map,
//                           /*auto_read=*/true, text, heading);
//   viewer.ShowModal();   // always wxID_CANCEL
// or, for a text to download, a TextDownload in place of the text.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <wx/dialog.h>

#include "window/accessible_error.h"
#include "dialogs/dialog_services.h"
#include "window/logic/text_download.h"

class wxButton;
class wxCloseEvent;
class wxKeyEvent;
class wxTextCtrl;

namespace tolvan {

class OneShotTimers;
class TextClipboard;

class TextViewerDialog : public wxDialog, public SpeechServices, public SpeakingWindow {
public:
    // A viewer of 700 by 500 for the given text (an empty one too). Nothing
    // is shown or spoken before its modal loop runs. `pronunciation_map`
    // null or empty: an empty one. `search_heading`: the text of the row to
    // start on (exact case); none or empty: the first row.
    TextViewerDialog(wxWindow* parent, const std::string& title, SpeechQueue& tts_queue, Event& tts_interrupt_event,
                     SoundQueue& sound_queue, PronunciationMapPtr pronunciation_map, bool auto_read,
                     std::string text_content, std::optional<std::string> search_heading = std::nullopt);
    // A viewer whose text is downloaded on a thread of its own once the modal
    // loop runs; a failure shows "Error loading file: %s". Closing the
    // viewer cancels the download.
    TextViewerDialog(wxWindow* parent, const std::string& title, SpeechQueue& tts_queue, Event& tts_interrupt_event,
                     SoundQueue& sound_queue, PronunciationMapPtr pronunciation_map, bool auto_read,
                     TextDownload download, std::optional<std::string> search_heading = std::nullopt);
    ~TextViewerDialog() override;

    // ---- what the viewer and dialogs above it speak with
    SpeechQueue& dialog_speech_queue() override { return tts_queue_; }
    SoundQueue& dialog_sound_queue() override { return sound_queue_; }
    Event& dialog_interrupt_event() override { return tts_interrupt_event_; }
    PronunciationMapPtr pronunciation_map() const override { return pronunciation_map_; }
    // Purge speech of a non-empty text; never waits.
    void speak(const std::string& text) override;
    // As speak_nonblocking_with_done; always true.
    bool speak_with_done(const std::string& text, std::function<void()> on_done) override;
    OwnerSpeech owner_speech() const override { return {&tts_queue_, &tts_interrupt_event_}; }

    // Edge clicks (left/right: two key clicks; up/down: one edge click) and
    // the newline tone.
    void edge_lr();
    void edge_ud();
    void newline_sound();

    // Speaks the text as a tracked utterance and runs `on_done` on the GUI
    // thread once it has ended or was cut off; not on a viewer that is gone.
    void speak_nonblocking_with_done(const std::string& text, std::function<void()> on_done);

    // Shows the text with the caret at 0, finds the start heading's row, then
    // starts reading there or speaks that row ("Blank" for a blank one).
    // Nothing once the viewer is closed.
    void set_text(const std::string& text);

    // Continuous reading from `start_line`, or from the caret's row. Each
    // start is a new run: a row of an earlier run that ends later does not
    // continue this one.
    void start_reading(std::optional<long> start_line = std::nullopt);
    void stop_reading();
    // One row of continuous reading: the caret on its second character, the
    // row spoken (a blank one passed in silence); the next row when its
    // speech has ended. Past the last row reading ends silently.
    void read_next_line();
    // Stops reading (the row being spoken is cut) and ends the modal loop
    // with wxID_CANCEL.
    void close();

    // ---- caret and selection speech (each swallows its own errors)
    // The character at the caret; a line end: the newline tone; the end of
    // the text: the edge click.
    void announce_char();
    // The run of letters and digits from the caret on; "space" on a blank
    // or tab; another character by its name; line end and end as above.
    void announce_word();
    // The caret's row as it stands, or "Blank".
    void announce_line();
    // What the last change of the selection added or removed.
    void handle_selection_change();

    // ---- find: Ctrl+F, F3, Shift+F3
    void on_find_text();
    void on_find_next();
    void on_find_prev();
    // Case-blind search from the caret, wrapping around; a hit moves the
    // caret there and speaks its row, a miss says so.
    void do_find(bool forward, bool from_current);

    // The key map of the text control.
    void on_key_down(wxKeyEvent& event);

    // Ctrl+C's clipboard; the system's until a test sets another.
    void set_clipboard(std::shared_ptr<TextClipboard> clipboard) { clipboard_ = std::move(clipboard); }

    wxTextCtrl* text_ctrl() const { return text_ctrl_; }
    wxButton* close_button() const { return close_button_; }
    bool reading() const { return reading_; }
    long reading_line() const { return reading_line_; }

    // The selection last spoken (-1: none), and the last text searched for.
    long last_selection_from = -1;
    long last_selection_to = -1;
    std::string search_text;

private:
    // Sets the interrupt event and puts a stop request; errors are ignored.
    void cut_speech();
    // After-key checks of Home and End.
    void check_home();
    void check_end();
    // Runs `fn` 10 ms from now, unless the viewer has closed by then.
    void later(std::function<void()> fn);
    // Ctrl+(Shift+)Left/Right: to the next word-start stop.
    void move_by_word(bool leftward, bool extend);
    void copy_selection();
    // The character at `pos` read from its row; U+000A for a line end, none
    // at or past the end of the text.
    std::optional<char32_t> char_at(long pos) const;
    void speak_char(char32_t ch);

    std::unique_ptr<OneShotTimers> timers_;
    std::shared_ptr<TextClipboard> clipboard_;
    // The shown text lower-cased for find; none until the first search and
    // after the text changes.
    std::optional<std::wstring> lowered_text_;

    void load_text_async();
    void start_download();
    void on_close_event(wxCloseEvent& event);
    // A row's text as shown, without the line end.
    wxString row_text(long row) const;

    SpeechQueue& tts_queue_;
    Event& tts_interrupt_event_;
    SoundQueue& sound_queue_;
    PronunciationMapPtr pronunciation_map_;
    bool auto_read_ = false;
    std::optional<std::string> text_content_;
    std::optional<std::string> search_heading_;
    // Used when there is no given text.
    std::optional<TextDownload> download_;
    // Set when the viewer closes or goes: the download gives up.
    CancelToken download_cancel_ = std::make_shared<std::atomic<bool>>(false);

    bool reading_ = false;
    long reading_line_ = 0;
    // Which run of continuous reading is current; a done callback of another
    // run does nothing.
    std::uint64_t reading_generation_ = 0;
    // Row requests put whose speech has not ended yet.
    int rows_in_flight_ = 0;
    bool closed_ = false;
    // Late callbacks (speech ended, posted calls) hold this weakly.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    wxTextCtrl* text_ctrl_ = nullptr;
    wxButton* close_button_ = nullptr;
};

}  // namespace tolvan
