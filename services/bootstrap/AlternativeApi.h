#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace F2 {

// When the configuration host cannot be reached while the internet can: the enciphered lists of
// alternative API addresses are fetched from their storage locations in turn, and the addresses of the
// first usable list are asked for the configuration one after another. The first that applies becomes the
// authorising host; when none does, the start-up goes on to app-init without a configuration.
class AlternativeApi {
public:
    // Fetches the list at the index-th location; past the last, app-init follows.
    static void requestAlternativeApi(std::size_t index);
    // Asks the index-th address for its configuration; past the end, app-init follows.
    static void requestConfigurationFromHosts(std::vector<std::string> hosts, std::size_t index);

    // The list's text: a 12-byte nonce, the AES-256-GCM cipher text and its 16-byte tag under the key
    // (hex). Nothing when the key is not 32 bytes or the data was not made with it.
    static std::optional<std::string> decipher(const std::vector<std::uint8_t>& data,
                                               const std::string& keyHex);
    // The addresses of a deciphered list in trying order: the one on the stored token's host first.
    static std::vector<std::string> addressesOf(const std::string& text, const std::string& tokenHost);
};

} // namespace F2
