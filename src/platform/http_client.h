#pragma once
// The program's one HTTP client (libcurl): GET into memory, GET streamed
// into an open file, and a form POST. Every request verifies the server's
// certificate chain and host name against one CA file, follows at most 10
// redirects (never from https to http), sends no cookie and no header of
// our own, and has a connect time-out plus an idle one (no byte for N s),
// never a total one, so a body that keeps flowing is not cut. Requests are
// independent: any thread may run one, and a detached thread may outlive
// the window (nothing global is ever torn down).
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace tolvan {

// The system's CA bundle (ca-certificates): the shipped trust store.
inline constexpr const char* SYSTEM_CA_BUNDLE = "/etc/ssl/certs/ca-certificates.crt";

// What the client trusts. The program uses the default; tests hand their
// own CA file in-process (no environment variable changes it).
struct HttpClientConfig {
    std::string ca_file = SYSTEM_CA_BUNDLE;
};

// Set from any thread to make a running request give up within about a second.
using CancelToken = std::shared_ptr<std::atomic<bool>>;

struct HttpOptions {
    long connect_timeout_ms = 10000;
    // No byte received for this long ends the request.
    long idle_timeout_s = 10;
    // A larger body fails ("Response too large"); it is never held whole.
    std::size_t max_body = 16u * 1024 * 1024;
    // Refuse an address that is not https (programs, installers, the ping).
    bool https_only = false;
    CancelToken cancel;
};

enum class HttpFailure {
    none,
    not_https,      // the address, or a redirect, left https
    invalid_host,   // a host under ".invalid": refused without a lookup
    http_status,    // a final status outside 200..299
    too_large,      // the body passed max_body
    write_failed,   // the open file refused the bytes
    cancelled,
    timed_out,      // no byte for idle_timeout_s
    transport,      // libcurl's own failure (connection, TLS, time-out...)
};

struct HttpResult {
    HttpFailure failure = HttpFailure::none;
    long status = 0;           // the final HTTP status, 0 when none came
    std::string host;          // for invalid_host
    int transport_code = 0;         // libcurl's error number for transport
    std::string transport_message;  // libcurl's own English text, for logs only
    std::string body;          // get() only

    bool ok() const { return failure == HttpFailure::none; }
    // The failure's description in the interface language ("HTTP error
    // 404"). Built on demand: a request thread that only checks ok() never
    // touches the message catalog.
    std::string description() const;
};

// libcurl's error number `code` in the interface language.
std::string transport_error_text(int code);

class HttpClient {
public:
    explicit HttpClient(HttpClientConfig config = {});

    HttpResult get(const std::string& url, const HttpOptions& options) const;
    // Writes the body to `fd` as it arrives; the caller owns the file.
    HttpResult get_to_file(const std::string& url, int fd, const HttpOptions& options) const;
    // POST `body` as application/x-www-form-urlencoded; the answer is discarded.
    HttpResult post_form(const std::string& url, const std::string& body, const HttpOptions& options) const;

    const HttpClientConfig& config() const { return config_; }

private:
    HttpClientConfig config_;
};

// True for a host under the reserved ".invalid" domain (any case, a final dot allowed).
bool is_invalid_host(std::string_view host);

}  // namespace tolvan
