#pragma once

#include "services/cache/VozModelCacheBase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace F2 {

struct VozChatMessageData;
struct VozChatRoomData;

// The chat's part of the model: the rooms, their messages and the per-room reading state, which a logout
// wipes.
class VozModelCacheChat final : public VozModelCacheBase {
public:
    explicit VozModelCacheChat(VozModelCache& owner);

    // Empties the per-room state and announces that the manager's presence and the writing restrictions
    // are to be read again.
    void reset();

    std::vector<std::shared_ptr<const VozChatRoomData>> rooms;
    std::map<std::string, std::vector<std::shared_ptr<const VozChatMessageData>>> messages; // by room id
    std::map<std::string, std::string> lastReadMessageIds;                                  // by room id
    std::map<std::string, std::int32_t> counters;                                           // by room id
    std::set<std::string> loadedRooms;
    // Messages made on this side (the list flag set), by room id, until the server's copy arrives.
    std::map<std::string, std::vector<std::shared_ptr<const VozChatMessageData>>> lists;
    // The room the chat panel has open, null when none.
    std::shared_ptr<const VozChatRoomData> current;
};

} // namespace F2
