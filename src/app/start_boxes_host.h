#pragma once
// What the boxes of a start need of the rest of the window.
#include <memory>

#include "platform/ctrl_key_probe.h"
#include "settings_store/default_settings.h"

namespace tolvan {

class StartBoxesHost {
public:
    // Owned through the frame's factory (frame_wiring.h).
    virtual ~StartBoxesHost() = default;

    // Where the first-run question reads Ctrl.
    virtual std::unique_ptr<CtrlKeyProbe> make_ctrl_key_probe() = 0;
    // While a box is modal, the speech worker keeps its requests whole.
    virtual void begin_critical_speech() = 0;
    virtual void end_critical_speech() = 0;
    // The settings the answer changes, stored and saved.
    virtual void replace_settings(Settings settings) = 0;
    virtual void save_settings() = 0;
    virtual void apply_settings() = 0;
    virtual void reset_to_conversational_mode() = 0;
};

}  // namespace tolvan
