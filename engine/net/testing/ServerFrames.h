#pragma once

#include <cstdint>
#include <string>
#include <sys/resource.h>
#include <vector>
#include <zlib.h>

namespace F2::testing {

using Bytes = std::vector<std::uint8_t>;

// A frame as a server writes it (never masked), with its length in the shortest form.
inline Bytes serverFrame(std::uint8_t first, const Bytes& payload) {
    Bytes out{first};
    if (payload.size() < 126) {
        out.push_back(static_cast<std::uint8_t>(payload.size()));
    } else if (payload.size() < 65536) {
        out.insert(out.end(), {126, static_cast<std::uint8_t>(payload.size() >> 8),
                               static_cast<std::uint8_t>(payload.size())});
    } else {
        out.push_back(127);
        for (int i = 7; i >= 0; --i)
            out.push_back(static_cast<std::uint8_t>(std::uint64_t(payload.size()) >> (8 * i)));
    }
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}
inline Bytes serverFrame(std::uint8_t first, const std::string& payload) {
    return serverFrame(first, Bytes(payload.begin(), payload.end()));
}

// `megabytes` MiB of zeros as the payload of one permessage-deflate message: a few bytes per kilobyte.
inline Bytes deflateBomb(int megabytes) {
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    const Bytes zeros(1 << 20, 0);
    Bytes packed(1 << 20);
    std::size_t used = 0;
    for (int i = 0; i < megabytes; ++i) {
        stream.next_in = const_cast<Bytef*>(zeros.data());
        stream.avail_in = static_cast<uInt>(zeros.size());
        do {
            stream.next_out = packed.data() + used;
            stream.avail_out = static_cast<uInt>(packed.size() - used);
            deflate(&stream, i == megabytes - 1 ? Z_SYNC_FLUSH : Z_NO_FLUSH);
            used = packed.size() - stream.avail_out;
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    packed.resize(used - 4);
    return packed;
}

// The process's peak resident size so far, in KiB.
inline long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace F2::testing
