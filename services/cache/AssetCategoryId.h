#pragma once

#include "services/model/VozOptionType.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace F2 {

// An asset category: its kinds, the instrument type first, and a name (a CFD category, for instance).
struct AssetCategoryId {
    std::vector<std::int32_t> kinds;
    std::string name;

    static AssetCategoryId none() { return {}; }
    static AssetCategoryId defaultForInstrumentType(VozOptionType type, std::string name = {});
    // The first kind, 0 when there is none; kind 3 counts as 1.
    std::int32_t rootKind() const;

    bool operator==(const AssetCategoryId& other) const = default;
};

struct AssetCategoryIdHash {
    std::size_t operator()(const AssetCategoryId& id) const;
};

} // namespace F2
