#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace F2 {

// One built-in feature flag: its value before any list came from the server.
struct FeatureDefault {
    std::string name;
    bool isEnabled = false;
    std::string params;
    // "enabled" or "disabled", after isEnabled.
    std::string status;
    std::int32_t version = 1;
};

FeatureDefault makeFeatureDefault(std::string name, bool isEnabled, std::string params = {},
                                  std::int32_t version = 1);
// Every built-in flag, in table order; names are unique.
std::vector<FeatureDefault> defaultFeatureTable();
// The same table, built once on first use and kept for the process.
const std::vector<FeatureDefault>& builtInFeatureDefaults();

} // namespace F2
