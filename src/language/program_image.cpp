/*
 * Converts between program lines and the linked line records that memory holds. Going out, each
 * line becomes token bytes, the sizes are checked against the end of memory, and only then are the
 * records laid out and poked. Coming back, the walk follows the next-line addresses and copies
 * each record's bytes, which are then decoded into lines. Memory can hold anything by the time it
 * is read, so the walk carries its own limits and gives an empty result for a damaged chain.
 */
#include "language/program_image.h"

#include <vector>

#include "language/bas_format.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/line_decoder.h"
#include "language/line_encoder.h"
#include "language/memory_map.h"
#include "language/record_extent.h"
#include "language/token_tables.h"

namespace tolvan {
namespace {

constexpr std::int64_t LAST_ADDRESS = MemoryMap::MEMORY_SIZE - 1;

// Low byte first, the order in which the image is written: bytes 1 and 2 read as 2 * 256 + 1 =
// 513. Both addresses must lie inside memory.
std::int64_t peek16(const MemoryMap& memory, std::int64_t address) {
    const std::int64_t low = memory.peek(address);
    const std::int64_t high = memory.peek(address + 1);
    return high * 256 + low;
}

}  // namespace

std::string line_token_bytes(const TolvanBasicLine& line) {
    // Raw bytes win over the tokens, so code that changes a line's tokens must also clear
    // raw_line, or the old bytes are stored.
    if (line.raw_line) return *line.raw_line;
    return tokenize_line_tokens_to_bytes(line.tokens);
}

std::string program_too_large_message() { return _("Program is too large to fit into memory map at address 257."); }

std::optional<std::size_t> first_record_past_memory(std::span<const std::size_t> token_byte_sizes) {
    std::int64_t end = PROGRAM_RAM_BASE + 2;  // the end marker
    for (std::size_t i = 0; i < token_byte_sizes.size(); ++i) {
        end += static_cast<std::int64_t>(token_byte_sizes[i] + BAS_RECORD_OVERHEAD);
        // `end` is one past the last byte used, so reaching exactly the memory size still fits. It
        // includes the end marker, so a record that fits itself is still reported when no room is
        // left for the marker.
        if (end > MemoryMap::MEMORY_SIZE) return i;
    }
    return std::nullopt;
}

std::string build_program_image(const std::map<std::int64_t, TolvanBasicLine>& lines) {
    // The token bytes are kept from this pass because the size check needs them all before layout
    // starts, and no line is then encoded twice.
    std::vector<std::pair<std::int64_t, std::string>> records;
    std::vector<std::size_t> sizes;
    records.reserve(lines.size());
    sizes.reserve(lines.size());
    std::size_t total = 2;  // the end marker
    for (const auto& [number, line] : lines) {
        records.emplace_back(number, line_token_bytes(line));
        sizes.push_back(records.back().second.size());
        total += sizes.back() + BAS_RECORD_OVERHEAD;
    }
    if (records.empty()) return {};
    // This tests whether a position was found, not its value: position 0 is a failure too.
    if (first_record_past_memory(sizes)) throw ValueError(program_too_large_message());

    std::string image;
    image.reserve(total);
    std::int64_t address = PROGRAM_RAM_BASE;
    for (const auto& [number, bytes] : records) {
        const std::int64_t next = address + static_cast<std::int64_t>(bytes.size() + BAS_RECORD_OVERHEAD);
        // The last record points at the end marker, which starts where the
        // next record would.
        image += le16(next);
        image += le16(number);
        image += bytes;
        image.push_back(static_cast<char>(BAS_LINE_TERMINATOR));
        address = next;
    }
    image.append(2, '\0');
    return image;
}

void store_program_image(MemoryMap& memory, const std::string& image) {
    std::int64_t address = PROGRAM_RAM_BASE;
    // Where char is signed, a byte such as F0 would reach poke as -16 without the unsigned step.
    for (char c : image) memory.poke(address++, static_cast<std::int64_t>(static_cast<unsigned char>(c)));
}

std::vector<ProgramRecord> read_program_image(const MemoryMap& memory) {
    const auto byte_at = [&memory](std::size_t address) {
        return static_cast<std::uint8_t>(memory.peek(static_cast<std::int64_t>(address)));
    };
    std::vector<ProgramRecord> records;
    std::vector<bool> visited(static_cast<std::size_t>(MemoryMap::MEMORY_SIZE), false);
    std::int64_t address = PROGRAM_RAM_BASE;
    std::int64_t bytes_read = 0;
    int safety_lines = 0;
    for (;;) {
        // The two reads below touch four bytes, so a start at 65532 ends exactly on 65535. The
        // test also keeps `address` inside `visited`.
        if (address > LAST_ADDRESS - 3) return records;
        const std::int64_t next = peek16(memory, address);
        const std::int64_t number = peek16(memory, address + 2);
        if (next == 0) return records;
        // A chain that comes back to a record it has read would go round for
        // ever: the image is damaged.
        if (visited[static_cast<std::size_t>(address)]) return {};
        visited[static_cast<std::size_t>(address)] = true;
        const auto token_start = static_cast<std::size_t>(address) + BAS_RECORD_HEADER_SIZE;
        const RecordExtent extent =
            record_extent(byte_at, token_start, next, static_cast<std::size_t>(MemoryMap::MEMORY_SIZE));
        // Records that overlap would have the walk read the same bytes over
        // and over: more than a whole image's worth means damage.
        bytes_read += static_cast<std::int64_t>(extent.after) - address;
        if (bytes_read > MAX_IMAGE_WALK_BYTES) return {};
        ProgramRecord record{number, {}};
        // The subtraction cannot wrap: a plausible next address is above token_start, and the scan
        // for a terminator begins there.
        record.bytes.reserve(extent.token_end - token_start);
        for (std::size_t pos = token_start; pos < extent.token_end; ++pos)
            record.bytes.push_back(static_cast<char>(byte_at(pos)));
        records.push_back(std::move(record));
        // The link is followed even when it was not plausible enough to set the record's end, so
        // it may lead backwards.
        address = next;
        if (++safety_lines > MAX_IMAGE_WALK_LINES) return {};
    }
}

// Keeping the record bytes as raw_line means line_token_bytes returns them unchanged when the
// image is built again, whatever the decoder made of them.
std::map<std::int64_t, TolvanBasicLine> lines_from_records(const std::vector<ProgramRecord>& records) {
    std::map<std::int64_t, TolvanBasicLine> lines;
    for (const ProgramRecord& r : records)
        lines.insert_or_assign(r.line_number,
                               TolvanBasicLine(r.line_number, detokenize_line_bytes_to_tokens(r.bytes), r.bytes));
    return lines;
}

}  // namespace tolvan
