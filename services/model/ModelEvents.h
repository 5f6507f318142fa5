#pragma once

#include "engine/base/MVMessage.h"
#include "engine/base/VozClock.h"
#include "services/model/VozOptionType.h"

#include <cstdint>
#include <string>

#include <cstdint>
#include <string>

namespace F2 {

// The profile has arrived after a login and the current balance is known: the trade room is usable.
ZR_MESSAGE(EventFullProfile);

// What the model caches are told by the rest of the program.
// The session has ended: the session's part of the model is wiped.
ZR_MESSAGE(EventLogoutFinished);
// The interface language changed; the user's settings follow it.
ZR_MESSAGE(EventLanguageChanged);
// The user chose a time zone (its name).
ZR_MESSAGE(CommandChangeTimezone, std::string);
// A value (the first double) at a time point of an id, kept when that time point is tracked.
ZR_MESSAGE(EventAddPoint, std::int32_t, vizevod::VozClock::time_point, double, double, double);
// The timescale the user last chose for an instrument type.
ZR_MESSAGE(EventSaveLastTimescaleDuration, VozOptionType, std::int32_t);
// The user is logging out (the flag is not read by the model); the session's data goes.
ZR_MESSAGE(EventLogout, bool);

} // namespace F2
