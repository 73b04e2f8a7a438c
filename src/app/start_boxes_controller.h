#pragma once
// The start of the window: at most one box before it is used (the first-run
// question or the after-update notice), heard before the greeting, and the
// events the conversational loop waits for until then.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "dialogs/startup_dialog.h"
#include "platform/event.h"

namespace tolvan {

class StartBoxesHost;
class WindowServices;

class StartBoxes {
public:
    StartBoxes(WindowServices& window, StartBoxesHost& host, bool is_post_update_restart);
    StartBoxes(const StartBoxes&) = delete;
    StartBoxes& operator=(const StartBoxes&) = delete;

    // Once the settings are loaded (GUI thread): which box this start shows.
    // With none due the greeting may come at once.
    void decide(bool show_start_boxes, bool is_first_run);
    // Posts the box that is due, if any.
    void post_due_box();

    // ---- the boxes (GUI thread; each returns when its box has closed)
    void show_first_run_dialog();
    void show_post_update_dialog();
    // A start box's follow-up: posted once a greeting on its way has been
    // heard, so that what the answer announces comes after it.
    void post_after_greeting(std::function<void()> fn);

    bool first_run_dialog_active() const { return first_run_dialog_active_; }
    bool ctrl_monitor_active() const { return ctrl_monitor_active_; }
    // An update offer found while the first-run question was open.
    const std::optional<PendingUpdate>& pending_update() const { return pending_update_args_; }
    void set_pending_update(PendingUpdate offer) { pending_update_args_ = std::move(offer); }
    // Hands out the held offer once and forgets it.
    std::optional<PendingUpdate> take_pending_update() {
        auto offer = std::move(pending_update_args_);
        pending_update_args_.reset();
        return offer;
    }
    // The update offer's dialog, set once by the update controller; a command
    // whose start-up dialog an update ended posts it through here.
    void set_update_offer(std::function<void(PendingUpdate)> show) { show_update_offer_ = std::move(show); }
    void offer_update(PendingUpdate offer) const {
        if (show_update_offer_) show_update_offer_(std::move(offer));
    }

    // ---- the start-up dialog (GUI thread): the application menu or the
    // program catalog while its command shows it; null when none.
    void set_startup_modal_dlg(StartupDialog* dialog) { startup_modal_dlg_ = dialog; }
    StartupDialog* startup_modal_dlg() const { return startup_modal_dlg_; }
    // Set each time such a dialog closes; the first time releases a
    // conversational loop that waits for the start-up action.
    void set_startup_done() { startup_done_event_.set(); }
    // A command's dialog has returned from its modal loop: the slot is
    // cleared and the start is done. Gives the update offer that ended the
    // dialog, if one did; the command then posts it (post_update_offer)
    // instead of acting on the dialog's result.
    std::optional<PendingUpdate> startup_dialog_closed();
    void post_update_offer(PendingUpdate offer);
    // The start-up action the settings name: "menu", "catalog", or
    // "conversational" for any other value.
    std::string startup_action() const;
    // The one this start began with (decide); a Yes to the first-run
    // question changes the settings, not the start under way.
    const std::string& startup_action_of_start() const { return startup_action_of_start_; }
    // The command a start-up action opens, set once by the window.
    void set_startup_commands(std::function<void()> show_menu, std::function<void()> open_catalog) {
        show_app_menu_ = std::move(show_menu);
        open_program_database_ = std::move(open_catalog);
    }
    // Posts the start-up action's command; "conversational" posts the
    // return to conversational mode when `or_conversational` is set.
    void post_startup_action(bool or_conversational);
    // GUI thread: opens the start-up action's menu or catalog at once; no
    // effect for "conversational". The after-run action "startup_screen".
    void run_startup_action();

    // ---- what the conversational loop waits for and reads (any thread)
    bool is_post_update_restart() const { return is_post_update_restart_; }
    void wait_for_startup_done() { startup_done_event_.wait(); }
    // Returns when no start box is due or the one that was has closed: the
    // greeting waits for it, so that the box is heard first.
    void wait_for_start_boxes() { start_boxes_done_event_.wait(); }
    // The greeting has been heard whole or passed over.
    void greeting_done() { greeting_done_event_->set(); }
    // True while a box speaks: the greeting is then spoken without cutting it.
    bool post_update_speech_guard() const { return post_update_speech_guard_.load(); }
    void clear_startup_ready_suppression() { suppress_startup_ready_ = false; }
    bool take_startup_ready_suppression() { return suppress_startup_ready_.exchange(false); }
    // The window closes: nothing waits for the start any longer.
    void release_waits();

private:
    WindowServices& window_;
    StartBoxesHost& host_;
    const bool is_post_update_restart_;
    bool notice_due_ = false;
    bool question_due_ = false;
    std::atomic<bool> first_run_dialog_active_{false};
    std::atomic<bool> ctrl_monitor_active_{false};
    std::optional<PendingUpdate> pending_update_args_;
    StartupDialog* startup_modal_dlg_ = nullptr;
    std::function<void(PendingUpdate)> show_update_offer_;
    std::string startup_action_of_start_ = "conversational";
    std::function<void()> show_app_menu_;
    std::function<void()> open_program_database_;
    Event startup_done_event_;
    Event start_boxes_done_event_;
    std::shared_ptr<Event> greeting_done_event_ = std::make_shared<Event>();
    std::atomic<bool> post_update_speech_guard_{false};
    std::atomic<bool> suppress_startup_ready_{false};
};

}  // namespace tolvan
