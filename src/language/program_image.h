#pragma once
// The program image: the stored program laid out in the emulated memory
// from PROGRAM_RAM_BASE as the line records of the tokenized format, so
// that a program can PEEK and POKE its own text.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "language/token.h"
#include "language/token_tables.h"

namespace tolvan {

class MemoryMap;

// One line record found in memory: its number and its token bytes (without
// the record header and the terminating zero).
struct ProgramRecord {
    std::int64_t line_number = 0;
    std::string bytes;
    bool operator==(const ProgramRecord&) const = default;
};

// A walk that counts more lines than this gives up.
inline constexpr int MAX_IMAGE_WALK_LINES = 50000;
// Nor does a walk read more record bytes than the largest image holds, from
// the base to the end of the 64 KB memory (records that overlap would read
// the same bytes again).
inline constexpr std::int64_t MAX_IMAGE_WALK_BYTES = 65536 - PROGRAM_RAM_BASE;

// The token bytes a line is stored with: its raw bytes when it has them
// (read from a file or from the image), else the line encoder's.
std::string line_token_bytes(const TolvanBasicLine& line);

// What the image writer says of a program whose image would pass the end
// of memory.
std::string program_too_large_message();

// Records of lines whose token bytes have these sizes, laid out in this
// order from PROGRAM_RAM_BASE with the end marker after them: the position
// of the first one that takes the image past address 65535, none when the
// whole image fits. The image writer refuses by this rule, and the program
// checker reports by it.
std::optional<std::size_t> first_record_past_memory(std::span<const std::size_t> token_byte_sizes);

// The image of the lines in ascending line-number order: the records and
// the two-byte end marker, to be stored from PROGRAM_RAM_BASE. An empty
// result for no lines. ValueError (program_too_large_message) when
// first_record_past_memory finds a record past the end of memory,
// OverflowError for a line number outside 0-65535; both before anything is
// built.
std::string build_program_image(const std::map<std::int64_t, TolvanBasicLine>& lines);

// Stores an image built by build_program_image, byte by byte upwards.
void store_program_image(MemoryMap& memory, const std::string& image);

// The records found in memory from PROGRAM_RAM_BASE, in chain order. A
// record's bytes end where the file reader would end them (record_extent.h);
// the walk goes on at its next-line address and ends at a zero one or above
// address 65532. A chain that comes back to a record already read, counts
// more than MAX_IMAGE_WALK_LINES lines or reads more than
// MAX_IMAGE_WALK_BYTES is damaged: the result is then empty.
std::vector<ProgramRecord> read_program_image(const MemoryMap& memory);

// Program lines rebuilt from records: decoded tokens, the record bytes as
// raw_line; a number met twice keeps the later record.
std::map<std::int64_t, TolvanBasicLine> lines_from_records(const std::vector<ProgramRecord>& records);

}  // namespace tolvan
