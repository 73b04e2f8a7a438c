#pragma once
// Whether a downloaded installer carries a valid Authenticode signature of
// our publisher. The Linux layer runs osslsigncode (its own argument list,
// no shell) against a CA bundle and requires the signing certificate's
// SHA-256; only its exit status 0 passes.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/http_client.h"

namespace tolvan {

// What a signature is checked against. The program's: the system bundle and
// the build's publisher pin; tests hand their own CA and pin.
struct SignatureTrust {
    std::string ca_file = SYSTEM_CA_BUNDLE;
    // The publisher certificate's SHA-256 in hex (colons and case allowed).
    // Empty or malformed: no installer is trusted.
    std::string publisher_pin;
    std::string tool = "/usr/bin/osslsigncode";
};

// The build's pin (TOLVAN_PUBLISHER_PIN, empty by default).
std::string default_publisher_pin();
SignatureTrust default_signature_trust();

// The pin as 64 lower-case hex digits; empty when it is not a SHA-256.
std::string normalized_pin(const std::string& pin);

class CodeSignatureVerifier {
public:
    virtual ~CodeSignatureVerifier() = default;
    // None when the file is trusted; otherwise why not, in the interface
    // language. GUI thread (it reads the message catalog); blocks until
    // the check is over.
    virtual std::optional<std::string> verify(const std::filesystem::path& file) = 0;
};

std::unique_ptr<CodeSignatureVerifier> make_code_signature_verifier(SignatureTrust trust);

}  // namespace tolvan
