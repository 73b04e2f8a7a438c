/*
 * Turns raw folder names into sorted rows and a volume into its row text. Each name is made
 * displayable first and the sort key is taken from that form, while the raw bytes travel along in
 * the row, so two names that display alike still differ in file_name.
 */
#include "dialogs/logic/folder_rows.h"

#include <algorithm>

#include "dialogs/logic/program_listing.h"
#include "language/lang.h"
#include "language/unicode_text.h"

namespace tolvan {

std::vector<FolderRow> sorted_folder_rows(const std::vector<std::string>& names) {
    std::vector<FolderRow> rows;
    std::vector<std::string> keys;
    rows.reserve(names.size());
    keys.reserve(names.size());
    for (const std::string& name : names) {
        rows.push_back({displayable_file_name(name), name});
        // UTF-8 byte order is code point order.
        keys.push_back(to_lower(rows.back().display_name));
    }
    // Indices are sorted instead of rows, because the comparison finds each key by its original
    // position.
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<FolderRow> sorted;
    sorted.reserve(rows.size());
    // Each index occurs once in `order`, so no row is moved from twice.
    for (std::size_t index : order) sorted.push_back(std::move(rows[index]));
    return sorted;
}

std::string drive_row_text(const Volume& volume) {
    const std::string label = volume.label.empty() ? _("Local Disk") : displayable_file_name(volume.label);
    return displayable_file_name(volume.root) + " (" + label + ")";
}

}  // namespace tolvan
