#pragma once
// The asynchronous state of the Ctrl key, read while another window (a
// modal box) has the keyboard: the toolkit's key events do not reach us then.
#include <memory>

namespace tolvan {

class CtrlKeyProbe {
public:
    virtual ~CtrlKeyProbe() = default;
    // True while either Ctrl key is down. Called from one thread at a time.
    virtual bool ctrl_down() = 0;
};

// Reads the X server's key map on a connection of its own; where there is
// no X display (Wayland, no display at all) a probe that never sees Ctrl.
std::unique_ptr<CtrlKeyProbe> make_ctrl_key_probe();

}  // namespace tolvan
