#pragma once

#include "engine/base/MVMessage.h"

#include <string>

namespace F2 {

// A configuration answer was applied (true), or the client stops waiting for one for now (false).
ZR_MESSAGE(EventApiConfigurationAnswered, bool);
// A company answer was applied.
ZR_MESSAGE(EventCompanyInfoUpdated);
// App-init gave no usable answer, or the start-up gave up: the login is to be shown.
ZR_MESSAGE(EventShowLogin);
// App-init has been handled: the login controller may sign in by itself.
ZR_MESSAGE(EventAutoLogin);

} // namespace F2
