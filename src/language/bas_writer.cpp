/*
 * Lays a program out as a tokenized file. Both serializers build the linked records and the zero
 * end marker in one string, then file_of puts the id byte and the length in front. The record
 * version has each body finished and can compute addresses as it goes, while the line version
 * encodes first and fills the addresses in afterwards.
 */
#include "language/bas_writer.h"

#include "language/bas_format.h"
#include "language/line_encoder.h"

namespace tolvan {
namespace {

std::string file_of(const std::string& program_data) {
    std::string file;
    file.reserve(program_data.size() + BAS_HEADER_SIZE + BAS_PADDING_BLOCK);
    file.push_back(static_cast<char>(BAS_FILE_ID));
    // The length covers the end marker but no padding, so padding may only be appended after this
    // function returns. More than 65535 bytes make le16 throw.
    file += le16(static_cast<std::int64_t>(program_data.size()));
    file += program_data;
    return file;
}

}  // namespace

std::string tokenize_line_tokens(const TokenList& tokens) { return encode_line_tokens(tokens, false); }

std::string serialize_tokenized_program_lines(const std::vector<ProgramRecord>& records) {
    std::vector<std::string> bodies;
    bodies.reserve(records.size());
    for (const ProgramRecord& r : records) {
        std::string body = le16(r.line_number);
        body += r.bytes;
        body.push_back(static_cast<char>(BAS_LINE_TERMINATOR));
        bodies.push_back(std::move(body));
    }
    std::string program_data;
    std::int64_t address = PROGRAM_RAM_BASE;
    for (const std::string& body : bodies) {
        // The stored address is that of the following record, so the two address bytes count as
        // well: 2 token bytes make a body of 5 and move the address by 7.
        address += static_cast<std::int64_t>(body.size()) + 2;
        program_data += le16(address);
        program_data += body;
    }
    program_data.append(2, '\0');
    std::string file = file_of(program_data);
    // With no records the file has 5 bytes and gets 123 of padding.
    if (file.size() % BAS_PADDING_BLOCK != 0)
        file.append(BAS_PADDING_BLOCK - file.size() % BAS_PADDING_BLOCK, static_cast<char>(BAS_PADDING_BYTE));
    return file;
}

std::string serialize_program_lines(const std::map<std::int64_t, TolvanBasicLine>& lines) {
    if (lines.empty()) return file_of({});
    std::string program_data;
    std::vector<std::size_t> record_offsets;
    for (const auto& [number, line] : lines) {
        record_offsets.push_back(program_data.size());
        program_data.append(2, '\0');  // next-line address, filled below
        program_data += le16(number);
        program_data += tokenize_line_tokens(line.tokens);
        program_data.push_back(static_cast<char>(BAS_LINE_TERMINATOR));
    }
    const std::int64_t end_marker = PROGRAM_RAM_BASE + static_cast<std::int64_t>(program_data.size());
    for (std::size_t i = 0; i < record_offsets.size(); ++i) {
        const std::int64_t next = i + 1 < record_offsets.size()
                                      ? PROGRAM_RAM_BASE + static_cast<std::int64_t>(record_offsets[i + 1])
                                      : end_marker;
        // Two bytes replace two, so the offsets noted for later records stay right.
        program_data.replace(record_offsets[i], 2, le16(next));
    }
    program_data.append(4, '\0');
    return file_of(program_data);
}

}  // namespace tolvan
