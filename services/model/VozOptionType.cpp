#include "services/model/VozOptionType.h"

#include <array>

namespace F2 {

WireNameTable optionTypeNames() {
    static constexpr std::array<WireName, 13> table{{
        {1, "binary"},
        {3, "turbo"},
        {18, "exchange-option"},
        {7, "digital-option"},
        {8, "cfd"},
        {9, "forex"},
        {10, "crypto"},
        {12, "fx-option"},
        {15, "marginal-forex"},
        {16, "marginal-cfd"},
        {17, "marginal-crypto"},
        {19, "blitz-option"},
        {999, "boom-option"},
    }};
    return table;
}

std::string optionTypeToString(VozOptionType type) {
    return toWireName(type);
}

VozOptionType optionTypeFromString(std::string_view text) {
    return fromWireName<VozOptionType>(text);
}

std::string optionTypeToWireName(VozOptionType type) {
    std::string name = optionTypeToString(type);
    if (type == VozOptionType::Binary || type == VozOptionType::Turbo)
        name += "-option";
    return name;
}

VozOptionType parseOptionType(std::string_view text) {
    constexpr std::string_view suffix = "-option";
    const std::size_t at = text.find(suffix);
    if (at == std::string_view::npos)
        return optionTypeFromString(text);
    // These keep the suffix in their table names.
    if (text == "digital-option" || text == "fx-option" || text == "exchange-option" ||
        text == "blitz-option")
        return optionTypeFromString(text);
    return optionTypeFromString(text.substr(0, at));
}

bool isKnownOptionType(VozOptionType type) {
    return findWireValue(optionTypeNames(), static_cast<std::int32_t>(type)) != nullptr;
}

bool isMarginalOptionType(VozOptionType type) {
    return type == VozOptionType::MarginalForex || type == VozOptionType::MarginalCfd ||
           type == VozOptionType::MarginalCrypto;
}

std::string marginalTypeName(VozOptionType type) {
    return isMarginalOptionType(type) ? optionTypeToString(type) : std::string();
}

} // namespace F2
