#include "services/cache/ActivesContext.h"

#include "engine/core/AppCoreCommon.h"
#include "services/model/IFeaturesService.h"

namespace F2 {

ActivesContext ActivesContext::programDefaults() {
    ActivesContext context;
    context.featureEnabled = [](const std::string& name) { return isFeatureEnabled(name); };
    context.instrumentTypeEnabled = [](VozOptionType type) {
        return isInstrumentTypeEnabled(static_cast<std::int32_t>(type));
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
