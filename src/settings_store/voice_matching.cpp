/*
 * Looks for a voice Id worth storing for the interface language, trying the stored voice, then the
 * default voice, then the token list. The overload with a platform only gathers the tokens and the
 * default voice and leaves the choice to the other one.
 */
#include "settings_store/voice_matching.h"

namespace tolvan {
namespace {

// Turns a throwing id() into none, so one unreadable token does not end the whole search in the
// caller's outer catch.
std::optional<std::string> readable_id(const VoiceToken& token) {
    try {
        return token.id();
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> pick_matching_voice_name(const std::string& lang_code,
                                                    const std::optional<std::string>& current_voice,
                                                    const VoiceTokenList& tokens, const VoiceTokenPtr& default_voice) {
    const auto lang = LANG_PRIMARY_IDS.find(lang_code);
    if (lang == LANG_PRIMARY_IDS.end()) return std::nullopt;
    const int target = lang->second;
    try {
        // The user's own voice of the interface language stays; one of
        // another language follows the interface language.
        const VoiceTokenPtr stored = match_voice_token(tokens, current_voice);
        if (stored && voice_token_matches_language(*stored, target)) return std::nullopt;
        if (default_voice && voice_token_matches_language(*default_voice, target)) {
            // A stored voice that is gone leaves the default voice speaking.
            if (!stored) return std::nullopt;
            // With an unreadable Id the default voice is passed over and the list below still gets
            // its turn.
            if (auto id = readable_id(*default_voice)) return id;
        }
        for (const auto& entry : tokens) {
            if (!entry.token || !voice_token_matches_language(*entry.token, target)) continue;
            if (auto id = readable_id(*entry.token)) return id;
        }
    } catch (...) {
    }
    return std::nullopt;
}

std::optional<std::string> pick_matching_voice_name(const std::string& lang_code,
                                                    const std::optional<std::string>& current_voice,
                                                    SpeechPlatform& platform) {
    // Checked here as well, so that no voice object is created for a language that cannot give a
    // result.
    if (LANG_PRIMARY_IDS.find(lang_code) == LANG_PRIMARY_IDS.end()) return std::nullopt;
    try {
        std::unique_ptr<VoiceObject> speaker = platform.create_voice();
        if (!speaker) return std::nullopt;
        const VoiceTokenList tokens = enumerate_voice_tokens(platform, *speaker);
        VoiceTokenPtr default_voice;
        // Caught separately: without a default voice the token list can still supply a match.
        try {
            default_voice = speaker->voice();
        } catch (...) {
        }
        return pick_matching_voice_name(lang_code, current_voice, tokens, default_voice);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace tolvan
