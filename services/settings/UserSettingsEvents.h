#pragma once

#include "engine/base/MVMessage.h"
#include "services/model/EnumerationNames.h"
#include "services/model/VozOptionType.h"

#include <cstdint>
#include <string>

namespace F2 {

// Posted by the settings service.
// The login step's sections were received from the server, or restored from the local mirror.
ZR_MESSAGE(EventUserConfigReceived);
// The drawings section of an asset was dealt with (installed, unreadable, or absent on the server).
ZR_MESSAGE(EventConfigDrawingsReceived, std::int32_t);
// The context-menu section arrived; once per menu, with its name.
ZR_MESSAGE(EventContextMenusConfigReceived, std::string);

// A one-time configuration flag of the common section was set (true) or cleared (false).
ZR_MESSAGE(EventConfigFlagChanged, VozConfigFlags, bool);

// An (asset, instrument type) pair was made a favourite (true) or not (false).
ZR_MESSAGE(EventFavoritOptionChanged, std::int32_t, VozOptionType, bool);

// Handled by the settings service.
// After a logout: the account's sections are forgotten.
ZR_MESSAGE(EventAfterLogout);
// The trade room's views are loaded.
ZR_MESSAGE(EventTraderoomLoaded);
// The balances are known after a login: the sections are asked for.
ZR_MESSAGE(EventRequestUserSettings);

} // namespace F2
