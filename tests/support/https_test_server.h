#pragma once
// The loopback HTTPS server of the online tests, from C++: starts
// tests/support/https_test_server.py (see its header for the route
// fields) on 127.0.0.1 with ephemeral ports, and reads its request log.
//
//   HttpsTestServer server({{"/x", {{"body", "hello"}}}});
//   HttpClient client({server.ca_file()});
//   client.get(server.url("/x"), options);
//   server.wait_for_requests(1)  // [{method, path, headers, body}]
//
// The PKI is made once per build tree; the server ends with this object.
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace tolvan::test {

struct LoggedRequest {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // the bytes as sent
    // The first header of that name, compared without regard to case.
    std::optional<std::string> header(const std::string& name) const;
};

// Raw bytes for a route's body_latin1: each byte one character.
std::string latin1_body(const std::string& bytes);

class HttpsTestServer {
public:
    enum class Cert { good, untrusted, wrong_name };

    explicit HttpsTestServer(const nlohmann::json& routes = nlohmann::json::object(), Cert cert = Cert::good);
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    // Replaces the routes; the next request reads them.
    void set_routes(const nlohmann::json& routes);

    int port() const { return port_; }
    int http_port() const { return http_port_; }
    // "127.0.0.1:<port>": a service host.
    std::string host() const;
    // "https://127.0.0.1:<port>" + path; http_url: the plain-HTTP port's.
    std::string url(const std::string& path) const;
    std::string http_url(const std::string& path) const;
    // The CA that signed the server's certificate ("good" and "wrong_name").
    std::string ca_file() const;
    // The folder of the PKI (for the e2e scenarios' bundle).
    static std::string pki_dir();

    std::vector<LoggedRequest> requests() const;
    // Waits (bounded) until at least `count` requests are logged; returns them.
    std::vector<LoggedRequest> wait_for_requests(std::size_t count,
                                                 std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

private:
    std::string dir_;
    std::string routes_file_;
    std::string log_file_;
    int pid_ = -1;
    int stdin_fd_ = -1;
    int port_ = 0;
    int http_port_ = 0;
};

}  // namespace tolvan::test
