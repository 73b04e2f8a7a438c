/*
 * Decides whether a file bears an accepted signature by running an external tool and reducing the
 * outcome to its exit status. The verifier object keeps the trust settings; for each check it
 * brings the pin into one form, builds the argument list and hands it to a helper that starts the
 * tool and waits with a time limit. No result means accepted, and every other outcome becomes a
 * translated reason. A missing or malformed pin is refused before any process is started.
 */
#include "platform/code_signature_verifier.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "language/lang.h"

extern char** environ;

namespace tolvan {

namespace {

// A check of a 256 MiB installer takes seconds; one that hangs is ended.
constexpr auto kCheckLimit = std::chrono::minutes(3);

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// The tool's exit status; -1 when it could not be started or was ended.
int run_quietly(const std::vector<std::string>& args) {
    // These pointers borrow the strings in `args`, which must stay unchanged until the spawn
    // returns. The null entry marks the end of the list.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Its report is not ours to show; our descriptors stay ours.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + kCheckLimit;
    int status = 0;
    // waitpid() has no time limit of its own, so the child is polled without blocking, with a
    // short sleep between tries.
    while (true) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return -1;
        if (std::chrono::steady_clock::now() > deadline) {
            // SIGKILL cannot be caught or ignored, so the blocking wait that follows ends, and it
            // reaps the child so that no zombie is left.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class OsslsigncodeVerifier final : public CodeSignatureVerifier {
public:
    explicit OsslsigncodeVerifier(SignatureTrust trust) : trust_(std::move(trust)) {}

    std::optional<std::string> verify(const std::filesystem::path& file) override {
        const std::string pin = normalized_pin(trust_.publisher_pin);
        if (pin.empty()) return _("No trusted publisher of installers is set in this build.");
        // Only options that osslsigncode 2.5 (Debian 12) has as well.
        const std::vector<std::string> args = {trust_.tool,     "verify", "-in", file.string(), "-CAfile",
                                               trust_.ca_file, "-require-leaf-hash", "sha256:" + pin};
        const int status = run_quietly(args);
        if (status == 0) return std::nullopt;
        // 127 is the usual status of a child whose program could not be executed, so it counts as
        // no check made rather than as a bad signature.
        if (status < 0 || status == 127) return _("The signature of the installer could not be checked.");
        return _("The installer is not signed by the publisher of this application.");
    }

private:
    SignatureTrust trust_;
};

}  // namespace

std::string default_publisher_pin() {
#ifdef TOLVAN_PUBLISHER_PIN
    return TOLVAN_PUBLISHER_PIN;
#else
    return {};
#endif
}

SignatureTrust default_signature_trust() {
    SignatureTrust trust;
    trust.publisher_pin = default_publisher_pin();
    return trust;
}

std::string normalized_pin(const std::string& pin) {
    std::string hex;
    for (char c : pin) {
        // Separators are skipped wherever they stand: "AB:CD" becomes "abcd", which has 4 digits
        // instead of 64 and so yields an empty pin.
        if (c == ':' || c == ' ') continue;
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
        if (!is_hex(c)) return {};
        hex.push_back(c);
    }
    return hex.size() == 64 ? hex : std::string();
}

std::unique_ptr<CodeSignatureVerifier> make_code_signature_verifier(SignatureTrust trust) {
    return std::make_unique<OsslsigncodeVerifier>(std::move(trust));
}

}  // namespace tolvan
