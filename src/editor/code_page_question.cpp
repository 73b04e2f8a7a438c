// The question before a .bas save turns letters the file's code page lacks
// (Ñ, ¿, ¡) into "?": spoken, then a Yes/No box whose Enter keeps the
// letters (No). A typed SAVE asks it from the interpreter's thread and
// waits for the answer.
#include <chrono>
#include <memory>

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include "window/window_services.h"
#include "window/yes_no_box.h"
#include "editor/program_files_host.h"
#include "editor/program_saving.h"
#include "engine/interpreter.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {

namespace {
constexpr auto kAnswerPoll = std::chrono::milliseconds(50);
}  // namespace

bool ProgramSaving::confirm_code_page_losses(const std::string& described) {
    const std::string title = _("Letters would be lost");
    const std::string message = format_message(
        _("The .bas file cannot hold these letters; they would be saved as question marks: %s. "
          "A .txt file keeps every letter. Save as .bas anyway?"),
        std::vector<MessageArg>{described});
    return ask_yes_no_default_no(
        window_.window(), title, message, [this](const std::string& text) { window_.speak(text); },
        [this] {
            window_.speech_interrupt().set();
            window_.speech_queue().put(Interrupt{});
        });
}

bool ProgramSaving::confirm_code_page_losses_from_command(const std::string& described) {
    struct Answer {
        Event given;
        std::atomic<bool> yes{false};
        std::atomic<bool> abandoned{false};
    };
    auto answer = std::make_shared<Answer>();
    window_.post([this, answer, described] {
        if (!answer->abandoned) answer->yes = confirm_code_page_losses(described);
        answer->given.set();
    });
    // A stopped command or a closing window gets No: nothing is written.
    auto still_asking = [this] {
        const TolvanInterpreter* interpreter = host_.interpreter();
        return interpreter && interpreter->is_running_.load() && !host_.window_closing();
    };
    while (!answer->given.wait_for(kAnswerPoll)) {
        if (!still_asking()) {
            answer->abandoned = true;
            return false;
        }
    }
    return answer->yes;
}

}  // namespace tolvan
