#include "online/logic/catalog_fetch.h"

#include <exception>

#include "language/exception_text.h"
#include "online/logic/catalog_rows.h"

namespace tolvan {

HttpOptions catalog_options() {
    HttpOptions options;
    options.connect_timeout_ms = 10000;
    options.idle_timeout_s = 10;
    options.max_body = 16u * 1024 * 1024;
    options.https_only = true;
    return options;
}

CatalogLoad load_catalog(const HttpClient& client, const std::string& url) {
    CatalogLoad load;
    try {
        HttpResult result = client.get(url, catalog_options());
        if (!result.ok()) {
            load.error = catalog_loading_error(result.description());
            return load;
        }
        load = parse_catalog(result.body);
        if (!load.failed()) sort_catalog(load.records, catalog_sort_collator().get());
    } catch (const std::exception& e) {
        load.error = catalog_loading_error(exception_text(e));
    } catch (...) {
        load.error = catalog_loading_error(exception_text(std::current_exception()));
    }
    return load;
}

}  // namespace tolvan
