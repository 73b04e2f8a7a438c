#include "app/start_boxes_controller.h"

#include "app/start_boxes_host.h"
#include "window/window_services.h"
#include "settings/logic/settings_choices.h"

namespace tolvan {

StartBoxes::StartBoxes(WindowServices& window, StartBoxesHost& host, bool is_post_update_restart)
    : window_(window), host_(host), is_post_update_restart_(is_post_update_restart) {}

void StartBoxes::decide(bool show_start_boxes, bool is_first_run) {
    // A start-up menu or catalog holds the conversational loop until it
    // first closes, and its closing is heard without a banner or "Ready".
    startup_action_of_start_ = startup_action();
    const bool dialog_first = startup_action_of_start_ != "conversational";
    suppress_startup_ready_ = dialog_first;
    if (!dialog_first) startup_done_event_.set();
    // A first start never has the after-update flag, so at most one of the
    // two boxes is due.
    notice_due_ = show_start_boxes && setting_bool(*window_.settings(), "first_run_after_update", false);
    question_due_ = show_start_boxes && is_first_run;
    if (!notice_due_ && !question_due_) start_boxes_done_event_.set();
}

void StartBoxes::post_due_box() {
    if (notice_due_) window_.post([this] { show_post_update_dialog(); });
    if (question_due_) window_.post([this] { show_first_run_dialog(); });
    // The after-update notice runs the start-up action when it closes.
    if (!notice_due_) post_startup_action(false);
}

std::string StartBoxes::startup_action() const { return startup_action_of(*window_.settings()); }

void StartBoxes::post_startup_action(bool or_conversational) {
    const std::string action = startup_action();
    if (action == "menu" && show_app_menu_) {
        window_.post(show_app_menu_);
    } else if (action == "catalog" && open_program_database_) {
        window_.post(open_program_database_);
    } else if (or_conversational) {
        window_.post([this] { host_.reset_to_conversational_mode(); });
    }
}

void StartBoxes::run_startup_action() {
    const std::string action = startup_action();
    if (action == "menu" && show_app_menu_) show_app_menu_();
    else if (action == "catalog" && open_program_database_) open_program_database_();
}

std::optional<PendingUpdate> StartBoxes::startup_dialog_closed() {
    startup_modal_dlg_ = nullptr;
    startup_done_event_.set();
    return take_pending_update();
}

void StartBoxes::post_update_offer(PendingUpdate offer) {
    window_.post([this, offer = std::move(offer)] { offer_update(offer); });
}

void StartBoxes::post_after_greeting(std::function<void()> fn) {
    // A start-up menu or catalog holds the greeting back until it closes:
    // then nothing waits for it.
    if (startup_done_event_.is_set()) {
        window_.post_when_set(greeting_done_event_, std::nullopt, std::move(fn));
    } else {
        window_.post(std::move(fn));
    }
}

void StartBoxes::release_waits() {
    startup_done_event_.set();
    start_boxes_done_event_.set();
    greeting_done_event_->set();
}

}  // namespace tolvan
