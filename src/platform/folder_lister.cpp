/*
 * Collects the names of a folder's direct sub-folders and reports failure through an error code
 * instead of an exception. The refusing variant answers for its listed folders itself, by exact
 * string match, and passes others on.
 */
#include "platform/folder_lister.h"

#include <filesystem>

namespace tolvan {

namespace fs = std::filesystem;

FolderListing FileSystemFolderLister::list_folders(const std::string& folder) const {
    FolderListing listing;
    std::error_code ec;
    fs::directory_iterator it(fs::path(folder), ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        // Kept apart from `ec`, so one unreadable entry is skipped without ending the listing.
        std::error_code type_ec;
        // Follows links; a broken link or an entry that cannot be examined
        // is no folder.
        if (it->is_directory(type_ec)) listing.names.push_back(it->path().filename().native());
    }
    listing.error = ec;
    return listing;
}

FolderListing RefusingFolderLister::list_folders(const std::string& folder) const {
    if (refused_.count(folder)) {
        FolderListing listing;
        listing.error = std::make_error_code(std::errc::permission_denied);
        return listing;
    }
    return real_.list_folders(folder);
}

}  // namespace tolvan
