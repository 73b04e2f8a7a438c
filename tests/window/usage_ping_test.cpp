// The window's usage ping against the loopback HTTPS server: the start ping
// once, a catalog ping's body byte for byte, and the setting read at the
// moment of each ping.
#include <filesystem>
#include <fstream>

#include "online/online_services.h"
#include "settings/window_settings.h"
#include "settings_store/default_settings.h"
#include "support/https_test_server.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* TRACK = "/tolvan/interpreter/analytics/track.php";
constexpr const char* USER_ID = "3b241101-e2bb-4255-8caf-4136c566a962";

class UsagePingTest : public WindowTest {
protected:
    void open_with_server(test::HttpsTestServer& server) {
        const fs::path settings = temp_dir / "config" / "Fendor" / "TolvanBasicInterpreter" / "settings.json";
        fs::create_directories(settings.parent_path());
        // The silent update check would be another request to the server.
        std::ofstream(settings, std::ios::binary) << "{\"language\": \"en\", \"check_updates_on_start\": false, \"user_id\": \""
                                                  << USER_ID << "\"}";
        FrameOptions options;
        options.online.http.ca_file = server.ca_file();
        options.online.service_host = server.host();
        open_window(std::move(options));
    }
    // Pumps the window until the server has logged `count` requests.
    std::vector<test::LoggedRequest> wait_for(test::HttpsTestServer& server, std::size_t count) {
        pump_until([&] { return server.requests().size() >= count; }, std::chrono::seconds(15));
        return server.requests();
    }
};

TEST_F(UsagePingTest, StartPingThenACatalogPingWhileTheSettingAllowsIt) {
    test::HttpsTestServer server(nlohmann::json{{TRACK, {{"body", "ok"}}}});
    open_with_server(server);
    auto log = wait_for(server, 1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].method, "POST");
    EXPECT_EQ(log[0].path, TRACK);
    EXPECT_EQ(log[0].body, std::string("action=app_start&data=2.0&uuid=") + USER_ID);

    // Switched off: the next ping is not sent.
    Settings off = *frame->settings();
    off["collect_analytics"] = false;
    frame->window_settings().replace_settings(off);
    frame->send_analytics("play_game", "off.bas");
    // Back on: this one goes, with its data form-encoded.
    Settings on = off;
    on["collect_analytics"] = true;
    frame->window_settings().replace_settings(on);
    frame->send_analytics("play_game", "hry/Had a žába.bas");
    log = wait_for(server, 2);
    pump_for(std::chrono::milliseconds(500));
    log = server.requests();
    ASSERT_EQ(log.size(), 2u) << log.back().body;
    EXPECT_EQ(log[1].body, std::string("action=play_game&data=hry%2FHad+a+%C5%BE%C3%A1ba.bas&uuid=") + USER_ID);
}

}  // namespace
}  // namespace tolvan::testing
