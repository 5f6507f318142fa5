#pragma once

#include "engine/text/BigDecimal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace F2 {

// The quantity rules of a margin instrument.
struct MarginalQtyInfoData {
    dvcalc::BigDecimal minQty;
    dvcalc::BigDecimal qtyStep;
    std::string typeQty;
    std::vector<std::string> qtyPresets;
    std::string typeQtyLocalizationKey;

    // The larger of minQty and qtyStep; minQty when they are equal or cannot be ordered.
    dvcalc::BigDecimal minTradeQty() const;
    // Decimal places of qtyStep.
    std::int32_t qtyDecimals() const;
    // The localisation key of the quantity unit, empty for a unit without one.
    std::string unitCaptionKey() const;
};

} // namespace F2
