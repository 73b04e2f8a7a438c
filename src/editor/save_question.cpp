// The question before unsaved changes are lost at exit: spoken, then shown
// in a box that answers Enter (Yes, whichever button has the focus), Y or
// the Yes label's initial (Yes), N (No) and Escape (Cancel) without Alt;
// another character key gets the invalid-key tone.
#include <chrono>
#include <exception>
#include <memory>
#include <thread>

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include "window/bring_to_front.h"
#include "window/yes_no_box.h"
#include "window/window_services.h"
#include "editor/program_files_host.h"
#include "editor/saved_state.h"
#include "language/lang.h"
#include "speech/sound_requests.h"

namespace tolvan {

namespace {
constexpr double kAnnounceWaitSeconds = 2.0;
constexpr std::int64_t kQuestionPitch = 56;
constexpr int kNudgeDelayMs = 100;

void answer_question_keys(wxDialog& box, SoundQueue& sounds) {
    box.Bind(wxEVT_CHAR_HOOK, [&box, &sounds](wxKeyEvent& event) {
        const int code = event.GetKeyCode();
        if (code == WXK_ESCAPE) {
            box.EndModal(wxID_CANCEL);
            return;
        }
        // Enter saves even from No or Cancel: the hint promises Yes.
        if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
            box.EndModal(wxID_YES);
            return;
        }
        // The hint's N, and Y or the language's own Yes key as the other
        // boxes take them, without the Alt that GTK's mnemonic would want.
        const int answer = yes_no_letter_answer(box, event);
        if (answer != wxID_NONE) {
            box.EndModal(answer);
            return;
        }
        // Any other letter, digit or mark answers nothing: say so. Space,
        // Tab, the arrows and Ctrl keep their jobs in the box.
        const int modifiers = event.GetModifiers();
        const wxChar ch = event.GetUnicodeKey();
        if ((modifiers == wxMOD_NONE || modifiers == wxMOD_SHIFT) && ch > ' ' && ch != WXK_DELETE) {
            sounds.put(make_invalid_key_tone());
            return;
        }
        event.Skip();
    });
}
}  // namespace

int SavedState::show_save_question() {
    const std::string question = _("Program has been modified. Do you want to save it before exiting?");
    try {
        window_.speech_queue().put(Interrupt{});
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } catch (...) {
    }
    auto done = std::make_shared<Event>();
    try {
        const std::string spoken = question + " " + _("Press Enter for Yes, N for No, or Escape to Cancel.");
        window_.speech_queue().put(SpeakBlocking{SpeechPayload(spoken), static_cast<double>(kQuestionPitch), done});
        // A longer question goes on being spoken under the box.
        done->wait_for_seconds(kAnnounceWaitSeconds);
    } catch (...) {
    }
    try {
        host_.begin_critical_speech();
    } catch (...) {
    }

    int answer = wxID_NO;
    std::unique_ptr<wxGenericMessageDialog> box;
    std::exception_ptr failure;
    try {
        // The generic box: the native one gives us no key or show events.
        box = std::make_unique<wxGenericMessageDialog>(
            window_.window(), wxString::FromUTF8(question), wxString::FromUTF8(_("Save changes")),
            wxYES_NO | wxCANCEL | wxYES_DEFAULT | wxICON_QUESTION | wxSTAY_ON_TOP);
        box->SetYesNoCancelLabels(wxString::FromUTF8(_("Yes")), wxString::FromUTF8(_("No")),
                                  wxString::FromUTF8(_("Cancel")));
        wxDialog* dialog = box.get();
        try {
            dialog->SetEscapeId(wxID_CANCEL);
        } catch (...) {
        }
        answer_question_keys(*dialog, window_.sounds());
        keep_button_focused(*dialog, wxID_YES);
        AttentionNudge nudge(*dialog, kNudgeDelayMs);
        answer = dialog->ShowModal();
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        box.reset();
    } catch (...) {
    }
    end_box_words(*done, window_.speech_interrupt());
    try {
        host_.end_critical_speech();
    } catch (...) {
    }
    if (failure) std::rethrow_exception(failure);
    return answer;
}

}  // namespace tolvan
