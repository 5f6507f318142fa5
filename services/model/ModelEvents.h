#pragma once

#include "engine/base/MVMessage.h"

#include <cstdint>
#include <string>

namespace F2 {

// The profile has arrived after a login and the current balance is known: the trade room is usable.
ZR_MESSAGE(EventFullProfile);

// A feature flag changed: its name and its new state.
ZR_MESSAGE(EventFeatureChange, std::string, std::int32_t);
// The user is logging out (the flag is not read by the model); the session's data goes.
ZR_MESSAGE(EventLogout, bool);
// The logout has been carried out.
ZR_MESSAGE(EventLogoutFinished);

} // namespace F2
