// The drive level from the mount table: which mount points are rows, in
// which order, their escapes, and the labels reached through by-label links.
#include "platform/volume_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace tolvan {
namespace {

namespace fs = std::filesystem;

// Reduces the volumes to their roots, in order, so that one comparison checks which rows exist and
// how they are sorted.
std::vector<std::string> roots_of(const std::vector<Volume>& volumes) {
    std::vector<std::string> roots;
    for (const Volume& v : volumes) roots.push_back(v.root);
    return roots;
}

// A line as the kernel writes it, optional fields and all.
std::string line(int id, const std::string& point, const std::string& type, const std::string& source,
                 const std::string& optional = "shared:1") {
    // line(1, "/", "ext4", "/dev/sda1") gives "1 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1
    // rw". The mount point goes in as given, so callers write its escapes themselves. The device
    // number is 8:1 in all these lines, so rows cannot be told apart by it.
    return std::to_string(id) + " 1 8:1 / " + point + " rw,relatime " + optional + " - " + type + " " + source +
           " rw\n";
}

// The four are \040 space, \011 tab, \012 line feed and \134 backslash. An escape needs exactly
// three octal digits; anything else stays in the text as it was, backslash included.
TEST(MountEscapes, DecodesTheKernelsFourAndLeavesOthers) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"/media/user/USB\\040STICK", "/media/user/USB STICK"},
        {"/mnt/a\\011b\\012c\\134d", "/mnt/a\tb\nc\\d"},
        {"/mnt/trail\\04", "/mnt/trail\\04"},  // cut short: kept
        {"/mnt/x\\9999", "/mnt/x\\9999"},      // not octal
        {"\\040\\040", "  "},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_mount_escapes(c.in), c.out) << c.in;
}

TEST(LabelEscapes, DecodesHexPairs) {
    EXPECT_EQ(decode_label_escapes("USB\\x20STICK"), "USB STICK");
    // Exactly two digits belong to an escape: the 'b' after \x2f is a hex digit too, yet it stays
    // a letter. Digits of either case are accepted.
    EXPECT_EQ(decode_label_escapes("a\\x2fb\\x5Cc"), "a/b\\c");
    // Each escape is one byte, so a UTF-8 letter takes two of them. The expected literal is split
    // because the compiler would otherwise read the 'a' as a further hex digit of \x8C.
    EXPECT_EQ(decode_label_escapes("\\xC4\\x8Cas"), "\xC4\x8C" "as");
    EXPECT_EQ(decode_label_escapes("odd\\x2"), "odd\\x2");
    // A general number parser might accept "-1"; here both characters must be hex digits.
    EXPECT_EQ(decode_label_escapes("no\\x-1"), "no\\x-1");
}

TEST(Mountinfo, ParsesFieldsAroundTheOptionalOnes) {
    // The lines carry no, two and no optional fields, so type and source can only be found by
    // looking for the lone "-". The last two lines are dropped: one has no such structure, the
    // other ends before its source.
    const std::string text = "22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
                             "30 1 8:2 / /home rw shared:5 master:2 - ext4 /dev/sda2 rw\n"
                             "31 1 8:3 / /mnt/no\\040tags rw - vfat /dev/sdb1 rw\n"
                             "garbage line\n"
                             "32 1 8:3 / /mnt/short rw - vfat\n";
    const std::vector<MountEntry> mounts = parse_mountinfo(text);
    ASSERT_EQ(mounts.size(), 3u);
    EXPECT_EQ(mounts[0].mount_point, "/proc");
    EXPECT_EQ(mounts[0].fs_type, "proc");
    EXPECT_EQ(mounts[1].mount_point, "/home");
    EXPECT_EQ(mounts[1].source, "/dev/sda2");
    // The parser itself decodes the mount point, so later steps work with real paths.
    EXPECT_EQ(mounts[2].mount_point, "/mnt/no tags");
    EXPECT_EQ(mounts[2].source, "/dev/sdb1");
}

// Hidden places are matched by whole path components: "/boot" hides "/boot/efi" but not
// "/bootstrap", and "/run" does not hide "/runner". "/run/media" and what lies below it are the
// exception inside "/run".
TEST(Mountinfo, ListedMountPoints) {
    const struct {
        const char* point;
        bool listed;
    } cases[] = {
        {"/", true},           {"/home", true},        {"/boot", false},     {"/boot/efi", false},
        {"/bootstrap", true},  {"/proc", false},       {"/proc/sys", false}, {"/sys/fs/cgroup", false},
        {"/dev", false},       {"/dev/shm", false},    {"/run", false},      {"/run/user/0", false},
        {"/run/media", true},  {"/run/media/u/X", true}, {"/runner", true},  {"/snap", false},
        {"/snap/core/1", false}, {"/media/usb", true},
    };
    for (const auto& c : cases) EXPECT_EQ(is_listed_mount_point(c.point), c.listed) << c.point;
}

// A whole table: the root first, pseudo file systems and hidden places
// out, a bind mount and a stacked mount once, path order, escapes decoded.
TEST(Mountinfo, DriveLevelFromATable) {
    // Seventeen lines give six rows. "/tmp" goes because of its type, although its place is not a
    // hidden one, and the network share is no row either. "/mnt/covered" shows that the later of
    // two mounts on one point counts: a tmpfs lies over the ext4, so the point is dropped.
    const std::string text = line(1, "/", "ext4", "/dev/sda1") + line(2, "/proc", "proc", "proc") +
                             line(3, "/sys", "sysfs", "sysfs") + line(4, "/dev", "devtmpfs", "udev") +
                             line(5, "/run", "tmpfs", "tmpfs") + line(6, "/boot/efi", "vfat", "/dev/sda15") +
                             line(7, "/snap/core/1", "squashfs", "/dev/loop0") + line(8, "/tmp", "tmpfs", "tmpfs") +
                             line(9, "/mnt/data", "ext4", "/dev/sdb1") + line(10, "/mnt/data", "ext4", "/dev/sdb1") +
                             line(11, "/media/user/USB\\040STICK", "vfat", "/dev/sdc1") +
                             line(12, "/run/media/user/CARD", "exfat", "/dev/mmcblk0p1") +
                             line(13, "/mnt/a-b", "ext4", "/dev/sdd1") + line(14, "/mnt/a/c", "ext4", "/dev/sdd2") +
                             line(15, "/srv/share", "nfs", "server:/export") +
                             line(16, "/mnt/covered", "ext4", "/dev/sde1") + line(17, "/mnt/covered", "tmpfs", "tmpfs");
    const std::vector<Volume> volumes =
        volumes_from_mounts(parse_mountinfo(text), {{"/dev/sdc1", "USB STICK"}, {"/dev/sda1", "System"}});
    // The order compares path components, not bytes. '-' sorts before '/' as a byte, which would
    // put "/mnt/a-b" first, but the component "a" comes before "a-b".
    EXPECT_EQ(roots_of(volumes), (std::vector<std::string>{"/", "/media/user/USB STICK", "/mnt/a/c", "/mnt/a-b",
                                                           "/mnt/data", "/run/media/user/CARD"}));
    // Labels are looked up by the source device of the row; a device that is not in the map gives
    // an empty label.
    EXPECT_EQ(volumes[0].label, "System");
    EXPECT_EQ(volumes[1].label, "USB STICK");
    EXPECT_EQ(volumes[2].label, "");
}

TEST(Mountinfo, OverlayRootIsStillTheFirstRow) {
    // The root's source is not a device and its type is overlay, but "/" must be there all the
    // same.
    const std::string text = line(1, "/", "overlay", "overlay") + line(2, "/etc/hosts", "ext4", "/dev/vda1") +
                             line(3, "/etc/hosts", "ext4", "/dev/vda1");
    const std::vector<Volume> volumes = volumes_from_mounts(parse_mountinfo(text), {{"/dev/vda1", "cloudimg"}});
    ASSERT_EQ(roots_of(volumes), (std::vector<std::string>{"/", "/etc/hosts"}));
    EXPECT_EQ(volumes[0].label, "");
    EXPECT_EQ(volumes[1].label, "cloudimg");
    // No table at all: the root alone.
    EXPECT_EQ(roots_of(volumes_from_mounts({}, {})), std::vector<std::string>{"/"});
}

// The Linux source on sample files: labels through relative by-label links
// (escaped names), a device reached through a mapper link, no label.
TEST(LinuxVolumeSourceTest, LabelsFollowByLabelLinks) {
    // The process id keeps test programs that run at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("volume_source_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path dev = root / "dev";
    fs::create_directories(dev / "disk" / "by-label");
    fs::create_directories(dev / "mapper");
    // Empty regular files stand for the device nodes, so that the links below have something to
    // lead to.
    for (const char* node : {"sda1", "sdb1", "dm-0", "sdc1"}) std::ofstream(dev / node) << "";
    // Relative targets start from the folder of the link: "../dm-0" in dev/mapper leads to
    // dev/dm-0.
    fs::create_symlink("../dm-0", dev / "mapper" / "vg-home");
    fs::create_symlink("../../sdb1", dev / "disk" / "by-label" / "USB\\x20STICK");
    // The mount table names /dev/mapper/vg-home while this link leads to dm-0. The two meet only
    // when both are followed to the final node inside the sample dev folder.
    fs::create_symlink("../../dm-0", dev / "disk" / "by-label" / "Home");
    fs::create_symlink("../../sda1", dev / "disk" / "by-label" / "Root");
    const fs::path mountinfo = root / "mountinfo";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the source reads it.
    std::ofstream(mountinfo) << line(1, "/", "ext4", "/dev/sda1") + line(2, "/home", "ext4", "/dev/mapper/vg-home") +
                                    line(3, "/media/u/USB\\040STICK", "vfat", "/dev/sdb1") +
                                    line(4, "/mnt/plain", "ext4", "/dev/sdc1") + line(5, "/proc", "proc", "proc");
    const std::vector<Volume> volumes = LinuxVolumeSource(mountinfo, dev).volumes();
    // The volumes are values already read, so the folder can go before the checks; a failing
    // ASSERT would return and leave it behind.
    fs::remove_all(root);
    ASSERT_EQ(roots_of(volumes), (std::vector<std::string>{"/", "/home", "/media/u/USB STICK", "/mnt/plain"}));
    EXPECT_EQ(volumes[0].label, "Root");
    EXPECT_EQ(volumes[1].label, "Home");
    EXPECT_EQ(volumes[2].label, "USB STICK");
    EXPECT_EQ(volumes[3].label, "");
}

// An unreadable mount table or label folder is no error: no exception is thrown, and the caller
// still gets a drive level with one unlabelled row.
TEST(LinuxVolumeSourceTest, MissingFilesGiveTheRootAlone) {
    const std::vector<Volume> volumes = LinuxVolumeSource("/nonexistent/mountinfo", "/nonexistent/dev").volumes();
    ASSERT_EQ(roots_of(volumes), std::vector<std::string>{"/"});
    EXPECT_EQ(volumes[0].label, "");
}

}  // namespace
}  // namespace tolvan
