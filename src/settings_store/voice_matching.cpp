#include "settings_store/voice_matching.h"

namespace tolvan {

std::optional<std::string> pick_matching_voice_name(const std::string& lang_code,
                                                    const std::optional<std::string>& current_voice,
                                                    const VoiceTokenList& tokens, const VoiceTokenPtr& default_voice) {
    const auto lang = LANG_PRIMARY_IDS.find(lang_code);
    if (lang == LANG_PRIMARY_IDS.end()) return std::nullopt;
    const int target = lang->second;
    try {
        // An installed stored voice stays, whatever it speaks.
        if (match_voice_token(tokens, current_voice)) return std::nullopt;
        if (default_voice && voice_token_matches_language(*default_voice, target)) return std::nullopt;
        for (const auto& entry : tokens) {
            if (!entry.token || !voice_token_matches_language(*entry.token, target)) continue;
            try {
                return entry.token->id();
            } catch (...) {
                continue;
            }
        }
    } catch (...) {
    }
    return std::nullopt;
}

std::optional<std::string> pick_matching_voice_name(const std::string& lang_code,
                                                    const std::optional<std::string>& current_voice,
                                                    SpeechPlatform& platform) {
    if (LANG_PRIMARY_IDS.find(lang_code) == LANG_PRIMARY_IDS.end()) return std::nullopt;
    try {
        std::unique_ptr<VoiceObject> speaker = platform.create_voice();
        if (!speaker) return std::nullopt;
        const VoiceTokenList tokens = enumerate_voice_tokens(platform, *speaker);
        VoiceTokenPtr default_voice;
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
