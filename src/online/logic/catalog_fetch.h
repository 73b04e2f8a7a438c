#pragma once
// The catalog's download: catalog.json fetched, parsed and sorted, on the
// loading thread of the catalog dialog.
#include <string>

#include "online/logic/catalog_json.h"
#include "platform/http_client.h"

namespace tolvan {

// 10 s to connect and 10 s without a byte; 16 MiB at most; https only;
// given up when `cancel` is set.
HttpOptions catalog_options(CancelToken cancel = nullptr);

// Any thread; touches no control and never throws. The records sorted by
// name (catalog_sort_collator), or the failure "Error loading the catalog:
// %s" with the client's, the reader's or the library's description. Once
// `cancel` is set the reading gives up too, within a few milliseconds, and
// the result is a failure without a description and without records.
CatalogLoad load_catalog(const HttpClient& client, const std::string& url, CancelToken cancel = nullptr);

}  // namespace tolvan
