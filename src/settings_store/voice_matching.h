#pragma once
// The start-up's choice of a speaking voice for the interface language, made
// only when the stored voice is not installed and the system's default voice
// speaks another language.
#include <optional>
#include <string>

#include "platform/voice.h"
#include "speech/voices.h"

namespace tolvan {

// The Id of the first token (in list order) that speaks `lang_code`, or none:
// for a language without a primary id, when `current_voice` is among the
// tokens, when `default_voice` speaks the language, or when no token does.
// A token whose Id cannot be read is skipped. Never throws.
std::optional<std::string> pick_matching_voice_name(const std::string& lang_code,
                                                    const std::optional<std::string>& current_voice,
                                                    const VoiceTokenList& tokens, const VoiceTokenPtr& default_voice);

// The same over a temporary voice object of `platform`, made and dropped
// here; any failure of the platform gives none.
std::optional<std::string> pick_matching_voice_name(const std::string& lang_code,
                                                    const std::optional<std::string>& current_voice,
                                                    SpeechPlatform& platform);

}  // namespace tolvan
