#pragma once
// The drive level of the folder picker: "/" and the mount points of block
// devices with their labels. Everything is read from /proc/self/mountinfo
// and the /dev/disk/by-label links; the mounts themselves are never touched,
// so a dead network share cannot hang whoever asks.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvan {

// One line of a mountinfo file, its escapes decoded.
struct MountEntry {
    std::string mount_point;
    std::string fs_type;
    std::string source;
};

// One row of the drive level: the folder it opens and the volume's label
// ("" when it has none).
struct Volume {
    std::string root;
    std::string label;
};

// Decodes the kernel's octal escapes (\040 blank, \011 tab, \012 line end,
// \134 backslash); anything else stays as it is.
std::string decode_mount_escapes(std::string_view text);

// Decodes udev's \xHH escapes of a by-label name ("USB\x20STICK").
std::string decode_label_escapes(std::string_view text);

// The lines of a mountinfo text; malformed lines are skipped.
std::vector<MountEntry> parse_mountinfo(std::string_view text);

// False for /boot, /proc, /sys, /dev, /run (but not /run/media), /snap and
// what lies under them.
bool is_listed_mount_point(std::string_view mount_point);

// "/" first, then each listed mount point of a source under /dev/ once, in
// path order (component by component). A point mounted more than once takes
// its last (visible) mount. `labels_by_source` maps a mount's source to its
// volume label.
std::vector<Volume> volumes_from_mounts(const std::vector<MountEntry>& mounts,
                                        const std::map<std::string, std::string>& labels_by_source);

class VolumeSource {
public:
    virtual ~VolumeSource() = default;
    // The drive level's volumes in row order; never throws.
    virtual std::vector<Volume> volumes() const = 0;
};

// The running system: the mount table and the by-label links under
// `dev_root` (tests give samples in a folder of their own).
class LinuxVolumeSource : public VolumeSource {
public:
    explicit LinuxVolumeSource(std::filesystem::path mountinfo = "/proc/self/mountinfo",
                               std::filesystem::path dev_root = "/dev")
        : mountinfo_(std::move(mountinfo)), dev_root_(std::move(dev_root)) {}
    std::vector<Volume> volumes() const override;

private:
    std::filesystem::path device_path(const std::string& source) const;

    std::filesystem::path mountinfo_;
    std::filesystem::path dev_root_;
};

// A fixed list for tests.
class FakeVolumeSource : public VolumeSource {
public:
    explicit FakeVolumeSource(std::vector<Volume> volumes) : volumes_(std::move(volumes)) {}
    std::vector<Volume> volumes() const override { return volumes_; }

private:
    std::vector<Volume> volumes_;
};

}  // namespace tolvan
