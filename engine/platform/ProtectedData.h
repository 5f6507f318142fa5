#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace F2::platform {

// Data sealed for this user alone, where the programs hand each other a secret: AES-256-GCM under a key
// kept in the data folder in a file only this user may read. Any program of the same user opens what
// another sealed; nobody else can, and a changed byte makes the data unreadable.
class ProtectedData {
public:
    static constexpr const char* kKeyFileName = "protected.key";
    static constexpr std::size_t kNonceSize = 12;
    static constexpr std::size_t kTagSize = 16;

    // A random nonce, the cipher text and the tag. Nothing, logged, when the key cannot be had.
    static std::optional<std::vector<std::uint8_t>> protect(std::span<const std::uint8_t> plain);
    static std::optional<std::vector<std::uint8_t>> protect(const std::string& plain);
    // Nothing, logged, when the data was not sealed with this user's key or was changed.
    static std::optional<std::vector<std::uint8_t>> unprotect(std::span<const std::uint8_t> sealed);

    // The key file: made on first use (mode 0600), afterwards used only while this user owns it and
    // nobody else may read or write it.
    static std::string keyFilePath();
};

} // namespace F2::platform
