#pragma once

#include <cstdint>
#include <string>

// How sized requests for images relate to images of another size.
namespace F2::renderer {

// Bits of the size flags of an image request.
enum SizeFlag : std::int32_t { DoNotEnlarge = 1, DoNotShrink = 2 };

// True when an image of iw x ih is too far from the request w x h (0: that side not asked) to stand in for
// it: a requested side below half or above one and a half times the image's.
bool tooFar(std::int32_t iw, std::int32_t ih, std::int32_t w, std::int32_t h);
// False when the size flags forbid scaling an iw x ih image to w x h.
bool flagsAllow(std::int32_t iw, std::int32_t ih, std::int32_t w, std::int32_t h, std::int32_t sizeFlags);
// "" for natural size; "64x0", or "64x64x1" with size flags.
std::string sizeKey(std::int32_t w, std::int32_t h, std::int32_t sizeFlags);
// The name up to its first blank, then the size key.
std::string requestKey(const std::string& name, const std::string& sizeKey);

} // namespace F2::renderer
