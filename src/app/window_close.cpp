#include "app/window_close.h"

#include <exception>
#include <string>

#include <wx/defs.h>
#include <wx/event.h>
#include <wx/window.h>

#include "app/close_host.h"
#include "window/window_services.h"
#include "editor/logic/dirty_rule.h"

namespace tolvan {
namespace {

// The longest a saved close waits for "Program saved to …" to be heard.
constexpr int kSavedAnnouncementLimitMs = 3000;

}  // namespace

WindowClose::WindowClose(WindowServices& window, CloseHost& host) : window_(window), host_(host) {}

void WindowClose::on_close(wxCloseEvent& event) { close_request(&event); }

void WindowClose::on_exit_command() { close_request(nullptr); }

void WindowClose::quit_app_from_interpreter() {
    window_.post([this] { window_.window()->Close(); });
}

void WindowClose::close_request(wxCloseEvent* event) {
    // A close that comes while the save question is open waits for its
    // answer: shutting down under the open question would lose the program.
    if (close_prompt_active_) {
        if (event && event->CanVeto()) event->Veto();
        return;
    }
    const bool can_wait = !event || event->CanVeto();
    // The program is saved and the close under way; it ends in its time
    // unless this close cannot wait.
    if (awaiting_saved_announcement_) {
        if (can_wait) {
            if (event) event->Veto();
            return;
        }
        saved_announcement_done(saved_close_);
        return;
    }
    if (host_.interpreter_busy()) {
        stop_for_close();
        if (event && event->CanVeto()) event->Veto();
        return;
    }
    const SaveAnswer answer = ask_to_save_before_close();
    if (answer == SaveAnswer::refuse) {
        if (event && event->CanVeto()) event->Veto();
        restore_after_refused_close();
        return;
    }
    if (answer == SaveAnswer::close || saved_announcement_heard_ || !can_wait) {
        shut_down();
        return;
    }
    // The user hears that the program was saved before the window goes.
    if (event) event->Veto();
    awaiting_saved_announcement_ = true;
    window_.post_delayed(kSavedAnnouncementLimitMs, [this, close = saved_close_] { saved_announcement_done(close); });
}

void WindowClose::saved_announcement_done(unsigned close) {
    if (close != saved_close_) return;
    saved_announcement_heard_ = true;
    if (!awaiting_saved_announcement_) return;
    awaiting_saved_announcement_ = false;
    shut_down();
}

void WindowClose::stop_for_close() {
    host_.set_close_after_stop();
    host_.stop_run();
}

WindowClose::SaveAnswer WindowClose::ask_to_save_before_close() {
    std::string text;
    try {
        text = host_.editor_text();
    } catch (const std::exception&) {
        text.clear();
    }
    if (is_blank_text(text) || !host_.editor_dirty() || !prompt_save_modified_program_on_close_)
        return SaveAnswer::close;
    // Set until the answer is carried out: the save of a Yes may show its
    // own name dialog, and a close arriving under it must not ask again or
    // destroy the window beneath it.
    close_prompt_active_ = true;
    struct ClearOnExit {
        bool& active;
        ~ClearOnExit() { active = false; }
    } clear{close_prompt_active_};
    int answer = wxID_CANCEL;
    try {
        answer = prompt_save_modified_program_on_close_();
    } catch (...) {
        return SaveAnswer::refuse;
    }
    if (answer == wxID_YES) {
        // A new close: what an earlier one's save still reports is ignored.
        const unsigned close = ++saved_close_;
        saved_announcement_heard_ = false;
        try {
            if (save_program_on_close_) save_program_on_close_([this, close] { saved_announcement_done(close); });
        } catch (...) {
        }
        if (host_.editor_dirty()) return SaveAnswer::refuse;
        return save_program_on_close_ ? SaveAnswer::close_once_heard : SaveAnswer::close;
    }
    if (answer == wxID_CANCEL) {
        host_.abort_pending_input();
        return SaveAnswer::refuse;
    }
    return SaveAnswer::close;
}

void WindowClose::restore_after_refused_close() {
    // Whatever asked for the close (an after-run action included) may have
    // left the window as a run left it: make it usable again.
    host_.make_controls_usable();
    window_.post([this] { host_.reset_to_conversational_mode(); });
}

void WindowClose::shut_down() {
    // Each step on its own: a failure in one never keeps the window open.
    try {
        host_.stop_sounds();
    } catch (const std::exception&) {
    }
    try {
        host_.stop_workers();
    } catch (const std::exception&) {
    }
    host_.destroy_window();
}

}  // namespace tolvan
