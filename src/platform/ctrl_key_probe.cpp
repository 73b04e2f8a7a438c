/*
 * Reads the momentary state of both Ctrl keys from the X server, or reports them as up when no
 * display can be opened. The factory picks the probe, which then owns its connection and closes it
 * when destroyed.
 */
#include "platform/ctrl_key_probe.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace tolvan {

namespace {

class NullCtrlKeyProbe : public CtrlKeyProbe {
public:
    bool ctrl_down() override { return false; }
};

class X11CtrlKeyProbe : public CtrlKeyProbe {
public:
    explicit X11CtrlKeyProbe(Display* display)
        : display_(display),
          left_(XKeysymToKeycode(display, XK_Control_L)),
          right_(XKeysymToKeycode(display, XK_Control_R)) {}
    ~X11CtrlKeyProbe() override { XCloseDisplay(display_); }

    bool ctrl_down() override {
        char keys[32] = {};
        XQueryKeymap(display_, keys);
        return is_down(keys, left_) || is_down(keys, right_);
    }

private:
    static bool is_down(const char* keys, KeyCode code) {
        // The key map holds one bit per key code: code 37 is byte 4, bit 5. Code 0 means that no
        // key carries the symbol.
        return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
    }

    Display* display_;
    KeyCode left_;
    KeyCode right_;
};

}  // namespace

std::unique_ptr<CtrlKeyProbe> make_ctrl_key_probe() {
    // Its own connection: the toolkit's is not to be used off the GUI thread.
    if (Display* display = XOpenDisplay(nullptr)) return std::make_unique<X11CtrlKeyProbe>(display);
    return std::make_unique<NullCtrlKeyProbe>();
}

}  // namespace tolvan
