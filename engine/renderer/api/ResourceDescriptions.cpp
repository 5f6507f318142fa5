#include "engine/renderer/api/ResourceDescriptions.h"

#include <algorithm>
#include <cmath>

namespace F2::renderer::api {

std::uint32_t textureLevelCount(std::uint32_t width, std::uint32_t height, std::uint32_t mipLevels) {
    const std::uint32_t largest = std::max({width, height, 1u});
    const auto full = static_cast<std::uint32_t>(std::floor(std::log2(static_cast<double>(largest)))) + 1;
    return std::min(std::max(mipLevels, 1u), full);
}

std::uint64_t textureLevelSize(const TextureDescription& desc, std::uint32_t level) {
    const std::uint32_t h = levelExtent(desc.height, level);
    if (desc.rowPitch != 0)
        return std::uint64_t{h} * desc.rowPitch;
    return pixelFormatSize(desc.format, levelExtent(desc.width, level), h);
}

std::uint64_t textureByteSize(const TextureDescription& desc) {
    std::uint64_t total = 0;
    for (std::uint32_t level = 0; level < std::max(desc.mipLevels, 1u); ++level)
        total += textureLevelSize(desc, level);
    return total;
}

} // namespace F2::renderer::api
