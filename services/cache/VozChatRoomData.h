#pragma once

#include <cstdint>
#include <string>

namespace F2 {

// One chat room as the chat cache keeps it. `type` holds the server's number (ChatRoomType for the
// known ones; 0 and numbers above 6 occur too).
struct VozChatRoomData {
    std::string id;
    std::int32_t type = 0;
    std::string name;
    bool isWrite = false;
    bool isPublic = false;
};

} // namespace F2
