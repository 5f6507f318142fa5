#pragma once

#include "services/cache/VozModelCacheBase.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace F2 {

// The chat's part of the model, as far as the session needs it: the per-room reading state that a logout
// wipes. The rooms and messages themselves come with the chat.
class VozModelCacheChat final : public VozModelCacheBase {
public:
    explicit VozModelCacheChat(VozModelCache& owner);

    // Empties the per-room state and announces that the manager's presence and the writing restrictions
    // are to be read again.
    void reset();

    std::map<std::string, std::string> lastReadMessageIds; // by room id
    std::map<std::string, std::int32_t> counters;          // by room id
    std::set<std::string> loadedRooms;
};

} // namespace F2
