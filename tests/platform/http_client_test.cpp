// The HTTP client against the loopback HTTPS server: trust, host names,
// statuses, redirects, time-outs, body caps, cancelling and what is sent.
#include "platform/http_client.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "language/lang.h"
#include "language/support/built_catalogs.h"
#include "support/https_test_server.h"

namespace tolvan {
namespace {

using test::HttpsTestServer;
using json = nlohmann::json;

// Keeps failing tests short. The argument limits silence on the connection, not the length of the
// whole transfer.
HttpOptions quick(long idle_s = 5) {
    HttpOptions o;
    o.connect_timeout_ms = 5000;
    o.idle_timeout_s = idle_s;
    return o;
}

TEST(HttpClientTest, GetReturnsTheBodyAndSendsNoHeaderOrCookieOfItsOwn) {
    // The routes map a path to the reply the server gives. The first reply sets a cookie so that
    // the second request can show whether the client kept it.
    HttpsTestServer server(json{{"/tolvan/a.txt", {{"body", "PRINT 1\n"}, {"headers", {{"Set-Cookie", "k=v"}}}}}});
    HttpClient client({server.ca_file()});
    const HttpResult first = client.get(server.url("/tolvan/a.txt"), quick());
    ASSERT_TRUE(first.ok()) << first.description();
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.body, "PRINT 1\n");
    // The same client object is used again, since a cookie store would live in it.
    client.get(server.url("/tolvan/a.txt"), quick());
    const auto log = server.wait_for_requests(2);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].method, "GET");
    EXPECT_EQ(log[0].path, "/tolvan/a.txt");
    for (const auto& r : log) {
        // The streamed text is evaluated only when the check fails, so the header is not
        // dereferenced when it is absent.
        EXPECT_FALSE(r.header("User-Agent")) << *r.header("User-Agent");
        EXPECT_FALSE(r.header("Cookie")) << "a cookie was kept and sent back";
        EXPECT_FALSE(r.header("Authorization"));
    }
}

TEST(HttpClientTest, TheSystemBundleDoesNotTrustTheTestCa) {
    // The trust store is the configured file and nothing else: the shipped
    // default refuses a server that the test CA signed.
    HttpsTestServer server(json{{"/x", {{"body", "secret"}}}});
    EXPECT_EQ(HttpClientConfig{}.ca_file, "/etc/ssl/certs/ca-certificates.crt");
    // A client built without a configuration uses the default bundle checked above, while the
    // other tests that reach the server pass its CA file.
    const HttpResult r = HttpClient().get(server.url("/x"), quick());
    EXPECT_EQ(r.failure, HttpFailure::transport);
    EXPECT_TRUE(r.body.empty());
}

// One row of the failure table: what the server presents and serves, the path asked for, and how
// the client must report it.
struct FailureCase {
    const char* name;
    HttpsTestServer::Cert cert;
    json routes;
    std::string path;
    HttpFailure failure;
    std::string description;  // empty: libcurl's own text, not checked word for word
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// contents of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class HttpClientFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HttpClientFailureTest, FailsWithADescription) {
    set_language("en");
    const FailureCase& c = GetParam();
    HttpsTestServer server(c.routes, c.cert);
    // The client trusts the server's CA file in each case, so the two certificate rows fail
    // because of the certificate presented, not because of a different client setup.
    const HttpResult r = HttpClient({server.ca_file()}).get(server.url(c.path), quick());
    EXPECT_EQ(r.failure, c.failure);
    EXPECT_FALSE(r.description().empty());
    if (!c.description.empty()) {
        EXPECT_EQ(r.description(), c.description);
    }
    // Holds even where bytes did arrive, such as the "oops" of the 500 reply or the start of the
    // body that breaks off, so a caller cannot mistake an error page or a fragment for the result.
    EXPECT_TRUE(r.body.empty());
}

// A 304 counts as a failure like 404 and 500, because it brings no body to use. The {http} and
// {https} marks in redirects stand for the server's own addresses. The last argument names the
// tests, and GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpClientFailureTest,
    ::testing::Values(
        FailureCase{"untrusted_ca", HttpsTestServer::Cert::untrusted, {{"/x", {{"body", "x"}}}}, "/x",
                    HttpFailure::transport, "The server's certificate could not be verified."},
        FailureCase{"wrong_host_name", HttpsTestServer::Cert::wrong_name, {{"/x", {{"body", "x"}}}}, "/x",
                    HttpFailure::transport, "The server's certificate could not be verified."},
        FailureCase{"status_404", HttpsTestServer::Cert::good, json::object(), "/missing", HttpFailure::http_status,
                    "HTTP error 404"},
        FailureCase{"status_500", HttpsTestServer::Cert::good, {{"/x", {{"status", 500}, {"body", "oops"}}}}, "/x",
                    HttpFailure::http_status, "HTTP error 500"},
        FailureCase{"status_304", HttpsTestServer::Cert::good, {{"/x", {{"status", 304}}}},
                    "/x", HttpFailure::http_status, "HTTP error 304"},
        FailureCase{"redirect_to_http", HttpsTestServer::Cert::good,
                    {{"/x", {{"redirect", "{http}/plain"}}}, {"/plain", {{"body", "plain"}}}}, "/x",
                    HttpFailure::not_https, "Only HTTPS addresses can be downloaded."},
        FailureCase{"redirect_loop", HttpsTestServer::Cert::good, {{"/loop", {{"redirect", "{https}/loop"}}}}, "/loop",
                    HttpFailure::transport, "The server redirected too many times."},
        FailureCase{"early_close", HttpsTestServer::Cert::good, {{"/x", {{"body_size", 5000}, {"close_after", 100}}}},
                    "/x", HttpFailure::transport, "The connection to the server was broken."}),
    [](const auto& info) { return std::string(info.param.name); });

// libcurl's English never reaches the user: a failure reads in the
// interface language, one without words of its own gives its number.
TEST(HttpClientTest, TransportFailuresReadInTheInterfaceLanguage) {
    // This fatal check comes before any global setting is changed. The later checks do not leave
    // the test early, so the restoring lines at the end are reached even when one of them fails.
    ASSERT_FALSE(test::built_locales_dir().empty()) << "msgfmt could not compile the catalogs";
    const std::string saved_dir = get_locale_dir();
    set_locale_dir_for_tests(test::built_locales_dir().string());
    set_language("cs");
    HttpsTestServer server(json{{"/x", {{"body", "x"}}}}, HttpsTestServer::Cert::untrusted);
    const HttpResult r = HttpClient({server.ca_file()}).get(server.url("/x"), quick());
    EXPECT_EQ(r.failure, HttpFailure::transport);
    EXPECT_EQ(r.description(), "Certifikát serveru se nepodařilo ověřit.") << r.transport_message;
    // 7 and 28 are libcurl's codes for a failed connection and a time-out. 999 is no code with
    // words of its own, so it falls back to the numbered text.
    EXPECT_EQ(transport_error_text(7), "K serveru se nepodařilo připojit.");
    EXPECT_EQ(transport_error_text(28), "Vypršel časový limit");
    EXPECT_EQ(transport_error_text(999), "Chyba sítě číslo 999");
    set_language("es");
    EXPECT_EQ(transport_error_text(999), "Error de red número 999");
    set_locale_dir_for_tests(saved_dir);
    set_language("en");
}

TEST(HttpClientTest, HttpsRedirectsAreFollowedUpToTen) {
    json routes = {{"/r10", {{"body", "arrived"}}}};
    // Builds a chain from /r0 to /r10: ten redirects and then the body, which makes eleven
    // requests.
    for (int i = 0; i < 10; ++i) {
        routes["/r" + std::to_string(i)] = {{"redirect", "{https}/r" + std::to_string(i + 1)}};
    }
    HttpsTestServer server(routes);
    const HttpResult r = HttpClient({server.ca_file()}).get(server.url("/r0"), quick());
    ASSERT_TRUE(r.ok()) << r.description();
    EXPECT_EQ(r.body, "arrived");
    EXPECT_EQ(server.wait_for_requests(11).size(), 11u);
}

TEST(HttpClientTest, AnHttpAddressMayRedirectToHttpsUnlessHttpsOnly) {
    HttpsTestServer server(json{{"/text", {{"redirect", "{https}/final"}}}, {"/final", {{"body", "text"}}}});
    HttpClient client({server.ca_file()});
    const HttpResult plain = client.get(server.http_url("/text"), quick());
    ASSERT_TRUE(plain.ok()) << plain.description();
    EXPECT_EQ(plain.body, "text");
    HttpOptions https_only = quick();
    https_only.https_only = true;
    // The first fetch has already logged requests, so the refusal is measured against this count.
    // An equal count afterwards shows that the address was turned down before anything was sent.
    const std::size_t before = server.requests().size();
    const HttpResult refused = client.get(server.http_url("/text"), https_only);
    EXPECT_EQ(refused.failure, HttpFailure::not_https);
    EXPECT_EQ(server.requests().size(), before) << "an http address was fetched";
}

TEST(HttpClientTest, AnInvalidHostFailsWithoutALookup) {
    set_language("en");
    // The .invalid top-level domain is reserved and never resolves. Upper case, a trailing dot, a
    // port and the bare name must not hide it.
    for (const char* url : {"https://tolvan-basic.invalid/tolvan/interpreter/catalog.json",
                            "https://X.INVALID.:8443/a", "https://invalid/"}) {
        const HttpResult r = HttpClient().get(url, quick());
        EXPECT_EQ(r.failure, HttpFailure::invalid_host) << url;
        // rfind with position 0 tests for a prefix, so the host name that follows is left open.
        EXPECT_EQ(r.description().rfind("Could not resolve host: ", 0), 0u) << r.description();
    }
    // Only the last label decides, and it must match as a whole: "invalid" as a subdomain or as
    // the tail of a longer word is an ordinary name.
    EXPECT_FALSE(is_invalid_host("invalid.example.com"));
    EXPECT_FALSE(is_invalid_host("notinvalid"));
}

TEST(HttpClientTest, AnIdleServerTripsTheIdleTimeOutButASlowSteadyBodyDoesNot) {
    // The routes cover both kinds of silence: /stall stops after 10 of its 1000 bytes, and /silent
    // does not answer at all for 60 s. In /steady each gap is 0.5 s, well under the 2 s limit, so
    // the limit has to start again with each piece.
    HttpsTestServer server(json{{"/stall", {{"body_size", 1000}, {"stall_after", 10}}},
                            {"/silent", {{"body", "late"}, {"delay", 60}}},
                            // 8 pieces 0.5 s apart: 3.5 s in all, longer than the idle limit.
                            {"/steady", {{"body_size", 800}, {"chunk_size", 100}, {"chunk_delay", 0.5}}}});
    HttpClient client({server.ca_file()});
    const HttpResult stalled = client.get(server.url("/stall"), quick(2));
    EXPECT_EQ(stalled.failure, HttpFailure::timed_out);
    EXPECT_EQ(stalled.description(), "Timeout was reached");
    EXPECT_EQ(client.get(server.url("/silent"), quick(2)).failure, HttpFailure::timed_out);
    const HttpResult steady = client.get(server.url("/steady"), quick(2));
    ASSERT_TRUE(steady.ok()) << steady.description();
    EXPECT_EQ(steady.body, std::string(800, 'x'));
}

TEST(HttpClientTest, ABodyOverTheCapFailsAndIsNotHeld) {
    set_language("en");
    HttpsTestServer server(json{{"/cap", {{"body_size", 4096}}}, {"/over", {{"body_size", 4097}}},
                                {"/huge", {{"body_size", 3 * 1024 * 1024}}}});
    HttpClient client({server.ca_file()});
    HttpOptions o = quick();
    // The cap is inclusive: 4096 bytes pass and 4097 fail.
    o.max_body = 4096;
    const HttpResult at_cap = client.get(server.url("/cap"), o);
    ASSERT_TRUE(at_cap.ok()) << at_cap.description();
    EXPECT_EQ(at_cap.body.size(), 4096u);
    const HttpResult over = client.get(server.url("/over"), o);
    EXPECT_EQ(over.failure, HttpFailure::too_large);
    EXPECT_EQ(over.description(), "Response too large");
    EXPECT_TRUE(over.body.empty());

    // Streamed into a file: the file never holds more than the cap.
    FILE* f = tmpfile();
    ASSERT_NE(f, nullptr);
    const HttpResult streamed = client.get_to_file(server.url("/huge"), fileno(f), o);
    EXPECT_EQ(streamed.failure, HttpFailure::too_large);
    // Seeking to the end gives the file size. The cap has to be applied while writing, since a
    // check after the transfer would find 3 MiB on disk. The descriptor stays open and belongs to
    // the caller.
    EXPECT_LE(lseek(fileno(f), 0, SEEK_END), 4096);
    fclose(f);
}

TEST(HttpClientTest, GetToFileWritesTheWholeBody) {
    HttpsTestServer server(json{{"/setup.exe", {{"body_size", 200000}}}});
    FILE* f = tmpfile();
    ASSERT_NE(f, nullptr);
    const HttpResult r = HttpClient({server.ca_file()}).get_to_file(server.url("/setup.exe"), fileno(f), quick());
    ASSERT_TRUE(r.ok()) << r.description();
    // The size set here is far above what one small read would deliver, so a lost or repeated
    // piece would show in the total.
    EXPECT_EQ(lseek(fileno(f), 0, SEEK_END), 200000);
    fclose(f);
}

TEST(HttpClientTest, ACancelledRequestEndsWhileTheServerIsSilent) {
    HttpsTestServer server(json{{"/silent", {{"body", "late"}, {"delay", 120}}}});
    HttpClient client({server.ca_file()});
    // The idle limit is raised to the server's own delay so that a time-out cannot end the request
    // before the cancel does.
    HttpOptions o = quick(120);
    o.cancel = std::make_shared<std::atomic<bool>>(false);
    std::thread closer([&] {
        // Waits until the request has reached the server, so the cancel hits a transfer in
        // progress and not one that has yet to start.
        server.wait_for_requests(1);
        o.cancel->store(true);
    });
    // Without the token this would wait out the server's 120 s (the test's own time-out).
    const HttpResult r = client.get(server.url("/silent"), o);
    // The thread refers to the server and the options, so it must end before they go out of scope;
    // destroying a thread that is still joinable would also terminate the program.
    closer.join();
    EXPECT_EQ(r.failure, HttpFailure::cancelled);
}

TEST(HttpClientTest, PostFormSendsTheBodyByteForByte) {
    HttpsTestServer server(json{{"/tolvan/interpreter/analytics/track.php", {{"body", "ok"}}}});
    // The text is already form-encoded. Encoding it again would turn %3A into %253A, and decoding
    // it would lose the difference between + and a space.
    const std::string body = "action=play_game&data=https%3A%2F%2Fx%2Fa+b.bas&uuid=unknown";
    const HttpResult r =
        HttpClient({server.ca_file()}).post_form(server.url("/tolvan/interpreter/analytics/track.php"), body, quick());
    ASSERT_TRUE(r.ok()) << r.description();
    const auto log = server.wait_for_requests(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].method, "POST");
    EXPECT_EQ(log[0].body, body);
    EXPECT_EQ(log[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_FALSE(log[0].header("User-Agent"));
}

}  // namespace
}  // namespace tolvan
