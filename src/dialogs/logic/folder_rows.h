#pragma once
// The rows of the folder picker's list: sub-folders in the order the user
// hears them, and the drive rows.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/volume_source.h"

namespace tolvan {

// One row of the folder level: the name shown and spoken (U+FFFD for bytes
// that are not UTF-8) and the name as the folder holds it.
struct FolderRow {
    std::string display_name;
    std::string file_name;
};

// The rows for the names a listing gave, sorted stably by their Unicode
// lower case, code point by code point.
std::vector<FolderRow> sorted_folder_rows(const std::vector<std::string>& names);

// "<root> (<label>)", the label "Local Disk" (translated) when the volume
// has none; the root shown as folder names are.
std::string drive_row_text(const Volume& volume);

}  // namespace tolvan
