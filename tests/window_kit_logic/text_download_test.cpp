// The text viewer's download: its limits, its addresses on the service host,
// and the failure text it shows.
#include <gtest/gtest.h>

#include "window/logic/text_download.h"

namespace tolvan {
namespace {

TEST(TextDownloadTest, FifteenSecondTimeOutsSixteenMebibytesAndHttpAllowed) {
    const HttpOptions o = instruction_text_options();
    // The two time-outs use different units: this one is in milliseconds, the idle one in seconds.
    EXPECT_EQ(o.connect_timeout_ms, 15000);
    EXPECT_EQ(o.idle_timeout_s, 15);
    EXPECT_EQ(o.max_body, 16u * 1024 * 1024);
    // Plain http has to be allowed because a name may itself be a full http address.
    EXPECT_FALSE(o.https_only);
}

TEST(TextDownloadTest, NamesGoBelowTheHostsProgramsFolder) {
    struct Case {
        const char* name;
        const char* address;
    };
    const Case cases[] = {
        {"  ///games/my game.txt\t", "https://h.test:8443/tolvan/interpreter/programs/games/my%20game.txt"},
        {"", "https://h.test:8443/tolvan/interpreter/programs/"},
        {" HTTP://Other.test/A.TXT ", "HTTP://Other.test/A.TXT"},
        {"hTtPs://other.test/x y", "hTtPs://other.test/x%20y"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(instruction_text_address(c.name, "h.test:8443"), c.address) << c.name;
    }
}

TEST(TextDownloadTest, AFailureIsShownWithItsDescriptionAndATextAsItIs) {
    HttpResult missing;
    missing.failure = HttpFailure::http_status;
    missing.status = 404;
    EXPECT_EQ(instruction_text_shown(missing), "Error loading file: HTTP error 404");
    HttpResult big;
    big.failure = HttpFailure::too_large;
    // The part received before the failure must not be shown as if it were the text.
    big.body = "partial";
    EXPECT_EQ(instruction_text_shown(big), "Error loading file: Response too large");
    HttpResult ok;
    ok.body = "Text\nrow";
    EXPECT_EQ(instruction_text_shown(ok), "Text\nrow");
}

}  // namespace
}  // namespace tolvan
