#pragma once

#include "engine/json/WSMessage.h"

namespace F2::services::wsapi {

// The websocket API's message: the envelope type of the JSON layer under the name the services use.
using Message = ::WSMessage;

} // namespace F2::services::wsapi
