#pragma once
// How the catalog dialog shows, speaks and orders its records.
#include <unicode/coll.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "online/logic/catalog_record.h"

namespace tolvan {

// The Author column: "unknown author" for an author of blanks only (or
// none); otherwise the author as it is, blanks kept.
std::string fmt_author(const std::string& author);
// The Year column: "unknown year" for "0"; otherwise the year as it is
// (the empty text for none).
std::string fmt_year(const std::string& year);

// Name, author and year joined by ", " (an empty year leaves the text
// ending in ", ").
std::string catalog_row_text(const CatalogRecord& record);
// True when the record's instructions hold more than blanks, so that F2
// opens something; the hint and the status line promise only then.
bool has_instructions(const CatalogRecord& record);
// The instructions' address with blanks trimmed from both ends.
std::string instructions_address(const CatalogRecord& record);
// The row text, and with `with_hint` for a record with instructions
// ". Press F2 for instructions".
std::string catalog_row_speech(const CatalogRecord& record, bool with_hint);

// What a row of the list shows of a column's text, and what the new-items
// box shows of its message: a control lays out its whole text each time it
// is drawn or measured, and a catalog may name a program with a megabyte.
inline constexpr std::size_t CATALOG_CELL_CHARS = 256;
inline constexpr std::size_t CATALOG_BOX_CHARS = 2000;

// The text as a control shows it: whole when it has at most `max_chars`
// characters, else its first `max_chars` characters and "…". Speech keeps
// the whole text.
std::string shown_text(std::string_view text, std::size_t max_chars);

// The collator the catalog sorts by: Czech's, else the user's locale's; none
// when no collation locale could be chosen at start-up (the fold of
// file_sort_key then orders the names).
std::unique_ptr<icu::Collator> catalog_sort_collator();
// Sorts stably by the names' keys under `collator` (file_sort_key).
void sort_catalog(std::vector<CatalogRecord>& records, const icu::Collator* collator);

}  // namespace tolvan
