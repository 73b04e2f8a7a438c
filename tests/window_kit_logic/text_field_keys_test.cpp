// The shared text-field keys on a control model: which keys map and which
// clear the line, where the caret lands after a line is deleted, and what a
// remapped F key does to the text and the selection.
#include "window/logic/text_field_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "language/lang.h"

namespace tolvan {
namespace {

// A text buffer that moves the caret as a text control does.
class FakeText final : public TextControl {
public:
    // A selection wins over the caret argument: with sel_from at 0 or more the caret is placed at
    // sel_to. Otherwise the selection is empty and lies at the caret.
    FakeText(std::u32string text, long caret, long sel_from = -1, long sel_to = -1, bool editable = true)
        : text_(std::move(text)), caret_(caret), editable_(editable) {
        if (sel_from >= 0) {
            from_ = sel_from;
            to_ = sel_to;
            caret_ = sel_to;
        } else {
            from_ = to_ = caret_;
        }
    }
    std::u32string value() const override { return text_; }
    long insertion_point() const override { return caret_; }
    void set_insertion_point(long pos) override { caret_ = from_ = to_ = pos; }
    std::pair<long, long> selection() const override { return {from_, to_}; }
    long last_position() const override { return static_cast<long>(text_.size()); }
    // An ASSERT here leaves only this function, so a bad range is reported and the text stays
    // whole. A caret at or after the end of the range moves left by its length, one inside it
    // falls to its start, and one before it stays. With the caret at 4, removing 1 to 4 puts it at
    // 1.
    void remove(long from, long to) override {
        ASSERT_LE(0, from);
        ASSERT_LE(from, to);
        ASSERT_LE(to, last_position());
        text_.erase(from, to - from);
        if (caret_ >= to) caret_ -= to - from;
        else if (caret_ > from) caret_ = from;
        from_ = to_ = caret_;
    }
    // Replaces the selection, whichever way round its ends are, and leaves the caret after the new
    // text. In "abcd" with 1 to 3 selected, a line feed gives "a\nd" and caret 2.
    void write_text(const std::u32string& s) override {
        const long a = std::min(from_, to_), b = std::max(from_, to_);
        text_.replace(a, b - a, s);
        caret_ = from_ = to_ = a + static_cast<long>(s.size());
    }
    bool is_editable() const override { return editable_; }

    std::u32string text_;
    long caret_;
    long from_ = 0, to_ = 0;
    bool editable_;
};

// Code points from 0x80 up come out as one "?" each, so the length in characters is kept.
std::string utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) out += static_cast<char>(c);
        else out += "?";
    }
    return out;
}

constexpr int kA = 'A';

struct MapCase {
    const char* name;
    // The flags after the key code are Shift, Ctrl and Alt, in that order; those left out are
    // false.
    KeyPress key;
    int mapped;
};

TEST(TextFieldKeys, MapsActionKeysOnlyWithoutCtrlAndAlt) {
    // Shift alone does not stop the mapping, while Ctrl or Alt does, with or without Shift. A key
    // that is not mapped returns its own code. F5 and F9, written as F6 - 1 and F8 + 1, check both
    // edges of the mapped range.
    const std::vector<MapCase> cases = {
        {"F6", {keys::F6}, keys::BACK},
        {"F7", {keys::F7}, keys::DEL},
        {"F8", {keys::F8}, keys::RETURN},
        {"Shift+F7", {keys::F7, true}, keys::DEL},
        {"Shift+F8", {keys::F8, true}, keys::RETURN},
        {"Ctrl+F6", {keys::F6, false, true}, keys::F6},
        {"Alt+F7", {keys::F7, false, false, true}, keys::F7},
        {"Ctrl+Alt+F8", {keys::F8, false, true, true}, keys::F8},
        {"Ctrl+Shift+F8", {keys::F8, true, true}, keys::F8},
        {"Backspace", {keys::BACK}, keys::BACK},
        {"A", {kA}, kA},
        {"F5", {keys::F6 - 1}, keys::F6 - 1},
        {"F9", {keys::F8 + 1}, keys::F8 + 1},
    };
    for (const MapCase& c : cases) EXPECT_EQ(get_mapped_key_code(c.key), c.mapped) << c.name;
}

TEST(TextFieldKeys, ClearLineKeyIsShiftF6OrShiftBackspaceAlone) {
    const std::vector<std::pair<const char*, KeyPress>> yes = {
        {"Shift+F6", {keys::F6, true}},
        {"Shift+Backspace", {keys::BACK, true}},
    };
    const std::vector<std::pair<const char*, KeyPress>> no = {
        {"F6", {keys::F6}},
        {"Backspace", {keys::BACK}},
        {"Ctrl+Shift+Backspace", {keys::BACK, true, true}},
        {"Alt+Shift+F6", {keys::F6, true, false, true}},
        {"Ctrl+Shift+F6", {keys::F6, true, true}},
        {"Shift+F7", {keys::F7, true}},
        {"Shift+Delete", {keys::DEL, true}},
        {"Shift+A", {kA, true}},
    };
    for (const auto& [name, key] : yes) EXPECT_TRUE(is_clear_line_key(key)) << name;
    for (const auto& [name, key] : no) EXPECT_FALSE(is_clear_line_key(key)) << name;
}

struct ClearCase {
    const char* name;
    std::u32string text;
    long caret;
    std::u32string after;
    long caret_after;
};

TEST(TextFieldKeys, ClearTextLineRemovesTheLogicalLineWithOneBreak) {
    // A line goes together with the break after it, and the caret lands at the start of the line
    // that moves up. With caret 8 in "first\nmiddle\nlast" that removes 6 to 13 and leaves the
    // caret at 6. The last line has no break after it, so it takes the one before: with caret 15,
    // 12 to 17 goes and the caret moves to the start of "middle", 6. A caret outside the text is
    // pulled to its nearest end, so 99 acts on the last line and -4 on the first.
    const std::vector<ClearCase> cases = {
        {"middle of three", U"first\nmiddle\nlast", 8, U"first\nlast", 6},
        {"start of the middle line", U"first\nmiddle\nlast", 6, U"first\nlast", 6},
        {"on the break ending the middle line", U"first\nmiddle\nlast", 12, U"first\nlast", 6},
        {"first of three", U"first\nmiddle\nlast", 2, U"middle\nlast", 0},
        {"last of three", U"first\nmiddle\nlast", 15, U"first\nmiddle", 6},
        {"end of the last line", U"first\nmiddle\nlast", 17, U"first\nmiddle", 6},
        {"after a final break", U"first\nmiddle\n", 13, U"first\nmiddle", 6},
        {"empty line between two", U"a\n\nb", 2, U"a\nb", 2},
        {"last of two", U"one\ntwo", 5, U"one", 0},
        {"single line", U"PRINT 1", 3, U"", 0},
        {"empty field", U"", 0, U"", 0},
        {"caret past the end", U"ab\ncd", 99, U"ab", 0},
        {"negative caret", U"ab\ncd", -4, U"cd", 0},
        {"letters beyond ASCII count once", U"\u010dd\n\u017e\u0161\nx", 4, U"\u010dd\nx", 3},
    };
    for (const ClearCase& c : cases) {
        FakeText t(c.text, c.caret);
        clear_text_line(t);
        EXPECT_EQ(utf8(t.text_), utf8(c.after)) << c.name;
        EXPECT_EQ(t.caret_, c.caret_after) << c.name;
    }
}

TEST(TextFieldKeys, HandleClearLineKeyDeletesAndSpeaksOnlyWhereItMay) {
    set_language("en");
    std::vector<std::string> said;
    const auto speak = [&](const std::string& s) { said.push_back(s); };

    FakeText editable(U"10 PRINT\n20 END", 3);
    // A true result means that the key is used up and the caller must not pass it on, even where
    // nothing could be deleted.
    EXPECT_TRUE(handle_clear_line_key({keys::BACK, true}, &editable, speak));
    EXPECT_EQ(utf8(editable.text_), "20 END");
    EXPECT_EQ(said, std::vector<std::string>{"Line deleted"});

    // An empty field: nothing to delete, but the key is still answered.
    said.clear();
    FakeText empty(U"", 0);
    EXPECT_TRUE(handle_clear_line_key({keys::F6, true}, &empty, speak));
    EXPECT_EQ(empty.caret_, 0);
    EXPECT_EQ(said, std::vector<std::string>{"Line deleted"});

    // Read-only: swallowed, silent, unchanged.
    said.clear();
    // The two -1 values mean no selection; they are spelled out only to reach the last argument,
    // which makes the field read-only.
    FakeText read_only(U"a\nb", 1, -1, -1, false);
    EXPECT_TRUE(handle_clear_line_key({keys::F6, true}, &read_only, speak));
    EXPECT_EQ(utf8(read_only.text_), "a\nb");
    EXPECT_TRUE(said.empty());

    // Not the clear-line key, or no control: the caller's key.
    FakeText other(U"a\nb", 1);
    EXPECT_FALSE(handle_clear_line_key({keys::F6}, &other, speak));
    EXPECT_FALSE(handle_clear_line_key({keys::BACK, true, true}, &other, speak));
    // Without a control the key is not used up, although it is the clear-line key.
    EXPECT_FALSE(handle_clear_line_key({keys::F6, true}, nullptr, speak));
    EXPECT_EQ(utf8(other.text_), "a\nb");
    EXPECT_TRUE(said.empty());
}

// passing is the expected answer: to_control leaves the text alone and the key to the control,
// done means the key has been dealt with here.
struct PassCase {
    const char* name;
    KeyPress key;
    std::u32string text;
    long caret;
    long sel_from, sel_to;  // -1: no selection
    KeyPassing passing;
    std::u32string after;
    long caret_after;
};

TEST(TextFieldKeys, PassKeyActsOnlyForRemappedKeys) {
    // A remapped key is done even at an edge where it deletes nothing, such as F6 at 0 or F7 at
    // the end. With a selection F6 and F7 remove just that and no further character: "abcdef" with
    // 1 to 4 selected gives "aef" and caret 1, not 0.
    const std::vector<PassCase> cases = {
        {"Ctrl+F6 goes to the control", {keys::F6, false, true}, U"abc", 2, -1, -1, KeyPassing::to_control, U"abc", 2},
        {"Alt+F7 goes to the control", {keys::F7, false, false, true}, U"abc", 1, -1, -1, KeyPassing::to_control, U"abc", 1},
        {"Backspace goes to the control", {keys::BACK}, U"abc", 2, -1, -1, KeyPassing::to_control, U"abc", 2},
        {"Delete goes to the control", {keys::DEL}, U"abc", 0, -1, -1, KeyPassing::to_control, U"abc", 0},
        {"a letter goes to the control", {kA}, U"abc", 0, -1, -1, KeyPassing::to_control, U"abc", 0},
        {"F6 deletes before the caret", {keys::F6}, U"abc", 2, -1, -1, KeyPassing::done, U"ac", 1},
        {"F6 at 0 does nothing", {keys::F6}, U"abc", 0, -1, -1, KeyPassing::done, U"abc", 0},
        {"F6 joins lines", {keys::F6}, U"ab\ncd", 3, -1, -1, KeyPassing::done, U"abcd", 2},
        {"F7 deletes after the caret", {keys::F7}, U"abc", 1, -1, -1, KeyPassing::done, U"ac", 1},
        {"F7 at the end does nothing", {keys::F7}, U"abc", 3, -1, -1, KeyPassing::done, U"abc", 3},
        {"Shift+F7 as F7", {keys::F7, true}, U"abc", 0, -1, -1, KeyPassing::done, U"bc", 0},
        {"F6 deletes exactly the selection", {keys::F6}, U"abcdef", 4, 1, 4, KeyPassing::done, U"aef", 1},
        {"F7 deletes exactly the selection", {keys::F7}, U"abcdef", 5, 2, 5, KeyPassing::done, U"abf", 2},
        {"F7 with a selection to the end", {keys::F7}, U"abcdef", 6, 3, 6, KeyPassing::done, U"abc", 3},
        {"F8 breaks the line at the caret", {keys::F8}, U"abcd", 2, -1, -1, KeyPassing::done, U"ab\ncd", 3},
        {"Shift+F8 as F8", {keys::F8, true}, U"ab", 2, -1, -1, KeyPassing::done, U"ab\n", 3},
        {"F8 replaces a selection", {keys::F8}, U"abcd", 3, 1, 3, KeyPassing::done, U"a\nd", 2},
    };
    for (const PassCase& c : cases) {
        FakeText t(c.text, c.caret, c.sel_from, c.sel_to);
        // The code passed is the key's own mapping. Backspace maps to itself and is left to the
        // control, while F6 maps to Backspace and is carried out here.
        EXPECT_EQ(pass_key_to_text_ctrl(c.key, t, get_mapped_key_code(c.key)), c.passing) << c.name;
        EXPECT_EQ(utf8(t.text_), utf8(c.after)) << c.name;
        EXPECT_EQ(t.caret_, c.caret_after) << c.name;
    }
}

// Another code than the event's own mapping is acted on as the caller asks.
TEST(TextFieldKeys, PassKeyActsByTheCallersCode) {
    FakeText t(U"abc", 1);
    // The result shows which code was followed: Delete at caret 1 removes "b" and leaves "ac",
    // while F6's own mapping, Backspace, would have left "bc".
    EXPECT_EQ(pass_key_to_text_ctrl({keys::F6}, t, keys::DEL), KeyPassing::done);
    EXPECT_EQ(utf8(t.text_), "ac");
    FakeText u(U"abc", 1);
    // A code that differs from the key but is no editing action still counts as done. The letter
    // is not typed, so the text stays as it was.
    EXPECT_EQ(pass_key_to_text_ctrl({keys::F6}, u, kA), KeyPassing::done);
    EXPECT_EQ(utf8(u.text_), "abc");
}

}  // namespace
}  // namespace tolvan
