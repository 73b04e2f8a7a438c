#include "app/start_boxes_controller.h"

#include "app/start_boxes_host.h"
#include "app/window_services.h"

namespace tolvan {

StartBoxes::StartBoxes(WindowServices& window, StartBoxesHost& host, bool is_post_update_restart)
    : window_(window), host_(host), is_post_update_restart_(is_post_update_restart) {}

void StartBoxes::decide(bool show_start_boxes, bool is_first_run) {
    suppress_startup_ready_ = false;
    startup_done_event_.set();
    // A first start never has the after-update flag, so at most one of the
    // two boxes is due.
    notice_due_ = show_start_boxes && setting_bool(*window_.settings(), "first_run_after_update", false);
    question_due_ = show_start_boxes && is_first_run;
    if (!notice_due_ && !question_due_) start_boxes_done_event_.set();
}

void StartBoxes::post_due_box() {
    if (notice_due_) window_.post([this] { show_post_update_dialog(); });
    if (question_due_) window_.post([this] { show_first_run_dialog(); });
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
