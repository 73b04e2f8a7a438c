/*
 * Gathers installed voice tokens from two sources into one list, then turns that list into display
 * names and Ids or searches it for a stored choice. The language check works on a single token.
 * Exceptions thrown while reading tokens are swallowed here, so one broken voice costs only its
 * own entry or match.
 */
#include "speech/voices.h"

#include <charconv>

#include "language/unicode_text.h"

namespace tolvan {

VoiceTokenList enumerate_voice_tokens(SpeechPlatform& platform, VoiceObject& speaker) {
    VoiceTokenList list;
    try {
        for (auto& token : speaker.get_voices()) list.push_back({std::move(token), false});
    } catch (...) {
    }
    // A separate try keeps the voices already gathered when this category is absent or unreadable.
    try {
        for (auto& token : platform.enumerate_category(ONECORE_VOICES_CATEGORY_ID))
            list.push_back({std::move(token), true});
    } catch (...) {
    }
    return list;
}

bool voice_token_matches_language(const VoiceToken& token, int target_id) {
    std::string attribute;
    try {
        attribute = token.get_attribute("Language").value_or("");
    } catch (...) {
        return false;
    }
    std::string_view rest = attribute;
    for (;;) {
        const auto semi = rest.find(';');
        std::string_view part = strip_space(rest.substr(0, semi));
        // from_chars in base 16 does not accept a 0x prefix, so it is cut off first.
        if (part.size() > 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) part.remove_prefix(2);
        unsigned long id = 0;
        const auto res = std::from_chars(part.data(), part.data() + part.size(), id, 16);
        // The whole part must parse, so "409x" is rejected. For "409;80A", 0x409 & 0x3FF gives 9
        // and 0x80A & 0x3FF gives 10, so either target matches.
        if (!part.empty() && res.ec == std::errc() && res.ptr == part.data() + part.size() &&
            static_cast<int>(id & 0x3FF) == target_id)
            return true;
        if (semi == std::string_view::npos) return false;
        rest.remove_prefix(semi + 1);
    }
}

VoiceTokenPtr match_voice_token(const VoiceTokenList& tokens, const std::optional<std::string>& stored) {
    if (!stored || stored->empty()) return nullptr;
    VoiceTokenPtr by_description;
    VoiceTokenPtr by_name;
    for (const auto& entry : tokens) {
        try {
            if (!entry.token) continue;
            // An Id match wins at once, even over a description or name remembered from an earlier
            // token.
            if (entry.token->id() == *stored) return entry.token;
            if (!by_description && entry.token->get_description() == *stored) by_description = entry.token;
            if (!by_name && entry.token->get_attribute("Name") == *stored) by_name = entry.token;
        } catch (...) {
        }
    }
    return by_description ? by_description : by_name;
}

VoiceList build_voice_list(const VoiceTokenList& tokens) {
    VoiceList list;
    for (const auto& entry : tokens) {
        std::string description;
        std::string id;
        // Both strings are read before either is stored, which keeps the two lists aligned by
        // index.
        try {
            if (!entry.token) continue;
            description = entry.token->get_description();
            id = entry.token->id();
        } catch (...) {
            continue;
        }
        if (entry.is_onecore) description += ONECORE_VOICE_SUFFIX;
        list.available_voices.push_back(std::move(description));
        list.available_voice_ids.push_back(std::move(id));
    }
    return list;
}

}  // namespace tolvan
