#pragma once

#include "services/registry/IService.h"

#include <string>

namespace F2::services {

// The feature-flag service as the model and the commands ask it.
class IFeaturesService : public IService {
public:
    // The flag list has been received or loaded.
    virtual bool isReady() const = 0;
    virtual bool isFeatureEnabled(const std::string& name) const = 0;
    // The identity text the platform gave, empty when none is stored.
    virtual std::string identity() const = 0;
};

} // namespace F2::services

namespace F2 {

// Each asks the registered feature service anew; without one, features are not ready and not enabled.
bool areFeaturesReady();
bool isFeatureEnabled(const std::string& name);

} // namespace F2
