/*
 * Tests a map from 16-bit addresses to bytes that is backed by a JSON text file. Constructing a
 * MemoryMap loads its path, poke and clear work on the memory, and save writes the file. Many
 * tests therefore save with one map and then look at the raw text, or open a second map on the
 * same path. Entries keep the order in which their addresses were first stored. A file that cannot
 * be understood gives an empty map instead of an exception.
 */
#include "language/memory_map.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "language/errors.h"
#include "language/lang.h"
#include "support/test_folder_name.h"

namespace tolvan {
namespace {

namespace fs = std::filesystem;

const char* const ADDRESS_MESSAGE = "The address must be an integer in the range 0-65535.";
const char* const VALUE_MESSAGE = "The value must be an integer in the range 0-255";

class MemoryMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests compare error texts word for word, so the language must be fixed before any
        // map reports one.
        set_language("en");
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("tolvan-mem-" + std::to_string(::getpid()) + "-" +
                                            tolvan::test::test_folder_name());
        // Process ids are reused, so a folder left by a broken-off run could have this name.
        // Removing a folder that does not exist is no error.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = dir_ / "ram.dat";
    }
    // Runs after a fatal assertion as well. Links inside the folder are removed themselves; their
    // targets are not followed.
    void TearDown() override { fs::remove_all(dir_); }

    // Replaces the whole file. The stream closes on return, so the bytes are on hand for a map
    // constructed next. Being a std::string, the argument may contain zero bytes.
    void write(const std::string& bytes) {
        std::ofstream out(path_, std::ios::binary);
        out << bytes;
    }
    // Gives an empty string for a missing file as well as for an empty one.
    std::string read() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
    fs::path path_;
};

std::string bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns the text of the ValueError that f throws. The fallback text equals none of the expected
// messages, so a call that wrongly succeeds shows up as a mismatch. Other exceptions pass through
// and fail the test.
std::string message_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const ValueError& e) {
        return e.what();
    }
    return "(no ValueError)";
}

TEST_F(MemoryMapTest, PeekOfAnUnstoredAddressIsZeroAndStoresNothing) {
    MemoryMap m(path_);
    EXPECT_EQ(m.peek(1000), 0);
    // The peek before this must not have created an entry for address 1000.
    EXPECT_EQ(m.size(), 0u);
    m.poke(1000, 77);
    m.poke(0, 1);
    m.poke(65535, 255);
    EXPECT_EQ(m.peek(1000), 77);
    EXPECT_EQ(m.peek(0), 1);
    EXPECT_EQ(m.peek(65535), 255);
}

TEST_F(MemoryMapTest, RangeAndTypeChecksInOrder) {
    MemoryMap m(path_);
    struct Case {
        BasicValue address;
        BasicValue value;
        const char* message;
    };
    // The address is checked before the value, and the type counts as well as the range: 5.0 is
    // refused although it is whole, and the string "10" is not converted.
    const Case cases[] = {
        {std::int64_t{65536}, std::int64_t{0}, ADDRESS_MESSAGE},
        {std::int64_t{-1}, std::int64_t{0}, ADDRESS_MESSAGE},
        {std::int64_t{0}, std::int64_t{256}, VALUE_MESSAGE},
        {std::int64_t{0}, std::int64_t{-1}, VALUE_MESSAGE},
        {std::int64_t{70000}, std::int64_t{300}, ADDRESS_MESSAGE},  // both wrong: the address wins
        {5.0, std::int64_t{1}, ADDRESS_MESSAGE},                     // a whole double is no integer
        {std::int64_t{1}, 2.0, VALUE_MESSAGE},
        {std::string("10"), std::int64_t{1}, ADDRESS_MESSAGE},
        {std::int64_t{1}, std::string("x"), VALUE_MESSAGE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(message_of([&] { m.poke(c.address, c.value); }), c.message);
    }
    // Rows such as address 0 with value 256 have a valid address, so this also shows that the
    // value is checked before an entry is made.
    EXPECT_EQ(m.size(), 0u) << "nothing is stored by a failing poke";
    EXPECT_EQ(message_of([&] { m.peek(65536); }), ADDRESS_MESSAGE);
    EXPECT_EQ(message_of([&] { m.peek(-1); }), ADDRESS_MESSAGE);
    EXPECT_EQ(message_of([&] { m.peek(BasicValue{3.0}); }), ADDRESS_MESSAGE);
    // 2^63 does not fit a signed 64-bit integer, and cut down to 16 bits it would be the valid
    // address 0. It has to be refused, not wrapped into range.
    EXPECT_EQ(message_of([&] { m.poke(std::uint64_t{1} << 63, 1); }), ADDRESS_MESSAGE);
    m.poke(BasicValue{std::int64_t{5}}, BasicValue{std::int64_t{6}});
    EXPECT_EQ(m.peek(BasicValue{std::int64_t{5}}), 6);
}

TEST_F(MemoryMapTest, SaveWritesFirstStoreOrderWithTheExactSeparators) {
    {
        MemoryMap m(path_);
        m.poke(300, 7);
        m.poke(10, 1);
        // The second store to 300 changes the value to 8 but leaves the entry in first place,
        // ahead of 10.
        m.poke(300, 8);
        m.poke(20, 0);  // a stored zero is kept
        m.save();
    }
    EXPECT_EQ(read(), R"({"300": 8, "10": 1, "20": 0})");
    MemoryMap again(path_);
    EXPECT_EQ(again.entries(), (std::vector<std::pair<std::uint16_t, std::uint8_t>>{{300, 8}, {10, 1}, {20, 0}}));
}

TEST_F(MemoryMapTest, OnlyAddressesUpTo44800AreSaved) {
    MemoryMap m(path_);
    m.poke(44801, 2);
    m.poke(44800, 1);
    // Both named addresses lie above the 44800 limit, as the saved text below shows, so what is
    // poked there lasts only as long as the map.
    m.poke(MemoryMap::KEY_CLICK_OFF_ADDRESS, 1);
    m.poke(MemoryMap::REVIEW_OFF_ADDRESS, 1);
    m.save();
    EXPECT_EQ(read(), R"({"44800": 1})");
    MemoryMap again(path_);
    EXPECT_EQ(again.peek(MemoryMap::KEY_CLICK_OFF_ADDRESS), 0);
    EXPECT_EQ(again.peek(44801), 0);
}

TEST_F(MemoryMapTest, EmptyAndClearedMemoryIsSavedAsEmptyObject) {
    MemoryMap m(path_);
    m.save();
    EXPECT_EQ(read(), "{}");
    m.poke(257, 12);
    m.poke(258, 1);
    m.save();
    EXPECT_EQ(read(), R"({"257": 12, "258": 1})");
    m.clear();
    EXPECT_EQ(m.peek(257), 0);
    EXPECT_EQ(read(), R"({"257": 12, "258": 1})") << "the file keeps its contents until the next save";
    m.save();
    EXPECT_EQ(read(), "{}");
}

TEST_F(MemoryMapTest, LoadingWhatTheFileHolds) {
    struct Case {
        const char* file;
        std::vector<std::pair<std::uint16_t, std::uint8_t>> expected;
    };
    // Failures work on two levels. Bad syntax or a name that is no whole number empties the map,
    // while a value or address out of range costs only its own entry. Names may carry blanks, a
    // plus sign or underscores, so "1_4" is 14. NaN and 1e2 pass as syntax but are no integers,
    // hence 16 after them survives. Names are matched by number: in the row with " 10": 999 the
    // later value takes over address 10, is no byte, and so only 20 is left.
    const Case cases[] = {
        {R"({"10": 5})", {{10, 5}}},
        {"hello", {}},
        {"[1, 2]", {}},
        {"", {}},
        {"{}", {}},
        {R"({"10": 5} x)", {}},                      // trailing text: no JSON
        {R"({"ten": 5})", {}},                       // a name that is no whole number rejects the file
        {R"({"1.5": 5})", {}},
        {R"({"10": 5,})", {}},
        {" \n{ \"7\" : 3 , \"2\":4 }\r\n", {{7, 3}, {2, 4}}},
        {R"({" 12 ": 1, "+13": 2, "1_4": 3, "-0": 4})", {{12, 1}, {13, 2}, {14, 3}, {0, 4}}},
        {R"({"\u0031\u0035": 9})", {{15, 9}}},       // escapes inside names
        {"{\"\xD9\xA1\xD9\xA6\": 8}", {{16, 8}}},   // digits of another script
        // Entries outside 0-65535 or values that are no byte are dropped.
        {R"({"65536": 1, "-1": 2, "99999999999999999999": 3, "5": 256, "6": -1, "7": 1.0, "8": "x",
             "9": null, "10": [1], "11": {"a": 1}, "12": true, "13": 1e2, "14": NaN, "15": -Infinity, "16": 200})",
         {{16, 200}}},
        // A later member replaces the value and keeps the place of the first.
        {R"({"10": 1, "20": 2, "10": 3})", {{10, 3}, {20, 2}}},
        {R"({"10": 1, "20": 2, " 10": 999})", {{20, 2}}},
        {R"({"10": 01})", {}},                        // a leading zero is no JSON number
        {"\xEF\xBB\xBF{\"1\": 1}", {}},              // a byte order mark is no JSON
        {"{\"1\xFF\": 1}", {}},                       // no UTF-8
        {"{\"a\tb\": 1}", {}},                        // raw control character in a string
    };
    for (const auto& c : cases) {
        write(c.file);
        MemoryMap m(path_);
        EXPECT_EQ(m.entries(), c.expected) << c.file;
    }
}

// The bytes the file reader reads: a memory file, even an empty one, or no
// memory file; either way what the map held before is gone.
TEST_F(MemoryMapTest, BytesReadAsTheFileIsRead) {
    const std::pair<std::string, bool> cases[] = {
        {R"({"10": 5, "20": 6})", true}, {"{}", true}, {"", false}, {"hello", false}, {"{\"1\xFF\": 1}", false},
    };
    for (const auto& [bytes, is_memory_file] : cases) {
        SCOPED_TRACE(bytes);
        write(bytes);
        const MemoryMap from_file(path_);
        // This folder does not exist, so the map starts empty and can get its entries only from
        // load_bytes. The last check of the test shows that no folder is made along the way.
        MemoryMap m(dir_ / "nothing" / "ram.dat");
        // Address 30 occurs in none of the cases; if it outlived the load, the comparison of
        // entries would fail.
        m.poke(30, 7);
        EXPECT_EQ(m.load_bytes(bytes), is_memory_file);
        EXPECT_EQ(m.entries(), from_file.entries());
    }
    EXPECT_FALSE(fs::exists(dir_ / "nothing"));
}

TEST_F(MemoryMapTest, DeepNestingIsRejectedWithoutCrashing) {
    // The brackets are balanced, so only the depth is unusual. A parser that recursed once per
    // level without a limit could run out of stack here.
    write("{\"1\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
    MemoryMap m(path_);
    EXPECT_EQ(m.size(), 0u);
}

TEST_F(MemoryMapTest, MissingOrUnreadableFileGivesEmptyMemory) {
    MemoryMap missing(dir_ / "nothing" / "ram.dat");
    EXPECT_EQ(missing.size(), 0u);
    MemoryMap folder(dir_);  // a folder cannot be read as a file
    EXPECT_EQ(folder.size(), 0u);
}

// A file that cannot be read would be lost at the next save: it is kept as
// ram.dat.bak, byte for byte, as settings.json is.
TEST_F(MemoryMapTest, FileThatCannotBeReadIsKeptAsBakBeforeTheSave) {
    // The entry with a zero byte needs its length of 9 given, eight characters and the zero,
    // because a plain C string would end before it. The last entry is well-formed JSON, but its
    // 1000 levels of nesting count as unreadable, so it is backed up like the others.
    const std::vector<std::string> damaged = {
        "hello",
        "[1, 2]",
        "",
        R"({"ten": 5})",
        R"({"10": 5} x)",
        "\xEF\xBB\xBF{\"1\": 1}",
        "{\"1\xFF\": 1}",
        std::string("{\"1\": 1}\0", 9),
        "{\"1\": " + std::string(1000, '[') + std::string(1000, ']') + "}",
    };
    const fs::path backup = path_.string() + ".bak";
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes.substr(0, 20));
        // Without this, the backup of the round before could be mistaken for this one's.
        fs::remove(backup);
        write(bytes);
        {
            MemoryMap m(path_);
            EXPECT_EQ(m.size(), 0u);
            m.poke(7, 9);
            m.save();
        }
        EXPECT_EQ(read(), R"({"7": 9})");
        EXPECT_EQ(bytes_of(backup), bytes);
    }
}

TEST_F(MemoryMapTest, GoodOrMissingFileIsNotBackedUp) {
    const fs::path backup = path_.string() + ".bak";
    std::ofstream(backup) << "an older backup";
    write(R"({"1": 2})");
    MemoryMap(path_).save();
    // The second save starts from no file at all, so there is nothing to keep and the older backup
    // must stay as it is.
    fs::remove(path_);
    MemoryMap(path_).save();
    EXPECT_EQ(bytes_of(backup), "an older backup");
}

// ram.dat may be a link: the linked file's damaged bytes are kept before the
// save writes over them, and a link at the backup's name is not followed.
TEST_F(MemoryMapTest, LinkedFileIsKeptAndALinkedBackupIsNotWrittenThrough) {
    const fs::path linked = dir_ / "elsewhere.dat";
    const fs::path victim = dir_ / "victim.txt";
    std::ofstream(linked) << "not json";
    std::ofstream(victim) << "precious";
    fs::create_symlink(linked, path_);
    fs::create_symlink(victim, path_.string() + ".bak");
    {
        MemoryMap m(path_);
        m.poke(3, 4);
        m.save();
    }
    const fs::path backup = path_.string() + ".bak";
    // Reading through a link would also give "not json" if the save had written into victim.txt.
    // Only this check together with the one on the victim's contents shows that the link was
    // replaced by a file of its own.
    EXPECT_FALSE(fs::is_symlink(backup));
    EXPECT_EQ(bytes_of(backup), "not json");
    EXPECT_EQ(bytes_of(victim), "precious");
    EXPECT_TRUE(fs::is_symlink(path_)) << "the save still writes through the link";
    EXPECT_EQ(read(), R"({"3": 4})");
}

// A file too large to be read is moved aside whole rather than copied.
TEST_F(MemoryMapTest, FileTooLargeToReadIsMovedToTheBackup) {
    write("{");
    // One byte over 64 MiB, which is 67108865 bytes. resize_file fills the added part with zeros,
    // so the test need not build such a string in memory.
    const std::uintmax_t size = (std::uintmax_t{64} << 20) + 1;
    fs::resize_file(path_, size);
    {
        MemoryMap m(path_);
        EXPECT_EQ(m.size(), 0u);
        m.poke(5, 6);
        m.save();
    }
    EXPECT_EQ(fs::file_size(path_.string() + ".bak"), size);
    EXPECT_EQ(read(), R"({"5": 6})");
}

TEST_F(MemoryMapTest, LoadReplacesTheMemory) {
    write(R"({"10": 5})");
    MemoryMap m(path_);
    m.poke(11, 6);
    // Address 11 was never saved, so reading the file again drops it instead of merging the two.
    m.load();
    EXPECT_EQ(m.peek(10), 5);
    EXPECT_EQ(m.peek(11), 0);
}

TEST_F(MemoryMapTest, SaveFailureReachesTheReporterAndKeepsNothingHalfWritten) {
    write("not a folder");
    std::vector<std::string> reports;
    // path_ is a regular file here, so nothing can be created below it. Unlike missing
    // permissions, this also fails for a privileged user.
    MemoryMap m(path_ / "ram.dat", [&](const std::string& text) { reports.push_back(text); });
    m.poke(1, 1);
    EXPECT_NO_THROW(m.save());
    ASSERT_EQ(reports.size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this tests for a prefix.
    // What follows the prefix includes the system's own text for the failure.
    EXPECT_EQ(reports[0].rfind("Memory saving error: ", 0), 0u) << reports[0];
    EXPECT_NE(reports[0].find("Not a directory"), std::string::npos) << reports[0];
    EXPECT_EQ(read(), "not a folder");

    // Without a reporter a failure is silent and still does not throw.
    MemoryMap quiet(path_ / "ram.dat");
    EXPECT_NO_THROW(quiet.save());
}

TEST_F(MemoryMapTest, ConcurrentPokesAndPeeksStayConsistent) {
    MemoryMap m(path_);
    // Written by the main thread while the reader polls it, so it has to be atomic; a plain bool
    // would be a data race.
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop) {
            // The writer stores only 1 and 2, and 0 stands for an address not stored or just
            // cleared. The two calls after the check discard their results; they are there to walk
            // the entries while other threads change them.
            const auto v = m.peek(100);
            ASSERT_TRUE(v == 0 || v == 1 || v == 2);
            (void)m.entries();
            (void)m.to_ram_dat_text();
        }
    });
    std::thread writer([&] {
        // Goes round the addresses 100 to 149 four hundred times, so entries are created again
        // after each clear that falls in between.
        for (int i = 0; i < 20000; ++i) m.poke(100 + (i % 50), 1 + (i % 2));
    });
    for (int i = 0; i < 200; ++i) m.clear();
    writer.join();
    // The reader loops until this is set, so joining it earlier would wait forever. Setting it
    // after the writer has finished keeps the reader busy during all the pokes.
    stop = true;
    reader.join();
    // After the writer is done, every address it stored is present once.
    const auto entries = m.entries();
    // insert reports false for a value already in the set, which exposes an address listed twice.
    std::set<std::uint16_t> unique;
    for (const auto& e : entries) EXPECT_TRUE(unique.insert(e.first).second);
}

}  // namespace
}  // namespace tolvan
