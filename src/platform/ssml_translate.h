#pragma once
// Turns the speech markup our handlers build (speak, pitch absmiddle, break,
// prosody) into SSML that espeak-ng may safely read. Only a whitelist passes:
// speak (replaced by our own root), pitch (consumed: the outermost absmiddle
// becomes a synthesis parameter), break (time, strength) and prosody (pitch,
// rate, volume). Every other element is dropped with its text kept; comments,
// processing instructions and declarations are dropped; all text is
// re-escaped; control characters (see without_speech_controls) are dropped,
// also when written as character references. Never fails: a "<" that starts
// no well-formed tag is text.
#include <optional>
#include <string>
#include <string_view>

namespace tolvan {

struct TranslatedMarkup {
    std::string ssml;                 // "<speak>...</speak>"
    std::optional<int> absmiddle;     // outermost pitch absmiddle, clamped to -10..10
};

TranslatedMarkup translate_markup_to_ssml(std::string_view markup);

// The espeak-ng pitch (0..100) for an absolute middle pitch: 50 + 4N.
int absmiddle_to_espeak_pitch(int absmiddle);

}  // namespace tolvan
