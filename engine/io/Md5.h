#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace F2 {

using Md5Digest = std::array<std::uint8_t, 16>;

Md5Digest md5Digest(std::span<const std::uint8_t> bytes);
// The digest as 32 lowercase hexadecimal digits.
std::string md5Hex(std::span<const std::uint8_t> bytes);
std::string toHex(std::span<const std::uint8_t> bytes);

} // namespace F2
