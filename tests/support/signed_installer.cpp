/*
 * Runs the Python script that writes a test installer, and reads back what a verifier needs to
 * accept the test publisher. Both halves work on the PKI folder named by HttpsTestServer. Asking
 * for the trust data first also works, because a missing pin file makes it write an installer
 * itself.
 */
#include "support/signed_installer.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/https_test_server.h"

namespace tolvan::test {

namespace {
// Inside single quotes a POSIX shell takes everything literally except the quote itself, so that
// one is closed, escaped and reopened: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}
}  // namespace

void write_installer(const std::string& path, Signer signer, std::size_t size) {
    const char* name = signer == Signer::publisher ? "publisher" : signer == Signer::other_signer ? "other-signer" : "none";
    const std::string command = "python3 " + quoted(TOLVAN_SIGNED_INSTALLER) + " --pki " +
                                quoted(HttpsTestServer::pki_dir()) + " --out " + quoted(path) + " --signer " + name +
                                " --size " + std::to_string(size);
    if (std::system(command.c_str()) != 0) throw std::runtime_error("signed_installer.py failed: " + command);
}

SignatureTrust test_signature_trust() {
    // The PKI exists once an installer was written.
    const std::string dir = HttpsTestServer::pki_dir();
    std::ifstream pin(dir + "/publisher.sha256");
    if (!pin) {
        write_installer(dir + "/.probe.exe", Signer::none);
        // A successful open() clears the failure left by the first attempt, so the same stream can
        // be read below.
        pin.open(dir + "/publisher.sha256");
    }
    SignatureTrust trust;
    trust.ca_file = dir + "/codesign-ca.pem";
    trust.publisher_pin.assign(std::istreambuf_iterator<char>(pin), std::istreambuf_iterator<char>());
    return trust;
}

}  // namespace tolvan::test
