#include "engine/net/websocket/Sha1.h"

#include <cstring>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <openssl/sha.h>
#include <string>
#include <vector>

namespace {

std::string hexOf(const std::uint8_t* data, std::uint32_t size) {
    std::string hex(41, '#');
    F2::sha1Hex(hex.data(), data, size);
    return hex;
}

std::string hexOf(const std::string& text) {
    return hexOf(reinterpret_cast<const std::uint8_t*>(text.data()), static_cast<std::uint32_t>(text.size()));
}

TEST(Sha1Test, PublishedDigestsInUpperCaseHexLeaveTheByteBehindAlone) {
    struct Case {
        std::string input;
        const char* digest;
    };
    const Case cases[] = {
        {"", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
        {std::string(1000000, 'a'), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hexOf(c.input), std::string(c.digest) + "#") << c.input.size() << " bytes";
}

// Every length around the final block's limits (55, 56, 63, 64, 65 and their neighbours) through both
// entry points, against OpenSSL.
TEST(Sha1Test, BothEntryPointsMatchOpenSslAtEveryBlockLimit) {
    std::vector<std::uint8_t> data(200);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 37 + 11);
    for (std::uint32_t length = 0; length <= data.size(); ++length) {
        std::uint8_t expected[SHA_DIGEST_LENGTH];
        SHA1(data.data(), length, expected);
        std::uint8_t digest[22];
        std::memset(digest, 0xAB, sizeof(digest));
        F2::sha1Digest(digest, data.data(), static_cast<std::int32_t>(length));
        EXPECT_EQ(std::memcmp(digest, expected, SHA_DIGEST_LENGTH), 0) << length;
        EXPECT_EQ(digest[20], 0) << length;
        EXPECT_EQ(digest[21], 0xAB) << length;
        std::string hex;
        for (const std::uint8_t byte : expected)
            hex += fmt::format("{:02X}", byte);
        EXPECT_EQ(hexOf(data.data(), length), hex + "#") << length;
    }
}

TEST(Sha1Test, NegativeLengthDigestsTheEmptyMessage) {
    std::uint8_t digest[21];
    const std::uint8_t byte = 1;
    F2::sha1Digest(digest, &byte, -5);
    std::uint8_t expected[SHA_DIGEST_LENGTH];
    SHA1(nullptr, 0, expected);
    EXPECT_EQ(std::memcmp(digest, expected, SHA_DIGEST_LENGTH), 0);
}

} // namespace
