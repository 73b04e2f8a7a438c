/*
 * Gives a translated notice when no listed token speaks a known interface language; an unknown
 * language code gives none.
 */
#include "speech/missing_voice_notice.h"

#include "language/lang.h"

namespace tolvan {

std::optional<std::string> missing_voice_notice(const VoiceTokenList& tokens, std::string_view lang_code) {
    const auto lang = LANG_PRIMARY_IDS.find(lang_code);
    if (lang == LANG_PRIMARY_IDS.end()) return std::nullopt;
    for (const VoiceTokenEntry& entry : tokens)
        if (entry.token && voice_token_matches_language(*entry.token, lang->second)) return std::nullopt;
    // The line break is added outside the translated text, so translations need not carry it.
    return _("No voice for the interface language is installed: the texts are read by a voice of another "
             "language.") +
           "\n";
}

}  // namespace tolvan
