// The update check reaches the start boxes, the speech worker, the modes
// and the close through the frame; its installer layers are made here.
#include "app/frame_wiring.h"
#include "app/my_frame.h"
#include "app/start_boxes_controller.h"
#include "console/interactive_console.h"
#include "online/logic/installer_download.h"
#include "online/update_host.h"

namespace tolvan {
namespace {

// Connects the update check to the window and owns the two installer layers, the signature
// verifier and the launcher. A found offer can be parked in the start boxes and taken back later,
// being converted between the update check's type and theirs on the way. Speech, mode changes and
// closing are forwarded to the frame, which must outlive this object.
class FrameUpdateHost final : public UpdateHost {
public:
    // The options are read only during construction, so the reference need not outlast it. A
    // launcher factory in the options replaces the default one, which is not called in that case.
    FrameUpdateHost(MyFrame& frame, const FrameOptions& options)
        : frame_(frame),
          verifier_(make_code_signature_verifier(options.online.signature)),
          launcher_(options.make_installer_launcher ? options.make_installer_launcher() : make_installer_launcher()),
          folder_(options.online.update_folder) {}

    std::unique_ptr<CtrlKeyProbe> make_ctrl_key_probe() override { return frame_.make_box_ctrl_key_probe(); }
    void begin_critical_speech() override { frame_.tts_worker->tts_begin_critical(); }
    void end_critical_speech() override { frame_.tts_worker->tts_end_critical(); }
    void reset_to_conversational_mode() override { frame_.console().reset_to_conversational_mode(); }
    void speak_current_mode() override { frame_.console().speak_current_mode(); }
    void close_window() override { frame_.Close(); }

    bool first_run_dialog_active() const override { return frame_.start_boxes().first_run_dialog_active(); }
    StartupDialog* startup_modal_dlg() const override { return frame_.start_boxes().startup_modal_dlg(); }
    // Only empties the slot. Unlike startup_dialog_closed, it does not mark the start as done, so
    // a conversational loop waiting for that is not released by it.
    void clear_startup_modal_dlg() override { frame_.start_boxes().set_startup_modal_dlg(nullptr); }
    // There is one slot, so a second offer held before the first is taken replaces it.
    void hold_update(UpdateCandidate offer) override {
        frame_.start_boxes().set_pending_update({std::move(offer.candidate_version), std::move(offer.installer_url)});
    }
    // Taking empties the slot: the first call after hold_update returns the offer, the next one
    // nullopt. The fields are moved out of the local copy, which is discarded anyway.
    std::optional<UpdateCandidate> take_pending_update() override {
        auto held = frame_.start_boxes().take_pending_update();
        if (!held) return std::nullopt;
        return UpdateCandidate{std::move(held->version), std::move(held->installer_url)};
    }

    // This reference and the launcher's below point into objects owned here, so callers must not
    // keep them beyond this host's lifetime.
    CodeSignatureVerifier& signature_verifier() override { return *verifier_; }
    InstallerLauncher& installer_launcher() override { return *launcher_; }
    // A folder from the options wins; the default is worked out on each call only when none was
    // given.
    std::filesystem::path update_folder() override { return folder_ ? *folder_ : default_update_folder(); }

private:
    MyFrame& frame_;
    std::unique_ptr<CodeSignatureVerifier> verifier_;
    std::unique_ptr<InstallerLauncher> launcher_;
    std::optional<std::filesystem::path> folder_;
};

}  // namespace

std::unique_ptr<UpdateHost> make_update_host(MyFrame& frame, const FrameOptions& options) {
    return std::make_unique<FrameUpdateHost>(frame, options);
}

}  // namespace tolvan
