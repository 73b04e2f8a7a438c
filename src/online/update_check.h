#pragma once
// The update check and the update offer: the silent check after the start,
// Help > Check for updates, the hand-over of an update found while a start
// box or a start-up dialog is open, and the offer with the installer's
// download, signature check and start.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "online/logic/update_lookup.h"

namespace tolvan {

class Event;
class OnlineServices;
class UpdateHost;
class WindowServices;

class UpdateCheck {
public:
    UpdateCheck(WindowServices& window, UpdateHost& host, OnlineServices& online);
    // Later results of a silent check still running are dropped.
    ~UpdateCheck();
    UpdateCheck(const UpdateCheck&) = delete;
    UpdateCheck& operator=(const UpdateCheck&) = delete;

    // Any thread; returns at once. A detached thread reads the version
    // files and, only when an update is found, posts on_startup_update_found.
    // It says and shows nothing in any other outcome.
    void start_silent_check();

    // Help > Check for updates (GUI thread): returns when the whole check,
    // with its box or the offer, is over.
    void on_check_update();

    // GUI thread: a found update while the first-run question is open is
    // held for it; an open start-up dialog is ended (its command then
    // offers the held update); otherwise the offer comes at once.
    void on_startup_update_found(UpdateCandidate offer);

    // GUI thread: the spoken offer box, and on Yes the installer. Returns
    // when it was declined (the mode return is posted), the installer was
    // started (the close is posted) or the failure box has closed.
    void show_new_version_dialog(const UpdateCandidate& offer);

private:
    // Says `text` at the boxes' pitch and waits at most `limit_seconds`;
    // a fresh Ctrl press meanwhile stops it. The speech's completion event.
    std::shared_ptr<Event> announce_under_ctrl_monitor(const std::string& text, double limit_seconds);
    void show_update_error(const std::string& message);
    void install(const UpdateCandidate& offer);

    // What a silent check's thread may still reach: closed when this goes.
    struct Gate {
        std::mutex mutex;
        UpdateCheck* check = nullptr;
    };

    WindowServices& window_;
    UpdateHost& host_;
    OnlineServices& online_;
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
    std::atomic<bool> ctrl_mon_active_{false};
};

}  // namespace tolvan
