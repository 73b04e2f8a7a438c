#pragma once
// The markup every marked-up utterance is spoken in, and the pitch inside it:
// the settings pitch (0..20, 10 neutral) and a BASIC pitch period (56
// neutral; longer is lower) combine into an absolute middle pitch -10..10.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "speech/speech_requests.h"

namespace tolvan {

inline constexpr std::string_view MARKUP_ENVELOPE_START = "<speak version=\"1.0\"><pitch absmiddle=\"";
inline constexpr std::string_view MARKUP_ENVELOPE_MIDDLE = "\">";
inline constexpr std::string_view MARKUP_ENVELOPE_END = "</pitch></speak>";

// Marked-up payloads that carry one of these set their own pitch.
inline constexpr std::array<std::string_view, 2> PURGE_MARKUP_MARKERS{"<pitch", "<prosody"};
inline constexpr std::array<std::string_view, 3> BLOCKING_MARKUP_MARKERS{"<pitch", "<prosody", "<sapi:prosody"};

// Rounds to the nearest integer, an exact half to the even neighbour.
double round_half_even(double v);

// "&" -> "&amp;", then "<" -> "&lt;", then ">" -> "&gt;"; nothing else.
std::string escape_markup_text(std::string_view text);

// <speak version="1.0"><pitch absmiddle="N">body</pitch></speak>
std::string markup_envelope(int absmiddle, std::string_view body);

// The absolute middle pitch for a pitch period; the settings pitch is taken
// as 10 while none has been applied yet.
int pitch_period_to_absmiddle(std::optional<double> settings_pitch, double pitch_period);

// What a marked-up path hands to the voice (with flags 11): a marked-up
// payload that holds one of `markers` unchanged; another marked-up payload in
// the envelope unescaped; plain text escaped in the envelope.
std::string build_markup(const SpeechPayload& payload, int absmiddle,
                         std::span<const std::string_view> markers);

}  // namespace tolvan
