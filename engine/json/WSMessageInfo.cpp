#include "engine/json/WSMessageInfo.h"

#include "engine/json/IServerClock.h"
#include "engine/json/WSMessage.h"

WSMessageInfo::WSMessageInfo(const WSMessage& message)
    : receivedAt(F2::json::serverClock()->now())
    , status(message.status())
    , requestId(message.requestId())
    , name(message.name()) {}
