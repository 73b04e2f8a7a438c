/*
 * Builds the list of mounted volumes from the mount table and the by-label links. The table is
 * read whole and split into entries; each source under /dev/ is then resolved to its device and
 * looked up in a map from device to label made from the links. Both sides are resolved the same
 * way, so different links to one device meet at one path. The last step filters the mount points,
 * keeps the final mount of each and puts them in order.
 */
#include "platform/volume_source.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace tolvan {

namespace fs = std::filesystem;

namespace {

bool is_octal(char c) { return c >= '0' && c <= '7'; }

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The blank-separated fields of one line.
std::vector<std::string_view> fields_of(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && line[pos] == ' ') ++pos;
        if (pos >= line.size()) break;
        // The last field has no blank after it; find then gives npos, which min turns into the
        // line's end.
        const std::size_t end = std::min(line.find(' ', pos), line.size());
        fields.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return fields;
}

// `path` equals `folder` or lies under it.
bool is_at_or_under(std::string_view path, std::string_view folder) {
    if (path.compare(0, folder.size(), folder) != 0) return false;
    // The next character must be a slash, so "/runner" does not count as lying under "/run".
    return path.size() == folder.size() || path[folder.size()] == '/';
}

std::string read_all(const fs::path& file) {
    // Read to the end of the stream instead of by size, as files under /proc report a size of 0. A
    // file that cannot be opened reads as empty.
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where a link leads, its links followed as far as they exist; the link
// itself when it cannot be read.
fs::path resolved(const fs::path& path) {
    std::error_code ec;
    fs::path target = fs::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : target;
}

}  // namespace

std::string decode_mount_escapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && is_octal(text[i + 1]) && is_octal(text[i + 2]) &&
            is_octal(text[i + 3])) {
            // Three bits per digit: \040 gives 4 << 3 = 32, a blank.
            out += static_cast<char>(((text[i + 1] - '0') << 6) | ((text[i + 2] - '0') << 3) | (text[i + 3] - '0'));
            // Skips the digits, so a decoded backslash is not read again: "\134040" becomes the
            // text "\040", not a blank.
            i += 3;
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string decode_label_escapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Needs a lower-case "x" and two hex digits; "\x20" gives 2 * 16 + 0 = 32, and an
        // incomplete escape is copied as it stands.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && hex_value(text[i + 2]) >= 0 &&
            hex_value(text[i + 3]) >= 0) {
            out += static_cast<char>(hex_value(text[i + 2]) * 16 + hex_value(text[i + 3]));
            i += 3;
            continue;
        }
        out += text[i];
    }
    return out;
}

std::vector<MountEntry> parse_mountinfo(std::string_view text) {
    std::vector<MountEntry> mounts;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::vector<std::string_view> fields = fields_of(text.substr(pos, end - pos));
        pos = end + 1;
        // id, parent, major:minor, root, mount point, options, optional
        // fields up to "-", then type, source, super options.
        const auto dash = std::find(fields.begin() + std::min<std::size_t>(fields.size(), 6), fields.end(), "-");
        // The search above starts at the seventh field, its offset capped so that a short line
        // does not step past the end. The "-" must be followed by at least a type and a source.
        if (fields.size() < 6 || dash == fields.end() || fields.end() - dash < 3) continue;
        // Decoded only after the split, or a blank in a mount point would break it into two
        // fields.
        mounts.push_back({decode_mount_escapes(fields[4]), decode_mount_escapes(*(dash + 1)),
                          decode_mount_escapes(*(dash + 2))});
    }
    return mounts;
}

bool is_listed_mount_point(std::string_view mount_point) {
    // Tested first, as "/run" in the list below would hide it.
    if (is_at_or_under(mount_point, "/run/media")) return true;
    for (std::string_view hidden : {"/boot", "/proc", "/sys", "/dev", "/run", "/snap"})
        if (is_at_or_under(mount_point, hidden)) return false;
    return true;
}

std::vector<Volume> volumes_from_mounts(const std::vector<MountEntry>& mounts,
                                        const std::map<std::string, std::string>& labels_by_source) {
    // Mount point to its last mount's source; "/" is always there.
    std::map<fs::path, std::string> shown;
    shown[fs::path("/")];
    for (const MountEntry& mount : mounts) {
        // The root is shown whatever its source is, so an overlay root without a device still has
        // its row.
        if (mount.mount_point == "/") {
            shown[fs::path("/")] = mount.source;
            continue;
        }
        if (!is_listed_mount_point(mount.mount_point) || mount.mount_point.empty() || mount.mount_point[0] != '/')
            continue;
        // The table is in mount order, so the last entry decides: a tmpfs over a device's mount
        // point removes the row, and a device mounted there later brings it back.
        if (mount.source.rfind("/dev/", 0) == 0) shown[fs::path(mount.mount_point)] = mount.source;
        else shown.erase(fs::path(mount.mount_point));  // covered by a mount that is no device
    }
    std::vector<Volume> volumes;
    volumes.reserve(shown.size());
    // Ordering by path components puts "/mnt/a" before "/mnt-b", where plain text order would do
    // the opposite.
    for (const auto& [point, source] : shown) {
        const auto label = labels_by_source.find(source);
        volumes.push_back({point.native(), label == labels_by_source.end() ? std::string() : label->second});
    }
    return volumes;
}

// The source must begin with "/dev/", whose 5 characters are cut off: an absolute right-hand path
// would replace dev_root_ instead of extending it.
fs::path LinuxVolumeSource::device_path(const std::string& source) const {
    return dev_root_ / fs::path(source.substr(5));
}

std::vector<Volume> LinuxVolumeSource::volumes() const {
    try {
        const std::vector<MountEntry> mounts = parse_mountinfo(read_all(mountinfo_));
        // Device to label, through the by-label links; the first label of a
        // device in name order wins.
        std::map<fs::path, std::string> label_of_device;
        std::vector<fs::path> links;
        // With an error code a missing by-label folder is no failure; the volumes just come
        // without labels.
        std::error_code ec;
        for (fs::directory_iterator it(dev_root_ / "disk" / "by-label", ec), end; !ec && it != end; it.increment(ec))
            links.push_back(it->path());
        // Directory order is unspecified; sorting makes the choice between two labels of one
        // device repeatable.
        std::sort(links.begin(), links.end());
        for (const fs::path& link : links) {
            std::error_code link_ec;
            const fs::path target = fs::read_symlink(link, link_ec);
            if (link_ec) continue;
            // A relative target counts from the link's own folder: "../../sdb1" in disk/by-label
            // leads to sdb1 directly under the device root.
            const fs::path device = resolved(target.is_absolute() ? target : link.parent_path() / target);
            // emplace keeps an existing entry, which is what lets the first label win.
            label_of_device.emplace(device, decode_label_escapes(link.filename().native()));
        }
        std::map<std::string, std::string> labels_by_source;
        for (const MountEntry& mount : mounts) {
            if (mount.source.rfind("/dev/", 0) != 0 || labels_by_source.count(mount.source)) continue;
            // The source may itself be a link, as under /dev/mapper, so it is resolved before the
            // comparison.
            const auto found = label_of_device.find(resolved(device_path(mount.source)));
            if (found != label_of_device.end()) labels_by_source[mount.source] = found->second;
        }
        return volumes_from_mounts(mounts, labels_by_source);
    } catch (...) {
        return {{"/", ""}};
    }
}

}  // namespace tolvan
