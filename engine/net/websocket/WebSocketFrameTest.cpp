// Frames as the client writes them, and its compressor against the reader's decompressor.
#include "engine/net/websocket/WebSocketFrame.h"

#include "engine/net/websocket/MessageDeflater.h"
#include "engine/net/websocket/MessageInflater.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace F2::websocket;
using Bytes = std::vector<std::uint8_t>;

TEST(WebSocketFrameTest, LengthTakesItsShortestFormAndEveryPayloadIsMasked) {
    struct Case {
        std::uint32_t size;
        Bytes header;
    };
    const Case cases[] = {
        {0, {0x81, 0x80}},
        {125, {0x81, 0xFD}},
        {126, {0x81, 0xFE, 0x00, 0x7E}},
        {65535, {0x81, 0xFE, 0xFF, 0xFF}},
        {65536, {0x81, 0xFF, 0, 0, 0, 0, 0, 1, 0, 0}},
    };
    const std::array<std::uint8_t, 4> key = {0x12, 0x34, 0x56, 0x78};
    for (const Case& c : cases) {
        Bytes payload(c.size);
        for (std::size_t i = 0; i < payload.size(); ++i)
            payload[i] = static_cast<std::uint8_t>(i);
        const Bytes frame = encodeFrame(Text, false, payload.data(), c.size, key);
        ASSERT_EQ(frame.size(), c.header.size() + 4 + c.size) << c.size;
        EXPECT_EQ(Bytes(frame.begin(), frame.begin() + c.header.size()), c.header) << c.size;
        EXPECT_EQ(Bytes(frame.begin() + c.header.size(), frame.begin() + c.header.size() + 4),
                  Bytes(key.begin(), key.end()));
        for (std::size_t i = 0; i < c.size; ++i)
            ASSERT_EQ(frame[c.header.size() + 4 + i] ^ key[i % 4], payload[i]) << c.size << " at " << i;
    }
    EXPECT_EQ(encodeFrame(Binary, true, nullptr, 0, key)[0], 0xC2);
    EXPECT_EQ(encodeFrame(Pong, false, nullptr, 0, key)[0], 0x8A);
}

// Messages compressed by the client decompress with the reader's inflater, with the window kept from one
// message to the next or, without context takeover, begun anew each time.
TEST(WebSocketFrameTest, DeflaterOutputInflatesBackWithAndWithoutContextTakeover) {
    for (const bool noContextTakeover : {false, true}) {
        MessageDeflater deflater;
        MessageInflater inflater;
        const std::vector<std::string> messages = {R"({"name":"sendMessage","request_id":"1"})",
                                                   R"({"name":"sendMessage","request_id":"2"})",
                                                   std::string(70000, 'w'), "x"};
        std::vector<std::size_t> sizes;
        for (const std::string& message : messages) {
            ASSERT_TRUE(deflater.compress(reinterpret_cast<const std::uint8_t*>(message.data()),
                                          static_cast<std::uint32_t>(message.size()), -15,
                                          noContextTakeover));
            sizes.push_back(deflater.size());
            Bytes packed(deflater.data(), deflater.data() + deflater.size());
            packed.insert(packed.end(), kDeflateTail.begin(), kDeflateTail.end());
            ASSERT_EQ(inflater.inflate(packed.data(), packed.size(), -15, noContextTakeover, 1 << 20),
                      MessageInflater::Result::Inflated);
            EXPECT_EQ(std::string(inflater.data(), inflater.size()), message);
        }
        // The second request refers back to the first only when the window is kept.
        if (noContextTakeover)
            EXPECT_EQ(sizes[1], sizes[0]);
        else
            EXPECT_LT(sizes[1], sizes[0]);
    }
}

TEST(WebSocketFrameTest, DeflaterRefusesAWindowZlibCannotMake) {
    MessageDeflater deflater;
    const std::uint8_t byte = 'a';
    EXPECT_FALSE(deflater.compress(&byte, 1, -8, false));
    EXPECT_TRUE(deflater.compress(&byte, 1, -9, false));
}

} // namespace
