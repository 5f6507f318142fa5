#pragma once

#include "engine/json/JsonValue.h"
#include "services/model/VozOptionType.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace F2 {

// "traderoom_gl_commissions": the last known commissions, keyed by instrument type and asset
// (commissionKey). Built from commission events and never read back; an absent key means no commission
// is known. Values compare as doubles, so a record holding a NaN always counts as changed.
class VozConfigurationCommissionData {
public:
    using CommissionMap = std::map<std::string, double>;

    VozConfigurationCommissionData() = default;
    VozConfigurationCommissionData(CommissionMap fix, CommissionMap percent, CommissionMap buy,
                                   CommissionMap sell);

    const CommissionMap& getCommissionFix() const { return m_fix; }
    const CommissionMap& getCommissionPercent() const { return m_percent; }
    const CommissionMap& getCommissionBuy() const { return m_buy; }
    const CommissionMap& getCommissionSell() const { return m_sell; }

    std::shared_ptr<const VozConfigurationCommissionData> withCommissionFix(CommissionMap map) const;
    std::shared_ptr<const VozConfigurationCommissionData> withCommissionPercent(CommissionMap map) const;
    std::shared_ptr<const VozConfigurationCommissionData> withCommissionBuy(CommissionMap map) const;
    std::shared_ptr<const VozConfigurationCommissionData> withCommissionSell(CommissionMap map) const;

    bool operator==(const VozConfigurationCommissionData&) const = default;

    // "<type wire name>_<asset id>"; a type without a wire name leaves the first part empty.
    static std::string commissionKey(VozOptionType type, std::int32_t assetId);
    static bool toJson(const VozConfigurationCommissionData& record, json::JsonValue& out,
                       std::string* error);

private:
    CommissionMap m_fix;
    CommissionMap m_percent;
    CommissionMap m_buy;
    CommissionMap m_sell;
};

} // namespace F2
