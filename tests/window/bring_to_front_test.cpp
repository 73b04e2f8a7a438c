// The main window can be brought back to the front after another window
// took the keyboard.
#include "window/support/window_fixture.h"

#include "window/bring_to_front.h"

// X11's macros clash with the test framework's names: included last.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace tolvan::testing {
namespace {

class BringToFrontTest : public WindowTest {};

Window focused_x_window() {
    Display* display = gdk_x11_get_default_xdisplay();
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus;
}

Window x_window_of(wxWindow& window) {
    GdkWindow* gdk = gtk_widget_get_window(window.GetHandle());
    return gdk ? GDK_WINDOW_XID(gdk) : 0;
}

TEST_F(BringToFrontTest, TakesTheKeyboardBackFromAnotherWindow) {
    open_window();
    auto* other = new wxFrame(nullptr, wxID_ANY, "other");
    other->Show();
    ASSERT_TRUE(pump_until([&] { return other->IsShownOnScreen() && x_window_of(*other) != 0; }));
    XSetInputFocus(gdk_x11_get_default_xdisplay(), x_window_of(*other), RevertToParent, CurrentTime);
    ASSERT_TRUE(pump_until([&] { return focused_x_window() == x_window_of(*other); }, std::chrono::seconds(2)));

    bring_to_front_safely(*frame);
    EXPECT_TRUE(pump_until([&] { return focused_x_window() == x_window_of(*frame); }, std::chrono::seconds(3)));
    other->Destroy();
    pump_for(std::chrono::milliseconds(20));
}

}  // namespace
}  // namespace tolvan::testing
