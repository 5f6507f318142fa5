#pragma once

#include "engine/renderer/api/IImage.h"
#include "engine/renderer/api/ResourceDescriptions.h"

#include <atomic>
#include <cstdint>

namespace F2::renderer::api {

class ITexture2D : public IImage {
public:
    virtual const TextureDescription& getDescription() const = 0;
    // Writes a rectangle of one level; rowPitch 0 means tightly packed. True also when there was nothing to
    // write (null data, or no device object while the device is lost).
    virtual bool update(std::uint32_t level, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                        std::uint32_t height, const void* data, std::uint32_t rowPitch) = 0;
};

// Raised by every texture update of the back-ends: a frame that would show the last drawn one again learns
// from it that image content drawn then (an image that arrived, a page refilled after a device loss) may have
// changed since.
inline std::atomic<std::uint64_t>& textureContentRevision() {
    static std::atomic<std::uint64_t> revision{0};
    return revision;
}

} // namespace F2::renderer::api
