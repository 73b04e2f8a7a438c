// Decoding of downloaded texts: which encoding the bytes select, in the
// order UTF-8, BOM-led UTF-16, Kamenicky, Windows-1250, Latin-1, and the
// normalising of the old machine's line ends and control bytes.
#include "window/logic/text_decoding.h"

#include <gtest/gtest.h>

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <string>
#include <vector>

#include "language/unicode_text.h"

namespace tolvan {
namespace {

// The text as code points, for readable failures.
std::u32string cps(const std::string& utf8) { return to_code_points(utf8); }

TEST(TextDecodingTest, EncodingChosenInOrder) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u32string text;
    };
    // Inputs with a NUL pass their length, since a bare literal would end there. In the surrogate
    // pair case the units D83D and DE00 join as 10000 + (3D << 10) + 200, in hex, which is 1F600.
    // A high surrogate followed by a single leftover byte gives one U+FFFD for both. The choice
    // holds for the whole text: E8 is U+010D in Windows-1250, but one unassigned byte beside it
    // turns it into the Latin-1 U+00E8, and one indicator byte into the Kamenicky U+03A6.
    const std::vector<Case> cases = {
        {"empty input is UTF-8", "", U""},
        {"ASCII unchanged", "Hello, world\n", U"Hello, world\n"},
        {"UTF-8 with its byte-order mark kept", "\xEF\xBB\xBF\xC5\x99" "a", U"\uFEFF\u0159a"},
        {"UTF-16 LE, BOM kept", std::string("\xFF\xFE\x41\x00", 4), U"\uFEFFA"},
        {"UTF-16 LE, odd last byte", "\xFF\xFE\x41", U"\uFEFF\uFFFD"},
        {"UTF-16 BE", std::string("\xFE\xFF\x00\x41\x01\x59", 6), U"\uFEFFA\u0159"},
        {"UTF-16 LE surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), U"\uFEFF\U0001F600"},
        {"UTF-16 LE lone high surrogate, then a letter", std::string("\xFF\xFE\x00\xD8\x41\x00", 6),
         U"\uFEFF\uFFFDA"},
        {"UTF-16 LE lone low surrogate", std::string("\xFF\xFE\x00\xDC", 4), U"\uFEFF\uFFFD"},
        {"UTF-16 LE high surrogate cut by the end", std::string("\xFF\xFE\x00\xD8\x41", 5), U"\uFEFF\uFFFD"},
        {"an indicator byte selects Kamenicky", "\x41\x80", U"A\u010C"},
        {"Kamenicky for every byte once selected", "\x9E\xA9\xE8\xFF", U"\u0158\u0159\u03A6\u00A0"},
        {"Windows-1250", "\x41\xE8", U"A\u010D"},
        {"Windows-1250 upper half", "\x8C\x8D\x9A\x9D\xBE\xF9", U"\u015A\u0164\u0161\u0165\u013E\u016F"},
        {"0x81 unassigned in Windows-1250: Latin-1", "\x41\x81", U"A\u0081"},
        {"0x83 unassigned: Latin-1", "\xE8\x83", U"\u00E8\u0083"},
        {"0x90 unassigned: Latin-1", "\xE8\x90", U"\u00E8\u0090"},
        {"0x98 unassigned: Latin-1", "\xE8\x98", U"\u00E8\u0098"},
        {"0x88 is an indicator before it is unassigned", "\xE8\x88", U"\u03A6\u011B"},
        {"overlong UTF-8 is not UTF-8", "\xC0\xAF", U"\u0154\u017B"},
        {"an encoded surrogate is not UTF-8", "\xED\xA0\x80", U"\u03C6\u00E1\u010C"},
        {"beyond U+10FFFF is not UTF-8", "\xF4\x90\x80\x80", U"\u2320\u00C9\u010C\u010C"},
        {"a Windows-1250 text with curly quotes reads as Kamenicky", "\x91x\x92", U"\u017Ex\u017D"},
        {"NUL and control bytes pass through", std::string("a\0\x18", 3), std::u32string(U"a\0\x18", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cps(detect_and_decode_text(c.bytes)), c.text);
    }
}

TEST(TextDecodingTest, IndicatorBytesAreCzechAndSlovakLettersInKamenicky) {
    // The letters stand in the order of KAMENICKY_INDICATOR_BYTES, one for each byte, so a change
    // to that table needs the same change here.
    const std::u32string letters = U"\u010C\u010E\u0164\u011B\u0139\u00C1\u017E\u017D\u016F\u0160\u0158\u0165\u0148\u016E\u0159";
    std::string bytes;
    for (const std::uint8_t b : KAMENICKY_INDICATOR_BYTES) bytes.push_back(static_cast<char>(b));
    EXPECT_EQ(cps(decode_kamenicky_bytes(bytes)), letters);
    // Each one alone selects Kamenicky, even in otherwise Windows-1250 text.
    for (const std::uint8_t b : KAMENICKY_INDICATOR_BYTES) {
        // E8 tells the decoders apart by its result: U+03A6 in Kamenicky, U+010D in Windows-1250,
        // U+00E8 in Latin-1. It opens a three-byte UTF-8 sequence, so with only one byte after it
        // the text cannot pass as UTF-8.
        const std::string one = std::string("\xE8") + static_cast<char>(b);
        EXPECT_EQ(cps(detect_and_decode_text(one)).at(0), U'\u03A6') << int(b);
    }
}

// Our table against ICU's converter, which gives the five unassigned bytes
// as the C1 controls of the same number (or refuses them): every byte of
// the upper half, and the five.
TEST(TextDecodingTest, Windows1250TableAgreesWithIcu) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* conv = ucnv_open("windows-1250", &status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    // With this callback ICU reports a byte it cannot convert as an error. Its default would put
    // in a substitute character, which would look like a real mapping.
    ucnv_setToUCallBack(conv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ASSERT_TRUE(U_SUCCESS(status));
    std::vector<int> unassigned;
    for (int b = 0x80; b < 0x100; ++b) {
        const char byte = static_cast<char>(b);
        UChar out[4];
        // ICU functions do nothing when the status passed in already holds a failure, so without
        // this reset one refused byte would make the later ones look unassigned too.
        status = U_ZERO_ERROR;
        ucnv_reset(conv);
        const int32_t n = ucnv_toUChars(conv, out, 4, &byte, 1, &status);
        const std::optional<std::string> ours = decode_windows_1250(std::string(1, byte));
        // A byte counts as unassigned if ICU fails, gives anything but one unit, or gives a C1
        // control, 80 to 9F. decode_windows_1250 must then return no value.
        if (U_FAILURE(status) || n != 1 || (out[0] >= 0x80 && out[0] <= 0x9F)) {
            unassigned.push_back(b);
            EXPECT_FALSE(ours.has_value()) << std::hex << b;
            continue;
        }
        // This is an ASSERT because the next line dereferences the value.
        ASSERT_TRUE(ours.has_value()) << std::hex << b;
        EXPECT_EQ(cps(*ours), std::u32string(1, static_cast<char32_t>(out[0]))) << std::hex << b;
    }
    ucnv_close(conv);
    // The exact list guards the loop itself: if ICU refused more bytes than these five, the checks
    // inside could still agree. 0x88 belongs here although detection takes it as a Kamenicky
    // indicator first.
    EXPECT_EQ(unassigned, (std::vector<int>{0x81, 0x83, 0x88, 0x90, 0x98}));
}

TEST(TextDecodingTest, FixNewlines) {
    struct Case {
        const char* what;
        std::string text;
        std::string fixed;
    };
    // 0x1A vanishes before line ends are paired, so CR 1A LF is read as CR LF and gives one line
    // end. 0x18 turns into a blank that stays between its neighbours, so CR 18 LF gives two line
    // ends with a blank between them.
    const std::vector<Case> cases = {
        {"CR alone", "one\rtwo\r", "one\ntwo\n"},
        {"CR LF", "one\r\ntwo", "one\ntwo"},
        {"CR CR LF is two line ends", "a\r\r\nb", "a\n\nb"},
        {"LF CR is two line ends", "a\n\rb", "a\n\nb"},
        {"CR 0x1A LF is one line end", "a\r\x1A\nb", "a\nb"},
        {"0x18 between sentences becomes a blank", "Go north.\x18Go south.", "Go north. Go south."},
        {"0x18 between CR and LF keeps both line ends", "a\r\x18\nb", "a\n \nb"},
        {"padding at the end disappears", "end\r\n\x1A\x1A\x1A\x1A", "end\n"},
        {"LF alone unchanged", "a\n\nb", "a\n\nb"},
        {"other text unchanged", "\xC5\x99\t\x01", "\xC5\x99\t\x01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fix_newlines(c.text), c.fixed);
    }
}

TEST(TextDecodingTest, OldMachineFileBecomesViewerText) {
    // Kamenicky with CR line ends, a sentence separator and end padding.
    const std::string file = "\x80\x65sky\r\x9E\x65\x6B\x61.\x18Konec\r\x1A\x1A";
    // Decoding comes first and lets CR, 0x18 and 0x1A through unchanged, so fix_newlines still
    // finds them. The bytes 80 and 9E become U+010C and U+0158, the CRs line feeds, 0x18 a blank,
    // and the padding goes.
    EXPECT_EQ(fix_newlines(detect_and_decode_text(file)), "\xC4\x8C" "esky\n\xC5\x98" "eka. Konec\n");
}

}  // namespace
}  // namespace tolvan
