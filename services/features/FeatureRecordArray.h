#pragma once

#include "services/model/VozFeatureData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace F2 {

// The local stores' form of a feature table: a compact JSON array of {"name", "isEnabled", "status",
// "params"[, "version"]} objects.
std::string writeFeatureArray(const std::vector<std::shared_ptr<const VozFeatureData>>& records,
                              bool withVersion);

struct StoredFeature {
    std::string name;
    bool isEnabled = false;
    std::string status;
    std::string params;
    // Absent, or not an integer: the reader uses the name's current version.
    std::optional<std::int32_t> version;
};

// The objects of an array text, in order; none when the text is not a JSON array. A member that is absent
// or of another type than written reads as an empty text, or as disabled; only JSON true is enabled.
std::optional<std::vector<StoredFeature>> readFeatureArray(const std::string& text);

} // namespace F2
