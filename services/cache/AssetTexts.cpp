#include "services/cache/AssetTexts.h"

#include "engine/text/MVLocalization.h"
#include "services/cache/ActivesJson.h"
#include "services/model/IFeaturesService.h"

namespace F2 {

std::string optionTypeCaptionKey(VozOptionType type) {
    switch (type) {
    case VozOptionType::Binary:
    case VozOptionType::Turbo:
    case VozOptionType::ExchangeOption:
        return "desktop.binary";
    case VozOptionType::Digital:
        return "desktop.platform.opt.digital";
    case VozOptionType::Cfd:
    case VozOptionType::MarginalCfd:
        return "desktop.platform.assets.cfd";
    case VozOptionType::Forex:
    case VozOptionType::MarginalForex:
        return "desktop.platform.choose.forex";
    case VozOptionType::Crypto:
    case VozOptionType::MarginalCrypto:
        return "desktop.platform.choose.crypto";
    case VozOptionType::FxOption:
        return "desktop.platform.opt.fx";
    case VozOptionType::Blitz:
        return "desktop.blitz";
    case VozOptionType::Boom:
        return "desktop.platform.options.lowercase";
    default:
        return {};
    }
}

std::string categoryCaptionKey(VozOptionType type, const std::string& categoryName) {
    switch (type) {
    case VozOptionType::Binary:
    case VozOptionType::Turbo:
    case VozOptionType::ExchangeOption:
        return "desktop.binary";
    case VozOptionType::Digital:
        return "desktop.categories_digital";
    case VozOptionType::Cfd:
    case VozOptionType::MarginalCfd:
        if (categoryName.empty() || categoryName == "Stock")
            return "desktop.choose.cat_stock_single";
        return "desktop.choose.cat_" + actives::asciiLower(categoryName) + "_single";
    case VozOptionType::Forex:
        return "desktop.forex";
    case VozOptionType::Crypto:
    case VozOptionType::MarginalCrypto:
        return "desktop.platform.choose.crypto";
    case VozOptionType::FxOption:
        return "desktop.choose.fx_single";
    case VozOptionType::MarginalForex:
        return "desktop.platform.choose.forex";
    case VozOptionType::Blitz:
        return "desktop.blitz";
    case VozOptionType::Boom:
        return "desktop.choose.boom_options";
    default:
        return {};
    }
}

std::string categoryCaption(VozOptionType type, const std::string& categoryName) {
    const std::string key = categoryCaptionKey(type, categoryName);
    return key.empty() ? std::string() : MVLocalization::instance().translate(key);
}

std::string instrumentPageUrl(const std::string& first, const std::string& second, VozOptionType type) {
    std::string section;
    switch (type) {
    case VozOptionType::Binary:
    case VozOptionType::Turbo:
    case VozOptionType::Digital:
    case VozOptionType::FxOption:
    case VozOptionType::Blitz:
        section = "options";
        break;
    case VozOptionType::Cfd:
    case VozOptionType::MarginalCfd:
        section = "stocks";
        break;
    case VozOptionType::Forex:
    case VozOptionType::MarginalForex:
        section = "forex";
        break;
    case VozOptionType::Crypto:
    case VozOptionType::MarginalCrypto:
        section = "crypto";
        break;
    default:
        break;
    }
    std::string url = section + "/" + first + "/" + second;
    if (type == VozOptionType::Digital)
        url += "?type=digital";
    else if (type == VozOptionType::FxOption)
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
