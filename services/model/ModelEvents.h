#pragma once

#include "engine/base/MVMessage.h"

namespace F2 {

// The profile has arrived after a login and the current balance is known: the trade room is usable.
ZR_MESSAGE(EventFullProfile);

} // namespace F2
