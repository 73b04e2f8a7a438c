#pragma once
// The one notice of a start at which no installed voice speaks the
// interface language: without it the texts would be read by a voice of
// another language, and nobody would say why.
#include <optional>
#include <string>
#include <string_view>

#include "speech/voices.h"

namespace tolvan {

// The notice (translated, on a line of its own) when none of `tokens`
// speaks `lang_code`; nothing when one does, or when the language has no
// voice language of its own (an unknown code, or an empty one).
std::optional<std::string> missing_voice_notice(const VoiceTokenList& tokens, std::string_view lang_code);

}  // namespace tolvan
