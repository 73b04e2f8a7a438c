#pragma once
// catalog.json as catalog records: the body decoded, parsed, and each
// usable element made a record, in the file's order.
#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/logic/catalog_record.h"

namespace tolvan {

// The catalog needs two levels (a list of objects); deeper nesting is
// refused before parsing, so a hostile catalog cannot make the reader and
// the values' text form recurse without end.
inline constexpr int CATALOG_MAX_NESTING = 32;

struct CatalogLoad {
    // Built before any failure (none when the download or the parsing failed).
    std::vector<CatalogRecord> records;
    // "Error loading the catalog: %s" filled in; none when loading worked.
    std::optional<std::string> error;

    bool failed() const { return error.has_value(); }
};

// "Error loading the catalog: %s" with the failure's description.
std::string catalog_loading_error(const std::string& description);

// The body as UTF-8, each invalid byte sequence U+FFFD. A leading byte-order
// mark is kept, so such a body fails to parse.
std::string catalog_text(std::string_view body);

// The records of a catalog body. A top level that is not a list gives no
// records and no error. An element is taken when it is an object with the
// key "name" and at least one of "url" and "file" (their values do not
// matter); every other element is skipped. Text that is no JSON fails with
// the reader's description. Once `cancel` is set, parsing gives up between
// records or within a few milliseconds of reading: a failure without a
// description and without records.
CatalogLoad parse_catalog(std::string_view body, const std::atomic<bool>* cancel = nullptr);

}  // namespace tolvan
