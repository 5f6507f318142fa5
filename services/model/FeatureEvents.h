#pragma once

#include "engine/base/MVMessage.h"

#include <cstdint>
#include <string>

namespace F2 {

// Announced, queued, for every feature applied: name and version (2147483647 for a local override).
ZR_MESSAGE(EventFeatureChange, std::string, std::int32_t);
// The "platform-troubles" feature's status, when the platform reports trouble.
ZR_MESSAGE(EventShowPlatformTroubles, std::string);
// Always 0, then the default take-profit percentage.
ZR_MESSAGE(EventSetTakeProfitValue, std::int32_t, double);
// The features step of the sign-in is over; dispatched at once, before the list's announcements run.
ZR_MESSAGE(CommandFeaturesInitialized);
// The HTTPS feature list's answer text.
ZR_MESSAGE(EventHTTPFeaturesReceived, std::string);
// Queued right after the feature list was asked for.
ZR_MESSAGE(EventAfterProfile);
// Local overrides (developer panel, automation): name, isEnabled, status, params, version.
ZR_MESSAGE(EventLocalFeatureChange, std::string, bool, std::string, std::string, std::int32_t);
ZR_MESSAGE(EventLocalFeatureReset, std::string, std::int32_t);
ZR_MESSAGE(EventLocalFeatureResetAll);

} // namespace F2
