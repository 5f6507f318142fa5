#include "engine/net/websocket/Sha1.h"

#include <cstring>

namespace F2 {
namespace {

constexpr std::uint32_t rotateLeft(std::uint32_t value, int bits) {
    return (value << bits) | (value >> (32 - bits));
}

} // namespace

void sha1Init(Sha1Context& context) {
    context.state[0] = 0x67452301u;
    context.state[1] = 0xEFCDAB89u;
    context.state[2] = 0x98BADCFEu;
    context.state[3] = 0x10325476u;
    context.state[4] = 0xC3D2E1F0u;
    context.count[0] = 0;
    context.count[1] = 0;
    std::memset(context.block, 0, sizeof(context.block));
}

void sha1Transform(std::uint32_t state[5], const std::uint8_t block[64]) {
    std::uint32_t w[80];
    for (int i = 0; i < 16; ++i) {
        w[i] = std::uint32_t(block[4 * i]) << 24 | std::uint32_t(block[4 * i + 1]) << 16 |
               std::uint32_t(block[4 * i + 2]) << 8 | std::uint32_t(block[4 * i + 3]);
    }
    for (int i = 16; i < 80; ++i)
        w[i] = rotateLeft(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int i = 0; i < 80; ++i) {
        std::uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        const std::uint32_t next = rotateLeft(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = rotateLeft(b, 30);
        b = a;
        a = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

void sha1Update(Sha1Context& context, const std::uint8_t* data, std::uint32_t length) {
    std::uint32_t used = (context.count[0] >> 3) & 63;
    const std::uint32_t bitsLow = length << 3;
    context.count[0] += bitsLow;
    if (context.count[0] < bitsLow)
        ++context.count[1];
    context.count[1] += length >> 29;

    std::uint32_t i = 0;
    if (used + length >= 64) {
        i = 64 - used;
        std::memcpy(context.block + used, data, i);
        sha1Transform(context.state, context.block);
        for (; i + 63 < length; i += 64)
            sha1Transform(context.state, data + i);
        used = 0;
    }
    std::memcpy(context.block + used, data + i, length - i);
}

void sha1Final(std::uint8_t digest[20], Sha1Context& context) {
    std::uint8_t length[8];
    for (int i = 0; i < 4; ++i) {
        length[i] = static_cast<std::uint8_t>(context.count[1] >> (24 - 8 * i));
        length[4 + i] = static_cast<std::uint8_t>(context.count[0] >> (24 - 8 * i));
    }
    const std::uint8_t marker = 0x80;
    const std::uint8_t zero = 0;
    sha1Update(context, &marker, 1);
    while ((context.count[0] & 511) != 448)
        sha1Update(context, &zero, 1);
    sha1Update(context, length, 8);
    for (int i = 0; i < 20; ++i)
        digest[i] = static_cast<std::uint8_t>(context.state[i / 4] >> (24 - 8 * (i % 4)));
    std::memset(&context, 0, sizeof(context));
}

void sha1Digest(std::uint8_t* output, const std::uint8_t* data, std::int32_t length) {
    Sha1Context context;
    sha1Init(context);
    for (std::int32_t i = 0; i < length; ++i)
        sha1Update(context, data + i, 1);
    sha1Final(output, context);
    output[20] = 0;
}

void sha1Hex(char* output, const std::uint8_t* data, std::uint32_t length) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    Sha1Context context;
    sha1Init(context);
    sha1Update(context, data, length);
    std::uint8_t digest[20];
    sha1Final(digest, context);
    for (int i = 0; i < 20; ++i) {
        output[2 * i] = kDigits[digest[i] >> 4];
        output[2 * i + 1] = kDigits[digest[i] & 15];
    }
}

} // namespace F2
