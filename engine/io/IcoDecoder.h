#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace F2 {

// Decodes a Windows icon file (reserved 0, type 1, 1 to 20 images) to RGBA rows from the top: the largest of
// its images, PNG-compressed or a device-independent bitmap of 1, 4, 8, 24 or 32 bits with its mask. False,
// with the outputs untouched, when the bytes are not such an icon or its chosen image is damaged.
bool decodeIco(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& rgba, int& width, int& height);

} // namespace F2
