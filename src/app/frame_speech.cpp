// The window's speaking front-ends, for every subsystem that speaks.
#include "window/accessible_error.h"
#include "app/my_frame.h"
#include "speech/front_ends.h"

namespace tolvan {

void MyFrame::speak(const std::string& text) {
    // Without front_ends the text is dropped and the caller is not told.
    if (front_ends) front_ends->speak(text);
}

bool MyFrame::speak_with_done(const std::string& text, std::function<void()> on_done) {
    // On false, on_done has not been taken over and will not be called from here, so a caller that
    // waits for it must carry on by itself.
    if (!front_ends) return false;
    front_ends->speak_nonblocking_with_done(text, std::move(on_done));
    return true;
}

void MyFrame::announce(const std::string& text, std::int64_t pitch) {
    if (front_ends) front_ends->announce(text, pitch);
}

void MyFrame::notify(const std::string& text, std::function<void()> callback, const std::string& announce_after) {
    // With no front_ends the callback is dropped along with the text, so nothing essential should
    // depend on it running.
    if (front_ends) front_ends->notify(text, std::move(callback), announce_after);
}

void MyFrame::show_error_dialog(const std::string& message, std::optional<std::string> title) {
    show_accessible_error(this, message, title);
}

}  // namespace tolvan
