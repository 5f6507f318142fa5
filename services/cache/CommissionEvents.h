#pragma once

#include "engine/base/MVMessage.h"
#include "services/model/VozOptionType.h"

#include <memory>
#include <unordered_map>
#include <utility>

namespace F2 {

struct VozActiveData;

// The commission of one asset and instrument type.
struct VozCommissionData {
    double fix = 0.0;
    // A fraction.
    double percent = 0.0;
    double buy = 0.0;
    double sell = 0.0;
};

// Each asset with its previous commission, then its new one (never null).
using CommissionsByAsset =
    std::unordered_map<std::shared_ptr<VozActiveData>,
                       std::pair<std::shared_ptr<VozCommissionData>, std::shared_ptr<VozCommissionData>>>;

// The trading conditions of one instrument type changed the commissions of these assets.
ZR_MESSAGE(EventCommissionsChanged, VozOptionType, CommissionsByAsset);

} // namespace F2
