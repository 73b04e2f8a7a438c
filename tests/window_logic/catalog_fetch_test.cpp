// The catalog's download over the loopback HTTPS server: the records
// sorted, a failure with the client's description, and a cancelled load
// that hands on nothing.
#include "online/logic/catalog_fetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "language/lang.h"
#include "support/https_test_server.h"

namespace tolvan {
namespace {

// Loads a catalog from a local HTTPS server and checks the three ways a load can end. The client
// trusts the server through its CA file, and load_catalog fetches, parses and sorts. One cancel
// flag is shared by all the loads, so the good and the missing address are tried first and both
// again after it is raised.
constexpr const char* CATALOG_JSON = "/tolvan/interpreter/catalog.json";

std::string served_catalog(int count) {
    // Written in falling order, so records in rising order prove the sort. All numbers have six
    // digits, which makes text order the same as numeric order.
    std::string body = "[";
    for (int i = count - 1; i >= 0; --i)
        body += std::string(i + 1 < count ? "," : "") + R"({"name": "P)" + std::to_string(100000 + i) +
                R"(", "url": "p.bas"})";
    return body + "]";
}

TEST(CatalogFetchTest, RecordsSortedOrTheFailureOrNothingOnceCancelled) {
    set_language("en");
    test::HttpsTestServer server(nlohmann::json{{CATALOG_JSON, {{"body", served_catalog(3000)}}}});
    HttpClient client({server.ca_file()});
    const std::string url = server.url(CATALOG_JSON);

    auto cancel = std::make_shared<std::atomic<bool>>(false);
    const CatalogLoad whole = load_catalog(client, url, cancel);
    ASSERT_FALSE(whole.failed()) << *whole.error;
    ASSERT_EQ(whole.records.size(), 3000u);
    EXPECT_EQ(whole.records.front().name, "P100000");
    EXPECT_EQ(whole.records.back().name, "P102999");

    const CatalogLoad missing = load_catalog(client, server.url("/tolvan/interpreter/none.json"), cancel);
    ASSERT_TRUE(missing.failed());
    // Searching backward from position 0 can match only there, so this tests the start of the
    // message.
    EXPECT_EQ(missing.error->rfind("Error loading the catalog: ", 0), 0u) << *missing.error;

    cancel->store(true);
    for (const std::string& address : {url, server.url("/tolvan/interpreter/none.json")}) {
        const CatalogLoad given_up = load_catalog(client, address, cancel);
        ASSERT_TRUE(given_up.failed()) << address;
        // The empty description tells a cancelled load from a real failure.
        EXPECT_EQ(*given_up.error, "") << address;
        EXPECT_TRUE(given_up.records.empty()) << address;
    }
}

}  // namespace
}  // namespace tolvan
