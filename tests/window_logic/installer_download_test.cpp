// The installer's download into a private folder, its signature check with
// osslsigncode against the test PKI, and the launcher that only a verified
// file reaches.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "online/logic/installer_download.h"
#include "support/https_test_server.h"
#include "support/signed_installer.h"
#include "support/test_folder_name.h"

namespace tolvan {
namespace {

namespace fs = std::filesystem;
// Serves both as the key of the server's route and as the path of the URL, so the two cannot drift
// apart.
constexpr const char* INSTALLER = "/tolvan/interpreter/tbisetup.exe";

// Binary mode keeps the bytes exact for the comparisons. A file that cannot be opened reads as "".
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts nothing. It reads the file at the moment of the launch, so contents holds what a real
// launcher would have been given, whatever happens to the file later. Returning nullopt reports
// success.
class RecordingLauncher : public InstallerLauncher {
public:
    std::optional<std::string> launch(const fs::path& installer, const std::vector<std::string>& arguments) override {
        launched = installer;
        args = arguments;
        contents = read_file(installer);
        return std::nullopt;
    }
    // Stays empty until launch is called, which is how a test sees that a file never got this far.
    std::optional<fs::path> launched;
    std::vector<std::string> args;
    std::string contents;
};

class InstallerDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs side by side out of each other's folders.
        // Anything left under the same name is removed first.
        root = fs::temp_directory_path() / ("tolvan-installer-" + std::to_string(::getpid()) + "-" +
                                            tolvan::test::test_folder_name());
        fs::remove_all(root);
        fs::create_directories(root);
        // Only named here, not created: making the folder is part of what the download has to do.
        folder = root / "updates";
    }
    void TearDown() override { fs::remove_all(root); }
    // Sorted because a directory iterator promises no order. A folder that does not exist gives an
    // empty list.
    std::vector<std::string> folder_entries() const {
        std::vector<std::string> names;
        if (fs::exists(folder))
            for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path root, folder;
};

TEST_F(InstallerDownloadTest, OnlyThePublishersIntactSignatureReachesTheLauncher) {
    const SignatureTrust trust = test::test_signature_trust();
    const fs::path signed_file = root / "signed.exe";
    test::write_installer(signed_file.string(), test::Signer::publisher);
    const std::string signed_bytes = read_file(signed_file);
    // One byte of the signed program changed.
    std::string changed = signed_bytes;
    // Flipping the lowest bit changes the byte whatever its value was, and the length of the file
    // stays the same.
    changed[0x200] = static_cast<char>(changed[0x200] ^ 0x01);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // server reads it.
    std::ofstream(root / "changed.exe", std::ios::binary) << changed;
    test::write_installer((root / "unsigned.exe").string(), test::Signer::none);
    test::write_installer((root / "other.exe").string(), test::Signer::other_signer);

    struct Case {
        const char* name;
        nlohmann::json route;
        bool started;
    };
    const std::vector<Case> cases = {
        {"publisher", {{"body_file", signed_file.string()}}, true},
        {"unsigned", {{"body_file", (root / "unsigned.exe").string()}}, false},
        {"one byte changed", {{"body_file", (root / "changed.exe").string()}}, false},
        {"other signer", {{"body_file", (root / "other.exe").string()}}, false},
        {"HTML page with 200", {{"body", "<!DOCTYPE html><html><body>Oops</body></html>"}}, false},
    };
    test::HttpsTestServer server;
    // The client is given the test server's own CA file, so that its certificate is accepted.
    HttpClient client({server.ca_file()});
    auto verifier = make_code_signature_verifier(trust);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.set_routes({{INSTALLER, c.route}});
        // A new launcher for each case, so that a launch in the first one cannot pass for a launch
        // in the next.
        RecordingLauncher launcher;
        const auto failure =
            download_and_start_installer(client, server.url(INSTALLER), folder, *verifier, launcher);
        // The function returns the failure text, so having no value means the installer was
        // started.
        EXPECT_EQ(!failure.has_value(), c.started) << failure.value_or("");
        EXPECT_EQ(launcher.launched.has_value(), c.started);
        if (c.started) {
            EXPECT_EQ(*launcher.launched, folder / INSTALLER_FILE_NAME);
            EXPECT_EQ(launcher.args, (std::vector<std::string>{"/SILENT", "/SUPPRESSMSGBOXES", "/NORESTART",
                                                               "/CLOSEAPPLICATIONS"}));
            // The bytes that reach the launcher are those that were signed, not just a file under
            // the right name.
            EXPECT_EQ(launcher.contents, signed_bytes);
        } else {
            // A sound signature by someone else gets the same answer as no signature at all, and
            // so does a web page sent with status 200.
            EXPECT_EQ(failure.value_or(""), "The installer is not signed by the publisher of this application.");
        }
    }
}

TEST_F(InstallerDownloadTest, AnEmptyOrMalformedPinTrustsNoInstaller) {
    test::write_installer((root / "signed.exe").string(), test::Signer::publisher);
    // Each pin breaks the form in another way: empty, a bare word, 63 hex digits where 64 are
    // needed, and 64 characters that are not hex. The file itself is properly signed, so only the
    // pin can cause the refusal.
    for (const std::string& pin : std::vector<std::string>{"", "sha256", std::string(63, 'a'), std::string(64, 'g')}) {
        SignatureTrust trust = test::test_signature_trust();
        trust.publisher_pin = pin;
        EXPECT_EQ(make_code_signature_verifier(trust)->verify(root / "signed.exe"),
                  "No trusted publisher of installers is set in this build.")
            << pin;
    }
    // Upper case and colons are the same pin.
    SignatureTrust trust = test::test_signature_trust();
    std::string spelled;
    // Takes the pin two characters at a time and puts a colon before every pair but the first:
    // "ab12cd" becomes "ab:12:cd", and the next loop makes that "AB:12:CD".
    for (std::size_t i = 0; i < trust.publisher_pin.size(); i += 2)
        spelled += (i ? ":" : "") + trust.publisher_pin.substr(i, 2);
    // The cast to unsigned char is needed because toupper is undefined for negative values.
    for (char& ch : spelled) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    trust.publisher_pin = spelled;
    EXPECT_EQ(make_code_signature_verifier(trust)->verify(root / "signed.exe"), std::nullopt);
    // A checker that cannot be started refuses.
    trust.tool = (root / "no-such-tool").string();
    EXPECT_EQ(make_code_signature_verifier(trust)->verify(root / "signed.exe"),
              "The signature of the installer could not be checked.");
}

TEST_F(InstallerDownloadTest, AFailedRequestLeavesTheOlderInstallerAndNoPartFile) {
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    std::ofstream(folder / INSTALLER_FILE_NAME, std::ios::binary) << "older installer";
    // The first two routes fail by their status. The third breaks off after 5000 of 100000 bytes,
    // so part of a body has already arrived when it fails.
    const std::vector<std::pair<const char*, nlohmann::json>> cases = {
        {"404", {{"status", 404}, {"body", "missing"}}},
        {"500", {{"status", 500}, {"body", "broken"}}},
        {"cut off", {{"body_size", 100000}, {"close_after", 5000}}},
    };
    test::HttpsTestServer server;
    HttpClient client({server.ca_file()});
    for (const auto& [name, route] : cases) {
        SCOPED_TRACE(name);
        server.set_routes({{INSTALLER, route}});
        const InstallerDownload download = download_installer(client, server.url(INSTALLER), folder);
        EXPECT_FALSE(download.ok());
        EXPECT_EQ(read_file(folder / INSTALLER_FILE_NAME), "older installer");
        // Comparing the full listing catches a partial file under any name.
        EXPECT_EQ(folder_entries(), std::vector<std::string>{INSTALLER_FILE_NAME});
    }
    // A complete download replaces it.
    server.set_routes({{INSTALLER, {{"body", "new installer"}}}});
    // The body carries no signature and is still accepted. download_installer only fetches;
    // checking is left to download_and_start_installer, which is handed the verifier.
    const InstallerDownload download = download_installer(client, server.url(INSTALLER), folder);
    EXPECT_TRUE(download.ok()) << download.failure;
    EXPECT_EQ(read_file(folder / INSTALLER_FILE_NAME), "new installer");
    EXPECT_EQ(folder_entries(), std::vector<std::string>{INSTALLER_FILE_NAME});
    // Plain http is refused before anything is written.
    const InstallerDownload plain = download_installer(client, server.http_url(INSTALLER), folder);
    EXPECT_FALSE(plain.ok());
    EXPECT_EQ(read_file(folder / INSTALLER_FILE_NAME), "new installer");
}

TEST_F(InstallerDownloadTest, TheFolderIsMadePrivateAndALinkIsRefused) {
    test::HttpsTestServer server(nlohmann::json{{INSTALLER, {{"body", "bytes"}}}});
    HttpClient client({server.ca_file()});
    // Made with its parents, mode 0700.
    const fs::path nested = root / "a" / "b" / "updates";
    ASSERT_TRUE(download_installer(client, server.url(INSTALLER), nested).ok());
    // The mask leaves the nine permission bits, so special mode bits do not disturb the
    // comparison.
    EXPECT_EQ(fs::status(nested).permissions() & fs::perms::all, fs::perms::owner_all);
    // An existing folder others may read is narrowed.
    fs::create_directories(folder);
    // Setting the mode explicitly opens the folder to everyone whatever the umask is, so there is
    // something to narrow.
    fs::permissions(folder, fs::perms::all, fs::perm_options::replace);
    ASSERT_TRUE(download_installer(client, server.url(INSTALLER), folder).ok());
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    // A link in the folder's place is not followed.
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path link = root / "linked";
    fs::create_directory_symlink(elsewhere, link);
    const InstallerDownload refused = download_installer(client, server.url(INSTALLER), link);
    EXPECT_FALSE(refused.ok());
    // A refusal alone would not be enough: nothing may have been written through the link before
    // it.
    EXPECT_TRUE(fs::is_empty(elsewhere));
    // So is a file there.
    std::ofstream(root / "plain-file") << "x";
    EXPECT_FALSE(download_installer(client, server.url(INSTALLER), root / "plain-file").ok());
}

TEST(InstallerLauncher, ThisSystemStartsNoInstaller) {
    // The path does not exist, yet the answer is about the system and not about a missing file.
    EXPECT_EQ(make_installer_launcher()->launch("/nonexistent/setup.exe", INSTALLER_ARGUMENTS),
              "Automatic installation of updates is not supported on this system.");
}

}  // namespace
}  // namespace tolvan
