#pragma once

#include <cstdint>
#include <string>

namespace F2 {

// One feature flag as the feature service holds it. Shared and never changed once stored: a change stores
// a new record, so a caller may keep the pointer it was given.
struct VozFeatureData {
    std::string name;
    bool isEnabled = false;
    // The server's status word; for some features it carries a value (a percentage, say).
    std::string status;
    // JSON text; empty when there are none.
    std::string params;
    // Empty for built-in defaults, cached records and local overrides.
    std::string category;
    std::int32_t version = 1;
};

} // namespace F2
