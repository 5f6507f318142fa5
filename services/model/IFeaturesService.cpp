#include "services/model/IFeaturesService.h"

#include "services/registry/ServiceRegistry.h"

namespace F2 {

namespace {

const services::IFeaturesService* features() {
    return services::getService<services::IFeaturesService>();
}

std::shared_ptr<const VozFeatureData> feature(const std::string& name) {
    const auto* service = features();
    return service ? service->getFeature(name) : nullptr;
}

} // namespace

bool areFeaturesReady() {
    const auto* service = features();
    return service && service->isReady();
}

bool isFeatureEnabled(const std::string& name) {
    const auto* service = features();
    return service && service->isEnabled(name);
}

bool isFeatureEnabledView(const std::string& name, std::int32_t version) {
    const auto* service = features();
    return service && service->isEnabled(name, version);
}

bool isFeatureNotDisabled(const std::string& name) {
    const auto* service = features();
    return service && service->isNotDisabled(name);
}

bool isFeatureStatusEnabledNew(const std::string& name) {
    const auto record = feature(name);
    return record && record->isEnabled && record->status == "enabled_new";
}

bool isFeatureStatusEnabledOn(const std::string& name) {
    const auto record = feature(name);
    return record && record->isEnabled && (record->status == "enabled_on" || record->status == "enabled-on");
}

std::string getFeatureStatus(const std::string& name) {
    const auto record = feature(name);
    return record ? record->status : std::string();
}

std::string getFeatureParams(const std::string& name) {
    const auto record = feature(name);
    return record ? record->params : std::string();
}

bool isInstrumentTypeEnabled(std::int32_t type) {
    const auto* service = features();
    return service && service->isInstrumentTypeEnabled(type);
}

} // namespace F2
