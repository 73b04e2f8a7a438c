#pragma once
// What loading a program file makes of its bytes and reports: the program
// text of a text file and of tokenized lines, the load report, and which
// reader a file name calls for. No control is touched here.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "language/basic_line.h"

namespace tolvan {

// The most bytes a program text file may have: a larger one would stall
// the editor and could never become a program of the machine anyway.
inline constexpr std::size_t MAX_PROGRAM_TEXT_BYTES = 16 * 1024 * 1024;

// A program text file's bytes as editor text: strict UTF-8 (an invalid
// sequence throws std::runtime_error), CR LF, CR and LF each one line feed.
// A leading byte-order mark is dropped: kept, it would hide the first
// line's number and that line would never reach the interpreter. U+0000
// becomes U+FFFD, since the editor control would cut the text at it.
// With `invalid` replace, an invalid sequence becomes U+FFFD instead (a
// downloaded text is opened whatever it holds).
enum class InvalidUtf8 { refuse, replace };
std::string program_text_from_bytes(std::string_view bytes, InvalidUtf8 invalid = InvalidUtf8::refuse);

// Reads the whole file and converts it as above. Failures to open or read
// throw std::system_error; a file over MAX_PROGRAM_TEXT_BYTES throws
// std::runtime_error.
std::string read_program_text_file(const std::filesystem::path& path, InvalidUtf8 invalid = InvalidUtf8::refuse);

// Each line's text followed by a line feed, the last one too; the empty
// text for no lines.
std::string program_text_of(const std::vector<TolvanBasicLine>& lines);

// The lines reported after a tokenized file has been loaded: success, or
// the count of the reader's faults and one " - " line for each.
std::vector<std::string> load_report_lines(const std::string& filename, const std::vector<std::string>& errors);

// True when the name ends in `extension` (".bas", ".txt") in any letter case.
bool has_extension_any_case(const std::filesystem::path& path, std::string_view extension);

}  // namespace tolvan
