#include "language/memory_map.h"

#include <unicode/uchar.h>

#include <charconv>
#include <exception>
#include <optional>
#include <string_view>

#include "language/atomic_file.h"
#include "language/errors.h"
#include "language/exception_text.h"
#include "language/file_backup.h"
#include "language/file_bytes.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"

namespace tolvan {

namespace {

ValueError address_error() { return ValueError(_("The address must be an integer in the range 0-65535.")); }
// This message has no full stop.
ValueError value_error() { return ValueError(_("The value must be an integer in the range 0-255")); }

// A ram.dat this large is no memory file; a full one is under 1 MB.
constexpr std::size_t MAX_RAM_DAT_BYTES = std::size_t{64} << 20;
// Nesting this deep inside a member value is hostile input.
constexpr int MAX_JSON_DEPTH = 512;

// ---- The ram.dat reader -------------------------------------------------
//
// Reads one JSON document whose top level is an object. Member names must
// read as whole numbers (else the whole file is rejected); a member whose
// address lies outside 0-65535 or whose value is not an integer from 0 to
// 255 is dropped. A later member for the same address replaces the value
// and keeps the place of the first, like a store.

struct RawMember {
    std::int64_t address;  // -1: out of range, dropped
    std::optional<std::uint8_t> value;
};

class JsonReader {
public:
    explicit JsonReader(std::string_view text) : s_(text) {}

    // False when the text is not a JSON object with whole-number names.
    bool read_object(std::vector<RawMember>& members) {
        skip_ws();
        if (!eat('{')) return false;
        skip_ws();
        if (eat('}')) return at_end_after_ws();
        for (;;) {
            skip_ws();
            std::string name;
            if (!read_string(name)) return false;
            auto address = whole_number_address(name);
            if (!address) return false;
            skip_ws();
            if (!eat(':')) return false;
            skip_ws();
            std::optional<std::uint8_t> value;
            if (!read_member_value(value)) return false;
            members.push_back({*address, value});
            skip_ws();
            if (eat(',')) continue;
            if (eat('}')) return at_end_after_ws();
            return false;
        }
    }

private:
    bool at_end() const { return i_ >= s_.size(); }
    char peek() const { return at_end() ? '\0' : s_[i_]; }
    bool eat(char c) {
        if (!at_end() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool eat_word(std::string_view w) {
        if (s_.substr(i_, w.size()) == w) {
            i_ += w.size();
            return true;
        }
        return false;
    }
    void skip_ws() {
        while (!at_end() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }
    bool at_end_after_ws() {
        skip_ws();
        return at_end();
    }
    static bool is_digit(char c) { return c >= '0' && c <= '9'; }

    bool read_hex4(char32_t& out) {
        if (s_.size() - i_ < 4) return false;
        out = 0;
        for (int k = 0; k < 4; ++k) {
            char c = s_[i_++];
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return false;
            out = out * 16 + static_cast<char32_t>(d);
        }
        return true;
    }

    // A JSON string; control characters must be escaped. The file bytes
    // were checked as UTF-8 before, so other bytes are copied as they are.
    bool read_string(std::string& out) {
        if (!eat('"')) return false;
        while (!at_end()) {
            char c = s_[i_++];
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (at_end()) return false;
            char e = s_[i_++];
            switch (e) {
                case '"': out.push_back('"'); break;
                case '\\': out.push_back('\\'); break;
                case '/': out.push_back('/'); break;
                case 'b': out.push_back('\b'); break;
                case 'f': out.push_back('\f'); break;
                case 'n': out.push_back('\n'); break;
                case 'r': out.push_back('\r'); break;
                case 't': out.push_back('\t'); break;
                case 'u': {
                    char32_t cp;
                    if (!read_hex4(cp)) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF && s_.substr(i_, 2) == "\\u") {
                        std::size_t save = i_;
                        i_ += 2;
                        char32_t low;
                        if (read_hex4(low) && low >= 0xDC00 && low <= 0xDFFF) {
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        } else {
                            i_ = save;
                        }
                    }
                    // A lone surrogate is no character of a name or a value
                    // we use; it stands in as U+FFFD.
                    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
                    append_utf8(out, cp);
                    break;
                }
                default: return false;
            }
        }
        return false;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?; `integral` tells
    // whether it had neither fraction nor exponent.
    bool read_number(std::string_view& text, bool& integral) {
        const std::size_t start = i_;
        if (!read_number_at(integral)) {
            i_ = start;
            return false;
        }
        text = s_.substr(start, i_ - start);
        return true;
    }

    bool read_number_at(bool& integral) {
        eat('-');
        if (eat('0')) {
        } else if (!at_end() && s_[i_] >= '1' && s_[i_] <= '9') {
            while (!at_end() && is_digit(s_[i_])) ++i_;
        } else {
            return false;
        }
        integral = true;
        if (eat('.')) {
            integral = false;
            if (at_end() || !is_digit(s_[i_])) return false;
            while (!at_end() && is_digit(s_[i_])) ++i_;
        }
        if (peek() == 'e' || peek() == 'E') {
            integral = false;
            ++i_;
            if (!eat('+')) eat('-');
            if (at_end() || !is_digit(s_[i_])) return false;
            while (!at_end() && is_digit(s_[i_])) ++i_;
        }
        return true;
    }

    // The value of a member: a byte when it is an integer from 0 to 255.
    bool read_member_value(std::optional<std::uint8_t>& byte) {
        const char c = peek();
        if (c == '-' || is_digit(c)) {
            std::string_view text;
            bool integral = false;
            if (!read_number(text, integral)) {
                // -Infinity, the one other value that starts with a minus
                return eat_word("-Infinity");
            }
            if (integral) {
                if (text == "-0") {
                    byte = 0;
                } else if (text.front() != '-' && text.size() <= 3) {
                    int v = 0;
                    std::from_chars(text.data(), text.data() + text.size(), v);
                    if (v <= 255) byte = static_cast<std::uint8_t>(v);
                }
            }
            return true;
        }
        return skip_value(0);
    }

    bool skip_value(int depth) {
        if (depth > MAX_JSON_DEPTH) return false;
        const char c = peek();
        if (c == '"') {
            std::string ignored;
            return read_string(ignored);
        }
        if (c == '-' || is_digit(c)) {
            std::string_view text;
            bool integral;
            return read_number(text, integral) || eat_word("-Infinity");
        }
        if (c == '{') {
            ++i_;
            skip_ws();
            if (eat('}')) return true;
            for (;;) {
                skip_ws();
                std::string ignored;
                if (!read_string(ignored)) return false;
                skip_ws();
                if (!eat(':')) return false;
                skip_ws();
                if (!skip_value(depth + 1)) return false;
                skip_ws();
                if (eat(',')) continue;
                return eat('}');
            }
        }
        if (c == '[') {
            ++i_;
            skip_ws();
            if (eat(']')) return true;
            for (;;) {
                skip_ws();
                if (!skip_value(depth + 1)) return false;
                skip_ws();
                if (eat(',')) continue;
                return eat(']');
            }
        }
        return eat_word("true") || eat_word("false") || eat_word("null") || eat_word("NaN") ||
               eat_word("Infinity");
    }

    // White space around a whole number, as a hand-edited file may have it.
    static bool is_name_space(char32_t c) {
        return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 ||
               c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
               c == 0x205F || c == 0x3000;
    }

    static std::vector<char32_t> to_code_points(std::string_view s) {
        std::vector<char32_t> out;
        for (std::size_t i = 0; i < s.size();) {
            auto b0 = static_cast<unsigned char>(s[i]);
            int len = b0 < 0x80 ? 1 : b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
            char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
            for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
            out.push_back(cp);
            i += static_cast<std::size_t>(len);
        }
        return out;
    }

    // A member name read as a decimal whole number: white space around it,
    // a sign, decimal digits of any script, single underscores between
    // digits. -1 for a whole number outside 0-65535; none when the name is
    // no whole number.
    static std::optional<std::int64_t> whole_number_address(std::string_view name) {
        auto cps = to_code_points(name);
        std::size_t b = 0, e = cps.size();
        while (b < e && is_name_space(cps[b])) ++b;
        while (e > b && is_name_space(cps[e - 1])) --e;
        bool negative = false;
        if (b < e && (cps[b] == '+' || cps[b] == '-')) negative = cps[b++] == '-';
        if (b == e) return std::nullopt;
        std::int64_t value = 0;
        bool big = false;
        bool last_was_digit = false;
        for (std::size_t k = b; k < e; ++k) {
            if (cps[k] == '_') {
                if (!last_was_digit || k + 1 == e) return std::nullopt;
                last_was_digit = false;
                continue;
            }
            const auto ch = static_cast<UChar32>(cps[k]);
            if (u_charType(ch) != U_DECIMAL_DIGIT_NUMBER) return std::nullopt;
            const int d = u_charDigitValue(ch);
            if (d < 0 || d > 9) return std::nullopt;
            if (!big) {
                value = value * 10 + d;
                if (value >= MemoryMap::MEMORY_SIZE) big = true;
            }
            last_was_digit = true;
        }
        if (big || (negative && value != 0)) return -1;
        return value;
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

}  // namespace

MemoryMap::MemoryMap(std::filesystem::path filename, ErrorReporter report_error)
    : filename_(std::move(filename)), report_error_(std::move(report_error)) {
    load();
}

void MemoryMap::set_error_reporter(ErrorReporter report_error) {
    std::lock_guard lock(mutex_);
    report_error_ = std::move(report_error);
}

void MemoryMap::store_locked(std::uint16_t address, std::uint8_t value) {
    if (!present_.test(address)) {
        present_.set(address);
        order_.push_back(address);
    }
    value_[address] = value;
}

void MemoryMap::poke_checked(std::int64_t address, std::int64_t value) {
    if (address < 0 || address >= MEMORY_SIZE) throw address_error();
    if (value < 0 || value > 255) throw value_error();
    std::lock_guard lock(mutex_);
    store_locked(static_cast<std::uint16_t>(address), static_cast<std::uint8_t>(value));
}

std::int64_t MemoryMap::peek_checked(std::int64_t address) const {
    if (address < 0 || address >= MEMORY_SIZE) throw address_error();
    std::lock_guard lock(mutex_);
    return value_[static_cast<std::size_t>(address)];
}

void MemoryMap::poke(const BasicValue& address, const BasicValue& value) {
    const auto* a = std::get_if<std::int64_t>(&address);
    if (!a) throw address_error();
    const auto* v = std::get_if<std::int64_t>(&value);
    if (*a < 0 || *a >= MEMORY_SIZE) throw address_error();
    if (!v) throw value_error();
    poke_checked(*a, *v);
}

std::int64_t MemoryMap::peek(const BasicValue& address) const {
    const auto* a = std::get_if<std::int64_t>(&address);
    if (!a) throw address_error();
    return peek_checked(*a);
}

void MemoryMap::clear() {
    std::lock_guard lock(mutex_);
    present_.reset();
    order_.clear();
    value_.fill(0);
}

std::vector<std::pair<std::uint16_t, std::uint8_t>> MemoryMap::entries() const {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<std::uint16_t, std::uint8_t>> out;
    out.reserve(order_.size());
    for (auto a : order_) out.emplace_back(a, value_[a]);
    return out;
}

std::size_t MemoryMap::size() const {
    std::lock_guard lock(mutex_);
    return order_.size();
}

std::string MemoryMap::to_ram_dat_text() const {
    const auto cells = entries();
    std::string out = "{";
    bool first = true;
    char buf[16];
    for (const auto& [address, value] : cells) {
        if (address > SAVED_ADDRESS_LIMIT) continue;
        if (!first) out += ", ";
        first = false;
        out += '"';
        out.append(buf, std::to_chars(buf, buf + sizeof buf, address).ptr);
        out += "\": ";
        out.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
    }
    out += '}';
    return out;
}

void MemoryMap::save() const {
    ErrorReporter report;
    {
        std::lock_guard lock(mutex_);
        report = report_error_;
    }
    try {
        write_file_atomically(filename_, to_ram_dat_text());
    } catch (const std::exception& e) {
        if (report) {
            try {
                report(format_message(_("Memory saving error: %s"), std::vector<MessageArg>{exception_text(e)}));
            } catch (...) {
                // The reporter is the only way out; nothing more can be done.
            }
        }
    } catch (...) {
    }
}

void MemoryMap::load() {
    std::error_code ec;
    // A missing file (or anything but a file) is an empty memory, and there
    // is nothing of the user's to keep.
    if (!std::filesystem::is_regular_file(filename_, ec)) {
        clear();
        return;
    }
    std::optional<std::string> text;
    bool ok = false;
    try {
        text = read_file_bytes(filename_, MAX_RAM_DAT_BYTES);
        ok = load_bytes(*text);
    } catch (...) {
        ok = false;
    }
    if (ok) return;
    // The next save would write over what the file holds.
    keep_damaged_file(filename_, text);
    clear();
}

bool MemoryMap::load_bytes(std::string_view bytes) {
    std::vector<RawMember> members;
    const bool ok = is_valid_utf8(bytes) && JsonReader(bytes).read_object(members);

    std::lock_guard lock(mutex_);
    present_.reset();
    order_.clear();
    value_.fill(0);
    if (!ok) return false;
    // Dictionary semantics first (a later member replaces the value, the
    // first keeps the place), then the cells whose value is a byte. The
    // last values wait in the cleared cells, so the work follows the
    // members, not the size of memory.
    std::vector<std::uint16_t> first_order;
    std::bitset<MEMORY_SIZE> seen;
    std::bitset<MEMORY_SIZE> last_is_byte;
    for (const auto& m : members) {
        if (m.address < 0) continue;
        const auto a = static_cast<std::uint16_t>(m.address);
        if (!seen.test(a)) {
            seen.set(a);
            first_order.push_back(a);
        }
        last_is_byte.set(a, m.value.has_value());
        value_[a] = m.value.value_or(0);
    }
    for (auto a : first_order) {
        if (last_is_byte.test(a)) store_locked(a, value_[a]);
    }
    return true;
}

}  // namespace tolvan
