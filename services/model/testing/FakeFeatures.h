#pragma once

#include "services/model/IFeaturesService.h"
#include "services/registry/testing/FakeService.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace F2::services::testing {

// Feature flags the test switches.
class FakeFeatures : public FakeService<services::IFeaturesService> {
public:
    bool isReady() const override { return ready; }
    std::vector<std::pair<std::int32_t, std::string>> listFeatures() const override {
        std::vector<std::pair<std::int32_t, std::string>> listed;
        for (const std::string& name : enabled)
            listed.emplace_back(1, name);
        return listed;
    }
    std::shared_ptr<const VozFeatureData> getFeature(const std::string& name,
                                                     std::int32_t version) const override {
        if (version != 1)
            return nullptr;
        const auto recorded = records.find(name);
        if (recorded != records.end())
            return std::make_shared<const VozFeatureData>(recorded->second);
        if (enabled.count(name) == 0)
            return nullptr;
        return std::make_shared<const VozFeatureData>(VozFeatureData{name, true, "enabled", "", "", 1});
    }
    std::shared_ptr<const VozFeatureData> getFeature(const std::string& name) const override {
        return getFeature(name, 1);
    }
    std::int32_t currentVersion(const std::string&) const override { return 1; }
    bool isInstrumentTypeEnabled(std::int32_t type) const override {
        const char* feature = instrumentTypeFeature(type);
        return feature && isEnabled(feature);
    }
    bool isEnabled(const std::string& name, std::int32_t version) const override {
        const auto record = getFeature(name, version);
        return record && record->isEnabled;
    }
    bool isEnabled(const std::string& name) const override { return isEnabled(name, 1); }
    bool isNotDisabled(const std::string& name, std::int32_t version) const override {
        return ready && isEnabled(name, version);
    }
    bool isNotDisabled(const std::string& name) const override { return isNotDisabled(name, 1); }
    bool isLocallyOverridden(const std::string&, std::int32_t) const override { return false; }
    bool isLocallyOverridden(const std::string&) const override { return false; }
    std::optional<bool> isRegulated() const override { return regulated; }
    std::string identity() const override { return identityText; }

    bool ready = true;
    std::set<std::string> enabled;
    // Whole records (status and params) by name; they take precedence over `enabled`.
    std::map<std::string, VozFeatureData> records;
    std::string identityText;
    std::optional<bool> regulated;
};

} // namespace F2::services::testing
