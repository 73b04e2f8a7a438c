/*
 * Checks how the stored bytes of one line become tokens, through a single table that pairs hex
 * text with the expected token list. The meaning of a byte depends on where it stands: 96 is PRINT
 * in plain code but the letter ů inside a string or after REM. Each row is turned into bytes,
 * decoded and compared as a whole list, so the order of the tokens counts too.
 */
#include "language/line_decoder.h"

#include <gtest/gtest.h>

#include <limits>

#include "language/support/token_bytes_support.h"

namespace tolvan {
namespace {

using test::D;
using test::describe;
using test::hex_bytes;
using test::I;
using test::T;

TEST(LineDecoder, TokenBytesToTokens) {
    struct Case {
        const char* hex;
        // May hold a bracket that the bytes do not: AF 35 29 gives TAB ( 5 ), and a bracket
        // already stored is not doubled. It is added only when a closing one comes before a colon
        // or REM, so AF 35 3A 29 gets none.
        TokenList tokens;
    };
    // Numbers after 0E, 0F and 1C are binary. 0F takes two bytes, low byte first and signed: 34 12
    // is 0x1234, or 4660, and 00 80 is -32768. After 1C the first byte is an exponent, and a zero
    // there gives 0.0 even with 11 22 33 44 behind it. A number cut short by the end of the line
    // is dropped, while the tokens before it stay.
    const Case cases[] = {
        {"", {}},
        {"96 20 41 28 31 29", {T("PRINT"), T("A"), T("("), I(1), T(")")}},
        {"82 20 49 20 C0 20 31 20 B0 20 31 30", {T("FOR"), T("I"), T("="), I(1), T("TO"), I(10)}},
        {"84 20 31 2C 20 2D 32", {T("DATA"), I(1), T(","), T("-2")}},
        {"84 20 31 3A 96 20 41", {T("DATA"), I(1), T(":"), T("PRINT"), T("A")}},
        {"84 20 92", {T("DATA"), T("Ž")}},
        // Inside DATA the + and - codes are characters of an item.
        {"84 20 B9 35 2C B8", {T("DATA"), T("╣5"), T(","), T("╕")}},
        {"84 20 22 41 2C 42 22 2C 0E 05 2C 1C 81 00 00 00 40", {T("DATA"), T("\"A,B\""), T(","), I(5), T(","), D(0.5)}},
        {"84 20 41 FF", {T("DATA"), T("A\u00A0")}},  // the no-break space is no white space here
        {"84 20 22 41", {T("DATA"), T("\"A\"")}},
        {"41 20 3C 3D 20 42", {T("A"), T("<="), T("B")}},
        {"41 20 C1 C0 20 42", {T("A"), T("<="), T("B")}},
        {"41 20 C0 C1 20 42", {T("A"), T("<="), T("B")}},
        {"41 C0 BF 42", {T("A"), T(">="), T("B")}},
        {"41 BF C1 42", {T("A"), T("<>"), T("B")}},
        {"3E 3D 3C 3E 3C", {T(">="), T("<>"), T("<")}},
        {"8F 20 4E 4F 54 45", {T("REM"), T(" NOTE")}},
        {"8F", {T("REM")}},
        {"8F 96 22 0E", {T("REM"), T("ů\"\x0E")}},
        {"22 41 42", {T("\"AB\"")}},
        {"22 96 22 96", {T("\"ů\""), T("PRINT")}},
        {"EC", {T("{0xEC}")}},
        {"96 FF", {T("PRINT"), T("{0xFF}")}},
        {"0E FF", {I(-1)}},
        {"0F 34 12", {I(4660)}},
        {"0F 00 80", {I(-32768)}},
        {"1C 81 00 00 00 40", {D(0.5)}},
        {"1C 80 00 00 00 C0", {D(-0.25)}},
        {"1C 00 11 22 33 44", {D(0.0)}},
        {"96 20 1C 81 00 00", {T("PRINT")}},
        {"96 0F 01", {T("PRINT")}},
        {"0E", {}},
        {"31 45 2D 35", {D(0.00001)}},
        {"41 45 2D 35", {T("AE"), T("-"), I(5)}},
        {"20 32 2E 35 65 2B 33", {D(2500.0)}},
        {"31 45 2D 34 30 30", {D(0.0)}},
        {"31 45 2D 33 31 30", {D(1e-310)}},
        {"30 2E 30 30 31 45 33 30 39", {D(1e306)}},
        {"31 45 33 30 39", {D(std::numeric_limits<double>::infinity())}},
        {"31 2E 35", {D(1.5)}},
        {"2E 35", {D(0.5)}},
        {"31 2E", {T("1.")}},
        {"31 30", {I(10)}},
        {"41 20 42", {T("A B")}},
        {"20 1F 09 20", {}},
        {"39 39 39 39 39 39 39 39 39 39 39 39 39 39 39 39 39 39 39 39", {Token{IntToken{0, "99999999999999999999"}}}},
        {"AF 35 29", {T("TAB"), T("("), I(5), T(")")}},
        {"AF 28 35 29", {T("TAB"), T("("), I(5), T(")")}},
        {"AF 35 3A 29", {T("TAB"), I(5), T(":"), T(")")}},
        {"AF 35 8F 29", {T("TAB"), I(5), T("REM"), T(")")}},
        {"B1 41 29 3B B1 42 29", {T("SPC"), T("("), T("A"), T(")"), T(";"), T("SPC"), T("("), T("B"), T(")")}},
        {"74 61 62 20 35 29", {T("tab 5"), T(")")}},
        // "%" stays apart from the digits after it.
        {"DF 31 30", {T("%"), I(10)}},
        {"DF 46 46", {T("%"), T("FF")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        const TokenList tokens = detokenize_line_bytes_to_tokens(hex_bytes(c.hex));
        EXPECT_EQ(tokens, c.tokens) << describe(tokens);
    }
}

}  // namespace
}  // namespace tolvan
