#pragma once

#include <functional>
#include <string>

namespace F2::platform {

// The check the programs make before they start an executable: a detached Ed25519 signature, the 64 bytes
// of "<file>.sig", over the whole file, verified against the trusted public key of the deployment. The key
// and the warning shown on a failure are process-wide settings, set at start-up.
class FileSignature {
public:
    static constexpr const char* kSignatureSuffix = ".sig";

    // The PEM text of the trusted Ed25519 public key. Without one, every file fails the check.
    static void setTrustedPublicKey(std::string pem);
    static std::string trustedPublicKey();

    // Shows a failed check to the user (caption, message); by default a modal error box.
    using WarningHandler = std::function<void(const std::string& caption, const std::string& message)>;
    // An empty handler restores the default.
    static void setWarningHandler(WarningHandler handler);

    // Why the file fails the check; empty when its signature is good.
    static std::string verify(const std::string& path);
};

// Checks the file's signature before the caller starts it. A missing file passes, after "Cannot check
// signature, file '{}' not found"; a failed check logs "Signature error file '{}', {}", shows the warning
// when the caption is not empty, and answers false.
bool checkFileSignature(const std::string& path, const std::string& caption);

} // namespace F2::platform
