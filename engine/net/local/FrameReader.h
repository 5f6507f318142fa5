#pragma once

#include "engine/net/local/Message.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace F2::io {

// Cuts the frames of the update-service link out of a byte stream, in pieces of any size. Bytes between
// frames are skipped; a frame that does not decode still gives a message, with an empty type.
class FrameReader {
public:
    // A frame growing past this is dropped unread, up to its closing brace.
    static constexpr std::size_t kMaxFrameSize = 1 << 20;

    std::function<void(const Message&)> onFrame;

    void feed(std::string_view bytes);
    // The message of a frame's Base64 text.
    static Message decode(std::string_view base64Text);

private:
    enum State { Outside = 0, Inside = 1 };

    State m_state = Outside;
    bool m_oversized = false;
    std::string m_buffer;
};

} // namespace F2::io
