#include "services/model/IFeaturesService.h"

#include "services/registry/ServiceRegistry.h"

namespace F2 {

bool areFeaturesReady() {
    const auto* features = services::getService<services::IFeaturesService>();
    return features && features->isReady();
}

bool isFeatureEnabled(const std::string& name) {
    const auto* features = services::getService<services::IFeaturesService>();
    return features && features->isFeatureEnabled(name);
}

} // namespace F2
