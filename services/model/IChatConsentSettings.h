#pragma once

#include "services/registry/IService.h"

#include <optional>

namespace F2::services {

// The user settings service's answer that the chat asks for. The settings service sits above the model
// query, so it answers for this contract besides its own; without a service answering for it the user
// may not write.
class IChatConsentSettings : public IService {
public:
    // The user's answer; none while the settings holding it have not arrived. A false answer keeps the
    // user from writing in public rooms.
    virtual std::optional<bool> chatConsent() const = 0;
};

} // namespace F2::services
