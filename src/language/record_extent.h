#pragma once
// Where a line record's token bytes end, decided alike for a .bas file and
// for the program image in memory, so that a line read from either is the
// same line. The next-line address decides when it is plausible; otherwise
// the first 00 that is not part of an encoded number ends the line (0 and
// 0.5 carry zero bytes in their encoded forms).
//
// Positions are those of the caller: offsets into a file's program data, or
// addresses in memory. `byte_at(position)` reads one byte.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "language/bas_format.h"

namespace tolvan {

struct RecordExtent {
    std::size_t token_end = 0;  // first position after the token bytes
    std::size_t after = 0;      // where the record ends, its terminator included
    bool terminated = false;    // a 00 stands at token_end
};

// The bytes an encoded number's code is followed by; 0 for other bytes.
constexpr std::size_t constant_payload_size(std::uint8_t code) {
    switch (code) {
        case SHORT_CONSTANT_CODE: return 1;
        case INT_CONSTANT_CODE: return 2;
        case FLOAT_CONSTANT_CODE: return 5;
        default: return 0;
    }
}

// The first 00 in [from, limit) outside an encoded number's data bytes, read
// the way the line decoder reads: after REM the bytes are comment text,
// inside quotes string text, and inside DATA the keyword codes (REM among
// them) are characters of the items.
template <class ByteAt>
std::optional<std::size_t> find_line_terminator(const ByteAt& byte_at, std::size_t from, std::size_t limit) {
    bool comment = false;
    bool quoted = false;
    bool data = false;
    for (std::size_t p = from; p < limit;) {
        const std::uint8_t b = byte_at(p);
        if (b == BAS_LINE_TERMINATOR) return p;
        ++p;
        if (comment) continue;
        if (quoted) {
            if (b == QUOTE_BYTE) quoted = false;
            continue;
        }
        if (b == QUOTE_BYTE) {
            quoted = true;
        } else if (const std::size_t payload = constant_payload_size(b)) {
            if (limit - p < payload) return std::nullopt;
            p += payload;
        } else if (data) {
            if (b == COLON_BYTE) data = false;
        } else if (b == REM_CODE) {
            comment = true;
        } else if (b == DATA_CODE) {
            data = true;
        }
    }
    return std::nullopt;
}

// The extent of the record whose token bytes start at `token_start`, whose
// next-line address says the next record starts at `expected_next`, in data
// that ends at `limit`. A plausible address (after the token start, not past
// the limit) puts the terminator just before it; otherwise the scan above
// finds it, and without one the record runs to the limit.
template <class ByteAt>
RecordExtent record_extent(const ByteAt& byte_at, std::size_t token_start, std::int64_t expected_next,
                           std::size_t limit) {
    if (expected_next > static_cast<std::int64_t>(token_start) && expected_next <= static_cast<std::int64_t>(limit)) {
        const auto end = static_cast<std::size_t>(expected_next);
        return {end - 1, end, byte_at(end - 1) == BAS_LINE_TERMINATOR};
    }
    if (const auto z = find_line_terminator(byte_at, token_start, limit)) return {*z, *z + 1, true};
    return {limit, limit, false};
}

}  // namespace tolvan
