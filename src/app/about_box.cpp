#include "app/about_box.h"

#include <memory>

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include "app/logic/about_text.h"
#include "window/logic/app_constants.h"
#include "window/logic/platform_helpers.h"
#include "language/lang.h"

namespace tolvan {

namespace {
// Long enough for the voice to begin; the rest is heard under the box.
constexpr double kSpeechWaitSeconds = 1.5;
constexpr std::int64_t kAboutPitch = 56;
}  // namespace

void AboutBox::on_about() {
    const AboutTexts texts = about_texts(get_app_name(), APP_VERSION);
    try {
        auto done = std::make_shared<Event>();
        window_.speech_queue().put(SpeakBlocking{SpeechPayload(texts.spoken), kAboutPitch, done});
        done->wait_for_seconds(kSpeechWaitSeconds);
    } catch (...) {
        // The box is shown all the same.
    }
    // The generic box: GTK's native one gives the window no key or show events.
    std::unique_ptr<wxGenericMessageDialog> box;
    try {
        box = std::make_unique<wxGenericMessageDialog>(window_.window(), wxString::FromUTF8(texts.box),
                                                       wxString::FromUTF8(_("About")), wxOK | wxICON_INFORMATION);
        box->ShowModal();
    } catch (...) {
    }
    if (say_where_) say_where_();
}

}  // namespace tolvan
