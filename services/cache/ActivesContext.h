#pragma once

#include "services/model/VozOptionType.h"

#include <functional>
#include <string>

namespace F2 {

class LocalStorage;
namespace core::http {
class IRequestManager;
}

// What the actives cache asks of the rest of the client: feature flags, the registration gates of the
// margin products, the CFD type in effect and the local store. Each defaults to the running program's
// answer; a test puts its own in.
struct ActivesContext {
    std::function<bool(const std::string&)> featureEnabled;
    // The flag that governs the type is enabled.
    std::function<bool(VozOptionType)> instrumentTypeEnabled;
    // 16 when the margin mode is on, else 8.
    std::function<VozOptionType()> cfdType;
    std::function<bool()> hasMarginBalance;
    std::function<bool()> marginAfterRegistration;
    std::function<bool()> nonMarginAfterRegistration;
    std::function<LocalStorage*()> localStorage;
    std::function<core::http::IRequestManager*()> requestManager;

    static ActivesContext programDefaults();
};

} // namespace F2
