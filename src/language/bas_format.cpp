/*
 * Turns the bytes of a tokenized BASIC program into numbered lines of tokens, and decodes the
 * constants stored in them. parse_bas_file loads the header and the program and hands them to
 * parse_bas_bytes, which walks the records and gives each one's bytes to a fresh LineReader. The
 * reader moves one cursor through its line under two mode flags, then three passes rework the
 * token list. Damage in the format is collected as messages in one shared error list, beside the
 * lines that could be read; a file that cannot be opened or read throws.
 */
#include "language/bas_format.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <system_error>

#include "language/errors.h"
#include "language/kamenicky.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/record_extent.h"
#include "language/token_bytes_text.h"
#include "language/unicode_text.h"

namespace tolvan {

// ---- Constants and encoded numbers -----------------------------------------

bool is_separator_byte(std::uint8_t b) {
    // The point (2E) is missing between 2D and 2F on purpose of the word rule: 1.5 stays one word,
    // while 1+5 splits into three tokens.
    switch (b) {
        case 0x28: case 0x29: case 0x2A: case 0x2B: case 0x2C: case 0x2D:
        case 0x2F: case 0x3A: case 0x3B: case 0x3C: case 0x3D: case 0x3E:
            return true;
        default:
            return false;
    }
}

// Two's complement in one byte: 7F gives 127, FF gives -1.
std::int64_t decode_short_constant(std::uint8_t b) { return static_cast<std::int8_t>(b); }

std::int64_t decode_int_constant(std::uint8_t b0, std::uint8_t b1) {
    // Low byte first, and the cast to 16 signed bits brings in the sign: 2C 01 gives 300, FE FF
    // gives -2.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b0 | (b1 << 8)));
}

// The value is a signed 32-bit mantissa, taken as a fraction of 2^32, times 2^(e - 128). With e =
// 130 and mantissa bytes 00 00 00 40 the fraction is 0.25 and the factor 4, so the result is 1.0;
// with e = 129 and 00 00 00 80 it is -0.5 * 2 = -1.0.
double decode_float_constant(std::uint8_t e, std::uint8_t m0, std::uint8_t m1, std::uint8_t m2, std::uint8_t m3) {
    // A zero exponent byte means zero whatever the mantissa holds.
    if (e == 0) return 0.0;
    const std::uint32_t m = static_cast<std::uint32_t>(m0) | (static_cast<std::uint32_t>(m1) << 8) |
                            (static_cast<std::uint32_t>(m2) << 16) | (static_cast<std::uint32_t>(m3) << 24);
    // Taking 2^32 off a mantissa with its top bit set gives its negative value in 64 bits; a
    // double holds all 32 bits exactly.
    const auto signed_m = static_cast<std::int64_t>(m) - (m >= 0x80000000u ? 4294967296LL : 0);
    return static_cast<double>(signed_m) / 4294967296.0 * std::ldexp(1.0, static_cast<int>(e) - 128);
}

// The inverse of u16: 300 becomes 2C 01. A number outside the range throws rather than losing its
// high bits.
std::string le16(std::int64_t n) {
    if (n < 0 || n > 65535) {
        throw OverflowError(format_message(_("The number %s does not fit into two bytes (0-65535)."),
                                           std::vector<MessageArg>{n}));
    }
    return std::string{static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF)};
}

bool matches_number_pattern(std::string_view text) { return bytes_text::matches_number_pattern(text); }

std::optional<Token> number_token_from_text(std::string_view text) { return bytes_text::number_token(text); }

// ---- The file reader ---------------------------------------------------------

namespace {

using Bytes = std::string_view;

std::uint8_t at(Bytes b, std::size_t i) { return static_cast<std::uint8_t>(b[i]); }
// Low byte first. The caller must know that byte i + 1 exists, since nothing here checks the
// range.
unsigned u16(Bytes b, std::size_t i) { return at(b, i) | (at(b, i + 1) << 8); }

// White space as the reader strips it from text: the blank, tab, line and
// page breaks, the separators 1C-1F, and the no-break space (byte FF).
bool is_reader_space(std::uint8_t b) { return (b >= 0x09 && b <= 0x0D) || (b >= 0x1C && b <= 0x20) || b == 0xFF; }

// White space is no stopper, so a word may hold inner blanks; those at its ends are stripped
// later. Plus and minus are stoppers, which is why a signed exponent needs its own rule in step().
bool is_word_stopper(std::uint8_t b) {
    return b == QUOTE_BYTE || b == FLOAT_CONSTANT_CODE || b == SHORT_CONSTANT_CODE || b == INT_CONSTANT_CODE ||
           b >= 0x80 || is_separator_byte(b);
}

// Far fewer stoppers than for a word: in DATA the bytes from 80 up and the operators are plain
// characters of the item.
bool is_data_item_stopper(std::uint8_t b) {
    return b == QUOTE_BYTE || b == COMMA_BYTE || b == SHORT_CONSTANT_CODE || b == INT_CONSTANT_CODE ||
           b == COLON_BYTE || b == FLOAT_CONSTANT_CODE;
}

// Reads one line and is then spent, as read() moves its tokens out. The bytes and the error list
// belong to the caller and must outlive it.
class LineReader {
public:
    LineReader(Bytes bytes, std::int64_t line_number, std::vector<std::string>& errors)
        : b_(bytes), line_(line_number), errors_(errors) {}

    TokenList read() {
        while (p_ < b_.size()) {
            if (!step()) break;
        }
        // These passes run for a line cut short by damage too, so the tokens before the fault come
        // out in the same form as those of a sound line.
        bytes_text::merge_comparison_pairs(tokens_);
        bytes_text::insert_tab_spc_parentheses(tokens_);
        bytes_text::merge_hex_numbers(tokens_);
        return std::move(tokens_);
    }

private:
    void line_error(std::string_view translated) {
        errors_.push_back(format_message(translated, std::vector<MessageArg>{line_}));
    }

    // One rule; false when the line is done.
    bool step() {
        // Each step either moves p_ on by at least one byte or returns false; the loop in read()
        // ends because of that. A new rule must keep to it.
        const std::uint8_t b = at(b_, p_);
        // Tested before everything else: after REM a colon, a quote or a keyword byte is text, and
        // the rest of the line becomes one unstripped token.
        if (in_comment_) {
            tokens_.emplace_back(kamenicky_to_utf8(b_.substr(p_)));
            return false;
        }
        if (in_data_) {
            // Only a bare colon ends DATA; one inside quotes is passed over with its literal.
            if (b == COLON_BYTE) {
                tokens_.emplace_back(std::string(":"));
                ++p_;
                in_data_ = false;
                return true;
            }
            if (b == COMMA_BYTE) {
                tokens_.emplace_back(std::string(","));
                ++p_;
                return true;
            }
            if (b == QUOTE_BYTE || b == SHORT_CONSTANT_CODE || b == INT_CONSTANT_CODE || b == FLOAT_CONSTANT_CODE)
                return literal_or_constant(b);
            // The sign codes count where an item begins, or after another sign. Further inside an
            // item they are no stoppers and stay part of its text.
            if (b == PLUS_CODE || b == MINUS_CODE) {
                tokens_.emplace_back(std::string(STANDARD_TOKENS.at(b)));
                ++p_;
                return true;
            }
            // The byte at p_ is no stopper here, all of those having been handled above, so the
            // item has at least one byte. In DATA 10, AB CD the items come out as the number 10
            // and the text AB CD.
            std::size_t end = p_;
            while (end < b_.size() && !is_data_item_stopper(at(b_, end))) ++end;
            add_stripped_text(b_.substr(p_, end - p_));
            p_ = end;
            return true;
        }
        if (b >= 0x80) {
            if (auto keyword = STANDARD_TOKENS.find(b)) {
                tokens_.emplace_back(std::string(*keyword));
                // The mode starts with the next byte. A REM or DATA byte inside a DATA item never
                // gets here, so the two flags are not set together.
                if (b == REM_CODE) in_comment_ = true;
                if (b == DATA_CODE) in_data_ = true;
            } else {
                // An unknown code costs its one byte and a message; the rest of the line is still
                // read.
                errors_.push_back(format_message(
                    _("Error on line %(line_num)s: Unknown token code 0x%(token_code)X."),
                    NamedArgs{{"line_num", line_}, {"token_code", static_cast<std::int64_t>(b)}}));
            }
            ++p_;
            return true;
        }
        if (b == QUOTE_BYTE || b == SHORT_CONSTANT_CODE || b == INT_CONSTANT_CODE || b == FLOAT_CONSTANT_CODE)
            return literal_or_constant(b);
        if (is_separator_byte(b)) {
            std::string op(1, static_cast<char>(b));
            if (p_ + 1 < b_.size()) {
                const std::uint8_t next = at(b_, p_ + 1);
                // Joins <=, <> and >= when their bytes are adjacent; the cursor then moves by the
                // length of op, two bytes instead of one.
                if ((b == '<' && (next == '=' || next == '>')) || (b == '>' && next == '=')) op.push_back(static_cast<char>(next));
            }
            p_ += op.size();
            tokens_.emplace_back(std::move(op));
            return true;
        }
        // A word: up to the next stopper, then a signed exponent when the
        // word so far is the start of one (1E then -3).
        std::size_t end = p_;
        while (end < b_.size() && !is_word_stopper(at(b_, end))) ++end;
        // In 1E-3 the word stops at the minus; 1E starts an exponent and a digit follows, so the
        // word grows to 1E-3. In A-3 the test fails and the minus becomes a token of its own. The
        // same holds for 1E- without a digit.
        if (end + 1 < b_.size() && (at(b_, end) == '+' || at(b_, end) == '-') && bytes_text::is_ascii_digit(at(b_, end + 1)) &&
            bytes_text::is_exponent_start(bytes_text::strip_ascii_space(b_.substr(p_, end - p_)))) {
            ++end;
            while (end < b_.size() && bytes_text::is_ascii_digit(at(b_, end))) ++end;
        }
        add_stripped_text(b_.substr(p_, end - p_));
        p_ = end;
        return true;
    }

    // A text that is white space only adds nothing; else its stripped form
    // becomes a number when it reads as one, or a text.
    void add_stripped_text(Bytes raw) {
        // Stripping works on the raw bytes, so it has to come before the conversion to UTF-8,
        // while the no-break space is still the single byte FF.
        std::size_t s = 0, e = raw.size();
        while (s < e && is_reader_space(at(raw, s))) ++s;
        while (e > s && is_reader_space(at(raw, e - 1))) --e;
        if (s == e) return;
        const Bytes stripped = raw.substr(s, e - s);
        if (auto number = bytes_text::number_token(stripped)) {
            tokens_.push_back(std::move(*number));
        } else {
            tokens_.emplace_back(kamenicky_to_utf8(stripped));
        }
    }

    bool literal_or_constant(std::uint8_t b) {
        // Cannot wrap below zero, as p_ stands on the code byte itself. Each constant checks it
        // before touching its data.
        const std::size_t left = b_.size() - p_ - 1;  // bytes after the code
        switch (b) {
            case QUOTE_BYTE: {
                const std::size_t close = b_.find('"', p_ + 1);
                if (close == Bytes::npos) {
                    // The token keeps its opening quote and gets no closing one, so it still shows
                    // as unfinished. It has swallowed the rest of the line, hence the false.
                    tokens_.emplace_back("\"" + kamenicky_to_utf8(b_.substr(p_ + 1)));
                    line_error(_("Error on line %s: Unterminated string."));
                    return false;
                }
                // For "AB" at offset 0 the closing quote is at 3: two bytes are taken from 1 on
                // and the cursor goes to 4.
                tokens_.emplace_back("\"" + kamenicky_to_utf8(b_.substr(p_ + 1, close - p_ - 1)) + "\"");
                p_ = close + 1;
                return true;
            }
            case SHORT_CONSTANT_CODE:
                // A constant cut off by the end of the line adds no token and ends the line; the
                // tokens before it are kept.
                if (left < 1) {
                    line_error(_("Error on line %s: Incomplete data for short constant."));
                    return false;
                }
                tokens_.emplace_back(IntToken{decode_short_constant(at(b_, p_ + 1)), {}});
                p_ += 2;
                return true;
            case INT_CONSTANT_CODE:
                if (left < 2) {
                    line_error(_("Error on line %s: Incomplete data for int constant."));
                    return false;
                }
                tokens_.emplace_back(IntToken{decode_int_constant(at(b_, p_ + 1), at(b_, p_ + 2)), {}});
                p_ += 3;
                return true;
            // Stands for FLOAT_CONSTANT_CODE, the one code left of the four that both callers let
            // through. Another code added there needs a case of its own here.
            default:
                if (left < 5) {
                    line_error(_("Error on line %s: Incomplete data for float constant."));
                    return false;
                }
                // The exponent byte comes first, then the mantissa from its lowest byte up.
                tokens_.emplace_back(decode_float_constant(at(b_, p_ + 1), at(b_, p_ + 2), at(b_, p_ + 3),
                                                           at(b_, p_ + 4), at(b_, p_ + 5)));
                p_ += 6;
                return true;
        }
    }

    Bytes b_;
    std::int64_t line_;
    std::vector<std::string>& errors_;
    std::size_t p_ = 0;
    TokenList tokens_;
    // Never cleared: a comment lasts to the end of its line, whereas in_data_ ends at a colon.
    bool in_comment_ = false;
    bool in_data_ = false;
};

// Reports each line that starts a statement with a word the system keeps
// but does not carry out.
void report_unsupported_words(const std::vector<TolvanBasicLine>& lines, std::vector<std::string>& errors) {
    // Commands are looked up only as the first text of a statement, functions at every text token.
    // The first hit ends the line, so it is reported once however many such words it holds.
    for (const auto& line : lines) {
        bool command_start = true;
        for (const auto& token : line.tokens) {
            const auto* text = token_text(token);
            // A token without text is passed over and leaves command_start as it was.
            if (!text) continue;
            // A quoted colon is not mistaken for this one, since a literal's token keeps its
            // quotes.
            if (*text == ":") {
                command_start = true;
                continue;
            }
            if (bytes_text::is_space_only(*text)) continue;
            const std::string upper = to_upper(*text);
            bool report = false;
            if (command_start) {
                if (UNSUPPORTED_COMMANDS.contains(upper)) report = true;
                command_start = false;
            }
            if (report || UNSUPPORTED_FUNCTIONS.contains(upper)) {
                errors.push_back(format_message(_("Unsupported command on line %s"),
                                                std::vector<MessageArg>{*line.line_number}));
                break;
            }
        }
    }
}

}  // namespace

// A wrong ID or a short header gives an error and no lines. Damage further on gives an error too,
// but reading continues and the lines found are returned.
ParsedBasFile parse_bas_bytes(std::string_view file) {
    ParsedBasFile result;
    auto& errors = result.parsing_errors;
    if (file.empty() || at(file, 0) != BAS_FILE_ID) {
        std::string actual = "0x";
        // For an empty file the message shows a bare 0x, as there is no byte to print.
        if (!file.empty()) {
            static constexpr char hex[] = "0123456789ABCDEF";
            actual.push_back(hex[at(file, 0) >> 4]);
            actual.push_back(hex[at(file, 0) & 0xF]);
        }
        errors.push_back(format_message(
            _("Error: This is not a valid Tolvan BASIC file. Header ID byte is %(actual)s, expected 0xC2."),
            NamedArgs{{"actual", actual}}));
        return result;
    }
    if (file.size() < BAS_HEADER_SIZE) {
        errors.push_back(_("Error: Incomplete file header, cannot continue."));
        return result;
    }
    const std::size_t length = u16(file, 1);
    // substr stops at the end of the file, so a truncated program comes out shorter than its
    // stated length: a warning, after which the part that is there is read.
    Bytes data = file.substr(BAS_HEADER_SIZE, length);
    if (data.size() < length) errors.push_back(_("Warning: Unexpected end of file or corrupted data."));

    std::size_t offset = 0;
    // The subtraction is unsigned, so offset must not pass data.size(); it takes its value from
    // what record_extent returns. A tail too short for a record header ends the loop without a
    // message.
    while (data.size() - offset >= BAS_RECORD_HEADER_SIZE) {
        const std::size_t next_address = u16(data, offset);
        const auto number = static_cast<std::int64_t>(u16(data, offset + 2));
        // A next address of zero marks the end of the program; bytes after it are ignored.
        if (next_address == 0) break;
        const std::size_t s = offset + BAS_RECORD_HEADER_SIZE;
        // Where the next record starts, as an offset; addresses below the
        // base are implausible like any before s.
        const std::int64_t e = static_cast<std::int64_t>(next_address) - PROGRAM_RAM_BASE;
        // e may be negative or lie past the data, so it is not used as an index here but handed
        // over with the start and the size.
        const RecordExtent extent = record_extent([data](std::size_t i) { return at(data, i); }, s, e, data.size());
        if (!extent.terminated) {
            errors.push_back(format_message(_("Error on line %s: Missing terminating null byte."),
                                            std::vector<MessageArg>{number}));
        }
        const Bytes token_bytes = data.substr(s, extent.token_end - s);
        offset = extent.after;
        TokenList tokens = LineReader(token_bytes, number, errors).read();
        // The raw bytes are copied because token_bytes is a view into the caller's buffer, which
        // the result may outlive.
        result.lines_list.emplace_back(number, std::move(tokens), std::string(token_bytes));
    }
    // Runs after the loop, so these messages follow those about the file's structure and tokens
    // instead of mixing with them.
    report_unsupported_words(result.lines_list, errors);
    return result;
}

// Throws std::system_error, with the path, when opening or reading fails; what is wrong inside the
// file is told in parsing_errors.
ParsedBasFile parse_bas_file(const std::filesystem::path& filename) {
    const std::string name = filename.string();
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), name);
    // Closes the descriptor on every way out, a throw from read_up_to or the parser included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    // The header, then at most L bytes: nothing after the program is read.
    std::string bytes;
    // Appends to bytes: grows it by the wanted size, fills it, then trims it to what came. After a
    // short file its size is therefore the true count, which the checks below and in
    // parse_bas_bytes rely on.
    auto read_up_to = [&](std::size_t wanted) {
        const std::size_t start = bytes.size();
        bytes.resize(start + wanted);
        std::size_t got = 0;
        while (got < wanted) {
            const ssize_t n = ::read(fd, bytes.data() + start + got, wanted - got);
            if (n < 0) {
                // A signal interrupted the read before any byte came; it is simply tried again.
                if (errno == EINTR) continue;
                throw std::system_error(errno, std::generic_category(), name);
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(start + got);
    };
    read_up_to(BAS_HEADER_SIZE);
    // The length is used only under a complete header with the right ID. Otherwise the header
    // bytes alone go to the parser, which reports what is wrong with them.
    if (bytes.size() == BAS_HEADER_SIZE && at(bytes, 0) == BAS_FILE_ID) read_up_to(u16(bytes, 1));
    return parse_bas_bytes(bytes);
}

}  // namespace tolvan
