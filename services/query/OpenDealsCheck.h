#pragma once

#include "engine/base/MVMessage.h"

#include <cstdint>

namespace F2 {

// The open-deals check is over: a balance with deals was found (openDealsBalanceId), or every balance
// asked has answered without. Posted through the bus's task queue.
ZR_MESSAGE(EventMarginalCanBeSwitched);

// Asks the platform whether any real or practice balance other than the current one holds open
// positions or pending orders of its family (the marginal types for a margin balance, CFD, forex and
// crypto for the others). With `skipSameUser` nothing is sent when the last check was for this user.
void requestOpenDealsOnOtherBalances(bool skipSameUser);
// The balance the running check found with deals; -1 while none has been found.
std::int64_t openDealsBalanceId();
// Whether the current balance holds no deal of its family in the local deals store and model; false
// without services, and (unless forced) while no check is pending.
bool checkOpenDealsOnBalances(bool force);
// The main controller switched the marginal mode by itself; the handler of that change takes the flag.
bool setMarginalModeAutoSwitched(bool value);
bool isMarginalModeAutoSwitched();

} // namespace F2
