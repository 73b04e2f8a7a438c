#pragma once
// A window whose online services go to the loopback HTTPS server, with
// catalog programs to serve: what was fetched and pinged, what the loaders
// said, and a temporary folder of its own for the downloaded files.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "language/bas_writer.h"
#include "language/basic_line.h"
#include "support/https_test_server.h"
#include "window/support/program_loading_fixture.h"

namespace tolvan::testing {

inline constexpr const char* kPrograms = "/tolvan/interpreter/programs/";
inline constexpr const char* kTrack = "/tolvan/interpreter/analytics/track.php";
inline constexpr const char* kCatalogJson = "/tolvan/interpreter/catalog.json";

// Program text as a tokenized file.
inline std::string tokenized(const std::string& text) {
    std::map<std::int64_t, TolvanBasicLine> lines;
    for (TolvanBasicLine& line : text_to_lines(text)) lines.emplace(*line.line_number, std::move(line));
    return serialize_program_lines(lines);
}

class CatalogFixture : public ProgramLoadingFixture {
protected:
    void SetUp() override {
        ProgramLoadingFixture::SetUp();
        tmp = temp_dir / "tmp";
        std::filesystem::create_directories(tmp);
        if (const char* old = std::getenv("TMPDIR")) old_tmpdir_ = old;
        setenv("TMPDIR", tmp.c_str(), 1);
    }
    void TearDown() override {
        ProgramLoadingFixture::TearDown();
        if (old_tmpdir_) setenv("TMPDIR", old_tmpdir_->c_str(), 1);
        else unsetenv("TMPDIR");
    }
    // The window, greeted, its settings adjusted and a programs folder of
    // its own; nothing of the window's start reaches the server but the
    // start ping, which the tests leave out.
    void open_online(const nlohmann::json& routes, const std::function<void(Settings&)>& adjust = {}) {
        server = std::make_unique<test::HttpsTestServer>(routes);
        FrameOptions options;
        options.online.http.ca_file = server->ca_file();
        options.online.service_host = server->host();
        open_window(std::move(options));
        ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
        Settings settings = *frame->settings();
        settings["collect_analytics"] = true;
        if (adjust) adjust(settings);
        frame->window_settings().replace_settings(settings);
        folder = temp_dir / "programs";
        std::filesystem::create_directories(folder);
        frame->window_settings().set_programs_folder(folder);
        frame->runs().interpreter()->programs_folder = folder;
        pump_for(std::chrono::milliseconds(50));
    }
    // The paths fetched with GET, in order, without the version files the
    // update check reads at the start.
    std::vector<std::string> fetched() const {
        std::vector<std::string> paths;
        for (const auto& r : server->requests())
            if (r.method == "GET" && r.path != "/tolvan/interpreter/version.txt" &&
                r.path != "/tolvan/interpreter/beta.txt")
                paths.push_back(r.path);
        return paths;
    }
    // The bodies of the "play_game" pings, in order.
    std::vector<std::string> play_pings() const {
        std::vector<std::string> bodies;
        for (const auto& r : server->requests())
            if (r.method == "POST" && r.path == kTrack && r.body.rfind("action=play_game", 0) == 0)
                bodies.push_back(r.body);
        return bodies;
    }
    // The speech requests since `from` that are not clicks or sounds.
    std::vector<std::string> speech_since(std::size_t from) const {
        std::vector<std::string> said;
        for (const std::string& r : requests_since(from))
            if (r.rfind("SPEAK", 0) == 0) said.push_back(r);
        return said;
    }
    // The downloaded files in the temporary folder.
    std::vector<std::filesystem::path> downloaded() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(tmp))
            if (entry.path().filename().string().rfind("tolvan_db_", 0) == 0) files.push_back(entry.path());
        return files;
    }

    std::unique_ptr<test::HttpsTestServer> server;
    std::filesystem::path tmp;

private:
    std::optional<std::string> old_tmpdir_;
};

}  // namespace tolvan::testing
