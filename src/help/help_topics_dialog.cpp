/*
 * Shows the help topics as a tree, one level at a time in a single list. Opening an expandable
 * item saves the current level on navigation_stack_, and switch_level fills the list with its
 * headings; Escape restores the saved level, or ends the dialog at the top. Other items open a
 * modal text viewer. Whatever is spoken goes through speak into the shared queue: at once for a
 * selection, by a timer after a boundary sound or a closed viewer.
 */
#include "help/help_topics_dialog.h"

#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "window/one_shot_timers.h"
#include "dialogs/dialog_services.h"
#include "dialogs/spoken_list.h"
#include "help/logic/markdown_text.h"
#include "dialogs/text_viewer_dialog.h"
#include "language/lang.h"
#include "language/program_dir.h"
#include "window/wx_text.h"

namespace tolvan {

namespace {

constexpr int kBoundarySpeechDelayMs = 150;
constexpr int kAfterViewerDelayMs = 100;

}  // namespace

HelpTopicsDialog::HelpTopicsDialog(wxWindow* parent, SpeechQueue& tts_queue, SoundQueue& sound_queue,
                                   Event& tts_interrupt_event)
    : wxDialog(parent, wxID_ANY, wx_text(_("Help")), wxDefaultPosition, wxSize(500, 400)),
      tts_queue_(tts_queue),
      sound_queue_(sound_queue),
      tts_interrupt_event_(tts_interrupt_event),
      timers_(std::make_unique<OneShotTimers>()) {
    panel_ = new wxPanel(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    item_list_ = new wxListCtrl(panel_, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_HEADER);
    item_list_->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, 460);
    sizer->Add(item_list_, 1, wxEXPAND | wxALL, 10);
    panel_->SetSizer(sizer);
    // Escape belongs to the list's key handler alone: it may go one level up.
    SetEscapeId(wxID_NONE);
    // The close box still ends the browser.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        // EndModal may be called only while the dialog is shown modally.
        if (IsModal()) EndModal(wxID_CANCEL);
        else Hide();
    });

    item_list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, &HelpTopicsDialog::on_activate, this);
    item_list_->Bind(wxEVT_LIST_ITEM_SELECTED, &HelpTopicsDialog::on_select, this);
    item_list_->Bind(wxEVT_KEY_DOWN, &HelpTopicsDialog::on_key_down, this);

    root_items_ = build_help_topics(help_language_folder(program_dir() / "Help", get_language()));
    current_items_ = root_items_;
    CentreOnParent();
    // Queued on the dialog itself: dropped with it if it never runs.
    CallAfter([this] { switch_level(root_items_, wx_text(_("Help")), 0, true); });
}

HelpTopicsDialog::~HelpTopicsDialog() = default;

// Fills the list with a level, selects a row and speaks it. `items` is taken by value, so it stays
// intact while current_items_ is replaced.
void HelpTopicsDialog::switch_level(std::vector<HelpItem> items, const wxString& title, long select_index,
                                    bool announce_title) {
    // Replaced before the rows, because the speech and open_item look up an item by its row number
    // in current_items_.
    current_items_ = std::move(items);
    SetTitle(title);
    item_list_->Freeze();
    item_list_->DeleteAllItems();
    for (std::size_t i = 0; i < current_items_.size(); ++i)
        item_list_->InsertItem(static_cast<long>(i), wx_text(current_items_[i].label));
    item_list_->Thaw();
    // Selecting a row from code also fires on_select, which would speak the row a second time.
    suppress_speech_ = true;
    try {
        const long count = item_list_->GetItemCount();
        // A row past the end is pulled back to the last one: 5 in a list of three rows selects row
        // 2. An empty list selects nothing.
        if (count > 0) select_row(*item_list_, std::min(select_index, count - 1));
    } catch (...) {
    }
    // Reached even when the selection throws; otherwise the list would stay silent.
    suppress_speech_ = false;
    std::string text;
    if (announce_title) text = title.utf8_string();
    const std::string item = get_item_speech(select_index);
    // Title and row are joined into one text with ". " between them; without a title the row
    // stands alone.
    if (!item.empty()) text += (text.empty() ? "" : ". ") + item;
    speak(text);
    item_list_->SetFocus();
}

std::string HelpTopicsDialog::get_item_speech(long index) const { return help_item_speech(current_items_, index); }

// A failure to queue speech is swallowed, so the dialog can still be used without it.
void HelpTopicsDialog::speak(const std::string& text) {
    try {
        tts_queue_.put(SpeakPurge{SpeechPayload(text), {}});
    } catch (...) {
    }
}

void HelpTopicsDialog::speak_row_later(int ms, std::optional<long> row, bool unless_said_since) {
    // `mark` is read when the timer starts, so that anything put in the queue before it fires can
    // be noticed.
    timers_->start(ms, [this, row, unless_said_since, mark = tts_queue_.puts()] {
        // A boundary's repeat is dropped when anything was said since: the
        // row a move selected meanwhile.
        if (unless_said_since && put_since(tts_queue_, mark)) return;
        // Without a given row, the one selected when the timer fires is spoken, not the one
        // selected when it was started.
        speak(get_item_speech(row ? *row : selected_row(*item_list_)));
    });
}

void HelpTopicsDialog::on_select(wxListEvent& event) {
    if (!suppress_speech_) speak(get_item_speech(event.GetIndex()));
    event.Skip();
}

void HelpTopicsDialog::on_activate(wxListEvent& event) {
    if (event.GetIndex() >= 0) open_item(event.GetIndex());
}

// The qualifier is needed: inside the class this method hides the free function of the same name.
void HelpTopicsDialog::play_boundary_sound() { tolvan::play_boundary_sound(sound_queue_); }

void HelpTopicsDialog::on_key_down(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const long selected = selected_row(*item_list_);
    const long count = item_list_->GetItemCount();
    // On the first row Up has nowhere to go: the sound tells so and the row is repeated after it.
    // The key is not passed on to the list. In a list of one row, Down does the same.
    if (key == WXK_UP && selected == 0) {
        play_boundary_sound();
        speak_row_later(kBoundarySpeechDelayMs, 0, true);
        return;
    }
    if (key == WXK_DOWN && selected == count - 1) {
        play_boundary_sound();
        // An empty list: row -1, an empty text that speaks nothing.
        speak_row_later(kBoundarySpeechDelayMs, selected, true);
        return;
    }
    if (key == WXK_ESCAPE) {
        if (!navigation_stack_.empty()) {
            // Moved out before pop_back, which destroys the entry.
            Level level = std::move(navigation_stack_.back());
            navigation_stack_.pop_back();
            // Goes back to the row that had been opened, and speaks that row without the title.
            switch_level(std::move(level.items), level.title, level.index, false);
        } else if (IsModal()) {
            EndModal(wxID_CANCEL);
        }
        return;
    }
    // Control queues an interrupt and is then passed on like any other key.
    if (key == WXK_CONTROL) {
        try {
            tts_queue_.put(Interrupt{});
        } catch (...) {
        }
    }
    event.Skip();
}

void HelpTopicsDialog::open_item(long index) {
    if (index < 0 || static_cast<std::size_t>(index) >= current_items_.size()) return;
    // A copy, because switch_level replaces current_items_, and open_viewer uses references to the
    // item's fields for as long as the viewer is open.
    const HelpItem item = current_items_[static_cast<std::size_t>(index)];
    switch (item.type) {
        case HelpItemType::expandable:
            // The row is saved with the level, so that Escape can select it again.
            navigation_stack_.push_back({current_items_, GetTitle(), index});
            switch_level(heading_items(item), wx_text(item.label), 0, false);
            break;
        case HelpItemType::topic:
            open_viewer(item.md_path, std::nullopt, item.label);
            break;
        case HelpItemType::show_from_start:
        case HelpItemType::heading:
            // The window is titled with the topic's label, not with that of the chosen row.
            open_viewer(item.md_path, item.heading_text, item.topic_label);
            break;
    }
}

void HelpTopicsDialog::open_viewer(const std::filesystem::path& md_path, const std::optional<std::string>& heading_text,
                                   const std::string& title) {
    PlainHelpText page = md_to_plain_text_with_headings(md_path);
    SpeechServices* parent_services = speech_services_of(GetParent());
    // A parent that offers no speech services leaves the map null.
    PronunciationMapPtr map = parent_services ? parent_services->pronunciation_map() : nullptr;
    {
        TextViewerDialog viewer(this, title, tts_queue_, tts_interrupt_event_, sound_queue_, std::move(map),
                                /*auto_read=*/true, std::move(page.text), heading_text);
        // Returns when the viewer is closed; the block then destroys it before the list gets the
        // focus back.
        viewer.ShowModal();
    }
    item_list_->SetFocus();
    // The row is repeated to show where the user is again, after a short delay and only if one is
    // selected.
    if (selected_row(*item_list_) >= 0) speak_row_later(kAfterViewerDelayMs, std::nullopt);
}

}  // namespace tolvan
