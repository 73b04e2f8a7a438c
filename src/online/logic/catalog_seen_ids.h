#pragma once
// The programs new since the catalog was last listed: record identities,
// the stored list "catalog_last_seen_ids" and the notice that names them.
#include <optional>
#include <string>
#include <vector>

#include "online/logic/catalog_record.h"
#include "settings_store/default_settings.h"

namespace tolvan {

inline constexpr const char* CATALOG_SEEN_IDS_KEY = "catalog_last_seen_ids";

// The record's address trimmed; when that is empty its name trimmed; empty
// when both are (such a record takes no part).
std::string record_identity(const CatalogRecord& record);

// The stored identities: a value that is not a list counts as none, empty
// elements are left out, the others are taken by their text form.
std::vector<std::string> stored_seen_ids(const Settings& settings);

// The message for the new programs' names: 1, 2 to 4, or 5 and more; every
// name is listed, the last after "and".
std::string new_items_message(const std::vector<std::string>& names);

struct NewItemsCheck {
    // The identities of `records` without duplicates, in code-point order:
    // what is stored as seen.
    std::vector<std::string> seen_ids;
    // The notice, without "Press Enter."; none on a first opening (nothing
    // stored) and when nothing is new.
    std::optional<std::string> message;
};

// Compares the records' identities with the stored ones. The names are
// those of the records with a new identity, in list order, blank ones left
// out; when none has a name the new identities stand for them.
NewItemsCheck check_new_catalog_items(const std::vector<CatalogRecord>& records,
                                      const std::vector<std::string>& stored);

}  // namespace tolvan
