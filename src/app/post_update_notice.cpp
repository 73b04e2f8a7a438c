// The notice at the first start of a new version: which version is now
// installed, spoken, in a box that insists on the keyboard; when it closes
// the flag is cleared and saved and the start-up action runs.
#include <memory>

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/toplevel.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include "window/bring_to_front.h"
#include "window/logic/app_constants.h"
#include "window/yes_no_box.h"
#include "app/start_boxes_controller.h"
#include "app/start_boxes_host.h"
#include "window/window_services.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {

namespace {
constexpr double kNoticeWaitSeconds = 2.0;
constexpr std::int64_t kNoticePitch = 56;
constexpr int kNudgeDelayMs = 100;
}  // namespace

void StartBoxes::show_post_update_dialog() {
    // The installer restarted us: the window may be behind others.
    if (is_post_update_restart_) {
        if (auto* frame = dynamic_cast<wxTopLevelWindow*>(window_.window())) bring_to_front_safely(*frame);
    }

    const std::string message =
        format_message(_("The application has been successfully updated to version %s."),
                       std::vector<MessageArg>{std::string(APP_VERSION)});
    const std::string title = _("Update successful");

    auto box = std::make_unique<wxGenericMessageDialog>(window_.window(), wxString::FromUTF8(message), wxString::FromUTF8(title),
                                                        wxOK | wxICON_INFORMATION | wxSTAY_ON_TOP);
    wxDialog* dialog = box.get();
    window_.window()->Disable();
    keep_button_focused(*dialog, wxID_OK);
    answer_plain_keys(*dialog);
    auto nudge = std::make_unique<AttentionNudge>(*dialog, kNudgeDelayMs);

    const bool guard_before = post_update_speech_guard_.exchange(true);
    try {
        window_.speech_queue().put(Interrupt{});
    } catch (...) {
    }
    auto done = std::make_shared<Event>();
    try {
        window_.speech_queue().put(SpeakBlocking{SpeechPayload(message + " " + _("Press Enter.")), kNoticePitch, done});
        done->wait_for_seconds(kNoticeWaitSeconds);
    } catch (...) {
    }
    host_.begin_critical_speech();
    try {
        dialog->ShowModal();
    } catch (...) {
    }
    nudge.reset();
    box.reset();
    end_box_words(*done, window_.speech_interrupt());
    try {
        host_.end_critical_speech();
    } catch (...) {
    }
    window_.window()->Enable();

    try {
        Settings updated = *window_.settings();
        updated["first_run_after_update"] = false;
        host_.replace_settings(std::move(updated));
        host_.save_settings();
    } catch (...) {
    }
    post_update_speech_guard_ = guard_before;
    start_boxes_done_event_.set();

    // The start-up action runs now: the menu or the catalog, else the
    // return to conversational mode once the greeting has been heard.
    if (startup_action() == "conversational") {
        post_after_greeting([this] { host_.reset_to_conversational_mode(); });
    } else {
        post_startup_action(true);
    }
}

}  // namespace tolvan
