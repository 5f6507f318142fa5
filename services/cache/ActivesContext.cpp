#include "services/cache/ActivesContext.h"

#include "engine/core/AppCoreCommon.h"
#include "services/model/IBalancesService.h"
#include "services/model/IFeaturesService.h"
#include "services/registry/ServiceRegistry.h"

namespace F2 {

ActivesContext ActivesContext::programDefaults() {
    ActivesContext context;
    context.featureEnabled = [](const std::string& name) { return isFeatureEnabled(name); };
    context.instrumentTypeEnabled = [](VozOptionType type) {
        return isInstrumentTypeEnabled(static_cast<std::int32_t>(type));
    };
    // The margin mode is the balances service's: a margin balance in the list.
    context.hasMarginBalance = [] {
        const auto* balances = services::getService<services::IBalancesService>();
        return balances && balances->hasMarginalBalance();
    };
    context.cfdType = [hasMargin = context.hasMarginBalance] {
        return hasMargin() ? VozOptionType::MarginalCfd : VozOptionType::Cfd;
    };
    // There are no user settings yet to open the registration gates.
    context.marginAfterRegistration = [] { return false; };
    context.nonMarginAfterRegistration = [] { return false; };
    context.localStorage = [] { return AppCoreCommon::localStorage(); };
    context.requestManager = [] { return AppCoreCommon::requestManager(); };
    return context;
}

} // namespace F2
