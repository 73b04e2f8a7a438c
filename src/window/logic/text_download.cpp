/*
 * Fetches a text in one blocking step and hands on a single HttpResult, whose body is replaced by
 * the decoded text on success. The text for the viewer is made from that result in a separate
 * call, and only there is a message translated.
 */
#include "window/logic/text_download.h"

#include <vector>

#include "window/logic/text_decoding.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "window/logic/service_host.h"

namespace tolvan {

HttpOptions instruction_text_options() {
    HttpOptions options;
    options.connect_timeout_ms = 15000;
    options.idle_timeout_s = 15;
    options.max_body = 16u * 1024 * 1024;
    options.https_only = false;
    return options;
}

std::string instruction_text_address(std::string_view text_url, std::string_view service_host) {
    return resolve_catalog_address(text_url, base_url_prefix(service_host));
}

HttpResult fetch_instruction_text(const TextDownload& download) {
    HttpResult result = download.client->get(instruction_text_address(download.text_url, download.service_host),
                                             download.options);
    // Decoding comes first, because fix_newlines looks at single bytes and would damage UTF-16. A
    // failed result passes through unchanged.
    if (result.ok()) result.body = fix_newlines(detect_and_decode_text(result.body));
    return result;
}

std::string instruction_text_shown(const HttpResult& result) {
    if (result.ok()) return result.body;
    return format_message(_("Error loading file: %s"), std::vector<MessageArg>{result.description()});
}

}  // namespace tolvan
