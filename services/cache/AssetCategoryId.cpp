#include "services/cache/AssetCategoryId.h"

#include <functional>

namespace F2 {

AssetCategoryId AssetCategoryId::defaultForInstrumentType(VozOptionType type, std::string name) {
    if (!isKnownOptionType(type))
        return none();
    return AssetCategoryId{{static_cast<std::int32_t>(type)}, std::move(name)};
}

std::int32_t AssetCategoryId::rootKind() const {
    if (kinds.empty())
        return 0;
    return kinds.front() == 3 ? 1 : kinds.front();
}

std::size_t AssetCategoryIdHash::operator()(const AssetCategoryId& id) const {
    std::size_t seed = std::hash<std::string>()(id.name);
    for (std::int32_t kind : id.kinds)
        seed ^= std::hash<std::int32_t>()(kind) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}

} // namespace F2
