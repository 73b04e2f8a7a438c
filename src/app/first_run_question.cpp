// The question at the first start: is the application mainly for playing
// games? Yes stores the Game profile. Spoken, answered by plain keys, and a
// Ctrl press stops the announcement while the box has the keyboard.
#include <memory>

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include "window/yes_no_box.h"
#include "app/start_boxes_controller.h"
#include "app/start_boxes_host.h"
#include "window/window_services.h"
#include "language/lang.h"
#include "settings/logic/settings_profiles.h"

namespace tolvan {

namespace {
constexpr double kQuestionWaitSeconds = 2.0;
constexpr std::int64_t kQuestionPitch = 56;

void apply_game_profile(Settings& settings) {
    for (const auto& [key, value] : game_profile_settings()) settings[key] = value;
}
}  // namespace

void StartBoxes::show_first_run_dialog() {
    const std::string title = _("First start");
    const std::string question =
        _("Welcome to Tolvan Basic Interpreter!\n"
          "\n"
          "Do you want to use this application primarily for playing games?\n"
          "\n"
          "If you answer Yes, the Game profile will be activated and the Program Catalog will open automatically.\n"
          "If you answer No, you will start in the classic programming environment.\n"
          "\n"
          "You can change this choice at any time in the Settings window.");

    auto box = make_yes_no_box(window_.window(), question, title, wxYES_DEFAULT | wxICON_QUESTION | wxSTAY_ON_TOP);
    wxDialog* dialog = box.get();

    first_run_dialog_active_ = true;
    window_.window()->Disable();
    const bool guard_before = post_update_speech_guard_.exchange(true);
    try {
        window_.speech_queue().put(Interrupt{});
    } catch (...) {
    }

    int result = wxID_NONE;
    auto done = std::make_shared<Event>();
    {
        auto probe = host_.make_ctrl_key_probe();
        // The box has the keyboard, so Ctrl is watched outside the toolkit.
        CtrlMonitor monitor(ctrl_monitor_active_, std::move(probe), [this] {
            try {
                window_.speech_interrupt().set();
                window_.speech_queue().put(Interrupt{});
            } catch (...) {
            }
        });
        try {
            const std::string spoken = title + ": " + question + " " + _("Press Y for Yes or N for No.");
            window_.speech_queue().put(SpeakBlocking{SpeechPayload(spoken), kQuestionPitch, done});
            // A longer announcement goes on under the box.
            done->wait_for_seconds(kQuestionWaitSeconds);
        } catch (...) {
        }
        host_.begin_critical_speech();
        try {
            result = dialog->ShowModal();
        } catch (...) {
        }
        // The monitor stops here, before the box goes.
    }
    box.reset();
    end_box_words(*done, window_.speech_interrupt());
    try {
        host_.end_critical_speech();
    } catch (...) {
    }
    window_.window()->Enable();

    first_run_dialog_active_ = false;
    post_update_speech_guard_ = guard_before;
    start_boxes_done_event_.set();

    const bool yes = result == wxID_YES;
    if (yes) {
        Settings updated = *window_.settings();
        apply_game_profile(updated);
        host_.replace_settings(std::move(updated));
        host_.save_settings();
        host_.apply_settings();
    }

    // Yes (the Game profile) opens the program catalog; No returns to
    // conversational mode.
    std::function<void()> follow_up = [this] { host_.reset_to_conversational_mode(); };
    if (yes && open_program_database_) follow_up = open_program_database_;
    if (auto offer = take_pending_update()) {
        // The offer found meanwhile comes first; the answer's action once it
        // has closed.
        post_after_greeting([this, offer = *offer, follow_up] {
            offer_update(offer);
            window_.post(follow_up);
        });
    } else {
        post_after_greeting(follow_up);
    }
}

}  // namespace tolvan
