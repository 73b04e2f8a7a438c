// One update check against the loopback server: the channel cases, the
// failures of each file, and which files were requested, from the server's
// request log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/logic/update_lookup.h"
#include "support/https_test_server.h"

namespace tolvan {
namespace {

// The two paths serve both as route keys for the test server and as the entries expected in its
// request log, so one spelling feeds both sides of the comparison.
constexpr const char* VERSION = "/tolvan/interpreter/version.txt";
constexpr const char* BETA = "/tolvan/interpreter/beta.txt";
// The marker is compared in route() and is never served as a body. It has to differ from the empty
// string, because the "empty" case serves a version file that exists but holds nothing.
const std::string kNoFile = "\x01";  // a route that answers 404

// The defaults describe a check that reads the stable file alone and offers nothing, so a row
// names the later fields only when it differs. The candidate and installer are compared only when
// the outcome is update_found.
struct LookupCase {
    const char* name;
    std::string stable;  // kNoFile: 404
    std::string beta;
    const char* channel;
    UpdateOutcome outcome;
    const char* candidate = "";
    const char* installer = "";
    // Compared as a whole vector, so the order counts: {VERSION, BETA} also asserts that the
    // stable file is requested before the beta one.
    std::vector<std::string> requested = {VERSION};
};

// Gives a status only for the marker; for other bodies, the empty one included, the status is left
// to the server's default.
nlohmann::json route(const std::string& body) {
    if (body == kNoFile) return {{"status", 404}, {"body", "<html>not here</html>"}};
    return {{"body", body}};
}

// Every case runs as version 2.0. For example, stable "2.1" with beta "2.1beta3" reads both files
// and offers 2.1 with the stable installer, because a beta precedes the release of the same
// number.
TEST(UpdateLookup, ChannelCasesAgainstTheServersLog) {
    const std::vector<LookupCase> cases = {
        {"equal", "2.0", "", "stable", UpdateOutcome::up_to_date},
        {"equal with three parts", "2.0.0", "", "stable", UpdateOutcome::up_to_date},
        {"equal with one part", "2", "", "stable", UpdateOutcome::up_to_date},
        {"older", "1.9", "", "stable", UpdateOutcome::up_to_date},
        {"newer with a line end", "2.1\r\n", "", "stable", UpdateOutcome::update_found, "2.1", "/tolvan/interpreter/tbisetup.exe"},
        {"newer with blanks", "  2.1 \t", "", "stable", UpdateOutcome::update_found, "2.1", "/tolvan/interpreter/tbisetup.exe"},
        {"beta below the running version", "2.0", "2.0beta5", "beta", UpdateOutcome::up_to_date, "", "", {VERSION, BETA}},
        {"beta newer than stable", "2.1", "2.2beta1", "beta", UpdateOutcome::update_found, "2.2beta1",
         "/tolvan/interpreter/tbisetupbeta.exe", {VERSION, BETA}},
        {"beta older than stable", "2.1", "2.1beta3", "beta", UpdateOutcome::update_found, "2.1",
         "/tolvan/interpreter/tbisetup.exe", {VERSION, BETA}},
        {"stable channel never reads beta", "2.0", "2.1beta1", "stable", UpdateOutcome::up_to_date},
        {"channel in other letter case", "2.0", "2.1beta1", "Beta", UpdateOutcome::up_to_date},
        {"beta missing", "2.0", kNoFile, "beta", UpdateOutcome::up_to_date, "", "", {VERSION, BETA}},
        {"beta rubbish", "2.0", "<html>", "beta", UpdateOutcome::up_to_date, "", "", {VERSION, BETA}},
        {"stable missing", kNoFile, "2.1beta1", "beta", UpdateOutcome::request_failed},
        {"byte-order mark", "\xEF\xBB\xBF" "2.1", "", "stable", UpdateOutcome::invalid_version},
        {"empty", "", "", "beta", UpdateOutcome::invalid_version},
        {"HTML page", "<html><body>2.1</body></html>", "", "stable", UpdateOutcome::invalid_version},
        {"rc", "2.1-rc1", "", "stable", UpdateOutcome::invalid_version},
    };
    // One server and one client serve the whole table, so the request log grows from case to case
    // and is never compared from its start.
    test::HttpsTestServer server;
    HttpClient client({server.ca_file()});
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are offered in every case, even on the stable channel, so it is the log that
        // shows whether the beta file was left alone.
        server.set_routes({{VERSION, route(c.stable)}, {BETA, route(c.beta)}});
        // Marks where this case's requests begin. It must be read before the lookup, or the case's
        // own requests would fall outside the compared part of the log.
        const std::size_t before = server.requests().size();
        const UpdateLookup lookup = look_up_update(client, server.host(), c.channel, "2.0");
        EXPECT_EQ(lookup.outcome, c.outcome);
        if (c.outcome == UpdateOutcome::update_found) {
            EXPECT_EQ(lookup.candidate.candidate_version, c.candidate);
            // The table holds only a path, since the full address depends on the running server.
            // The comparison also shows that the installer is taken from the host that was asked
            // for the version.
            EXPECT_EQ(lookup.candidate.installer_url, server.url(c.installer));
        }
        // Only a stable file answering 404 gets here. A missing beta file still ends as
        // up_to_date, and after a failed stable request the beta file is not requested, as that
        // row's default list shows.
        if (c.outcome == UpdateOutcome::request_failed) {
            EXPECT_EQ(lookup.failed_request.failure, HttpFailure::http_status);
            EXPECT_EQ(lookup.failed_request.status, 404);
        }
        const auto log = server.requests();
        std::vector<std::string> paths;
        for (std::size_t i = before; i < log.size(); ++i) {
            EXPECT_EQ(log[i].method, "GET");
            paths.push_back(log[i].path);
        }
        // Also checks rows whose outcome alone says little: the "empty" case is on the beta
        // channel, yet an invalid stable text ends the check after one request.
        EXPECT_EQ(paths, c.requested);
    }
}

// The .invalid top-level domain is reserved and never names a real host, so the test needs no
// server. The failure has to arrive as an outcome with its reason, not as an exception.
TEST(UpdateLookup, AnUnreachableHostIsAFailedRequest) {
    HttpClient client;
    const UpdateLookup lookup = look_up_update(client, "tolvan-basic.invalid", "stable", "2.0");
    EXPECT_EQ(lookup.outcome, UpdateOutcome::request_failed);
    EXPECT_EQ(lookup.failed_request.failure, HttpFailure::invalid_host);
}

TEST(UpdateLookup, VersionFilesAreCappedAndHttpsOnly) {
    EXPECT_TRUE(version_file_options().https_only);
    // The body is 65537 bytes, one more than 64 KiB, so a limit raised by a single byte would
    // already fail the test.
    test::HttpsTestServer server(nlohmann::json{{VERSION, {{"body_size", 64 * 1024 + 1}}}});
    HttpClient client({server.ca_file()});
    const UpdateLookup lookup = look_up_update(client, server.host(), "stable", "2.0");
    EXPECT_EQ(lookup.outcome, UpdateOutcome::request_failed);
    EXPECT_EQ(lookup.failed_request.failure, HttpFailure::too_large);
}

}  // namespace
}  // namespace tolvan
