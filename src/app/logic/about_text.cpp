/*
 * Builds both About texts from the same translated words, so the box and the speech cannot
 * disagree.
 */
#include "app/logic/about_text.h"

#include <vector>

#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {

AboutTexts about_texts(const std::string& app_name, std::string_view version) {
    const std::string copyright(ABOUT_COPYRIGHT_LINE);
    const std::string supporter = _("Made for blind and partially sighted programmers");
    const std::string version_word = _("Version");
    AboutTexts texts;
    texts.box = app_name + "\n\n" + version_word + " " + std::string(version) + "\n" + copyright + "\n" + supporter;
    texts.spoken = format_message("%s: %s. %s %s. %s %s %s",
                                  std::vector<MessageArg>{_("About"), app_name, version_word, std::string(version),
                                                          copyright + ".", supporter + ".", _("Press Enter.")});
    return texts;
}

}  // namespace tolvan
