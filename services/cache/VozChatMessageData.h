#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace F2 {

// The rating request a message may carry; the deadline is in milliseconds since the epoch, 0 for none.
struct VozChatRatingData {
    std::int64_t deadlineMs = 0;
};

// One chat message as the chat cache keeps it.
struct VozChatMessageData {
    std::string id; // decimal digits
    // ChatMessageType of the "type" text: 1 none, 2 rate, 3 transfer, 4 close dialog; 0 for any other text.
    std::int32_t kind = 0;
    std::int32_t previousNumber = 0; // 0 for the first message of the room's history
    std::int64_t senderId = 0;
    bool removed = false;
    bool authorOnly = false;
    bool isSenderAdmin = false;
    bool isSenderSystem = false;
    bool listed = false; // only messages made on this side carry it
    std::shared_ptr<const VozChatRatingData> rating;
};

} // namespace F2
