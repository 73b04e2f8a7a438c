// The update offer: announced (Ctrl stops it), asked in a Yes/No/Cancel box
// that Enter answers Yes and Escape No whatever has the focus, and on Yes
// the installer's download, signature check and start.
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include "window/window_services.h"
#include "window/yes_no_box.h"
#include "language/exception_text.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "online/logic/installer_download.h"
#include "online/online_services.h"
#include "online/update_check.h"
#include "online/update_host.h"

namespace tolvan {

namespace {

constexpr double kOfferWaitSeconds = 2.0;
constexpr double kInstallingWaitSeconds = 1.5;
constexpr int kNudgeDelayMs = 100;
constexpr std::int64_t kOfferPitch = 56;

// Stops what the voice says, and gives the worker a moment to take it.
void interrupt_speech(WindowServices& window) {
    try {
        window.speech_queue().put(Interrupt{});
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } catch (...) {
    }
}

std::string offer_question(const UpdateCandidate& offer) {
    return format_message(_("A new version %s is available. Do you want to install it?"),
                          std::vector<MessageArg>{offer.candidate_version});
}

// Yes is the default and has the keyboard whenever the box shows or
// becomes active.
void focus_yes(wxDialog& box) {
    try {
        if (auto* yes = dynamic_cast<wxButton*>(box.FindWindow(wxID_YES))) {
            yes->SetDefault();
            yes->SetFocus();
        }
    } catch (...) {
    }
}

void bind_offer_handlers(wxDialog& box) {
    // Seen before the buttons: Enter is Yes whichever button has the focus.
    box.Bind(wxEVT_CHAR_HOOK, [&box](wxKeyEvent& event) {
        const int code = event.GetKeyCode();
        if (code == WXK_ESCAPE) {
            box.EndModal(wxID_NO);
        } else if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
            box.EndModal(wxID_YES);
        } else {
            event.Skip();
        }
    });
    box.Bind(wxEVT_SHOW, [&box](wxShowEvent& event) {
        if (event.IsShown()) focus_yes(box);
        event.Skip();
    });
    box.Bind(wxEVT_ACTIVATE, [&box](wxActivateEvent& event) {
        if (event.GetActive()) focus_yes(box);
        event.Skip();
    });
}

}  // namespace

void UpdateCheck::show_new_version_dialog(const UpdateCandidate& offer) {
    interrupt_speech(window_);
    const std::string question = offer_question(offer);
    const auto done =
        announce_under_ctrl_monitor(question + " " + _("Press Enter for Yes or Escape for No."), kOfferWaitSeconds);

    // Until the box is gone, the rest of a long announcement is not cut.
    host_.begin_critical_speech();
    int answer = wxID_NO;
    bool shown = false;
    {
        std::unique_ptr<wxGenericMessageDialog> box;
        // The nudge comes inside the box's modal loop; after it the box is gone.
        auto box_alive = std::make_shared<bool>(true);
        try {
            box = std::make_unique<wxGenericMessageDialog>(
                window_.window(), wxString::FromUTF8(offer_question(offer)), wxString::FromUTF8(_("Update")),
                wxYES_NO | wxCANCEL | wxYES_DEFAULT | wxICON_QUESTION);
            box->SetYesNoCancelLabels(wxString::FromUTF8(_("Yes")), wxString::FromUTF8(_("No")),
                                      wxString::FromUTF8(_("Cancel")));
            try {
                box->SetEscapeId(wxID_NO);
            } catch (...) {
            }
            bind_offer_handlers(*box);
            wxGenericMessageDialog* dialog = box.get();
            window_.post_delayed(kNudgeDelayMs, [dialog, alive = std::weak_ptr<bool>(box_alive)] {
                if (!alive.lock()) return;
                try {
                    dialog->Raise();
                    dialog->RequestUserAttention();
                } catch (...) {
                }
            });
            answer = box->ShowModal();
            shown = true;
        } catch (...) {
        }
        box_alive.reset();
        try {
            box.reset();
        } catch (...) {
        }
    }
    end_box_words(*done, window_.speech_interrupt());
    try {
        host_.end_critical_speech();
    } catch (...) {
    }
    // A box that could not be shown ends the offer without a word.
    if (!shown) return;
    if (answer != wxID_YES) {
        try {
            window_.post([this] { host_.reset_to_conversational_mode(); });
        } catch (...) {
        }
        return;
    }
    interrupt_speech(window_);
    try {
        auto done = std::make_shared<Event>();
        window_.speech_queue().put(SpeakBlocking{SpeechPayload(_("Installing, please wait.")), kOfferPitch, done});
        done->wait_for_seconds(kInstallingWaitSeconds);
    } catch (...) {
    }
    install(offer);
}

void UpdateCheck::install(const UpdateCandidate& offer) {
    std::optional<std::string> failure;
    try {
        failure = download_and_start_installer(*online_.http_client(), offer.installer_url, host_.update_folder(),
                                               host_.signature_verifier(), host_.installer_launcher());
    } catch (...) {
        failure = exception_text(std::current_exception());
    }
    if (failure) {
        show_update_error(format_message(_("Error downloading or launching the installer: %s"),
                                         std::vector<MessageArg>{*failure}));
        return;
    }
    window_.post([this] { host_.close_window(); });
}

}  // namespace tolvan
