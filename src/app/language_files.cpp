// The window's language files: the pronunciation map and the Braille table
// of the interface language.
#include <exception>
#include <memory>
#include <utility>

#include "window/logic/language_files.h"
#include "window/logic/platform_helpers.h"
#include "app/my_frame.h"
#include "input/keyboard.h"
#include "language/exception_text.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"

namespace tolvan {

void MyFrame::reload_language_files() {
    const std::string language = get_language();
    PronunciationLoad loaded = load_pronunciation_map_for_language(language);
    std::atomic_store(&pronunciation_map_,
                      PronunciationMapPtr(std::make_shared<const PronunciationMap>(std::move(loaded.map))));
    // Heard once the window is shown and the event loop runs; on a line of
    // its own, so the greeting does not run on after it.
    if (loaded.warning) post([this, warning = std::move(*loaded.warning) + "\n"] { notify(warning); });

    const std::filesystem::path braille_path = get_language_file_path("braille", language);
    try {
        keyboard_->set_braille_handler(std::make_unique<BrailleInputHandler>(
            braille_path, &sound_queue, [this](const std::string& message) {
                post([this, message = message + "\n"] { notify(message); });
            }));
    } catch (const std::exception& e) {
        // The handler kept so far (none at start) stays.
        const std::string warning = from_code_points(to_code_points(
            format_message(_("WARNING: Cannot load braille file (%(path)s): %(error)s"),
                           NamedArgs{{"path", braille_path.string()}, {"error", exception_text(e)}})));
        post([this, warning = warning + "\n"] { notify(warning); });
    }
}

}  // namespace tolvan
