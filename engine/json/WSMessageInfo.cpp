#include "engine/json/WSMessageInfo.h"

#include "engine/base/VozClock.h"
#include "engine/json/WSMessage.h"

WSMessageInfo::WSMessageInfo(const WSMessage& message)
    : receivedAt(vizevod::VozClock::now().time_since_epoch().count())
    , status(message.status())
    , requestId(message.requestId())
    , name(message.name()) {}
