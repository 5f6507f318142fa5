#include "services/cache/VozModelCacheChat.h"

#include "services/cache/ProfileCacheEvents.h"
#include "services/cache/VozChatMessageData.h"
#include "services/cache/VozChatRoomData.h"
#include "services/cache/VozModelCache.h"

namespace F2 {

VozModelCacheChat::VozModelCacheChat(VozModelCache& cache)
    : VozModelCacheBase("VozModelCacheChat", cache.messageQueue, cache.modelMutex, &cache) {}

void VozModelCacheChat::reset() {
    rooms.clear();
    messages.clear();
    lastReadMessageIds.clear();
    counters.clear();
    loadedRooms.clear();
    lists.clear();
    current.reset();
    queue<EventChatClientManagerOnlineChanged>();
    queue<EventSendChatMessageRestrictionUpdated>();
}

} // namespace F2
