// libcurl behind HttpClient: one easy handle per request.
#include "platform/http_client.h"

#include <curl/curl.h>
#include <openssl/crypto.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <vector>

#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {

namespace {

// Once per process and never cleaned up: a detached ping thread may still
// be inside libcurl while the process exits. OpenSSL is told not to free
// its state at exit for the same reason (it must hear that first).
void global_init_once() {
    static std::once_flag once;
    // Threads that arrive together wait here until the first has finished the set-up, so no
    // request starts on a half-initialized library.
    std::call_once(once, [] {
        OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

// Changes only A to Z and ignores the locale, so schemes and host names compare alike under every
// language setting.
char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool starts_with_https(const std::string& url) {
    static constexpr std::string_view prefix = "https://";
    if (url.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (ascii_lower(url[i]) != prefix[i]) return false;
    }
    return true;
}

// The host of `url` as libcurl parses it; empty when it cannot.
std::string url_host(const std::string& url) {
    std::string host;
    CURLU* parsed = curl_url();
    if (!parsed) return host;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* part = nullptr;
        // libcurl allocates the part, so it is copied into `host` and then given back with
        // curl_free().
        if (curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK && part) {
            host = part;
            curl_free(part);
        }
    }
    curl_url_cleanup(parsed);
    return host;
}

// What one transfer collects; the callbacks see it through their user pointer.
struct Transfer {
    CURL* curl = nullptr;
    const HttpOptions* options = nullptr;
    std::string* body = nullptr;  // get()
    int fd = -1;                  // get_to_file()
    // Never exceeds the limit in `max_body`; the size check in on_write() relies on this, as its
    // subtraction would otherwise wrap.
    std::size_t received = 0;
    HttpFailure stopped = HttpFailure::none;  // why a callback stopped it
    long status = 0;
    // The idle time-out is ours: libcurl's low-speed check averages over
    // several seconds, so a server that goes silent after a burst would
    // be waited for seconds longer than the limit.
    curl_off_t moved = -1;
    // Counts from the set-up of the transfer, so the idle limit covers a time before any byte has
    // moved as well.
    std::chrono::steady_clock::time_point last_activity = std::chrono::steady_clock::now();
};

bool success_status(long status) { return status >= 200 && status <= 299; }

// Returning fewer bytes than were offered makes libcurl abort the transfer. libcurl then reports
// just a write error, so the real reason is left in `stopped` for perform() to find.
std::size_t on_write(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    long status = 0;
    curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &status);
    if (!success_status(status)) {
        // An error page is neither kept nor written; the status is the answer.
        t.status = status;
        t.stopped = HttpFailure::http_status;
        return 0;
    }
    // Compares with the room left, so that no sum can overflow. With a limit of 100 and 90
    // received, 10 more bytes fit and 11 stop the transfer before any of them is stored.
    if (n > t.options->max_body - t.received) {
        t.stopped = HttpFailure::too_large;
        return 0;
    }
    t.received += n;
    // With neither a string nor a descriptor, as in post_form(), the bytes count against the limit
    // and are then dropped.
    if (t.body) {
        t.body->append(data, n);
    } else if (t.fd >= 0) {
        std::size_t done = 0;
        // write() may take only part of the data, so the rest is offered again from `done`. An
        // interrupted call has written nothing and is simply repeated.
        while (done < n) {
            const ssize_t w = ::write(t.fd, data + done, n - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                t.stopped = HttpFailure::write_failed;
                return 0;
            }
            done += static_cast<std::size_t>(w);
        }
    }
    return n;
}

// libcurl calls this at least once a second, also while nothing arrives.
int on_progress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto& t = *static_cast<Transfer*>(user);
    // A non-zero return makes libcurl abort. Cancelling therefore takes effect at the next
    // progress call, not at the moment the flag is set.
    if (t.options->cancel && t.options->cancel->load()) {
        t.stopped = HttpFailure::cancelled;
        return 1;
    }
    const auto now = std::chrono::steady_clock::now();
    // Any change in the byte total restarts the idle clock. The total starts at -1, so even a
    // first call with 0 bytes counts as a change; after that, a total that stays the same for the
    // whole limit ends the transfer.
    if (downloaded + uploaded != t.moved) {
        t.moved = downloaded + uploaded;
        t.last_activity = now;
    } else if (now - t.last_activity >= std::chrono::seconds(t.options->idle_timeout_s)) {
        t.stopped = HttpFailure::timed_out;
        return 1;
    }
    return 0;
}

using EasyHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// Runs one request from start to end. Refusals that need no network come first, then the handle is
// set up, the blocking transfer runs, and its outcome is sorted into one failure kind. At most one
// of `body` and `fd` receives the data; a non-null `post_body` makes the request a POST.
HttpResult perform(const HttpClientConfig& config, const std::string& url, const HttpOptions& options,
                   std::string* body, int fd, const std::string* post_body) {
    HttpResult result;
    const bool https = starts_with_https(url);
    if (options.https_only && !https) {
        result.failure = HttpFailure::not_https;
        return result;
    }
    global_init_once();
    const std::string host = url_host(url);
    // An address that could not be parsed gives an empty host, which passes this test; libcurl
    // then reports the bad address itself.
    if (is_invalid_host(host)) {
        result.failure = HttpFailure::invalid_host;
        result.host = host;
        return result;
    }
    EasyHandle curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        result.failure = HttpFailure::transport;
        result.transport_code = CURLE_FAILED_INIT;
        result.transport_message = curl_easy_strerror(CURLE_FAILED_INIT);
        return result;
    }
    Transfer t;
    t.curl = curl.get();
    t.options = &options;
    t.body = body;
    t.fd = fd;
    char error_buffer[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_buffer);
    // Keeps libcurl from using signals for its time-outs, which would not work safely in a program
    // with several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // A request that began on https stays on it through every redirect.
    const char* protocols = https ? "https" : "http,https";
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_CAINFO, config.ca_file.c_str());
    // Clears any certificate folder built into libcurl, so that the configured bundle alone
    // decides which issuers count.
    curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host asked for; the peer check alone
    // would accept a valid certificate of another host.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, options.connect_timeout_ms);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &on_write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &on_progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    // Progress calls are off by default, and without them neither cancelling nor the idle limit
    // would work.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    if (post_body) {
        // The explicit size lets the body contain zero bytes. libcurl does not copy the data, so
        // `post_body` must stay unchanged until the transfer is over.
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(post_body->size()));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, post_body->data());
    }
    const CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
    // The callbacks' reason goes first, because libcurl knows only that it was stopped: a
    // cancelled request would otherwise show up as a transport error.
    if (t.stopped != HttpFailure::none) {
        result.failure = t.stopped;
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL && https) {
        result.failure = HttpFailure::not_https;
    } else if (code != CURLE_OK) {
        result.failure = HttpFailure::transport;
        result.transport_code = code;
        // The buffer holds the more detailed text but may stay empty, so the general text for the
        // code stands in.
        result.transport_message = error_buffer[0] ? error_buffer : curl_easy_strerror(code);
    } else if (!success_status(result.status)) {
        // A final status with no body (a 204 aside): still judged here.
        result.failure = HttpFailure::http_status;
    }
    // A partial body is never handed out. Bytes already written to a descriptor stay there, so the
    // caller must discard them on failure.
    if (!result.ok() && body) body->clear();
    return result;
}

}  // namespace

// Codes that mean the same to the user share one sentence. A code not listed keeps its number, so
// 89 gives the translated form of "Network error 89".
std::string transport_error_text(int code) {
    // libcurl's texts are English: each failure a download can meet has its
    // own words, any other the general sentence with libcurl's number.
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL: return _("Only HTTPS addresses can be downloaded.");
    case CURLE_URL_MALFORMAT: return _("The address is not valid.");
    case CURLE_COULDNT_RESOLVE_PROXY: return _("The proxy server could not be found.");
    case CURLE_COULDNT_RESOLVE_HOST: return _("The server could not be found.");
    case CURLE_COULDNT_CONNECT: return _("Could not connect to the server.");
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_BAD_CONTENT_ENCODING: return _("The server's answer could not be understood.");
    case CURLE_REMOTE_ACCESS_DENIED: return _("The server refused access.");
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR: return _("The connection to the server was broken.");
    case CURLE_SEND_ERROR: return _("Data could not be sent to the server.");
    case CURLE_WRITE_ERROR: return _("The downloaded data could not be written.");
    case CURLE_OUT_OF_MEMORY: return _("Out of memory.");
    case CURLE_OPERATION_TIMEDOUT: return _("Timeout was reached");
    case CURLE_TOO_MANY_REDIRECTS: return _("The server redirected too many times.");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CERTPROBLEM: return _("A secure connection to the server could not be made.");
    case CURLE_PEER_FAILED_VERIFICATION: return _("The server's certificate could not be verified.");
    case CURLE_SSL_CACERT_BADFILE: return _("The trusted certificates could not be read.");
    case CURLE_ABORTED_BY_CALLBACK: return _("Download cancelled.");
    default:
        return format_message(_("Network error %d"), std::vector<MessageArg>{static_cast<std::int64_t>(code)});
    }
}

bool is_invalid_host(std::string_view host) {
    while (!host.empty() && host.back() == '.') host.remove_suffix(1);
    static constexpr std::string_view tld = "invalid";
    // Keeps the subtraction below from wrapping when the host is shorter than the name looked for;
    // an empty host ends here too.
    if (host.size() < tld.size()) return false;
    const std::string_view tail = host.substr(host.size() - tld.size());
    for (std::size_t i = 0; i < tld.size(); ++i) {
        if (ascii_lower(tail[i]) != tld[i]) return false;
    }
    // The name must be the whole last label: "invalid" and "a.invalid." match, "notinvalid" does
    // not. The equal-length test comes first, since the index before the tail would not exist
    // then.
    return host.size() == tld.size() || host[host.size() - tld.size() - 1] == '.';
}

// Translates at the time of the call, so the text follows the language in force then, not the one
// during the transfer.
std::string HttpResult::description() const {
    switch (failure) {
    case HttpFailure::none: return {};
    case HttpFailure::not_https: return _("Only HTTPS addresses can be downloaded.");
    case HttpFailure::invalid_host:
        return format_message(_("Could not resolve host: %s"), std::vector<MessageArg>{host});
    case HttpFailure::http_status:
        return format_message(_("HTTP error %d"), std::vector<MessageArg>{static_cast<std::int64_t>(status)});
    case HttpFailure::too_large: return _("Response too large");
    case HttpFailure::write_failed: return _("The downloaded data could not be written.");
    case HttpFailure::cancelled: return _("Download cancelled.");
    case HttpFailure::timed_out: return _("Timeout was reached");
    case HttpFailure::transport: return transport_error_text(transport_code);
    }
    // Reached only by a value that no case above names.
    return transport_error_text(transport_code);
}

HttpClient::HttpClient(HttpClientConfig config) : config_(std::move(config)) {}

// The body is gathered in a local string and moved into the result afterwards; after a failure it
// is empty, as perform() has cleared it.
HttpResult HttpClient::get(const std::string& url, const HttpOptions& options) const {
    std::string body;
    HttpResult result = perform(config_, url, options, &body, -1, nullptr);
    result.body = std::move(body);
    return result;
}

// The descriptor remains the caller's: it is written from its current position and is not closed
// here.
HttpResult HttpClient::get_to_file(const std::string& url, int fd, const HttpOptions& options) const {
    return perform(config_, url, options, nullptr, fd, nullptr);
}

// Only the outcome and status of the answer are reported, not its content. An answer above the
// size limit still counts as a failure.
HttpResult HttpClient::post_form(const std::string& url, const std::string& body, const HttpOptions& options) const {
    return perform(config_, url, options, nullptr, -1, &body);
}

}  // namespace tolvan
