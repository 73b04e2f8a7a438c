#pragma once
// Installed voices: enumeration, the voice list the settings offer, finding a
// stored voice choice again, and whether a voice speaks a language.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/voice.h"

namespace tolvan {

// The second token category that is listed after the voice object's own
// voices (present only on systems that have it).
inline const std::string ONECORE_VOICES_CATEGORY_ID =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech_OneCore\\Voices";
inline constexpr std::string_view ONECORE_VOICE_SUFFIX = " (OneCore)";

// Interface language -> primary language id of the voices that speak it;
// "es" too, without which a Spanish interface is read by an English voice.
inline const std::map<std::string, int, std::less<>> LANG_PRIMARY_IDS{{"cs", 5}, {"en", 9}, {"es", 10}, {"sk", 27}};

struct VoiceTokenEntry {
    VoiceTokenPtr token;
    bool is_onecore = false;
};
using VoiceTokenList = std::vector<VoiceTokenEntry>;

// The voice object's voices, then those of the OneCore category; a part that
// cannot be read is left out. Never fails.
VoiceTokenList enumerate_voice_tokens(SpeechPlatform& platform, VoiceObject& speaker);

// True when one of the token's "Language" ids has the primary language
// `target_id` (id & 0x3FF). Never fails.
bool voice_token_matches_language(const VoiceToken& token, int target_id);

// The token whose Id equals `stored`; else the first whose description does;
// else the first whose "Name" does; else null.
VoiceTokenPtr match_voice_token(const VoiceTokenList& tokens, const std::optional<std::string>& stored);

// Display names and Ids, in the same order; a token whose description or Id
// cannot be read is in neither.
struct VoiceList {
    std::vector<std::string> available_voices;
    std::vector<std::string> available_voice_ids;
};
VoiceList build_voice_list(const VoiceTokenList& tokens);

}  // namespace tolvan
