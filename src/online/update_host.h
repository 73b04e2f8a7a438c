#pragma once
// What the update check and the update offer need of the rest of the window.
#include <filesystem>
#include <memory>
#include <optional>

#include "online/logic/update_lookup.h"
#include "platform/code_signature_verifier.h"
#include "platform/ctrl_key_probe.h"
#include "platform/installer_launcher.h"

namespace tolvan {

class StartupDialog;

class UpdateHost {
public:
    virtual ~UpdateHost() = default;

    // Where the announcements read Ctrl.
    virtual std::unique_ptr<CtrlKeyProbe> make_ctrl_key_probe() = 0;
    // While the offer box is open, the speech worker keeps its requests whole.
    virtual void begin_critical_speech() = 0;
    virtual void end_critical_speech() = 0;
    virtual void reset_to_conversational_mode() = 0;
    // Names the place the user is back in; the mode stays.
    virtual void speak_current_mode() = 0;
    // The window's ordinary two-phase close.
    virtual void close_window() = 0;

    // ---- the start boxes: what may stand in the offer's way
    virtual bool first_run_dialog_active() const = 0;
    virtual StartupDialog* startup_modal_dlg() const = 0;
    virtual void clear_startup_modal_dlg() = 0;
    virtual void hold_update(UpdateCandidate offer) = 0;
    // The held offer, once.
    virtual std::optional<UpdateCandidate> take_pending_update() = 0;

    // ---- the installer
    virtual CodeSignatureVerifier& signature_verifier() = 0;
    virtual InstallerLauncher& installer_launcher() = 0;
    virtual std::filesystem::path update_folder() = 0;
};

}  // namespace tolvan
