#pragma once
// The text viewer's download of an instruction text: where a name is
// fetched from, with which limits, and what the viewer shows for the result.
#include <memory>
#include <string>
#include <string_view>

#include "platform/http_client.h"

namespace tolvan {

// Everything the download thread needs, copied to it; the opener fills it
// from the window's online services (their client and host).
struct TextDownload {
    // A full "http://" or "https://" address, or a name below the service
    // host's programs folder.
    std::string text_url;
    // Not null.
    std::shared_ptr<const HttpClient> client;
    std::string service_host;
    HttpOptions options;
};

// 15 s to connect and 15 s without a byte; 16 MiB at most; http allowed
// (instruction texts may live on any server).
HttpOptions instruction_text_options();

// Trimmed; a full address in any letter case as it stands, any other name
// after the host's programs folder without its leading "/" characters.
std::string instruction_text_address(std::string_view text_url, std::string_view service_host);

// Any thread; touches no control and no message catalog. On success the
// body is the decoded text with its line ends fixed.
HttpResult fetch_instruction_text(const TextDownload& download);

// The text the viewer shows for a result: the text, or "Error loading
// file: %s" with the failure's description.
std::string instruction_text_shown(const HttpResult& result);

}  // namespace tolvan
