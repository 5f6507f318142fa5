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

const char* instrumentTypeFeature(std::int32_t type) {
    switch (type) {
    case 1:
    case 3:
        return "binary-instrument";
    case 7:
        return "digital-instrument";
    case 8:
        return "cfd-instrument";
    case 9:
        return "forex-instrument";
    case 10:
        return "crypto-instrument";
    case 12:
        return "fx-options-instrument";
    case 15:
        return "margin-forex-instrument";
    case 16:
        return "margin-cfd-instrument";
    case 17:
        return "margin-crypto-instrument";
    case 18:
        return "exchange-instrument";
    case 19:
        return "blitz-instrument";
    case 999:
        return "boom-instrument";
    default:
        return nullptr;
    }
}

} // namespace F2
