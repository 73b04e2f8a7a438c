// The interpreter's side of the program image: installing a program,
// writing its image, reading it back after a POKE changed it, and the
// bytes of a .bas file.
#include "engine/interpreter.h"
#include "language/bas_writer.h"
#include "language/memory_map.h"
#include "language/program_image.h"
#include "language/token_tables.h"

namespace tolvan {

namespace {

void store_image(TolvanInterpreter& in, const std::string& image) {
    store_program_image(*in.memory_map, image);
    in.program_ram_valid = true;
    in.program_ram_dirty = false;
    in.program_ram_end_exclusive = PROGRAM_RAM_BASE + static_cast<std::int64_t>(image.size());
}

}  // namespace

void TolvanInterpreter::load_program(const std::vector<TolvanBasicLine>& lines) {
    std::map<std::int64_t, TolvanBasicLine> installed;
    for (const TolvanBasicLine& line : lines)
        if (line.line_number) installed.insert_or_assign(*line.line_number, line);
    // All or nothing: the image is built before anything changes, so a
    // program that does not fit leaves the old program, its DATA and its
    // image in place (and SAVE keeps writing the program that runs).
    const std::string image = memory_map ? build_program_image(installed) : std::string();
    program_lines = std::move(installed);
    data_values.clear();
    data_pointer = 0;
    preprocess_data_statements();
    if (!image.empty()) store_image(*this, image);
}

void TolvanInterpreter::sync_program_to_memory_map() {
    if (!memory_map || program_lines.empty()) return;
    std::string image;
    try {
        image = build_program_image(program_lines);
    } catch (...) {
        // The program has changed and its image cannot: what memory holds is
        // an earlier program, which SAVE must not take for this one.
        program_ram_valid = false;
        throw;
    }
    if (!image.empty()) store_image(*this, image);
}

bool TolvanInterpreter::is_program_ram_address(std::int64_t address) const {
    return program_ram_end_exclusive && address >= PROGRAM_RAM_BASE && address < *program_ram_end_exclusive;
}

std::int64_t TolvanInterpreter::peek16(std::int64_t addr) const {
    if (!memory_map) return 0;
    const std::int64_t low = memory_map->peek(addr);
    const std::int64_t high = memory_map->peek(addr + 1);
    return high * 256 + low;
}

std::vector<std::pair<std::int64_t, std::string>> TolvanInterpreter::read_tokenized_program_from_memory() const {
    std::vector<std::pair<std::int64_t, std::string>> out;
    if (!memory_map) return out;
    for (ProgramRecord& r : read_program_image(*memory_map)) out.emplace_back(r.line_number, std::move(r.bytes));
    return out;
}

bool TolvanInterpreter::refresh_program_lines_from_memory_if_needed(bool update_editor) {
    if (!program_ram_valid || !program_ram_dirty || !memory_map) return false;
    const std::vector<ProgramRecord> records = read_program_image(*memory_map);
    if (records.empty()) return false;
    program_lines = lines_from_records(records);
    data_values.clear();
    data_pointer = 0;
    preprocess_data_statements();
    program_ram_dirty = false;
    if (update_editor && update_editor_callback) {
        try {
            update_editor_callback();
        } catch (...) {
            // The editor's trouble does not undo the read-back.
        }
    }
    return true;
}

std::string TolvanInterpreter::serialize_program() const {
    if (program_ram_valid && memory_map) {
        std::vector<ProgramRecord> records;
        try {
            records = read_program_image(*memory_map);
        } catch (...) {
            records.clear();
        }
        if (!records.empty()) return serialize_tokenized_program_lines(records);
    }
    return serialize_program_lines(program_lines);
}

}  // namespace tolvan
