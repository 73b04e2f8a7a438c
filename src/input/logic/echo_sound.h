#pragma once
// The echo sound of a typed character, chosen by its class.
#include <string>
#include <string_view>

namespace tolvan {

// "eletter" for a lower-case letter of any script, "ecapital" for an
// upper-case one, "enumber" for a digit, "esign" for anything else (blanks,
// punctuation, symbols, letters without case). `ch` is one character in
// UTF-8; only its first code point counts.
std::string echo_sound_for(std::string_view ch);

// A letter or digit of any script: what word echo collects.
bool is_word_echo_character(std::string_view ch);

// White space of any kind (a no-break space too): it leaves the word of word
// echo as it is.
bool is_white_space_character(std::string_view ch);

}  // namespace tolvan
