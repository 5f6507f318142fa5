#include "engine/renderer/shared/EffectLayouts.h"

#include <array>

namespace F2::renderer::shared {

std::uint32_t constantTypeBytes(std::int32_t type) {
    static constexpr std::array<std::uint32_t, 18> kBytes = {4,  8,  12, 16, 4,  8,  12, 16, 16,
                                                             24, 32, 48, 24, 48, 64, 32, 48, 8};
    if (type < 0 || type >= static_cast<std::int32_t>(kBytes.size())) {
        return 0;
    }
    return kBytes[static_cast<std::size_t>(type)];
}

} // namespace F2::renderer::shared
