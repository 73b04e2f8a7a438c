#pragma once
// The sub-folders of one folder, as the file system names them (bytes).
// A layer of its own so that tests can refuse a folder: they run as root,
// where no permission bit keeps a listing out.
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace tolvan {

struct FolderListing {
    // The entries that are folders (links to folders and hidden folders
    // too), in the order the file system gave them.
    std::vector<std::string> names;
    // Set when the listing failed, possibly part way through.
    std::error_code error;
    bool access_denied() const {
        return error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
    }
};

class FolderLister {
public:
    virtual ~FolderLister() = default;
    virtual FolderListing list_folders(const std::string& folder) const = 0;
};

// The file system.
class FileSystemFolderLister : public FolderLister {
public:
    FolderListing list_folders(const std::string& folder) const override;
};

// The file system, except that the folders given are refused as if access
// rights kept them out.
class RefusingFolderLister : public FolderLister {
public:
    explicit RefusingFolderLister(std::set<std::string> refused) : refused_(std::move(refused)) {}
    FolderListing list_folders(const std::string& folder) const override;

private:
    std::set<std::string> refused_;
    FileSystemFolderLister real_;
};

}  // namespace tolvan
