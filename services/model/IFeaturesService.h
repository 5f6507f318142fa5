#pragma once

#include "services/model/VozFeatureData.h"
#include "services/registry/IService.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace F2::services {

// The feature-flag service. A feature is named and versioned; the name-only forms use the version this
// client implements for the name (currentVersion, 1 when it knows none). Main thread.
class IFeaturesService : public IService {
public:
    // A list (the server's, the cached one or the fallback) has been applied.
    virtual bool isReady() const = 0;
    // (version, name) of every record, for the developer panel.
    virtual std::vector<std::pair<std::int32_t, std::string>> listFeatures() const = 0;
    virtual std::shared_ptr<const VozFeatureData> getFeature(const std::string& name,
                                                             std::int32_t version) const = 0;
    virtual std::shared_ptr<const VozFeatureData> getFeature(const std::string& name) const = 0;
    virtual std::int32_t currentVersion(const std::string& name) const = 0;
    // Through the one flag that governs each instrument type; false for a type no flag governs.
    virtual bool isInstrumentTypeEnabled(std::int32_t type) const = 0;
    virtual bool isEnabled(const std::string& name, std::int32_t version) const = 0;
    virtual bool isEnabled(const std::string& name) const = 0;
    // Ready, a record exists and its status is not exactly "disabled".
    virtual bool isNotDisabled(const std::string& name, std::int32_t version) const = 0;
    virtual bool isNotDisabled(const std::string& name) const = 0;
    virtual bool isLocallyOverridden(const std::string& name, std::int32_t version) const = 0;
    virtual bool isLocallyOverridden(const std::string& name) const = 0;
    // Empty until "dwj-user-regulation" was applied enabled with a boolean "is_regulated".
    virtual std::optional<bool> isRegulated() const = 0;
    // The identity text the platform gave, empty when none is stored.
    virtual std::string identity() const = 0;
};

} // namespace F2::services

namespace F2 {

// Each asks the registered feature service anew, so a flag changed by the server is seen by the next
// call. Without a service, or before its list, nothing is ready or enabled and the texts are empty.
bool areFeaturesReady();
bool isFeatureEnabled(const std::string& name);
bool isFeatureEnabledView(const std::string& name, std::int32_t version);
bool isFeatureNotDisabled(const std::string& name);
// Enabled with the status exactly "enabled_new".
bool isFeatureStatusEnabledNew(const std::string& name);
// Enabled with the status exactly "enabled_on" or "enabled-on".
bool isFeatureStatusEnabledOn(const std::string& name);
std::string getFeatureStatus(const std::string& name);
std::string getFeatureParams(const std::string& name);
bool isInstrumentTypeEnabled(std::int32_t type);
// The flag that turns an instrument type on; null for a type without one.
const char* instrumentTypeFeature(std::int32_t type);

} // namespace F2
