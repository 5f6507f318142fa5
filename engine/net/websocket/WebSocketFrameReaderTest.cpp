// The frame reader fed byte streams the way the client's read loop feeds it: exactly the bytes it asks for.
#include "engine/net/websocket/WebSocketFrameReader.h"

#include "engine/net/testing/ServerFrames.h"
#include "engine/net/websocket/WebSocketFrame.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

using F2::websocket::PerMessageDeflate;
using F2::websocket::WebSocketFrameReader;
using Bytes = std::vector<std::uint8_t>;
using Event = WebSocketFrameReader::Event;

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes frame(std::uint8_t first, const Bytes& payload) {
    return F2::testing::serverFrame(first, payload);
}
Bytes frame(std::uint8_t first, const std::string& payload) {
    return F2::testing::serverFrame(first, payload);
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A server's compressor: one raw deflate stream, messages flushed with Z_SYNC_FLUSH and the tail taken off.
class ServerDeflater {
public:
    explicit ServerDeflater(int windowBits = -15) {
        deflateInit2(&m_stream, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    }
    ~ServerDeflater() { deflateEnd(&m_stream); }
    Bytes compress(const std::string& text) { return compress(bytesOf(text)); }
    Bytes compress(const Bytes& data) {
        Bytes out(deflateBound(&m_stream, data.size()) + 16);
        m_stream.next_in = const_cast<Bytef*>(data.data());
        m_stream.avail_in = static_cast<uInt>(data.size());
        m_stream.next_out = out.data();
        m_stream.avail_out = static_cast<uInt>(out.size());
        deflate(&m_stream, Z_SYNC_FLUSH);
        out.resize(out.size() - m_stream.avail_out - 4);
        return out;
    }

private:
    z_stream m_stream{};
};

struct Outcome {
    std::vector<std::pair<std::string, bool>> messages;
    std::vector<std::uint32_t> wireSizes;
    std::vector<std::string> controls;
    Event failure = Event::None;
    std::uint16_t closeCode = 0;
};

Outcome feed(const Bytes& stream, const PerMessageDeflate& deflate = {},
             std::uint32_t limit = WebSocketFrameReader::kDefaultMaxMessageSize) {
    WebSocketFrameReader reader;
    reader.start(deflate, limit);
    Outcome run;
    std::size_t at = 0;
    while (reader.bytesNeeded() > 0 && at + reader.bytesNeeded() <= stream.size()) {
        const std::uint32_t needed = reader.bytesNeeded();
        const Event event = reader.consume(stream.data() + at, needed);
        at += needed;
        const std::string control(reinterpret_cast<const char*>(reader.controlPayload()),
                                  reader.controlSize());
        switch (event) {
        case Event::None:
            break;
        case Event::Message:
            run.messages.emplace_back(std::string(reader.message().data, reader.message().size),
                                      reader.message().binary);
            run.wireSizes.push_back(reader.message().wireSize);
            break;
        case Event::Ping:
            run.controls.push_back("ping:" + control);
            break;
        case Event::Pong:
            run.controls.push_back("pong:" + control);
            break;
        case Event::Close:
            run.controls.push_back("close:" + control);
            break;
        case Event::ProtocolError:
        case Event::InternalError:
            run.failure = event;
            run.closeCode = reader.closeCode();
            return run;
        }
    }
    return run;
}

PerMessageDeflate deflateAgreed(bool serverNoContextTakeover = false, int serverWindowBits = -15) {
    PerMessageDeflate deflate;
    deflate.accepted = true;
    deflate.serverNoContextTakeover = serverNoContextTakeover;
    deflate.serverWindowBits = serverWindowBits;
    return deflate;
}

TEST(WebSocketFrameReaderTest, FragmentsMakeOneMessageWithControlFramesBetweenThem) {
    const Outcome run =
        feed(frame(0x01, "Hel") + frame(0x89, "abc") + frame(0x00, "lo, ") + frame(0x80, "world") +
             frame(0x82, Bytes{0, 1, 2}) + frame(0x8A, "") + frame(0x88, "\x03\xE8"));
    EXPECT_EQ(run.failure, Event::None);
    ASSERT_EQ(run.messages.size(), 2u);
    EXPECT_EQ(run.messages[0], std::make_pair(std::string("Hello, world"), false));
    EXPECT_EQ(run.wireSizes[0], 12u);
    EXPECT_EQ(run.messages[1], std::make_pair(std::string("\0\1\2", 3), true));
    EXPECT_EQ(run.controls, (std::vector<std::string>{"ping:abc", "pong:", "close:\x03\xE8"}));
}

TEST(WebSocketFrameReaderTest, EmptyFramesInEveryLengthFormAreTakenAtOnce) {
    const Outcome run =
        feed(Bytes{0x81, 126, 0, 0} + Bytes{0x81, 127, 0, 0, 0, 0, 0, 0, 0, 0} + frame(0x81, "x"));
    EXPECT_EQ(run.failure, Event::None);
    ASSERT_EQ(run.messages.size(), 3u);
    EXPECT_EQ(run.messages[0].first, "");
    EXPECT_EQ(run.messages[2].first, "x");
}

TEST(WebSocketFrameReaderTest, CompressedMessagesInflateWholeFragmentedAndWithSharedContext) {
    ServerDeflater server;
    const std::string quote = R"({"name":"quote","msg":{"active_id":76,"value":1.08512,"ask":1.08514}})";
    const Bytes first = server.compress(quote);
    // The same text again compresses into a back-reference to the first message.
    const Bytes second = server.compress(quote);
    const Bytes third = server.compress(std::string(16385, 'q'));
    const Bytes fourth = server.compress(std::string(16384, 'r'));
    const std::size_t half = third.size() / 2;
    const Outcome run = feed(frame(0xC1, first) + frame(0xC1, second) +
                                 frame(0x41, Bytes(third.begin(), third.begin() + half)) +
                                 frame(0x80, Bytes(third.begin() + half, third.end())) + frame(0xC1, fourth),
                             deflateAgreed());
    EXPECT_EQ(run.failure, Event::None);
    ASSERT_EQ(run.messages.size(), 4u);
    EXPECT_EQ(run.messages[0].first, quote);
    EXPECT_EQ(run.messages[1].first, quote);
    EXPECT_LT(second.size(), first.size());
    EXPECT_EQ(run.wireSizes[1], second.size());
    EXPECT_EQ(run.messages[2].first, std::string(16385, 'q'));
    EXPECT_EQ(run.messages[3].first, std::string(16384, 'r'));
}

TEST(WebSocketFrameReaderTest, WithoutContextTakeoverEachMessageStandsAlone) {
    const std::string text = "no context takeover, no context takeover";
    const Bytes alone = ServerDeflater(-10).compress(text);
    const Outcome run = feed(frame(0xC1, alone) + frame(0xC1, alone), deflateAgreed(true, -10));
    EXPECT_EQ(run.failure, Event::None);
    ASSERT_EQ(run.messages.size(), 2u);
    EXPECT_EQ(run.messages[1].first, text);
}

TEST(WebSocketFrameReaderTest, WellFormedUtf8IsDeliveredAlsoWhenSplitAcrossFragments) {
    const std::string euro = "\xE2\x82\xAC";
    const std::vector<std::string> texts = {"caf\xC3\xA9", "12345678" + euro + "12345678", "\xF0\x9D\x84\x9E",
                                            "\xF4\x8F\xBF\xBF", std::string(100, 'a') + "\xED\x9F\xBF"};
    for (const std::string& text : texts) {
        const Outcome whole = feed(frame(0x81, text));
        EXPECT_EQ(whole.failure, Event::None) << text;
        const Outcome split =
            feed(frame(0x01, text.substr(0, text.size() - 1)) + frame(0x80, text.substr(text.size() - 1)));
        ASSERT_EQ(split.messages.size(), 1u) << text;
        EXPECT_EQ(split.messages[0].first, text);
    }
}

// Every frame the protocol says must fail the connection: the reader reports the failure with its close
// code and delivers nothing from that point.
TEST(WebSocketFrameReaderTest, FramesThatMustFailTheConnectionAreRefused) {
    struct Case {
        const char* what;
        Bytes stream;
        bool deflate;
        std::uint16_t code;
    };
    const auto huge = [](std::uint64_t length) {
        Bytes out{0x82, 127};
        for (int i = 7; i >= 0; --i)
            out.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
        return out;
    };
    // A 64-bit length of 2^32 + 5 would read as 5 by its low half; the frame hidden in the payload that
    // would then follow must not come out.
    const Bytes smuggled = huge((1ull << 32) + 5) + Bytes{0x00, 0x00, 0x00, 0x00, 0x00} + frame(0x81, "evil");
    const Case cases[] = {
        {"masked server frame", Bytes{0x81, 0x83, 1, 2, 3, 4, 'a' ^ 1, 'b' ^ 2, 'c' ^ 3}, false, 1002},
        {"reserved data opcode 3", frame(0x83, "x"), false, 1002},
        {"reserved data opcode 7", frame(0x87, ""), false, 1002},
        {"reserved control opcode 11", frame(0x8B, ""), false, 1002},
        {"reserved control opcode 15", frame(0x8F, "x"), false, 1002},
        {"RSV2", frame(0xA1, "x"), true, 1002},
        {"RSV3", frame(0x91, "x"), true, 1002},
        {"RSV1 without permessage-deflate", frame(0xC1, Bytes{0x4A, 0x04, 0x00}), false, 1002},
        {"RSV1 on a continuation", frame(0x41, Bytes{0x4A}) + frame(0xC0, Bytes{0x04, 0x00}), true, 1002},
        {"RSV1 on a ping", frame(0xC9, ""), true, 1002},
        {"control frame of 126 bytes", frame(0x89, std::string(126, 'p')), false, 1002},
        {"fragmented ping", frame(0x09, "p") + frame(0x80, "q"), false, 1002},
        {"continuation without a message", frame(0x80, "x"), false, 1002},
        {"text inside a fragmented message", frame(0x01, "a") + frame(0x81, "b"), false, 1002},
        {"binary inside a fragmented message", frame(0x02, "a") + frame(0x02, "b"), false, 1002},
        {"length with its top bit set", huge(1ull << 63), false, 1002},
        {"length past 4 GiB", smuggled, false, 1009},
        {"overlong UTF-8", frame(0x81, "\xC0\xAF"), false, 1007},
        {"UTF-16 surrogate in UTF-8", frame(0x81, "ab\xED\xA0\x80"), false, 1007},
        {"code point past U+10FFFF", frame(0x81, "\xF4\x90\x80\x80"), false, 1007},
        {"cut sequence at the end", frame(0x01, "12345678") + frame(0x80, "\xE2\x82"), false, 1007},
        {"stray continuation byte", frame(0x81, "0123456789\x80"), false, 1007},
        {"compressed garbage", frame(0xC1, Bytes{0xFF, 0xFF, 0xFF, 0xFF}), true, 1002},
    };
    for (const Case& c : cases) {
        const Outcome run = feed(c.stream, c.deflate ? deflateAgreed() : PerMessageDeflate{});
        EXPECT_EQ(run.failure, Event::ProtocolError) << c.what;
        EXPECT_EQ(run.closeCode, c.code) << c.what;
        EXPECT_TRUE(run.messages.empty()) << c.what;
    }
    // Invalid UTF-8 inside a compressed message is found after inflating.
    ServerDeflater server;
    EXPECT_EQ(feed(frame(0xC1, server.compress("\xFF")), deflateAgreed()).closeCode, 1007);
}

TEST(WebSocketFrameReaderTest, LimitBoundsFramesMessagesAndInflation) {
    const std::uint32_t limit = 1000;
    EXPECT_EQ(feed(frame(0x82, Bytes(1000, 7)), {}, limit).failure, Event::None);
    EXPECT_EQ(feed(frame(0x82, Bytes(1001, 7)), {}, limit).closeCode, 1009);
    EXPECT_EQ(feed(frame(0x02, Bytes(600, 7)) + frame(0x80, Bytes(401, 7)), {}, limit).closeCode, 1009);

    const Bytes exactly = ServerDeflater().compress(std::string(1000, 'z'));
    const Bytes over = ServerDeflater().compress(std::string(1001, 'z'));
    EXPECT_EQ(feed(frame(0xC1, exactly), deflateAgreed(), limit).messages.size(), 1u);
    EXPECT_EQ(feed(frame(0xC1, over), deflateAgreed(), limit).closeCode, 1009);
}

TEST(WebSocketFrameReaderTest, DeflateBombStopsAtTheLimitWithoutGrowingMemory) {
    // 256 MiB of zeros in a quarter of a megabyte.
    const Bytes packed = F2::testing::deflateBomb(256);
    ASSERT_LT(packed.size(), 1u << 20);

    const long before = F2::testing::peakResidentKiB();
    const Outcome run = feed(frame(0xC1, packed), deflateAgreed());
    EXPECT_EQ(run.closeCode, 1009);
    EXPECT_LT(F2::testing::peakResidentKiB() - before, 64 * 1024) << "KiB more at the peak";
}

TEST(WebSocketFrameReaderTest, ReaderThatWasNeverStartedReportsAnInternalError) {
    WebSocketFrameReader reader;
    const std::uint8_t bytes[2] = {0x81, 0x00};
    EXPECT_EQ(reader.bytesNeeded(), 0u);
    EXPECT_EQ(reader.consume(bytes, 2), Event::InternalError);
}

} // namespace
