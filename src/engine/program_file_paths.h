#pragma once
// Names and places of program files. A running program may reach files only
// inside the real programs folder: symbolic links are resolved before the
// check, so a link kept in the folder cannot lead its files out of it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tolvan {

// True when the text holds a control character: C0 (tab and line ends too),
// DEL, or a C1 control (U+0080 to U+009F). No file name needs one, and they
// would reach the file system and the speech of messages unseen.
bool has_control_character(std::string_view text);

// Programs of the historical machine separate folders with backslashes.
std::string with_slashes(std::string name);

// The names LOAD with `name` looks for in the programs folder, in the order
// tried: the name itself when it has an extension, else the name with
// ".bas", then with ".txt".
std::vector<std::string> load_candidates(const std::string& name);

// The extension of a file name (no folder): from its last dot to the end,
// empty when there is no dot or every dot leads the name (".txt" has none).
std::string file_extension(std::string_view file_name);
// Program text, not tokenized: the extension is ".txt" in any letter case.
bool is_program_text_file_name(std::string_view file_name);
// A program text file's bytes: every line feed becomes CR LF, nothing added.
std::string with_crlf_line_ends(std::string_view text);

// The file LOAD with `name` opens: the first candidate (backslashes taken as
// folder separators) that is a regular file, links followed. When none is,
// in its exact letter case, the programs were written for a file system
// that ignores case: each path component that does not exist is taken as
// the single entry of its folder that equals it without regard to case,
// and the first candidate so found that is a regular file is the file.
// Returned as the name to join to `folder` (an absolute name stays one).
std::optional<std::filesystem::path> find_load_name(const std::filesystem::path& folder, const std::string& name);

struct PlaceInFolder {
    enum class Reach { inside, outside, cannot_create };
    Reach reach = Reach::inside;
    // inside: the real path of the file, its links resolved, to be written
    // without following links; cannot_create: the folder that failed.
    std::filesystem::path path;
    std::error_code error;
};

// Where the file that `name`, relative to `folder`, names really is. Links
// on the way are followed and must stay inside the real folder; so must a
// link in the place of the file itself, dangling or not. With
// `create_folders`, missing folders on the way are made (inside only).
// Without it, a missing folder on the way counts as inside: nothing there
// can be read.
PlaceInFolder place_in_folder(const std::filesystem::path& folder, const std::filesystem::path& name,
                              bool create_folders);

}  // namespace tolvan
