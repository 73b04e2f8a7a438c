/*
 * Picks the host and joins addresses by plain concatenation, so a path must bring its own leading
 * slash. The environment is read on each call of service_host. Catalog names are trimmed first,
 * then kept whole or put after the prefix, and both ways end in the same percent encoding.
 */
#include "window/logic/service_host.h"

#include <cstdlib>

#include "language/unicode_text.h"

#ifndef TOLVAN_SERVICE_HOST
#define TOLVAN_SERVICE_HOST "tolvan-basic.invalid"
#endif

namespace tolvan {

namespace {

// Only `text` is folded, and only A to Z, so `prefix` must be given in lower case.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::string default_service_host() { return TOLVAN_SERVICE_HOST; }

std::string service_host() {
    if (const char* env = std::getenv("TOLVAN_SERVICE_HOST")) {
        const std::string_view host = strip_space(env);
        if (!host.empty()) return std::string(host);
    }
    return default_service_host();
}

std::string service_address(std::string_view host, std::string_view path) {
    std::string address = "https://";
    address += host;
    address += path;
    return address;
}

std::string base_url_prefix(std::string_view host) { return service_address(host, PROGRAMS_PATH); }

std::string percent_encode_unsafe(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        // "%" is kept, so a name that is encoded already is not encoded twice. "Č" is 0xC4 0x8C in
        // UTF-8 and becomes "%C4%8C".
        if (b <= 0x20 || b >= 0x7F) {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0x0F];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string resolve_catalog_address(std::string_view name, std::string_view prefix) {
    std::string_view trimmed = strip_space(name);
    if (starts_with_ignoring_case(trimmed, "http://") || starts_with_ignoring_case(trimmed, "https://")) {
        return percent_encode_unsafe(trimmed);
    }
    while (!trimmed.empty() && trimmed.front() == '/') trimmed.remove_prefix(1);
    // The prefix is not encoded, only the name: "/a b.txt" gives the prefix and "a%20b.txt".
    return std::string(prefix) + percent_encode_unsafe(trimmed);
}

}  // namespace tolvan
