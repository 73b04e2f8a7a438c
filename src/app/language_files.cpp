// The window's language files: the pronunciation map of the interface
// language. The Braille table joins it once the chord keyboard exists.
#include <memory>
#include <utility>

#include "app/logic/language_files.h"
#include "app/my_frame.h"
#include "language/lang.h"

namespace tolvan {

void MyFrame::reload_language_files() {
    PronunciationLoad loaded = load_pronunciation_map_for_language(get_language());
    std::atomic_store(&pronunciation_map_,
                      PronunciationMapPtr(std::make_shared<const PronunciationMap>(std::move(loaded.map))));
    // Heard once the window is shown and the event loop runs; on a line of
    // its own, so the greeting does not run on after it.
    if (loaded.warning) post([this, warning = std::move(*loaded.warning) + "\n"] { notify(warning); });
}

}  // namespace tolvan
