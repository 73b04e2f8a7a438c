// The name typed into the save dialog made into the path to write: the
// ".bas" rule on the last component, blanks dropped, sub-folders under the
// programs folder, absolute names standing alone.
#include "dialogs/logic/save_name.h"

#include <gtest/gtest.h>

namespace tolvan {
namespace {

TEST(SaveNameTest, ExtensionIsAFullStopInTheLastComponentAfterLeadingOnes) {
    struct Case {
        const char* name;
        bool has_extension;
        const char* with_extension;
    };
    const Case cases[] = {
        {"prog", false, "prog.bas"},
        {"prog.txt", true, "prog.txt"},
        {"PROG.BAS", true, "PROG.BAS"},       // any case stays as typed
        {".bas", false, ".bas.bas"},          // a leading full stop is no extension
        {"..bas", false, "..bas.bas"},
        {"...", false, "....bas"},
        {"prog.", true, "prog."},             // a final full stop counts
        {".prog.", true, ".prog."},
        {"a.b\\prog", false, "a.b\\prog.bas"}, // the folder's full stop does not count
        {"a.b/prog", false, "a.b/prog.bas"},
        {"sub\\prog.x", true, "sub\\prog.x"},
        {"sub/.hidden", false, "sub/.hidden.bas"},
        {"hra.v1.bas", true, "hra.v1.bas"},
        {"žluťoučký", false, "žluťoučký.bas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(save_name_has_extension(c.name), c.has_extension);
        EXPECT_EQ(save_name_with_extension(c.name), c.with_extension);
    }
}

TEST(SaveNameTest, PathIsTheStrippedNameUnderTheFolder) {
    const std::filesystem::path folder = "/home/user/Documents/programs";
    struct Case {
        const char* typed;
        std::filesystem::path path;
    };
    const Case cases[] = {
        {"prog", folder / "prog.bas"},
        {"  prog.txt \t", folder / "prog.txt"},     // blanks go before the extension rule
        {"prog .", folder / "prog ."},
        {"sub\\prog", folder / "sub" / "prog.bas"},  // a backslash is a folder separator
        {"a.b\\prog", folder / "a.b" / "prog.bas"},
        {"sub/deeper/hra", folder / "sub" / "deeper" / "hra.bas"},
        {"/tmp/x", "/tmp/x.bas"},                   // an absolute name stands alone
        {"\\tmp\\x.txt", "/tmp/x.txt"},
        {"\u00a0prog\u3000", folder / "prog.bas"},  // Unicode blanks too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<std::filesystem::path> path = save_path_for(folder, c.typed);
        ASSERT_TRUE(path);
        EXPECT_EQ(*path, c.path);
    }
    // The folder ending in a separator gets no second one.
    EXPECT_EQ(save_path_for("/p/", "x")->string(), "/p/x.bas");
}

TEST(SaveNameTest, NothingButBlanksIsNoName) {
    for (const char* typed : {"", " ", "\t  \t", "\u00a0"}) {
        SCOPED_TRACE(typed);
        EXPECT_FALSE(save_path_for("/p", typed));
    }
}

}  // namespace
}  // namespace tolvan
