#pragma once
// The program files of the programs folder, in the order the user hears
// them: read, filtered and sorted without any control, so the list dialog
// only shows the result.
#include <unicode/coll.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvan {

// One program file: the name shown and spoken, and the name as the folder
// holds it. Linux names are bytes; one that is not UTF-8 is shown with
// U+FFFD, while `file_name` keeps its bytes so that the file still opens.
struct ProgramFile {
    std::string display_name;
    std::filesystem::path file_name;
};

struct ProgramListing {
    std::vector<ProgramFile> files;  // sorted
    // The translated "Error reading the program directory: %s", filled in;
    // none when the folder was read or is missing.
    std::optional<std::string> error;
};

// True when the name, lower-cased, ends in ".bas" or ".txt".
bool is_program_file_name(std::string_view name);

// The name as UTF-8, each ill-formed byte sequence replaced by U+FFFD.
std::string displayable_file_name(std::string_view bytes);

// The collator that file names sort by: the chosen collation locale's when
// CZECH_LOCALE_OK(), else null (the fold below).
std::unique_ptr<icu::Collator> file_sort_collator();

// Sort key of one UTF-8 name; keys compare as plain byte strings. With a
// collator it is the collation key; without, the name's fold (NFKD, all
// but ASCII dropped, lower-cased), U+0000, then the lower-cased name, in
// UTF-8 (whose byte order is code point order), so names order by their
// folds first.
std::string file_sort_key(std::string_view name, const icu::Collator* collator);

// The stable ascending order of the names by file_sort_key (with
// file_sort_collator()): indices into `names`, each key made once.
std::vector<std::size_t> file_sort_order(const std::vector<std::string>& names);
// The same under `collator` (null: the fold).
std::vector<std::size_t> file_sort_order(const std::vector<std::string>& names, const icu::Collator* collator);

// The regular files (links followed, folders never) of `folder` whose
// names are program file names, sorted. A missing folder gives an empty
// listing without an error.
ProgramListing list_program_files(const std::filesystem::path& folder);

}  // namespace tolvan
