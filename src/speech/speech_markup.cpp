/*
 * Builds the string handed to the voice and the pitch number inside it. Two pitch scales are
 * reduced to one integer, which build_markup writes into the envelope around the payload, escaping
 * the text unless it is markup already. The functions keep no state.
 */
#include "speech/speech_markup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "language/lang.h"
#include "platform/markup_escape.h"

namespace tolvan {

double round_half_even(double v) {
    const double r = std::round(v);  // halves away from zero
    // Rounding the half value picks the even neighbour: 2.5 gives 2 * round(1.25) = 2, and 3.5
    // gives 2 * round(1.75) = 4.
    if (std::fabs(v - std::trunc(v)) == 0.5) return 2.0 * std::round(v / 2.0);
    return r;
}

std::string escape_markup_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_escaped_markup_text(out, text);
    return out;
}

std::string markup_envelope(int absmiddle, std::string_view body) {
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, absmiddle);
    std::string out;
    out.reserve(MARKUP_ENVELOPE_START.size() + 24 + body.size() + MARKUP_ENVELOPE_END.size());
    out += MARKUP_ENVELOPE_START;
    out.append(buf, res.ptr);
    out += MARKUP_ENVELOPE_MIDDLE;
    out += body;
    out += MARKUP_ENVELOPE_END;
    return out;
}

int pitch_period_to_absmiddle(std::optional<double> settings_pitch, double pitch_period) {
    const double base_pitch = settings_pitch.value_or(10.0);
    // NaN would pass through the clamps below and leave the cast to int undefined.
    if (std::isnan(base_pitch) || std::isnan(pitch_period)) throw std::invalid_argument(_("pitch is not a number"));
    const double base_delta = std::clamp(round_half_even(-2.0 * (base_pitch - 10.0)), -40.0, 40.0);
    const double prog_delta = std::clamp(round_half_even(-2.0 * (pitch_period - 56.0)), -40.0, 40.0);
    // Clamped again because the two deltas can add up to 80; the division by 4 then stays within
    // -10..10. Period 51 at settings pitch 10 gives 10 / 4 = 2.5, which rounds to 2.
    const double combined = std::clamp(base_delta + prog_delta, -40.0, 40.0);
    return static_cast<int>(round_half_even(combined / 4.0));
}

std::string build_markup(const SpeechPayload& payload, int absmiddle,
                         std::span<const std::string_view> markers) {
    if (payload.is_pair && payload.is_ssml) {
        for (auto marker : markers)
            if (payload.text.find(marker) != std::string::npos) return payload.text;
        return markup_envelope(absmiddle, payload.text);
    }
    return markup_envelope(absmiddle, escape_markup_text(payload.text));
}

}  // namespace tolvan
