// The folder picker's rules without a control: lexical paths, the parent
// and the spoken name of a level, "~", the order of sub-folders and the
// drive rows.
#include <gtest/gtest.h>

#include "dialogs/logic/folder_paths.h"
#include "dialogs/logic/folder_rows.h"

namespace tolvan {
namespace {

// The base only matters for a path that does not start with a slash: "../.." from "/a" goes up to
// "/" and stays there, as no ".." climbs above the root. An empty path is the base itself.
TEST(FolderPaths, NormalisedLexically) {
    const struct {
        const char* path;
        const char* base;
        const char* out;
    } cases[] = {
        {"/", "/w", "/"},
        {"/home/user/", "/w", "/home/user"},
        {"//home///user//", "/w", "/home/user"},
        {"/a/./b/../c", "/w", "/a/c"},
        {"/..", "/w", "/"},
        {"/../../x", "/w", "/x"},
        {"/a/link/..", "/w", "/a"},  // the link is not followed
        {"rel/sub", "/work/dir", "/work/dir/rel/sub"},
        {"..", "/work/dir", "/work"},
        {".", "/", "/"},
        {"../..", "/a", "/"},
        {"", "/work", "/work"},
        {"/with blank/x y", "/", "/with blank/x y"},
    };
    for (const auto& c : cases) EXPECT_EQ(normalize_folder_path(c.path, c.base), c.out) << c.path;
}

// The empty parent of "/" lets a caller tell the level above the root from a real folder. Joining
// to "/" must not double the slash. "~" is replaced only when it is the whole first component, so
// "~other" stays as typed.
TEST(FolderPaths, ParentLastComponentJoinAndHome) {
    EXPECT_EQ(parent_folder("/home/user"), "/home");
    EXPECT_EQ(parent_folder("/home"), "/");
    EXPECT_EQ(parent_folder("/"), "");  // the drive level
    EXPECT_EQ(last_component("/home/user"), "user");
    EXPECT_EQ(last_component("/media/USB STICK"), "USB STICK");
    EXPECT_EQ(last_component("/"), "/");
    EXPECT_EQ(join_folder("/", "etc"), "/etc");
    EXPECT_EQ(join_folder("/home", "user"), "/home/user");
    EXPECT_EQ(expand_home("~", "/home/u"), "/home/u");
    EXPECT_EQ(expand_home("~/docs", "/home/u"), "/home/u/docs");
    EXPECT_EQ(expand_home("~other", "/home/u"), "~other");
    EXPECT_EQ(expand_home("a/~", "/home/u"), "a/~");
}

// Reduces the sorted rows to their display names, so that a case can compare the order as one
// list.
std::vector<std::string> shown(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const FolderRow& row : sorted_folder_rows(names)) out.push_back(row.display_name);
    return out;
}

// Lower-casing the keys decides the second case: "_" lies between "B" and "a" in ASCII, so
// unfolded names would give B, _x, a. č is U+010D and therefore sorts after every ASCII letter.
TEST(FolderRows, SortedByLowerCaseCodePointsStably) {
    const struct {
        std::vector<std::string> in, out;
    } cases[] = {
        {{"beta", "Alpha", "Gamma"}, {"Alpha", "beta", "Gamma"}},
        {{"B", "a", "_x"}, {"_x", "a", "B"}},
        {{"\xC4\x8C" "as", "Zed"}, {"Zed", "\xC4\x8C" "as"}},  // z before č
        {{"abc", "ABC", "Abc"}, {"abc", "ABC", "Abc"}},         // equal keys keep their order
        {{".hidden", "visible"}, {".hidden", "visible"}},
    };
    for (const auto& c : cases) EXPECT_EQ(shown(c.in), c.out);
}

// A lone E8 byte is not valid UTF-8. The display name shows U+FFFD in its place, but file_name
// must keep the original byte, or the name would no longer match the folder on disk.
TEST(FolderRows, NamesThatAreNotUtf8KeepTheirBytes) {
    const std::vector<FolderRow> rows = sorted_folder_rows({"hra\xE8", "Alpha"});
    // The size is asserted first because the next lines index the rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].display_name, "Alpha");
    EXPECT_EQ(rows[1].display_name, "hra\xEF\xBF\xBD");
    EXPECT_EQ(rows[1].file_name, "hra\xE8");
}

// With an empty second value the text in parentheses falls back to "Local Disk".
TEST(FolderRows, DriveRowText) {
    EXPECT_EQ(drive_row_text({"/", ""}), "/ (Local Disk)");
    EXPECT_EQ(drive_row_text({"/media/user/USB STICK", "USB STICK"}), "/media/user/USB STICK (USB STICK)");
}

}  // namespace
}  // namespace tolvan
