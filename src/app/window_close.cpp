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
    if (host_.interpreter_busy()) {
        stop_for_close();
        if (event && event->CanVeto()) event->Veto();
        return;
    }
    if (!ask_to_save_before_close()) {
        if (event && event->CanVeto()) event->Veto();
        restore_after_refused_close();
        return;
    }
    shut_down();
}

void WindowClose::stop_for_close() {
    host_.set_close_after_stop();
    host_.stop_run();
}

bool WindowClose::ask_to_save_before_close() {
    std::string text;
    try {
        text = host_.editor_text();
    } catch (const std::exception&) {
        text.clear();
    }
    if (is_blank_text(text) || !host_.editor_dirty() || !prompt_save_modified_program_on_close_) return true;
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
        return false;
    }
    if (answer == wxID_YES) {
        try {
            if (save_program_on_close_) save_program_on_close_();
        } catch (...) {
        }
        return !host_.editor_dirty();
    }
    if (answer == wxID_CANCEL) {
        host_.abort_pending_input();
        return false;
    }
    return true;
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
