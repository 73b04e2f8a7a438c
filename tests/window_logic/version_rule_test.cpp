// The update check's version rule: valid texts, keys and their order, and
// the choice between the beta and the stable candidate.
#include <gtest/gtest.h>

#include <string>

#include "online/logic/version_rule.h"

namespace tolvan {
namespace {

// Records a failure for an unreadable text and then returns an empty key instead of dereferencing
// nothing, so the rest of a table still runs.
VersionKey key(const std::string& text) {
    auto k = parse_ver(text);
    EXPECT_TRUE(k.has_value()) << text;
    return k.value_or(VersionKey{});
}

// Outer white space is ignored, the beta mark may be in any letter case, and a number may have any
// length. Each part needs a digit, and so does the end of the beta mark: "1.", ".5" and "1.38beta"
// are all refused.
TEST(VersionRule, ValidAndInvalidTexts) {
    for (const char* text : {"2", "2.0", "1.38.4", "1.38beta1", "1.38BETA12", "01.5", " 2.1\n", "\t2.1 ", "1.2.3.4.5",
                             "1.38Beta7", "99999999999999999999999.1"}) {
        EXPECT_TRUE(is_valid_version(text)) << text;
    }
    // The literal after the byte-order mark is split on purpose: a hex escape takes every hex
    // digit that follows, so an unsplit "\xBF2" would be read as one escape.
    for (const char* text : {"", "   ", "1.", ".5", "V1.38", "1.38-beta1", "1.38 beta1", "1.38b1", "1.38beta", "2.1\n2.2",
                             "\xEF\xBB\xBF" "2.1", "2.1-rc1", "<html>2.1</html>", "1..2", "beta1", "2.1beta1beta2",
                             "\xD9\xA2.1" /* an Arabic-Indic digit */, "2.1\xC2\xA0x"}) {
        EXPECT_FALSE(is_valid_version(text)) << text;
    }
}

// Short versions are padded with zeros to three parts, longer ones keep all of theirs, and leading
// zeros go: 007 becomes "7". The parts stay strings, so no integer type limits their size.
TEST(VersionRule, KeysHoldThePartsStableMarkAndBetaNumber) {
    const VersionKey beta = key("1.38beta10");
    EXPECT_EQ(beta.numbers, (std::vector<std::string>{"1", "38", "0"}));
    EXPECT_FALSE(beta.is_stable);
    EXPECT_EQ(beta.beta_num, "10");
    const VersionKey plain = key("007.2.3.4");
    EXPECT_EQ(plain.numbers, (std::vector<std::string>{"7", "2", "3", "4"}));
    EXPECT_TRUE(plain.is_stable);
    EXPECT_EQ(plain.beta_num, "0");
    // A piece that is not a whole number leaves the key empty.
    EXPECT_FALSE(parse_ver("1..2").has_value());
    EXPECT_FALSE(parse_ver("x.1").has_value());
}

struct Order {
    const char* left;
    int relation;  // -1 older, 0 equal, 1 newer
    const char* right;
};

// The numbers decide first, then a beta comes before the stable version with the same numbers,
// then the beta numbers count. So 1.37 is older than 1.38beta1, and beta2 is older than beta10
// because 2 and 10 are compared as numbers, not as text.
TEST(VersionRule, OrderOfTheTableAndLongKeys) {
    const Order cases[] = {
        {"1.38beta1", -1, "1.38"},
        {"1.37", -1, "1.38beta1"},
        {"1.38beta2", -1, "1.38beta10"},
        {"1.38", 0, "1.38.0"},
        {"2", 0, "2.0"},
        {"1.38.1", 1, "1.38"},
        {"1.38BETA2", 0, "1.38beta2"},
        {"2.0.0.1", 1, "2.0"},
        {"1.38beta10", 1, "1.38beta9"},
        {"2.0beta5", -1, "2.0"},
        {"1.9", -1, "2.0"},
        // More than three parts: padded to one length before comparing.
        {"2.0.0.0", 0, "2.0"},
        {"2.0.0.0beta1", 0, "2.0beta1"},
        {"2.0.0.0beta1", -1, "2.0"},
        {"1.38.0.1", -1, "1.38.1"},
        // Numbers longer than any integer type, compared as numbers.
        {"123456789012345678901234567890", 1, "123456789012345678901234567889"},
        {"10", 1, "9.99999999999999999999999"},
        {"2.010", 1, "2.9"},
    };
    for (const Order& c : cases) {
        EXPECT_EQ(compare_versions(key(c.left), key(c.right)), c.relation) << c.left << " vs " << c.right;
        // The swapped pair must give exactly the opposite sign, so a comparison that favours one
        // side fails even where the first direction happened to be right.
        EXPECT_EQ(compare_versions(key(c.right), key(c.left)), -c.relation) << c.right << " vs " << c.left;
    }
}

struct Choice {
    const char* stable;
    const char* beta;  // null: no valid beta text
    std::optional<Channel> expected;
};

// The newer of the two candidates is taken, and only if it is newer than the running 2.0. With
// stable 2.1 and 2.1beta3 the stable one wins; with stable 2.0 and 2.0beta5 neither is newer, so
// there is no choice.
TEST(VersionRule, BetaWinsOnlyWhenNewerThanStableAndRunning) {
    const Choice cases[] = {
        {"2.1", "2.2beta1", Channel::beta},
        {"2.1", "2.1beta3", Channel::stable},
        {"2.0", "2.0beta5", std::nullopt},
        {"2.0", "2.1beta1", Channel::beta},
        {"2.0", nullptr, std::nullopt},
        {"1.9", "1.9beta9", std::nullopt},
        {"2.0.1", nullptr, Channel::stable},
        {"2.0", "2.0.0.0", std::nullopt},
    };
    const VersionKey running = key("2.0");
    for (const Choice& c : cases) {
        // The null pointer has to be tested first, because key() would build a std::string from
        // it, which is undefined.
        const std::optional<VersionKey> beta = c.beta ? std::optional<VersionKey>(key(c.beta)) : std::nullopt;
        EXPECT_EQ(choose_candidate(running, key(c.stable), beta), c.expected)
            << c.stable << " / " << (c.beta ? c.beta : "none");
    }
}

// The channel name is matched exactly, without trimming or folding case, unlike the beta mark
// inside a version text.
TEST(VersionRule, OnlyTheExactChannelBetaReadsTheBetaFile) {
    EXPECT_TRUE(reads_beta_file("beta"));
    for (const char* channel : {"Beta", "BETA", "stable", "", " beta"}) EXPECT_FALSE(reads_beta_file(channel)) << channel;
}

}  // namespace
}  // namespace tolvan
