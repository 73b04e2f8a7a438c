#pragma once
// One program of the online catalog, as the catalog dialog lists it and the
// catalog command downloads it.
#include <string>

namespace tolvan {

// Each field is the text form of its catalog.json value (a text as it is,
// an integer as its digits, other values as compact JSON). A value that the
// catalog counts as empty (null, false, zero, an empty text, list or
// object) is the empty text; only a year of zero keeps "0", which is shown
// as "unknown year".
struct CatalogRecord {
    std::string name;
    std::string author;
    std::string year;
    // The "url" value, or the "file" value when "url" is missing or empty.
    std::string url;
    std::string instructions;

    bool operator==(const CatalogRecord&) const = default;
};

}  // namespace tolvan
