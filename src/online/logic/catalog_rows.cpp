/*
 * Builds the texts by which catalog rows are shown and spoken, and puts the records in order.
 * catalog_row_speech extends catalog_row_text, which takes its placeholders from fmt_author and
 * fmt_year. Sorting computes an order of indexes from the names alone and then moves the records
 * into it.
 */
#include "online/logic/catalog_rows.h"

#include <cstddef>

#include "window/logic/platform_helpers.h"
#include "dialogs/logic/program_listing.h"
#include "window/logic/blank_chars.h"
#include "language/lang.h"

namespace tolvan {

std::string fmt_author(const std::string& author) {
    return holds_only_blanks(author) ? _("unknown author") : author;
}

std::string fmt_year(const std::string& year) { return year == "0" ? _("unknown year") : year; }

std::string catalog_row_text(const CatalogRecord& record) {
    return record.name + ", " + fmt_author(record.author) + ", " + fmt_year(record.year);
}

bool has_instructions(const CatalogRecord& record) { return !holds_only_blanks(record.instructions); }

std::string instructions_address(const CatalogRecord& record) {
    return std::string(strip_blanks(record.instructions));
}

std::string catalog_row_speech(const CatalogRecord& record, bool with_hint) {
    std::string text = catalog_row_text(record);
    if (with_hint && has_instructions(record)) text += ". " + _("Press F2 for instructions");
    return text;
}

std::unique_ptr<icu::Collator> catalog_sort_collator() {
    if (!CZECH_LOCALE_OK()) return nullptr;
    if (auto czech = make_collator_for("cs")) return czech;
    return make_collator();
}

std::string shown_text(std::string_view text, std::size_t max_chars) {
    std::size_t chars = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        // A character starts at every byte that does not continue one.
        if ((static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) continue;
        // With max_chars 3, "abcd" is cut when "d" is reached and gives "abc" and the ellipsis,
        // while "abc" ends the loop and is returned whole. The cut lies at the start of a
        // character, so none is split.
        if (chars++ == max_chars) return std::string(text.substr(0, pos)) + "\u2026";
    }
    return std::string(text);
}

void sort_catalog(std::vector<CatalogRecord>& records, const icu::Collator* collator) {
    std::vector<std::string> names;
    names.reserve(records.size());
    for (const CatalogRecord& record : records) names.push_back(record.name);
    std::vector<CatalogRecord> sorted;
    sorted.reserve(records.size());
    // Records are moved, so the order must hold each index exactly once: a repeated one would
    // yield an emptied record, a missing one would lose its record.
    for (std::size_t index : file_sort_order(names, collator)) sorted.push_back(std::move(records[index]));
    records = std::move(sorted);
}

}  // namespace tolvan
