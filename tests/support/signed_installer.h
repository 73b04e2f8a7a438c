#pragma once
// Installers for the update tests: a minimal Windows program written by
// tests/support/signed_installer.py, signed with osslsigncode by the test
// PKI's publisher, by its other signer, or not at all.
#include <cstddef>
#include <string>

#include "platform/code_signature_verifier.h"

namespace tolvan::test {

enum class Signer { publisher, other_signer, none };

// Writes the program to `path` (about `size` bytes); throws when the
// script fails.
void write_installer(const std::string& path, Signer signer, std::size_t size = 1024);

// The test PKI's code-signing CA and the publisher's pin: what the
// verifier trusts in the tests.
SignatureTrust test_signature_trust();

}  // namespace tolvan::test
