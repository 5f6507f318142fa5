#include "services/cache/MarginalQtyInfoData.h"

#include <cstdlib>

namespace F2 {

dvcalc::BigDecimal MarginalQtyInfoData::minTradeQty() const {
    return minQty.compare(qtyStep) == dvcalc::CompareResult::Less ? qtyStep : minQty;
}

std::int32_t MarginalQtyInfoData::qtyDecimals() const {
    return std::abs(qtyStep.exponent());
}

std::string MarginalQtyInfoData::unitCaptionKey() const {
    std::string unit;
    unit.reserve(typeQty.size());
    for (char c : typeQty) {
        unit += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!unit.empty() && blank(unit.back())) {
        unit.pop_back();
    }
    std::size_t first = 0;
    while (first < unit.size() && blank(unit[first])) {
        ++first;
    }
    unit.erase(0, first);
    static constexpr const char* kUnits[][2] = {{"LOTS", "desktop.lots"},
                                                {"BARRELS", "desktop.barrels"},
                                                {"MMBTU", "desktop.mmbtu"},
                                                {"OZ", "desktop.oz"},
                                                {"BUSHELS", "desktop.bushels"}};
    for (const auto& [text, key] : kUnits) {
        if (unit == text) {
            return key;
        }
    }
    return {};
}

} // namespace F2
