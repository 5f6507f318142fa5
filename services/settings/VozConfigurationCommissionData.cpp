#include "services/settings/VozConfigurationCommissionData.h"

namespace F2 {

namespace {

json::JsonValue mapJson(const VozConfigurationCommissionData::CommissionMap& map) {
    json::JsonValue object(json::JsonValue::Object);
    for (const auto& [key, value] : map)
        object.set(key, value);
    return object;
}

} // namespace

VozConfigurationCommissionData::VozConfigurationCommissionData(CommissionMap fix, CommissionMap percent,
                                                               CommissionMap buy, CommissionMap sell)
    : m_fix(std::move(fix))
    , m_percent(std::move(percent))
    , m_buy(std::move(buy))
    , m_sell(std::move(sell)) {}

std::shared_ptr<const VozConfigurationCommissionData>
VozConfigurationCommissionData::withCommissionFix(CommissionMap map) const {
    return std::make_shared<const VozConfigurationCommissionData>(std::move(map), m_percent, m_buy, m_sell);
}

std::shared_ptr<const VozConfigurationCommissionData>
VozConfigurationCommissionData::withCommissionPercent(CommissionMap map) const {
    return std::make_shared<const VozConfigurationCommissionData>(m_fix, std::move(map), m_buy, m_sell);
}

std::shared_ptr<const VozConfigurationCommissionData>
VozConfigurationCommissionData::withCommissionBuy(CommissionMap map) const {
    return std::make_shared<const VozConfigurationCommissionData>(m_fix, m_percent, std::move(map), m_sell);
}

std::shared_ptr<const VozConfigurationCommissionData>
VozConfigurationCommissionData::withCommissionSell(CommissionMap map) const {
    return std::make_shared<const VozConfigurationCommissionData>(m_fix, m_percent, m_buy, std::move(map));
}

std::string VozConfigurationCommissionData::commissionKey(VozOptionType type, std::int32_t assetId) {
    return optionTypeToString(type) + "_" + std::to_string(assetId);
}

bool VozConfigurationCommissionData::toJson(const VozConfigurationCommissionData& record,
                                            json::JsonValue& out, std::string* error) {
    out = json::JsonValue(json::JsonValue::Object);
    out.set("commissionFix", mapJson(record.m_fix));
    out.set("commissionPercent", mapJson(record.m_percent));
    out.set("commissionBuy", mapJson(record.m_buy));
    out.set("commissionSell", mapJson(record.m_sell));
    if (error)
        error->clear();
    return true;
}

} // namespace F2
