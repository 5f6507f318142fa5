// The frame reader on the bytes a server sends, fed as the read loop feeds it. The first input byte picks
// what the handshake agreed (compression, windows, no context takeover) and the size limit.
#include "engine/base/Logger.h"
#include "engine/net/websocket/WebSocketFrameReader.h"

#include <cstddef>
#include <cstdint>
#include <utf8.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        F2::setLogLevel(spdlog::level::off);
        return true;
    }();
    (void)quiet;
    using namespace F2::websocket;
    if (size == 0)
        return 0;

    // The validator against utfcpp's, on the raw input.
    const char* text = reinterpret_cast<const char*>(data);
    if (isValidUtf8(text, size) != utf8::is_valid(text, text + size))
        __builtin_trap();

    const std::uint8_t mode = data[0];
    PerMessageDeflate deflate;
    deflate.accepted = mode & 1;
    deflate.serverNoContextTakeover = mode & 2;
    deflate.serverWindowBits = (mode & 4) ? -9 : -15;
    const std::uint32_t limit = (mode & 8) ? 64 : 1u << 16;

    WebSocketFrameReader reader;
    reader.start(deflate, limit);
    std::size_t at = 1;
    while (reader.bytesNeeded() > 0 && at + reader.bytesNeeded() <= size) {
        const std::uint32_t needed = reader.bytesNeeded();
        const auto event = reader.consume(data + at, needed);
        at += needed;
        if (event == WebSocketFrameReader::Event::Message) {
            const auto& message = reader.message();
            if (message.size > limit || message.wireSize > limit)
                __builtin_trap();
            if (!message.binary && !utf8::is_valid(message.data, message.data + message.size))
                __builtin_trap();
        } else if (event == WebSocketFrameReader::Event::Ping ||
                   event == WebSocketFrameReader::Event::Close) {
            if (reader.controlSize() > 125)
                __builtin_trap();
        } else if (event == WebSocketFrameReader::Event::ProtocolError ||
                   event == WebSocketFrameReader::Event::InternalError) {
            break;
        }
    }
    return 0;
}
