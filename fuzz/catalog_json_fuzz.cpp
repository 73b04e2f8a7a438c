// Any catalog body from the service host: reading never fails but with the
// reader's message, and the new-items check over its records is
// silent at a first opening and stores the same set again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "online/logic/catalog_json.h"
#include "online/logic/catalog_seen_ids.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const tolvan::CatalogLoad load = tolvan::parse_catalog(body);
    if (load.failed() && load.error->empty()) __builtin_trap();
    for (const tolvan::CatalogRecord& record : load.records) (void)tolvan::record_identity(record);
    const tolvan::NewItemsCheck first = tolvan::check_new_catalog_items(load.records, {});
    if (first.message) __builtin_trap();  // a first opening says nothing
    if (!first.seen_ids.empty()) {
        const tolvan::NewItemsCheck again =
            tolvan::check_new_catalog_items(load.records, {first.seen_ids.begin(), first.seen_ids.begin() + 1});
        if (again.seen_ids != first.seen_ids) __builtin_trap();
    }
    return 0;
}
