/*
 * Shows a long text in a read-only control and speaks it, either its starting row alone or row
 * after row. Both constructors post load_text_async; the text, given or fetched on a worker
 * thread, reaches set_text on the GUI thread, which places the caret and begins to speak.
 * Continuous reading is a chain: read_next_line queues one row, and the end of its speech posts
 * the next call. The reading flag and a run number decide whether a finished row may continue the
 * chain. Late callbacks look at the shared alive flag before they touch the viewer, and a closed
 * viewer ignores a text that arrives afterwards.
 */
#include "dialogs/text_viewer_dialog.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <system_error>
#include <thread>

#include "window/one_shot_timers.h"
#include "dialogs/control_text.h"
#include "window/logic/blank_chars.h"
#include "window/logic/viewer_text.h"
#include "window/text_clipboard.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "window/wx_text.h"

namespace tolvan {


// A null or empty pronunciation map is replaced by a shared empty one, so the member can be
// dereferenced without a null check.
TextViewerDialog::TextViewerDialog(wxWindow* parent, const std::string& title, SpeechQueue& tts_queue,
                                   Event& tts_interrupt_event, SoundQueue& sound_queue,
                                   PronunciationMapPtr pronunciation_map, bool auto_read, std::string text_content,
                                   std::optional<std::string> search_heading)
    : wxDialog(parent, wxID_ANY, wx_text(title), wxDefaultPosition, wxSize(700, 500)),
      tts_queue_(tts_queue),
      tts_interrupt_event_(tts_interrupt_event),
      sound_queue_(sound_queue),
      pronunciation_map_(pronunciation_map && !pronunciation_map->empty() ? std::move(pronunciation_map)
                                                                          : std::make_shared<const PronunciationMap>()),
      auto_read_(auto_read),
      text_content_(std::move(text_content)),
      search_heading_(std::move(search_heading)) {
    auto* panel = new wxPanel(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // No wrapping: a row is a line of the text, so a long heading is found.
    text_ctrl_ = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_READONLY | wxTE_NOHIDESEL | wxTE_DONTWRAP);
    sizer->Add(text_ctrl_, 1, wxEXPAND | wxALL, 10);
    close_button_ = new wxButton(panel, wxID_ANY, wx_text(_("Close")));
    sizer->Add(close_button_, 0, wxALIGN_CENTER | wxBOTTOM, 10);
    panel->SetSizer(sizer);

    timers_ = std::make_unique<OneShotTimers>();
    text_ctrl_->Bind(wxEVT_KEY_DOWN, &TextViewerDialog::on_key_down, this);
    // Find works on a lower-cased copy of the text; kept after a change, it would give positions
    // that belong to the old text.
    text_ctrl_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { lowered_text_.reset(); });
    // Escape, with any modifiers and wherever the focus is, cuts the speech
    // and closes (it never reaches the text's key-down).
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() != WXK_ESCAPE) {
            event.Skip();
            return;
        }
        // close() stops speech only while continuous reading is on, so a single row being spoken
        // has to be cut here first.
        cut_speech();
        close();
    });
    close_button_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { close(); });
    // Escape is the Close button: it stops reading before the dialog ends.
    SetEscapeId(close_button_->GetId());
    Bind(wxEVT_CLOSE_WINDOW, &TextViewerDialog::on_close_event, this);
    CentreOnParent();

    // Loading begins once the modal loop runs; a posted call dies with the
    // dialog.
    CallAfter([this] { load_text_async(); });
}

TextViewerDialog::TextViewerDialog(wxWindow* parent, const std::string& title, SpeechQueue& tts_queue,
                                   Event& tts_interrupt_event, SoundQueue& sound_queue,
                                   PronunciationMapPtr pronunciation_map, bool auto_read, TextDownload download,
                                   std::optional<std::string> search_heading)
    : TextViewerDialog(parent, title, tts_queue, tts_interrupt_event, sound_queue, std::move(pronunciation_map),
                       auto_read, std::string(), std::move(search_heading)) {
    // Loading has only been posted yet: it finds no given text.
    text_content_.reset();
    download_ = std::move(download);
}

// The flag is cleared as well as released: a callback that locks it while the viewer is being torn
// down still reads false. The download thread holds its own reference to the cancel token, so
// setting it here works even though the viewer goes away.
TextViewerDialog::~TextViewerDialog() {
    reading_ = false;
    *alive_ = false;
    download_cancel_->store(true);
}

void TextViewerDialog::speak(const std::string& text) {
    if (!text.empty()) tts_queue_.put(SpeakPurge{SpeechPayload(text), {}});
}

bool TextViewerDialog::speak_with_done(const std::string& text, std::function<void()> on_done) {
    speak_nonblocking_with_done(text, std::move(on_done));
    return true;
}

void TextViewerDialog::edge_lr() {
    sound_queue_.put(make_click(2));
    sound_queue_.put(make_click(2));
}

void TextViewerDialog::edge_ud() { sound_queue_.put(make_click(1)); }

void TextViewerDialog::newline_sound() { sound_queue_.put(SoundCmd{ToneParams{{123.0, 155.0, 185.0}, 150.0, 2}, nullptr}); }

// The speech queue may report the end after the viewer has gone, so the callback holds only a weak
// reference to the alive flag and checks it before calling on_done. An empty on_done is allowed,
// and an exception from it stops here.
void TextViewerDialog::speak_nonblocking_with_done(const std::string& text, std::function<void()> on_done) {
    std::weak_ptr<bool> alive = alive_;
    auto done = [alive, on_done = std::move(on_done)] {
        const auto a = alive.lock();
        if (!a || !*a || !on_done) return;
        try {
            on_done();
        } catch (...) {
        }
    };
    tts_queue_.put(SpeakPurgeWithHandle{SpeechPayload(text), [](unsigned long) {}, std::move(done)});
}

void TextViewerDialog::load_text_async() {
    // This tests whether a text was given, not whether it has characters: an empty string is still
    // shown and starts no download.
    if (text_content_) {
        CallAfter([this, text = *text_content_] { set_text(text); });
        return;
    }
    if (download_) start_download();
}

void TextViewerDialog::start_download() {
    TextDownload download = *download_;
    // The copy handed to the thread carries the viewer's own token, so close() and the destructor
    // can both cancel it.
    download.options.cancel = download_cancel_;
    std::weak_ptr<bool> alive = alive_;
    try {
        // The thread touches no control: its result is posted, and a viewer
        // that is gone by then is left alone. A cancelled one posts nothing.
        std::thread([this, alive, download = std::move(download)] {
            HttpResult result = fetch_instruction_text(download);
            if (download.options.cancel->load() || !wxTheApp) return;
            wxTheApp->CallAfter([this, alive, result = std::move(result)] {
                const auto a = alive.lock();
                // The viewer may close between the thread's cancel check and this call; set_text
                // then returns at once because closed_ is set.
                if (a && *a) set_text(instruction_text_shown(result));
            });
        }).detach();
    } catch (const std::system_error&) {
        // std::thread throws when no thread can be started. This still runs on the GUI thread, so
        // the message is shown directly and spoken like any other text.
        set_text(format_message(_("Error loading file: %s"),
                                std::vector<MessageArg>{_("The download could not be started.")}));
    }
}

wxString TextViewerDialog::row_text(long row) const {
    const std::string line = text_ctrl_->GetLineText(row).utf8_string();
    return wx_text(std::string(without_trailing_line_ends(line)));
}

void TextViewerDialog::set_text(const std::string& text) {
    if (closed_) return;
    const std::string shown = viewer_control_text(text);
    set_control_text_utf8(*text_ctrl_, shown);
    text_ctrl_->SetFocus();

    long start_row = 0;
    if (search_heading_ && !search_heading_->empty()) {
        // Rows found in the text itself: asking the control for every row
        // of a long text takes a quarter of a second.
        if (const auto row = find_row(shown, *search_heading_)) {
            // Rows count from 0 and match the control's lines because wrapping is off: a heading
            // on the fourth line gives 3. If no position is found for it, the caret stays put but
            // speech still starts at this row.
            start_row = static_cast<long>(*row);
            const long pos = text_ctrl_->XYToPosition(0, start_row);
            if (pos >= 0) text_ctrl_->SetInsertionPoint(pos);
        }
    }
    if (auto_read_) {
        start_reading(start_row);
        return;
    }
    const std::string row = row_text(start_row).utf8_string();
    speak(holds_only_blanks(row) ? _("Blank") : row);
}

void TextViewerDialog::start_reading(std::optional<long> start_line) {
    reading_ = true;
    // If run 1 is speaking row 5 when reading restarts, the callback of that row still carries 1,
    // no longer matches 2 and is ignored. Otherwise two chains would both advance reading_line_.
    ++reading_generation_;
    try {
        tts_interrupt_event_.clear();
    } catch (...) {
    }
    if (start_line) {
        reading_line_ = *start_line;
    } else {
        long x = 0;
        long y = 0;
        // If the caret's position cannot be turned into a row, reading starts at the top.
        reading_line_ = text_ctrl_->PositionToXY(text_ctrl_->GetInsertionPoint(), &x, &y) ? y : 0;
    }
    read_next_line();
}

void TextViewerDialog::stop_reading() {
    // Cleared before the request is put, so a row that ends because of the stop does not lead to
    // the next one.
    reading_ = false;
    try {
        tts_queue_.put(Interrupt{});
    } catch (...) {
    }
}

void TextViewerDialog::read_next_line() {
    if (!reading_) return;
    const long row = reading_line_;
    // With three lines, rows 0 to 2 are read and row 3 ends the run.
    if (row >= text_ctrl_->GetNumberOfLines()) {
        reading_ = false;
        return;
    }
    const wxString text = row_text(row);
    const long pos = text_ctrl_->XYToPosition(0, row);
    // A row starting at 40 with the text "Hello" puts the caret at 41. A row of one character or
    // none keeps it at 40, since one further would be the line end or the next row.
    if (pos >= 0) text_ctrl_->SetInsertionPoint(pos + (text.length() >= 2 ? 1 : 0));
    ++reading_line_;

    std::weak_ptr<bool> alive = alive_;
    const std::uint64_t generation = reading_generation_;
    auto done = [this, alive, generation] {
        const auto a = alive.lock();
        if (!a || !*a) return;
        --rows_in_flight_;
        if (!reading_ || generation != reading_generation_) return;
        // Posted rather than called: a blank row gets here straight from read_next_line, and a
        // long run of blank rows would otherwise nest one call in another. Key presses are also
        // handled between rows.
        CallAfter([this] { read_next_line(); });
    };
    const std::string spoken = text.utf8_string();
    if (holds_only_blanks(spoken)) {
        done();
        return;
    }
    ++rows_in_flight_;
    tts_queue_.put(SpeakPurgeWithHandle{SpeechPayload(spoken), [](unsigned long) {}, std::move(done)});
}

void TextViewerDialog::close() {
    if (reading_) {
        stop_reading();
        // The stop request waits behind the row being spoken; a closed viewer
        // must not go on talking.
        if (rows_in_flight_ > 0) tts_interrupt_event_.set();
    }
    // The dialog object outlives its closing, so this flag keeps a text still on its way from
    // taking the focus and speaking.
    closed_ = true;
    download_cancel_->store(true);
    // The opener owns and destroys the dialog: outside a modal loop it is
    // only hidden.
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}

// The event is not skipped, so wxDialog's default close handling does not run and close() alone
// decides how the dialog ends.
void TextViewerDialog::on_close_event(wxCloseEvent&) { close(); }

}  // namespace tolvan
