#pragma once
// Control characters are kept from the synthesizer: espeak-ng reads U+0001
// as the start of an embedded command (rate, volume, punctuation reading), so
// a program printing CHR$(1) could silence or reconfigure the voice.
#include <string>
#include <string_view>

namespace tolvan {

// The text without C0 control characters other than tab, line feed and
// carriage return, and without DEL. UTF-8 stays intact: these are single
// bytes that never occur inside a multi-byte sequence.
std::string without_speech_controls(std::string_view text);

}  // namespace tolvan
