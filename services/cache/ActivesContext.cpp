#include "services/cache/ActivesContext.h"

#include "engine/core/AppCoreCommon.h"
#include "services/model/IFeaturesService.h"

namespace F2 {

std::string instrumentTypeFeatureName(VozOptionType type) {
    switch (type) {
    case VozOptionType::Binary:
    case VozOptionType::Turbo:
        return "binary-instrument";
    case VozOptionType::Digital:
        return "digital-instrument";
    case VozOptionType::Cfd:
        return "cfd-instrument";
    case VozOptionType::Forex:
        return "forex-instrument";
    case VozOptionType::Crypto:
        return "crypto-instrument";
    case VozOptionType::FxOption:
        return "fx-options-instrument";
    case VozOptionType::MarginalForex:
        return "margin-forex-instrument";
    case VozOptionType::MarginalCfd:
        return "margin-cfd-instrument";
    case VozOptionType::MarginalCrypto:
        return "margin-crypto-instrument";
    case VozOptionType::ExchangeOption:
        return "exchange-instrument";
    case VozOptionType::Blitz:
        return "blitz-instrument";
    case VozOptionType::Boom:
        return "boom-instrument";
    default:
        return {};
    }
}

ActivesContext ActivesContext::programDefaults() {
    ActivesContext context;
    context.featureEnabled = [](const std::string& name) { return isFeatureEnabled(name); };
    context.instrumentTypeEnabled = [](VozOptionType type) {
        const std::string flag = instrumentTypeFeatureName(type);
        return !flag.empty() && isFeatureEnabled(flag);
    };
    // The configuration has no margin mode yet: the CFD type is the plain one.
    context.cfdType = [] { return VozOptionType::Cfd; };
    // No balances service reports margin balances yet, and there are no user settings to open the gates.
    context.hasMarginBalance = [] { return false; };
    context.marginAfterRegistration = [] { return false; };
    context.nonMarginAfterRegistration = [] { return false; };
    context.localStorage = [] { return AppCoreCommon::localStorage(); };
    context.requestManager = [] { return AppCoreCommon::requestManager(); };
    return context;
}

} // namespace F2
