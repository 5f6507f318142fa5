// The WebSocket read path (frame headers, assembling, inflating, the UTF-8 check and the message callback)
// over 100,000 compressed quote-sized messages, beside bare zlib inflation of the same payloads. Server
// frames are never masked, so the client's read path has no unmasking to do.
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/net/websocket/WebSocketFrame.h"
#include "engine/net/websocket/WebSocketFrameReader.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <functional>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
using F2::websocket::WebSocketFrameReader;

constexpr int kMessages = 100000;

// What a server sends: the payloads (tail stripped) of one deflate stream with context takeover, and the
// same payloads framed, whole or in two fragments.
struct Stream {
    std::vector<Bytes> payloads;
    Bytes whole;
    Bytes fragmented;
};

void appendFrame(Bytes& out, std::uint8_t first, const std::uint8_t* payload, std::size_t size) {
    out.push_back(first);
    if (size < 126) {
        out.push_back(static_cast<std::uint8_t>(size));
    } else {
        out.insert(out.end(), {126, static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)});
    }
    out.insert(out.end(), payload, payload + size);
}

const Stream& quoteStream() {
    static const Stream stream = [] {
        Stream s;
        z_stream deflater{};
        deflateInit2(&deflater, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        double value = 1.08512;
        std::uint32_t seed = 7;
        Bytes packed(1024);
        for (int i = 0; i < kMessages; ++i) {
            seed = seed * 1664525u + 1013904223u;
            value += ((seed >> 16) % 21 - 10) * 0.00001;
            const std::string quote = fmt::format(
                R"({{"name":"candle-generated","microserviceName":"quotes","msg":{{"active_id":{},"size":1,)"
                R"("at":{},"from":{},"to":{},"id":{},"open":{:.5f},"close":{:.5f},"min":{:.5f},"max":{:.5f},)"
                R"("ask":{:.5f},"bid":{:.5f},"volume":0,"phase":"T"}}}})",
                76 + (seed >> 28), 1700000000000000000LL + i * 250000000LL, 1700000000 + i / 4,
                1700000001 + i / 4, 4250000 + i / 4, value - 0.0002, value, value - 0.0003, value + 0.0001,
                value + 0.00002, value - 0.00002);
            deflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(quote.data()));
            deflater.avail_in = static_cast<uInt>(quote.size());
            deflater.next_out = packed.data();
            deflater.avail_out = static_cast<uInt>(packed.size());
            deflate(&deflater, Z_SYNC_FLUSH);
            const std::size_t size = packed.size() - deflater.avail_out - 4;
            s.payloads.emplace_back(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(size));
            appendFrame(s.whole, 0xC1, packed.data(), size);
            appendFrame(s.fragmented, 0x41, packed.data(), size / 2);
            appendFrame(s.fragmented, 0x80, packed.data() + size / 2, size - size / 2);
        }
        deflateEnd(&deflater);
        return s;
    }();
    return stream;
}

// Bare zlib: one raw inflate stream, each payload with the tail already behind it, into one buffer.
void BM_BareZlibInflate(benchmark::State& state) {
    const Stream& stream = quoteStream();
    std::vector<Bytes> withTails;
    for (const Bytes& payload : stream.payloads) {
        withTails.push_back(payload);
        withTails.back().insert(withTails.back().end(), F2::websocket::kDeflateTail.begin(),
                                F2::websocket::kDeflateTail.end());
    }
    Bytes output(16384);
    std::size_t total = 0;
    for (auto _ : state) {
        z_stream inflater{};
        inflateInit2(&inflater, -15);
        for (const Bytes& input : withTails) {
            inflater.next_in = const_cast<Bytef*>(input.data());
            inflater.avail_in = static_cast<uInt>(input.size());
            inflater.next_out = output.data();
            inflater.avail_out = static_cast<uInt>(output.size());
            inflate(&inflater, Z_SYNC_FLUSH);
            total += output.size() - inflater.avail_out;
        }
        inflateEnd(&inflater);
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_BareZlibInflate)->Unit(benchmark::kMillisecond);

// The client's reader over the framed stream, fed exactly the bytes it asks for, each message handed to a
// callback of the client's type.
template <typename OnMessage> std::size_t readAll(const Bytes& bytes, OnMessage&& onMessage) {
    F2::websocket::PerMessageDeflate deflate;
    deflate.accepted = true;
    WebSocketFrameReader reader;
    reader.start(deflate);
    std::size_t messages = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::uint32_t needed = reader.bytesNeeded();
        if (reader.consume(bytes.data() + at, needed) == WebSocketFrameReader::Event::Message) {
            const auto& message = reader.message();
            onMessage(message.data, message.size, message.binary);
            ++messages;
        }
        at += needed;
    }
    return messages;
}

void readPath(benchmark::State& state, const Bytes& bytes) {
    std::size_t total = 0;
    const std::function<void(const char*, std::uint32_t, bool)> callback =
        [&total](const char*, std::uint32_t size, bool) { total += size; };
    for (auto _ : state) {
        if (readAll(bytes, callback) != kMessages)
            state.SkipWithError("messages lost");
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * kMessages);
}

void BM_WebSocketReadPath(benchmark::State& state) {
    readPath(state, quoteStream().whole);
}
BENCHMARK(BM_WebSocketReadPath)->Unit(benchmark::kMillisecond);

void BM_WebSocketReadPathTwoFragments(benchmark::State& state) {
    readPath(state, quoteStream().fragmented);
}
BENCHMARK(BM_WebSocketReadPathTwoFragments)->Unit(benchmark::kMillisecond);

// The read path with each message copied into a bus task, and the main thread's drain every 64 messages.
void BM_WebSocketReadPathWithBusHandOff(benchmark::State& state) {
    F2::MVMessageQueueImpl bus("bench");
    std::size_t total = 0;
    int pending = 0;
    for (auto _ : state) {
        readAll(quoteStream().whole, [&](const char* data, std::uint32_t size, bool) {
            bus.pushTask([&total, text = std::string(data, size)] { total += text.size(); });
            if (++pending == 64) {
                bus.processTasks();
                pending = 0;
            }
        });
        bus.processTasks();
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_WebSocketReadPathWithBusHandOff)->Unit(benchmark::kMillisecond);

} // namespace
