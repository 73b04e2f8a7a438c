// Watched variables: the watch set, merging of changes, the announcement
// texts and when a flush is due, with a fake monotonic clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/interpreter.h"
#include "language/errors.h"
#include "language/lang.h"

namespace tolvan {
namespace {

class WatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_language("en");
        announced.clear();
        now = 100.0;
        InterpreterOptions options;
        options.watch_callback = [this](const std::string& text) { announced.push_back(text); };
        in = std::make_unique<TolvanInterpreter>(std::move(options));
        in->watch_clock = [this] { return now; };
    }

    void watch(const std::string& key, const char* kind = "scalar") { ASSERT_TRUE(in->toggle_watch(key, kind)); }

    // A store as a statement makes it, at the current fake time.
    void set_scalar(const std::string& key, BasicValue value) { in->assign_scalar(key, std::move(value)); }
    void set_element(const std::string& key, std::vector<std::int64_t> indices, BasicValue value) {
        in->assign_array_element(key, in->array_vars.at(key), indices, std::move(value));
    }

    std::unique_ptr<TolvanInterpreter> in;
    std::vector<std::string> announced;
    double now = 100.0;
};

TEST_F(WatchTest, WatchKeysAndToggling) {
    EXPECT_EQ(TolvanInterpreter::watch_key("A", "scalar"), "A");
    EXPECT_EQ(TolvanInterpreter::watch_key("N$", "array"), "N$()");

    EXPECT_TRUE(in->toggle_watch("A", "array"));
    EXPECT_TRUE(in->is_watched("A", "array"));
    EXPECT_FALSE(in->is_watched("A", "scalar"));  // a scalar and an array of one key are apart
    EXPECT_TRUE(in->toggle_watch("A", "scalar"));
    EXPECT_EQ(in->watched_vars, (std::set<std::string>{"A", "A()"}));
    EXPECT_FALSE(in->toggle_watch("A", "array"));
    EXPECT_FALSE(in->is_watched("A", "array"));
    EXPECT_TRUE(in->is_watched("A", "scalar"));
    EXPECT_EQ(in->watched_vars.size(), 1u);
}

TEST_F(WatchTest, ValueTexts) {
    struct Case {
        BasicValue value;
        std::string text;
    };
    const std::vector<Case> cases = {
        {std::string("abc"), "abc"}, {std::string(""), "empty"}, {std::string(" "), " "},
        {2.0, "2"},                  {std::int64_t{5}, "5"},      {2.5, "2.5"},
        {-0.25, "-0.25"},
    };
    for (const auto& c : cases) EXPECT_EQ(TolvanInterpreter::format_watch_value(c.value), c.text);
}

TEST_F(WatchTest, UnwatchedStoresLeaveNothingPending) {
    set_scalar("A", 1.0);  // nothing watched at all
    watch("B");
    watch("C", "array");
    set_scalar("A", 2.0);                          // another scalar is watched
    in->array_vars.emplace("B", BasicArray({3}));  // array B is not watched, scalar B is
    set_element("B", {1}, 3.0);
    in->array_vars.emplace("C", BasicArray({3}));
    in->assign_scalar("C", 4.0);                   // scalar C is not watched, array C is
    EXPECT_TRUE(in->watch_pending.empty());
    EXPECT_EQ(std::get<double>(in->scalar_vars.at("A")), 2.0);
    EXPECT_EQ(std::get<double>(in->array_vars.at("B").get_value({1})), 3.0);
}

TEST_F(WatchTest, ChangesMergePerElementInFirstChangeOrder) {
    watch("B");
    watch("A");
    watch("X", "array");
    in->array_vars.emplace("X", BasicArray({5, 5}));
    set_scalar("B", 1.0);
    set_element("X", {2, 3}, 7.0);
    set_scalar("A", 1.0);
    now += 0.1;
    set_scalar("B", 9.0);
    set_element("X", {2, 3}, 8.0);

    ASSERT_EQ(in->watch_pending.size(), 3u);
    EXPECT_EQ(in->watch_pending[0].first, "B");
    EXPECT_EQ(in->watch_pending[1].first, "X(2,3)");
    EXPECT_EQ(in->watch_pending[2].first, "A");
    const WatchChange& b = in->watch_pending[0].second;
    EXPECT_EQ(b.group, "B");
    EXPECT_EQ(std::get<double>(*b.old_value), 0.0);  // the default of a variable without value
    EXPECT_EQ(std::get<double>(b.new_value), 9.0);
    EXPECT_EQ(in->watch_pending[1].second.group, "X()");
    EXPECT_DOUBLE_EQ(in->watch_first_ts, 100.0);
    EXPECT_DOUBLE_EQ(in->watch_last_ts, 100.1);

    in->flush_watch(true);
    EXPECT_EQ(announced, (std::vector<std::string>{
                             "Watched: B is now 9. Watched: A is now 1. Watched: X(2,3) is now 8."}));
    EXPECT_TRUE(in->watch_pending.empty());
}

// The example of one settling period: scalars first, then the array summary.
TEST_F(WatchTest, OneAnnouncementJoinsScalarsAndArrays) {
    watch("A");
    watch("B$");
    watch("C", "array");
    in->scalar_vars["B$"] = std::string("hello");
    in->array_vars.emplace("C", BasicArray({10}));
    set_scalar("A", 1.0);
    set_element("C", {0}, 1.0);
    set_scalar("A", 2.0);
    set_scalar("B$", std::string());
    for (std::int64_t i = 1; i < 5; ++i) set_element("C", {i}, 1.0);
    in->flush_watch(true);
    EXPECT_EQ(announced, (std::vector<std::string>{"Watched: A is now 2. Watched: B$ is now empty. "
                                                   "Watched: array C changed, 5 elements."}));
}

TEST_F(WatchTest, ThreeElementsAreNamedFourAreCounted) {
    watch("C", "array");
    watch("D", "array");
    in->array_vars.emplace("C", BasicArray({10}));
    in->array_vars.emplace("D", BasicArray({10}));
    for (std::int64_t i = 0; i < 4; ++i) set_element("D", {i}, 5.0);
    for (std::int64_t i = 0; i < 3; ++i) set_element("C", {i}, 5.0);
    // An element changed and changed back does not count for its array.
    set_element("C", {9}, 1.0);
    set_element("C", {9}, 0.0);
    in->flush_watch(true);
    EXPECT_EQ(announced, (std::vector<std::string>{"Watched: array D changed, 4 elements. Watched: C(0) is now 5. "
                                                   "Watched: C(1) is now 5. Watched: C(2) is now 5."}));
}

TEST_F(WatchTest, ChangesThatEndWhereTheyStartedAreNotAnnounced) {
    watch("A");
    watch("N$");
    watch("I");
    set_scalar("A", 5.0);
    in->flush_watch(true);
    announced.clear();

    set_scalar("A", 7.0);
    set_scalar("A", std::int64_t{5});     // back to 5: an integer equals the double
    set_scalar("N$", std::string());      // the default of a string is already empty
    set_scalar("I", std::int64_t{0});     // 0 equals the default 0.0
    in->flush_watch(true);
    EXPECT_TRUE(announced.empty());
    EXPECT_TRUE(in->watch_pending.empty());

    set_scalar("N$", 0.0);                // a number never equals a text
    in->flush_watch(true);
    EXPECT_EQ(announced, (std::vector<std::string>{"Watched: N$ is now 0."}));
}

TEST_F(WatchTest, AnElementWithoutAnOldValueIsAlwaysAChange) {
    in->record_watch("A()", "A(1)", std::nullopt, 0.0);
    in->flush_watch(true);
    EXPECT_EQ(announced, (std::vector<std::string>{"Watched: A(1) is now 0."}));
}

// When an unforced flush announces, relative to the first and the last change.
TEST_F(WatchTest, FlushIsDueAfterQuietTimeOrLongestDelay) {
    struct Case {
        std::vector<double> change_times;  // seconds after the start
        double flush_time;
        bool announced;
    };
    const std::vector<Case> cases = {
        {{0.0}, 0.0, false},
        {{0.0}, 0.29, false},
        {{0.0}, 0.31, true},                          // quiet time over
        {{0.0, 0.2}, 0.45, false},                    // quiet time counts from the last change
        {{0.0, 0.2}, 0.51, true},
        {{0.0, 0.25, 0.5, 0.75, 1.0, 1.25}, 1.49, false},
        {{0.0, 0.25, 0.5, 0.75, 1.0, 1.25, 1.375}, 1.5, true},  // longest delay from the first change
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        SetUp();
        watch("A");
        const double start = now;
        for (std::size_t k = 0; k < cases[i].change_times.size(); ++k) {
            now = start + cases[i].change_times[k];
            set_scalar("A", static_cast<double>(k + 1));
        }
        now = start + cases[i].flush_time;
        in->flush_watch();
        EXPECT_EQ(announced.size(), cases[i].announced ? 1u : 0u);
        EXPECT_EQ(in->watch_pending.empty(), cases[i].announced);
        // The value announced is the last one, the number of changes made.
        if (cases[i].announced) {
            EXPECT_EQ(announced[0], "Watched: A is now " + format_basic_value(static_cast<double>(
                                                               cases[i].change_times.size())) + ".");
        }
    }
}

TEST_F(WatchTest, ForcedFlushAnnouncesInsideTheQuietTime) {
    watch("A");
    set_scalar("A", 3.0);
    in->flush_watch();
    EXPECT_TRUE(announced.empty());
    in->flush_watch(true);
    EXPECT_EQ(announced, (std::vector<std::string>{"Watched: A is now 3."}));
    in->flush_watch(true);  // nothing pending: no second call
    EXPECT_EQ(announced.size(), 1u);
}

// A loop that changes a variable without pause is announced about every
// 1.5 s with its latest value, when the run loop flushes before each chunk.
TEST_F(WatchTest, ContinuousChangesAreAnnouncedEveryLongestDelay) {
    watch("I");
    for (int step = 1; step <= 256; ++step) {  // 4 s in steps of 1/64 s (exact in binary)
        now = 100.0 + step / 64.0;
        set_scalar("I", static_cast<double>(step));
        if (!in->watch_pending.empty()) in->flush_watch();
    }
    ASSERT_EQ(announced.size(), 2u);
    // Each announcement comes with the change at the longest delay after its first change.
    EXPECT_EQ(announced[0], "Watched: I is now 97.");   // first change at step 1, 96 steps = 1.5 s
    EXPECT_EQ(announced[1], "Watched: I is now 194.");  // first change at step 98
}

TEST_F(WatchTest, DueFlushWithoutCallbackDropsTheChanges) {
    TolvanInterpreter quiet;
    double t = 5.0;
    quiet.watch_clock = [&] { return t; };
    quiet.toggle_watch("A", "scalar");
    quiet.assign_scalar("A", 1.0);
    t += 0.5;
    quiet.flush_watch();
    EXPECT_TRUE(quiet.watch_pending.empty());
}

TEST_F(WatchTest, FailedElementStoreRecordsNothing) {
    watch("A", "array");
    in->array_vars.emplace("A", BasicArray({3}));
    EXPECT_THROW(set_element("A", {4}, 1.0), ValueError);
    EXPECT_THROW(set_element("A", {1, 1}, 1.0), ValueError);
    EXPECT_THROW(set_element("A", {1}, std::string("x")), TypeError);
    EXPECT_TRUE(in->watch_pending.empty());
}

TEST_F(WatchTest, ResetDropsPendingChangesButKeepsWatches) {
    watch("A");
    set_scalar("A", 1.0);
    in->reset();
    EXPECT_TRUE(in->watch_pending.empty());
    EXPECT_TRUE(in->is_watched("A", "scalar"));
    in->flush_watch(true);
    EXPECT_TRUE(announced.empty());
}

TEST_F(WatchTest, ManyElementsMergeWithoutGrowing) {
    watch("A", "array");
    in->array_vars.emplace("A", BasicArray({999}));
    for (int pass = 1; pass <= 3; ++pass)
        for (std::int64_t i = 0; i < 1000; ++i) set_element("A", {i}, static_cast<double>(pass));
    EXPECT_EQ(in->watch_pending.size(), 1000u);
    EXPECT_EQ(std::get<double>(in->watch_pending[999].second.new_value), 3.0);
    EXPECT_EQ(std::get<double>(*in->watch_pending[999].second.old_value), 0.0);
    in->flush_watch(true);
    EXPECT_EQ(announced, (std::vector<std::string>{"Watched: array A changed, 1000 elements."}));
}

// Templates are translated before their placeholders are filled.
TEST_F(WatchTest, AnnouncementInTheInterfaceLanguage) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "tolvan_watch_locales";
    const fs::path out = dir / "cs" / "LC_MESSAGES";
    fs::create_directories(out);
    const std::string command = "msgfmt -o '" + (out / "tolvan.mo").string() + "' '" + TOLVAN_SOURCE_DIR +
                                "/data/locales/cs.po'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    set_locale_dir_for_tests(dir.string());
    set_language("cs");
    watch("B$");
    watch("C", "array");
    in->scalar_vars["B$"] = std::string("x");
    in->array_vars.emplace("C", BasicArray({9}));
    set_scalar("B$", std::string());
    for (std::int64_t i = 0; i < 4; ++i) set_element("C", {i}, 1.0);
    in->flush_watch(true);
    set_language("en");
    fs::remove_all(dir);
    EXPECT_EQ(announced, (std::vector<std::string>{"Sledováno: B$ je nyní prázdné. "
                                                   "Sledováno: pole C se změnilo, počet prvků 4."}));
}

}  // namespace
}  // namespace tolvan
