// Addresses on the service host: the host setting, catalog names made
// addresses, and the bytes a URL cannot carry.
#include "window/logic/service_host.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace tolvan {
namespace {

// Holds TOLVAN_SERVICE_HOST at a given value, or unset for a null pointer, until the end of a
// scope, then puts the earlier state back. The host tests open one scope per setting and call
// service_host inside it, since the answer follows the environment at the time of the call. The
// address tests pass a fixed host or prefix instead, so the tester's environment cannot change
// their results.
class ScopedServiceHost {
public:
    explicit ScopedServiceHost(const char* value) {
        // The value is copied before the variable changes, because setenv and unsetenv may
        // invalidate the pointer from getenv. An empty variable is saved as an empty text and so
        // stays distinct from an unset one.
        if (const char* old = getenv("TOLVAN_SERVICE_HOST")) saved_ = old;
        if (value) setenv("TOLVAN_SERVICE_HOST", value, 1);
        else unsetenv("TOLVAN_SERVICE_HOST");
    }
    ~ScopedServiceHost() {
        if (saved_) setenv("TOLVAN_SERVICE_HOST", saved_->c_str(), 1);
        else unsetenv("TOLVAN_SERVICE_HOST");
    }

private:
    std::optional<std::string> saved_;
};

TEST(OnlineAddressesTest, TheBuildsHostNeverResolvesAndTheEnvironmentOverridesIt) {
    EXPECT_EQ(default_service_host(), "tolvan-basic.invalid");
    {
        // Unsetting the variable keeps a host from the tester's own environment out of this check.
        ScopedServiceHost env(nullptr);
        EXPECT_EQ(service_host(), "tolvan-basic.invalid");
    }
    {
        // The blanks around the value are trimmed and the port stays part of the host, so it also
        // appears in the address.
        ScopedServiceHost env("  127.0.0.1:8443 ");
        EXPECT_EQ(service_host(), "127.0.0.1:8443");
        EXPECT_EQ(service_address(service_host(), ANALYTICS_PATH),
                  "https://127.0.0.1:8443/tolvan/interpreter/analytics/track.php");
    }
    {
        // Trimming leaves nothing here, and an empty setting counts as none.
        ScopedServiceHost env("   ");
        EXPECT_EQ(service_host(), "tolvan-basic.invalid");
    }
}

TEST(OnlineAddressesTest, EveryServicePathIsBelowTheInterpreterFolder) {
    for (const auto path : {CATALOG_PATH, PROGRAMS_PATH, STABLE_VERSION_PATH, BETA_VERSION_PATH,
                            STABLE_INSTALLER_PATH, BETA_INSTALLER_PATH, ANALYTICS_PATH}) {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(path.rfind("/tolvan/interpreter/", 0), 0u) << path;
    }
    // The prefix ends with a slash, so a relative catalog name can be appended directly.
    EXPECT_EQ(base_url_prefix("h.test"), "https://h.test/tolvan/interpreter/programs/");
}

struct AddressCase {
    std::string name;
    std::string address;
};

class CatalogAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(CatalogAddressTest, IsFormedFromTheName) {
    EXPECT_EQ(resolve_catalog_address(GetParam().name, "https://h.test/tolvan/interpreter/programs/"),
              GetParam().address);
}

// Blanks and line ends around a name are trimmed, then leading slashes of a relative name: "
// //hry/had.bas\n" becomes "hry/had.bas" below the prefix. A name with its own scheme, in any
// letter case, replaces the prefix but is still trimmed and encoded, "á" giving its UTF-8 bytes
// %C3%A1. A line end inside a name is encoded, not removed. Cases are named by index because test
// names may not hold slashes or blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogAddressTest,
    ::testing::Values(
        AddressCase{"hry/had.bas", "https://h.test/tolvan/interpreter/programs/hry/had.bas"},
        AddressCase{" //hry/had.bas\n", "https://h.test/tolvan/interpreter/programs/hry/had.bas"},
        AddressCase{"", "https://h.test/tolvan/interpreter/programs/"},
        AddressCase{"HTTPS://Other.test/a.bas", "HTTPS://Other.test/a.bas"},
        AddressCase{" Http://other.test/návod.txt ", "Http://other.test/n%C3%A1vod.txt"},
        // Characters a URL carries stay as they are, "%" and "?" included.
        AddressCase{"a%20b?x=1#y", "https://h.test/tolvan/interpreter/programs/a%20b?x=1#y"},
        AddressCase{"Čtverec hra.bas", "https://h.test/tolvan/interpreter/programs/%C4%8Ctverec%20hra.bas"},
        // No line end or other control byte reaches a request.
        AddressCase{"a.bas\r\nHost: evil", "https://h.test/tolvan/interpreter/programs/a.bas%0D%0AHost:%20evil"},
        AddressCase{std::string("a\x01\x7F", 3), "https://h.test/tolvan/interpreter/programs/a%01%7F"}),
    [](const auto& info) { return "case_" + std::to_string(info.index); });

}  // namespace
}  // namespace tolvan
