// The notice at the first start of a new version: which version is now
// installed, spoken, in a box that insists on the keyboard; when it closes
// the flag is cleared and saved and the start-up action runs.
#include <memory>

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include "app/bring_to_front.h"
#include "app/logic/app_constants.h"
#include "app/my_frame.h"
#include "app/start_boxes.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {

namespace {
constexpr double kAnnounceWaitSeconds = 2.0;
constexpr std::int64_t kBoxPitch = 56;
constexpr int kNudgeDelayMs = 100;
}  // namespace

void MyFrame::show_post_update_dialog() {
    // The installer restarted us: the window may be behind others.
    if (is_post_update_restart) bring_to_front_safely(*this);

    const std::string message =
        format_message(_("The application has been successfully updated to version %s."),
                       std::vector<MessageArg>{std::string(APP_VERSION)});
    const std::string title = _("Update successful");

    auto box = std::make_unique<wxGenericMessageDialog>(this, wxString::FromUTF8(message), wxString::FromUTF8(title),
                                                        wxOK | wxICON_INFORMATION | wxSTAY_ON_TOP);
    wxDialog* dialog = box.get();
    Disable();
    keep_button_focused(*dialog, wxID_OK);
    answer_plain_keys(*dialog);
    auto nudge = std::make_unique<AttentionNudge>(*dialog, kNudgeDelayMs);

    const bool guard_before = post_update_speech_guard.exchange(true);
    try {
        tts_queue->put(Interrupt{});
    } catch (...) {
    }
    try {
        auto done = std::make_shared<Event>();
        tts_queue->put(SpeakBlocking{SpeechPayload(message + " " + _("Press Enter.")), kBoxPitch, done});
        done->wait_for_seconds(kAnnounceWaitSeconds);
    } catch (...) {
    }
    tts_worker->tts_begin_critical();
    try {
        dialog->ShowModal();
    } catch (...) {
    }
    nudge.reset();
    box.reset();
    try {
        tts_worker->tts_end_critical();
    } catch (...) {
    }
    Enable();

    try {
        Settings updated = *settings();
        updated["first_run_after_update"] = false;
        replace_settings(std::move(updated));
        save_settings();
    } catch (...) {
    }
    post_update_speech_guard = guard_before;
    start_boxes_done_event.set();

    // The start-up menu and the program catalog come with their dialogs;
    // until then every start-up action returns to conversational mode.
    post_after_greeting([this] { reset_to_conversational_mode(); });
}

}  // namespace tolvan
