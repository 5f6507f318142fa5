#pragma once

#include <cstdint>
#include <string_view>

namespace F2 {

// 32-bit FNV-1a from the offset basis: over the bytes of a text, and over the four bytes of an integer in
// little-endian order (the model's hash keys).
std::uint32_t fnv1a(std::string_view bytes);
std::uint32_t fnv1a(std::int32_t value);

} // namespace F2
