#pragma once

#include "services/model/VozOptionType.h"

#include <cstdint>
#include <string>

// Captions, links and texts made from an instrument type or an asset, for the asset lists, profiles and
// deal tables.
namespace F2 {

// The localisation key of the product's caption; empty for a type without one.
std::string optionTypeCaptionKey(VozOptionType type);
// The localisation key of an asset's category caption for the type; the category name counts for CFDs.
std::string categoryCaptionKey(VozOptionType type, const std::string& categoryName);
// Its translation; empty for a type without a caption.
std::string categoryCaption(VozOptionType type, const std::string& categoryName);
// "<section>/<first>/<second>", with "?type=digital" or "?type=fx" for those products.
std::string instrumentPageUrl(const std::string& first, const std::string& second, VozOptionType type);
// The type's prefix ("B", "CR", ...) and the id.
std::string dealIdText(VozOptionType type, std::uint64_t id);

constexpr std::int32_t maxTabCount() {
    return 9;
}
constexpr bool useShortTabs() {
    return false;
}
bool isShortTabsEnabled();

} // namespace F2
