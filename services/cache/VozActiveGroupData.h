#pragma once

#include "engine/text/UString.h"

#include <cstdint>

namespace F2 {

// An asset group: one of the platform's groups, or a tag group the cache makes for a country or region.
struct VozActiveGroupData {
    std::int32_t id = 0;
    UString name;
};

} // namespace F2
