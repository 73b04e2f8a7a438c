/*
 * Checks the way from tokens to stored bytes: whole lines against fixed hex, then the text a
 * number is written as, then both directions together. In the last test the encoder's bytes are
 * decoded again, which must return the same tokens, and those must encode to the same bytes.
 * Numbers go out as ASCII text, not in the binary forms that the decoder also reads.
 */
#include "language/line_encoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "language/line_decoder.h"
#include "language/support/token_bytes_support.h"

namespace tolvan {
namespace {

using test::D;
using test::describe;
using test::hex_bytes;
using test::I;
using test::T;
using test::to_hex;

TEST(LineEncoder, TokensToTokenBytes) {
    struct Case {
        TokenList tokens;
        const char* hex;
    };
    // Context decides how a sign is stored: after DATA a minus is the character 2D with no blank
    // behind it, but once a colon has ended DATA it is the code B9 with blanks around it. "<=" is
    // spelled out as 3C 3D although "=" alone has the code C0. Lower-case keywords get their codes
    // too, while words in quotes or after REM stay text. The € has no code and becomes 3F.
    const Case cases[] = {
        {{}, ""},
        {{T("PRINT"), T("A"), T("("), I(1), T(")")}, "96 20 41 28 31 29"},
        {{T("FOR"), T("I"), T("="), I(1), T("TO"), I(10)}, "82 20 49 20 C0 20 31 20 B0 20 31 30"},
        {{T("DATA"), I(1), T(","), T("-"), I(2)}, "84 20 31 2C 20 2D 32"},
        {{T("DATA"), T("+"), I(2), T(":"), T("A"), T("="), T("-"), I(1)}, "84 20 2B 32 3A 41 20 C0 20 B9 20 31"},
        {{T("DATA"), T("ON"), T(","), T("to")}, "84 20 92 2C 20 B0"},
        {{T("A"), T("="), I(1), T(":"), T("REM"), T("NOTE")}, "41 20 C0 20 31 3A 8F 4E 4F 54 45"},
        {{T("REM"), T("")}, "8F"},
        {{T("REM"), T(" Příliš \"PRINT\" ")}, "8F 20 50 A9 A1 6C 69 A8 20 22 50 52 49 4E 54 22 20"},
        {{T("REM"), T("A"), T("B")}, "8F 41 42"},
        {{T("PRINT"), I(1), T("rem"), T("x")}, "96 20 31 20 8F 78"},
        {{T("PRINT"), T("\"A:B\""), T(";"), T("X")}, "96 20 22 41 3A 42 22 3B 20 58"},
        {{T("PRINT"), T("\"DATA PRINT ů€\"")}, "96 20 22 44 41 54 41 20 50 52 49 4E 54 20 96 3F 22"},
        {{T("PRINT"), T("\"AB")}, "96 20 22 41 42"},
        {{T("print"), T("Fna")}, "96 20 46 6E 61"},
        {{T("FNA"), T("("), I(1), T(")")}, "46 4E 41 28 31 29"},
        {{T("FN"), T("A")}, "B2 20 41"},
        {{T("LEN"), T("("), T("A$"), T(")")}, "D2 28 41 24 29"},
        {{T("DIM"), T("AB"), T("("), I(5), T(")")}, "86 20 41 42 20 28 35 29"},
        {{T("IF"), T("A"), T("<="), T("B"), T("THEN"), I(20)}, "8B 20 41 20 3C 3D 20 42 20 B3 20 32 30"},
        {{T("A"), T(">="), T("B"), T("<>"), T("C")}, "41 20 3E 3D 20 42 20 3C 3E 20 43"},
        {{T("?"), I(5)}, "3F 20 35"},
        {{T("X"), T("="), D(2.0), T(","), D(0.5), T(","), I(-3)}, "58 20 C0 20 32 2C 20 30 2E 35 2C 20 2D 33"},
        {{T("PRINT"), T("A"), T(";"), T("B"), T(","), T("C")}, "96 20 41 3B 20 42 2C 20 43"},
        {{T("PRINT"), T("("), I(1), T(")")}, "96 20 28 31 29"},
        {{T("GOTO"), Token{IntToken{0, "99999999999999999999"}}}, "89 20 39 39 39 39 39 39 39 39 39 39 39 39 39 39 39 39 39 39 39 39"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.tokens));
        EXPECT_EQ(to_hex(tokenize_line_tokens_to_bytes(c.tokens)), c.hex);
    }
}

TEST(LineEncoder, NumbersAreStoredAsText) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        Token number;
        const char* text;
    };
    // A finite double without a fraction is written like an integer, so 5.0 gives 5 and the sign
    // of -0.0 is lost. One with a fraction gets enough digits to tell it from its neighbours, as
    // 0.1 + 0.2 shows. Comparing text also lets NaN be checked, which is not equal to itself.
    const Case cases[] = {
        {D(5.0), "5"},
        {D(-0.0), "0"},
        {D(1e20), "100000000000000000000"},
        {D(1e16), "10000000000000000"},
        {D(-123456.0), "-123456"},
        {D(0.5), "0.5"},
        {D(0.1 + 0.2), "0.30000000000000004"},
        {D(0.0001), "0.0001"},
        {D(0.00001), "1e-05"},
        {D(0.00000025), "2.5e-07"},
        {D(1.5e-300), "1.5e-300"},
        {D(123.456), "123.456"},
        {D(-2.5), "-2.5"},
        {D(1234567890123.5), "1234567890123.5"},
        {D(inf), "inf"},
        {D(-inf), "-inf"},
        {D(std::nan("")), "nan"},
        {I(-3), "-3"},
        {I(0), "0"},
        {Token{IntToken{0, "123456789012345678901234567890"}}, "123456789012345678901234567890"},
    };
    for (const auto& c : cases) EXPECT_EQ(encoded_number_text(c.number), c.text);
    // Large whole doubles are written out with the exact digits of their binary value. 1e300 has
    // no exact double, so its 301 digits are not a 1 with zeros: 525 appears in places 18 to 20.
    EXPECT_EQ(encoded_number_text(D(1e300)).size(), 301u);
    EXPECT_EQ(encoded_number_text(D(1e300)).substr(0, 20), "10000000000000000525");
}

// Lines the editor produces read back from their bytes as the same tokens,
// and bytes read back encode to the same bytes.
TEST(LineEncoder, RoundTripThroughTheDecoder) {
    // The doubles here all have a fraction, because D(2.0) is written as 2 and would come back as
    // an integer. 49152 survives because it is stored as digits; in the signed two-byte form its
    // bits, 00 C0, would read as -16384.
    const TokenList lines[] = {
        {T("PRINT"), T("A"), T("("), I(1), T(")")},
        {T("FOR"), T("I"), T("="), I(1), T("TO"), I(10), T("STEP"), D(0.5)},
        {T("IF"), T("A"), T("<="), T("B"), T("THEN"), I(20), T("ELSE"), I(30)},
        {T("A$"), T("="), T("\"Žluťoučký kůň\""), T(":"), T("PRINT"), T("A$"), T(";")},
        {T("DATA"), I(1), T(","), T("\"X\""), T(","), D(3.5), T(":"), T("READ"), T("A")},
        {T("PRINT"), T("TAB"), T("("), I(5), T(")"), T(";"), T("SPC"), T("("), T("X"), T(")")},
        {T("POKE"), I(49152), T(","), I(1), T(":"), T("REM"), T(" done: ok")},
        {T("X"), T("="), D(1e-05), T("*"), T("SIN"), T("("), T("PI"), T("/"), I(2), T(")")},
        {T("PRINT"), T("\"\"")},
    };
    for (const auto& tokens : lines) {
        SCOPED_TRACE(describe(tokens));
        const std::string bytes = tokenize_line_tokens_to_bytes(tokens);
        const TokenList back = detokenize_line_bytes_to_tokens(bytes);
        EXPECT_EQ(back, tokens) << describe(back);
        EXPECT_EQ(to_hex(tokenize_line_tokens_to_bytes(back)), to_hex(bytes));
    }
}

}  // namespace
}  // namespace tolvan
