#pragma once
// The text rules of segment speech, the speech of one piece of program
// output or of an INPUT prompt: a piece of one to three punctuation marks is
// a short pause, the marks at the ends of a piece are not spoken, and a
// semicolon (with the commas and blanks around it) is a break of the voice.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvan {

inline constexpr std::string_view SEMICOLON_BREAK = "<break time=\"250ms\"/>";
inline constexpr double PUNCTUATION_PAUSE_MS = 250.0;
inline constexpr double PUNCTUATION_PAUSE_WAIT_SECONDS = 0.3;

// One of ";", ",", "…", ".", "!", ":", "?".
bool is_segment_punctuation(char32_t cp);
// True for a piece that, without white space at its ends and without
// blanks, is one to three punctuation marks.
bool is_punctuation_pause(std::string_view text_seg);
// The piece without the leading and trailing runs of white space and
// punctuation marks.
std::string clean_segment_text(std::string_view text_seg);
// The non-empty parts of a text cut at every semicolon group (a ";" with
// the commas and white space before it and the commas, semicolons and white
// space after it); nothing when the text has no semicolon.
std::optional<std::vector<std::string>> split_semicolon_groups(std::string_view text);
// The markup body of a cleaned piece with semicolons: the escaped parts
// joined by the semicolon break; nothing when it has no semicolon.
std::optional<std::string> semicolon_break_body(std::string_view cleaned);

}  // namespace tolvan
