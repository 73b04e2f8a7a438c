// The line-entry dialog's modes: what each accepts and hands back, the
// message of each refusal, its title, label and first prompt, and the line
// number read from an accepted entry without overflowing.
#include "dialogs/logic/line_entry.h"

#include <gtest/gtest.h>

#include <vector>

#include "language/lang.h"

namespace tolvan {
namespace {

class LineEntryTest : public ::testing::Test {
protected:
    // The expected titles and messages are English, so the language is set before each test,
    // whatever an earlier test chose.
    void SetUp() override { set_language("en"); }
};

TEST_F(LineEntryTest, ModeNames) {
    EXPECT_EQ(line_entry_mode("text"), LineEntryMode::text);
    EXPECT_EQ(line_entry_mode("line"), LineEntryMode::line);
    EXPECT_EQ(line_entry_mode("value"), LineEntryMode::value);
    // Names match exactly, including case, and an unknown or empty one falls back to text mode.
    for (const char* other : {"", "Line", "find", "values"}) EXPECT_EQ(line_entry_mode(other), LineEntryMode::text);
}

// Line mode trims the entry, then lets through only ASCII digits. It hands back text, not a
// number, so leading zeros stay and thirty digits pass; whether the number fits is settled later
// by parse_line_number. Text mode trims the ends but keeps inner spaces, and value mode changes
// nothing.
TEST_F(LineEntryTest, AcceptanceByMode) {
    struct Case {
        LineEntryMode mode;
        const char* text;
        // No value means the entry was refused. This differs from an accepted empty text, which
        // value mode can return.
        std::optional<std::string> accepted;
        const char* error;
    };
    const Case cases[] = {
        {LineEntryMode::line, " 120 ", "120", ""},
        {LineEntryMode::line, "0", "0", ""},  // accepted: the opener finds no such line
        {LineEntryMode::line, "000010", "000010", ""},
        {LineEntryMode::line, "123456789012345678901234567890", "123456789012345678901234567890", ""},
        {LineEntryMode::line, "", std::nullopt, "Enter line number."},
        {LineEntryMode::line, " \t ", std::nullopt, "Enter line number."},
        {LineEntryMode::line, "-5", std::nullopt, "Enter a valid line number."},
        {LineEntryMode::line, "+5", std::nullopt, "Enter a valid line number."},
        {LineEntryMode::line, "1 0", std::nullopt, "Enter a valid line number."},
        {LineEntryMode::line, "10a", std::nullopt, "Enter a valid line number."},
        {LineEntryMode::line, "1.5", std::nullopt, "Enter a valid line number."},
        {LineEntryMode::line, "1\u00b2", std::nullopt, "Enter a valid line number."},  // superscript two
        {LineEntryMode::line, "\u0661\u0662", std::nullopt, "Enter a valid line number."},  // Arabic-Indic
        {LineEntryMode::line, "\uff11", std::nullopt, "Enter a valid line number."},  // full-width one
        {LineEntryMode::text, "  PRINT \t", "PRINT", ""},
        {LineEntryMode::text, "a  b", "a  b", ""},
        {LineEntryMode::text, "   ", std::nullopt, "Enter search text."},
        {LineEntryMode::text, "", std::nullopt, "Enter search text."},
        {LineEntryMode::value, "", "", ""},  // no validator: even empty is accepted
        {LineEntryMode::value, "  5 ", "  5 ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " mode " + std::to_string(static_cast<int>(c.mode)));
        // No validator is passed here, so value mode has to accept the entry without calling one.
        const LineEntryCheck check = check_line_entry(c.mode, c.text, {});
        EXPECT_EQ(check.accepted, c.accepted);
        EXPECT_EQ(check.error, c.error);
    }
}

TEST_F(LineEntryTest, ValueModeValidatorSeesTheTextAsTyped) {
    // Records each call, which shows both the exact text passed and, by its size, that no further
    // call was made.
    std::vector<std::string> seen;
    // The return type is spelled out because the branches return different types, from which a
    // lambda cannot deduce one.
    const LineEntryValidator validator = [&](const std::string& entry) -> std::optional<std::string> {
        seen.push_back(entry);
        // The leading space is part of the match, so a trimmed entry would slip past this refusal.
        if (entry == " bad") return std::string("Type mismatch");
        // This optional holds a value, though an empty one, so testing only whether an error came
        // back would refuse the entry.
        if (entry == "empty error") return std::string();
        return std::nullopt;
    };
    LineEntryCheck check = check_line_entry(LineEntryMode::value, " 42 ", validator);
    EXPECT_EQ(check.accepted, " 42 ");
    check = check_line_entry(LineEntryMode::value, " bad", validator);
    EXPECT_FALSE(check.accepted);
    EXPECT_EQ(check.error, "Type mismatch");
    // An empty error text is no error.
    check = check_line_entry(LineEntryMode::value, "empty error", validator);
    EXPECT_EQ(check.accepted, "empty error");
    EXPECT_EQ(seen, (std::vector<std::string>{" 42 ", " bad", "empty error"}));
    // The other modes never ask the validator.
    check_line_entry(LineEntryMode::text, "x", validator);
    check_line_entry(LineEntryMode::line, "1", validator);
    // Still the three value-mode calls, after one check in each other mode.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(LineEntryTest, TitleLabelAndFirstPromptByMode) {
    EXPECT_EQ(line_entry_title(LineEntryMode::text, "ignored"), "Find text");
    EXPECT_EQ(line_entry_label(LineEntryMode::text, "ignored"), "Search text");
    // The earlier search text is passed in but does not appear in the prompt; only value mode
    // speaks the current content.
    EXPECT_EQ(line_entry_first_prompt(LineEntryMode::text, "old search", std::nullopt, std::nullopt, ""),
              "Find text. Enter search text and press Enter.");
    EXPECT_EQ(line_entry_title(LineEntryMode::line, ""), "Go to line");
    EXPECT_EQ(line_entry_label(LineEntryMode::line, ""), "Line number");
    // The two numbers are the lowest and highest line, spoken as the range.
    EXPECT_EQ(line_entry_first_prompt(LineEntryMode::line, "", 10, 65000, ""),
              "Go to line. Enter line number in range 10 to 65000 and press Enter.");
    const std::string prompt = "Value of variable A$";
    EXPECT_EQ(line_entry_title(LineEntryMode::value, prompt), prompt);
    EXPECT_EQ(line_entry_label(LineEntryMode::value, prompt), prompt);
    EXPECT_EQ(line_entry_first_prompt(LineEntryMode::value, "HELLO", std::nullopt, std::nullopt, prompt),
              "Value of variable A$. Current value: HELLO");
    // With an empty current value the prompt stands alone, without the "Current value" part.
    EXPECT_EQ(line_entry_first_prompt(LineEntryMode::value, "", std::nullopt, std::nullopt, prompt), prompt);
}

// The limit is on the value, not the count of digits, so leading zeros do no harm.
// 9223372036854775807 is the largest that fits. Unchecked 64-bit arithmetic could turn
// 18446744073709551616, which is 2 to the power 64, into 0 and so name a wrong line.
TEST_F(LineEntryTest, LineNumberParsesWithoutOverflow) {
    struct Case {
        const char* digits;
        // No value means the text names no usable line, which keeps it apart from the valid number
        // 0.
        std::optional<std::int64_t> number;
    };
    const Case cases[] = {
        {"0", 0},
        {"10", 10},
        {"000010", 10},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", std::nullopt},  // one past: no line, not a wrapped one
        {"18446744073709551616", std::nullopt},
        {"99999999999999999999", std::nullopt},  // 20 digits
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"1\u00b2", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        EXPECT_EQ(parse_line_number(c.digits), c.number);
    }
}

}  // namespace
}  // namespace tolvan
