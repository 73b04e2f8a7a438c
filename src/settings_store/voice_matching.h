#pragma once
// The start-up's choice of a speaking voice for the interface language: the
// voice follows the interface language unless the stored voice speaks it
// already, so a voice picked by hand for that language is kept.
#include <optional>
#include <string>

#include "platform/voice.h"
#include "speech/voices.h"

namespace tolvan {

// The Id of a voice to store, or none to keep the stored value: none for a
// language without a primary id, when `current_voice` is installed and
// speaks the language, when it is not installed (or empty) and
// `default_voice` speaks the language, or when no voice speaks it. An
// installed stored voice of another language gives way to `default_voice`
// when that speaks the language, else to the first such token in list
// order; so does a missing one. A token whose Id cannot be read is skipped.
// Never throws.
std::optional<std::string> pick_matching_voice_name(const std::string& lang_code,
                                                    const std::optional<std::string>& current_voice,
                                                    const VoiceTokenList& tokens, const VoiceTokenPtr& default_voice);

// The same over a temporary voice object of `platform`, made and dropped
// here; any failure of the platform gives none.
std::optional<std::string> pick_matching_voice_name(const std::string& lang_code,
                                                    const std::optional<std::string>& current_voice,
                                                    SpeechPlatform& platform);

}  // namespace tolvan
