#include "services/cache/AssetTexts.h"

#include "engine/text/MVLocalization.h"
#include "services/cache/ActivesJson.h"
#include "services/model/IFeaturesService.h"

namespace F2 {

namespace {

using T = VozOptionType;

struct TypeText {
    VozOptionType type;
    const char* text;
};

template <std::size_t N> std::string textOf(const TypeText (&table)[N], VozOptionType type) {
    for (const TypeText& row : table) {
        if (row.type == type)
            return row.text;
    }
    return {};
}

constexpr TypeText kProductCaptions[] = {
    {T::Binary, "desktop.binary"},
    {T::Turbo, "desktop.binary"},
    {T::ExchangeOption, "desktop.binary"},
    {T::Digital, "desktop.platform.opt.digital"},
    {T::Cfd, "desktop.platform.assets.cfd"},
    {T::MarginalCfd, "desktop.platform.assets.cfd"},
    {T::Forex, "desktop.platform.choose.forex"},
    {T::MarginalForex, "desktop.platform.choose.forex"},
    {T::Crypto, "desktop.platform.choose.crypto"},
    {T::MarginalCrypto, "desktop.platform.choose.crypto"},
    {T::FxOption, "desktop.platform.opt.fx"},
    {T::Blitz, "desktop.blitz"},
    {T::Boom, "desktop.platform.options.lowercase"},
};

// CFDs take their key from the asset's category instead.
constexpr TypeText kCategoryCaptions[] = {
    {T::Binary, "desktop.binary"},
    {T::Turbo, "desktop.binary"},
    {T::ExchangeOption, "desktop.binary"},
    {T::Digital, "desktop.categories_digital"},
    {T::Forex, "desktop.forex"},
    {T::Crypto, "desktop.platform.choose.crypto"},
    {T::MarginalCrypto, "desktop.platform.choose.crypto"},
    {T::FxOption, "desktop.choose.fx_single"},
    {T::MarginalForex, "desktop.platform.choose.forex"},
    {T::Blitz, "desktop.blitz"},
    {T::Boom, "desktop.choose.boom_options"},
};

constexpr TypeText kPageSections[] = {
    {T::Binary, "options"},     {T::Turbo, "options"},         {T::Digital, "options"},
    {T::FxOption, "options"},   {T::Blitz, "options"},         {T::Cfd, "stocks"},
    {T::MarginalCfd, "stocks"}, {T::Forex, "forex"},           {T::MarginalForex, "forex"},
    {T::Crypto, "crypto"},      {T::MarginalCrypto, "crypto"},
};

} // namespace

std::string optionTypeCaptionKey(VozOptionType type) {
    return textOf(kProductCaptions, type);
}

std::string categoryCaptionKey(VozOptionType type, const std::string& categoryName) {
    if (type != T::Cfd && type != T::MarginalCfd)
        return textOf(kCategoryCaptions, type);
    if (categoryName.empty() || categoryName == "Stock")
        return "desktop.choose.cat_stock_single";
    return "desktop.choose.cat_" + actives::asciiLower(categoryName) + "_single";
}

std::string categoryCaption(VozOptionType type, const std::string& categoryName) {
    const std::string key = categoryCaptionKey(type, categoryName);
    return key.empty() ? std::string() : MVLocalization::instance().translate(key);
}

std::string instrumentPageUrl(const std::string& first, const std::string& second, VozOptionType type) {
    std::string url = textOf(kPageSections, type) + "/" + first + "/" + second;
    if (type == T::Digital)
        url += "?type=digital";
    else if (type == T::FxOption)
        url += "?type=fx";
    return url;
}

std::string dealIdText(VozOptionType type, std::uint64_t id) {
    static constexpr const char* prefixes[] = {"U",  "B", "U",  "B",   "U", "U", "U", "D",  "C",  "F",
                                               "CR", "E", "FX", "CRF", "M", "F", "C", "CR", "EO", "BL"};
    const auto index = static_cast<std::int32_t>(type);
    const std::string prefix = index >= 0 && index < 20 ? prefixes[index] : "";
    return prefix + std::to_string(id);
}

bool isShortTabsEnabled() {
    return isFeatureEnabled("short-tabs");
}

} // namespace F2
