/*
 * Downloads the catalog body, has parse_catalog turn it into records and sorts them, with whatever
 * goes wrong on the way becoming the load's error text. The cancel flag is tested after the
 * download and again after the sort, so a cancel outweighs both an HTTP failure and a finished
 * list.
 */
#include "online/logic/catalog_fetch.h"

#include <exception>

#include "language/exception_text.h"
#include "online/logic/catalog_rows.h"
#include "settings_store/settings_file.h"

namespace tolvan {

HttpOptions catalog_options(CancelToken cancel) {
    HttpOptions options;
    options.cancel = std::move(cancel);
    options.connect_timeout_ms = 10000;
    options.idle_timeout_s = 10;
    // settings.json is sized for the seen identities of a catalog this large.
    options.max_body = MAX_CATALOG_BODY_BYTES;
    options.https_only = true;
    return options;
}

CatalogLoad load_catalog(const HttpClient& client, const std::string& url, CancelToken cancel) {
    CatalogLoad load;
    // Nobody waits for a cancelled load: nothing of it is handed on.
    const auto given_up = [&cancel] { return cancel && cancel->load(); };
    try {
        HttpResult result = client.get(url, catalog_options(cancel));
        if (given_up()) {
            // An emplaced empty string makes failed() true while leaving no text to show.
            load.error.emplace();
            return load;
        }
        if (!result.ok()) {
            load.error = catalog_loading_error(result.description());
            return load;
        }
        load = parse_catalog(result.body, cancel.get());
        // The collator is a temporary that lives to the end of this statement, so the raw pointer
        // stays valid throughout the sort.
        if (!load.failed()) sort_catalog(load.records, catalog_sort_collator().get());
        if (given_up()) {
            load = CatalogLoad{};
            load.error.emplace();
        }
    } catch (const std::exception& e) {
        load.error = catalog_loading_error(exception_text(e));
    } catch (...) {
        load.error = catalog_loading_error(exception_text(std::current_exception()));
    }
    return load;
}

}  // namespace tolvan
