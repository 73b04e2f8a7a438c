// The two update checks and the hand-over of a found update at start-up.
#include "online/update_check.h"

#include <chrono>
#include <thread>
#include <vector>

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include "window/logic/app_constants.h"
#include "window/window_services.h"
#include "window/yes_no_box.h"
#include "dialogs/startup_dialog.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "online/online_services.h"
#include "online/update_host.h"
#include "platform/ctrl_monitor.h"

namespace tolvan {

namespace {
// The longest, in seconds, that the up-to-date announcement delays its box. A message that takes 3
// seconds to speak has its box opened after 1.5 and goes on under it; one that ends sooner opens
// the box at once.
constexpr double kLatestWaitSeconds = 1.5;
constexpr std::int64_t kAnnouncePitch = 56;
}  // namespace

UpdateCheck::UpdateCheck(WindowServices& window, UpdateHost& host, OnlineServices& online)
    : window_(window), host_(host), online_(online) {
    // The gate is shared with the silent check's thread, so its mutex and pointer stay valid for
    // that thread even when this object has gone first.
    gate_->check = this;
}

// The lock waits for a thread that is just posting its result. A thread that gets the mutex later
// finds null and drops what it found.
UpdateCheck::~UpdateCheck() {
    std::lock_guard lock(gate_->mutex);
    gate_->check = nullptr;
}

void UpdateCheck::start_silent_check() {
    try {
        const SettingsSnapshot settings = window_.settings();
        // Read here, before the thread starts, so the thread works on its own copy of the channel
        // and does not touch the window's settings. Without settings the channel is "stable".
        std::string channel = settings ? setting_text(*settings, "update_channel", "stable") : "stable";
        std::thread([gate = gate_, client = online_.http_client(), host = online_.host(),
                     channel = std::move(channel)] {
            try {
                UpdateLookup lookup = look_up_update(*client, host, channel, APP_VERSION);
                if (lookup.outcome != UpdateOutcome::update_found) return;
                // Held from the test of the pointer until the post is done: the destructor needs
                // the same mutex, so the object cannot go between the two.
                std::lock_guard lock(gate->mutex);
                if (!gate->check) return;
                UpdateCheck* check = gate->check;
                check->window_.post([check, offer = std::move(lookup.candidate)] {
                    check->on_startup_update_found(offer);
                });
            } catch (...) {
                // Silent in every outcome.
            }
        }).detach();
    } catch (...) {
        // No thread: no check this time.
    }
}

// The monitor lives only as long as this call, so Ctrl stops the words through it only during the
// wait. The returned event may still be unset, when the limit ran out first or the request could
// not be queued.
std::shared_ptr<Event> UpdateCheck::announce_under_ctrl_monitor(const std::string& text, double limit_seconds) {
    // A Ctrl held from before stops nothing until it is pressed anew.
    CtrlMonitor monitor(
        ctrl_mon_active_, host_.make_ctrl_key_probe(),
        [this] {
            try {
                window_.speech_interrupt().set();
                window_.speech_queue().put(Interrupt{});
            } catch (...) {
            }
        },
        CtrlMonitor::FirstReading::is_previous);
    // Shared with the queued request, because the speech may finish long after this function has
    // returned.
    auto done = std::make_shared<Event>();
    try {
        window_.speech_queue().put(SpeakBlocking{SpeechPayload(text), kAnnouncePitch, done});
        // A longer announcement goes on under the box.
        done->wait_for_seconds(limit_seconds);
    } catch (...) {
    }
    return done;
}

void UpdateCheck::show_update_error(const std::string& message) { window_.show_error_dialog(message, _("Update")); }

void UpdateCheck::on_check_update() {
    const SettingsSnapshot settings = window_.settings();
    const std::string channel = settings ? setting_text(*settings, "update_channel", "stable") : "stable";
    // Runs on the calling thread, unlike the silent check's lookup, so the outcome is known before
    // anything is said or shown.
    const UpdateLookup lookup = look_up_update(*online_.http_client(), online_.host(), channel, APP_VERSION);
    // The error box cuts its words as it closes; the mode stays, and the
    // user hears where they are.
    const auto failed = [this](const std::string& message) {
        show_update_error(message);
        try {
            window_.post([this] { host_.speak_current_mode(); });
        } catch (...) {
        }
    };
    switch (lookup.outcome) {
    case UpdateOutcome::request_failed:
        failed(format_message(_("Unable to check for updates: %s"),
                              std::vector<MessageArg>{lookup.failed_request.description()}));
        return;
    case UpdateOutcome::invalid_version:
        failed(_("Invalid version number format on the server."));
        return;
    case UpdateOutcome::compare_failed:
        failed(_("Error comparing versions."));
        return;
    case UpdateOutcome::update_found:
        show_new_version_dialog(lookup.candidate);
        return;
    // The one outcome that goes on below the switch; the others have returned by then.
    case UpdateOutcome::up_to_date:
        break;
    }
    const std::string message =
        format_message(_("You are using the latest version %s."), std::vector<MessageArg>{std::string(APP_VERSION)});
    const auto done = announce_under_ctrl_monitor(message + " " + _("Press Enter."), kLatestWaitSeconds);
    try {
        wxGenericMessageDialog box(window_.window(), wxString::FromUTF8(message), wxString::FromUTF8(_("Update")),
                                   wxOK | wxICON_INFORMATION);
        box.ShowModal();
    } catch (...) {
    }
    // Outside the try block, so the announcement is dealt with even when the box could not be
    // shown.
    end_box_words(*done, window_.speech_interrupt());
    try {
        window_.post([this] { host_.reset_to_conversational_mode(); });
    } catch (...) {
    }
}

void UpdateCheck::on_startup_update_found(UpdateCandidate offer) {
    // Held before anything is tested, so that both early returns leave the offer where the
    // first-run question or the dialog's command can take it.
    host_.hold_update(std::move(offer));
    // The first-run question shows it when its box has closed.
    if (host_.first_run_dialog_active()) return;
    if (StartupDialog* dialog = host_.startup_modal_dlg()) {
        // Its command takes the held offer once the dialog has ended.
        host_.clear_startup_modal_dlg();
        // The pointer is cleared first, so another update found while this dialog is still closing
        // does not cancel it a second time. If the cancel throws, the offer stays held.
        try {
            dialog->cancel_for_update();
        } catch (...) {
        }
        return;
    }
    // Taking the offer empties the hold, so nobody else shows the same one again.
    if (auto held = host_.take_pending_update()) show_new_version_dialog(*held);
}

}  // namespace tolvan
