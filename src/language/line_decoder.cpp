/*
 * Decodes the bytes of one tokenized program line into a token list. Decoder walks the bytes once,
 * each step taking one keyword, literal, constant, separator or run of text, and two passes over
 * the finished list then settle comparison pairs and TAB/SPC parentheses. REM and DATA switch the
 * scan into modes where bytes from 0x80 are characters instead of keywords; REM lasts to the end
 * of the line, DATA to the next colon outside quotes.
 */
#include "language/line_decoder.h"

#include <cstdint>
#include <string>

#include "language/bas_format.h"
#include "language/kamenicky.h"
#include "language/token_bytes_text.h"
#include "language/token_tables.h"

namespace tolvan {

namespace {

// The blank and the controls 09-0D and 1C-1F.
bool is_decoder_space(std::uint8_t b) { return b == 0x20 || (b >= 0x09 && b <= 0x0D) || (b >= 0x1C && b <= 0x1F); }

// Narrower than ends_run: inside DATA, a keyword byte or a separator other than comma and colon is
// part of the item.
bool ends_data_item(std::uint8_t b) {
    return b == QUOTE_BYTE || b == COMMA_BYTE || b == SHORT_CONSTANT_CODE || b == INT_CONSTANT_CODE ||
           b == COLON_BYTE || b == FLOAT_CONSTANT_CODE;
}

bool ends_run(std::uint8_t b) {
    return b >= 0x80 || b == QUOTE_BYTE || b == FLOAT_CONSTANT_CODE || b == SHORT_CONSTANT_CODE ||
           b == INT_CONSTANT_CODE || is_separator_byte(b);
}

class Decoder {
public:
    explicit Decoder(std::string_view bytes) : b_(bytes) {}

    // Moves the token list out at the end, so a Decoder is good for one run.
    TokenList run() {
        while (pos_ < b_.size() && step()) {
        }
        bytes_text::merge_comparison_pairs(tokens_);
        bytes_text::insert_tab_spc_parentheses(tokens_);
        return std::move(tokens_);
    }

private:
    // char may be signed, and without the cast bytes from 0x80 would compare as negative and never
    // match a keyword code.
    std::uint8_t at(std::size_t i) const { return static_cast<std::uint8_t>(b_[i]); }

    // False when the scan ends.
    bool step() {
        const std::uint8_t b = at(pos_);
        if (rem_found_) {
            // The comment becomes one token with its blanks and colons untouched. When REM is the
            // last byte of the line, the scan ends before this and no text token follows the
            // keyword.
            tokens_.emplace_back(kamenicky_to_utf8(b_.substr(pos_)));
            return false;
        }
        if (data_found_) {
            if (b == COLON_BYTE) {
                tokens_.emplace_back(std::string(":"));
                ++pos_;
                // Keywords count again after the colon. A colon inside a quoted item does not get
                // here, because the literal is taken whole.
                data_found_ = false;
                return true;
            }
            if (b == COMMA_BYTE) {
                tokens_.emplace_back(std::string(","));
                ++pos_;
                return true;
            }
            if (b == QUOTE_BYTE || b == SHORT_CONSTANT_CODE || b == INT_CONSTANT_CODE || b == FLOAT_CONSTANT_CODE)
                return literal_or_constant(b);
            // An item; bytes from 0x80 are characters here, never keywords.
            std::size_t end = pos_;
            while (end < b_.size() && !ends_data_item(at(end))) ++end;
            // At least one byte is consumed, since each byte that ends an item was dealt with
            // above; otherwise the scan would stand still. An item of blanks alone adds no token.
            add_text(b_.substr(pos_, end - pos_));
            pos_ = end;
            return true;
        }
        if (b >= 0x80) {
            if (auto keyword = STANDARD_TOKENS.find(b)) {
                tokens_.emplace_back(std::string(*keyword));
                if (b == REM_CODE) rem_found_ = true;
                if (b == DATA_CODE) data_found_ = true;
            } else {
                static constexpr char hex[] = "0123456789ABCDEF";
                // A code without a keyword stays visible as its hex value: an unlisted 0xAB has
                // the halves 10 and 11 and reads "{0xAB}".
                tokens_.emplace_back(std::string("{0x") + hex[b >> 4] + hex[b & 0xF] + "}");
            }
            ++pos_;
            return true;
        }
        if (b == QUOTE_BYTE || b == SHORT_CONSTANT_CODE || b == INT_CONSTANT_CODE || b == FLOAT_CONSTANT_CODE)
            return literal_or_constant(b);

        // The first byte belongs to the token whatever it is, so the scan moves on even for a lone
        // separator.
        std::size_t end = pos_ + 1;
        if (!is_separator_byte(b)) {
            while (end < b_.size() && !ends_run(at(end))) ++end;
            // 1E then -5: the signed exponent joins the run.
            if (end + 1 < b_.size() && (at(end) == '+' || at(end) == '-') && bytes_text::is_ascii_digit(at(end + 1)) &&
                bytes_text::is_exponent_start(bytes_text::strip_ascii_space(b_.substr(pos_, end - pos_)))) {
                // Steps over the sign, and the loop then takes the digits, so 1E-12 reaches
                // add_text as one piece. The condition above wants a digit after the sign: in 1E-A
                // the run ends at 1E.
                ++end;
                while (end < b_.size() && bytes_text::is_ascii_digit(at(end))) ++end;
            }
        } else if (end < b_.size() && ((b == '<' && (at(end) == '=' || at(end) == '>')) || (b == '>' && at(end) == '='))) {
            // Joins "<=", "<>" and ">=" when the two bytes are adjacent. With a blank between
            // them, each sign becomes a token of its own in this scan.
            ++end;
        }
        add_text(b_.substr(pos_, end - pos_));
        pos_ = end;
        return true;
    }

    void add_text(std::string_view raw) {
        std::size_t s = 0, e = raw.size();
        while (s < e && is_decoder_space(static_cast<std::uint8_t>(raw[s]))) ++s;
        while (e > s && is_decoder_space(static_cast<std::uint8_t>(raw[e - 1]))) --e;
        // Blanks between tokens end here and leave no token.
        if (s == e) return;
        const std::string_view stripped = raw.substr(s, e - s);
        // The number reading is tried first; text that is no number is kept as characters.
        if (auto number = bytes_text::number_token(stripped)) {
            tokens_.push_back(std::move(*number));
        } else {
            tokens_.emplace_back(kamenicky_to_utf8(stripped));
        }
    }

    bool literal_or_constant(std::uint8_t b) {
        // Counts the bytes after the code byte. A constant cut off by the end of the line returns
        // false, which ends the scan: with one byte left, an integer constant that needs two
        // yields no token.
        const std::size_t left = b_.size() - pos_ - 1;
        switch (b) {
            case QUOTE_BYTE: {
                const std::size_t close = b_.find('"', pos_ + 1);
                // A literal without a closing quote runs to the end of the line, and its token
                // gets the closing quote all the same: "ABC becomes "ABC".
                const std::size_t end = close == std::string_view::npos ? b_.size() : close;
                tokens_.emplace_back("\"" + kamenicky_to_utf8(b_.substr(pos_ + 1, end - pos_ - 1)) + "\"");
                pos_ = close == std::string_view::npos ? b_.size() : close + 1;
                return true;
            }
            case SHORT_CONSTANT_CODE:
                if (left < 1) return false;
                tokens_.emplace_back(IntToken{decode_short_constant(at(pos_ + 1)), {}});
                pos_ += 2;
                return true;
            case INT_CONSTANT_CODE:
                if (left < 2) return false;
                tokens_.emplace_back(IntToken{decode_int_constant(at(pos_ + 1), at(pos_ + 2)), {}});
                pos_ += 3;
                return true;
            // Both callers let only four codes through, so what remains here is the float
            // constant: the code and five bytes, six in all.
            default:
                if (left < 5) return false;
                tokens_.emplace_back(
                    decode_float_constant(at(pos_ + 1), at(pos_ + 2), at(pos_ + 3), at(pos_ + 4), at(pos_ + 5)));
                pos_ += 6;
                return true;
        }
    }

    // A view, not a copy: the bytes must stay alive while the Decoder runs.
    std::string_view b_;
    std::size_t pos_ = 0;
    TokenList tokens_;
    bool rem_found_ = false;
    bool data_found_ = false;
};

}  // namespace

TokenList detokenize_line_bytes_to_tokens(std::string_view line_bytes) { return Decoder(line_bytes).run(); }

}  // namespace tolvan
