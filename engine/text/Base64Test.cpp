#include "engine/text/Base64.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

// An independent decoder, strict about the alphabet and padding, to check what the coder writes.
bool decodeStrict(const std::string& text, std::vector<unsigned char>& out) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    out.clear();
    if (text.size() % 4 != 0) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::uint32_t group = 0;
        int padding = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            if (c == '=' && last && j >= 2) {
                ++padding;
                group <<= 6;
                continue;
            }
            const auto value = alphabet.find(c);
            if (value == std::string::npos || padding > 0) {
                return false;
            }
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        out.push_back(static_cast<unsigned char>(group >> 16));
        if (padding < 2) {
            out.push_back(static_cast<unsigned char>(group >> 8));
        }
        if (padding < 1) {
            out.push_back(static_cast<unsigned char>(group));
        }
    }
    return true;
}

std::vector<unsigned char> pseudoRandomBytes(std::size_t length) {
    std::vector<unsigned char> bytes(length);
    std::uint32_t seed = 12345;
    for (auto& byte : bytes) {
        seed = seed * 1103515245 + 12345;
        byte = static_cast<unsigned char>(seed >> 16);
    }
    return bytes;
}

TEST(Base64, StandardVectorsWithPadding) {
    const struct {
        std::string input;
        std::string expected;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFF\xFE\xFD", "//79"},
        {"\xFB\xFF", "+/8="},
        {std::string("\0\0", 2), "AAA="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(base64Encode(c.input), c.expected);
        EXPECT_EQ(base64Encode(reinterpret_cast<const unsigned char*>(c.input.data()), c.input.size()),
                  c.expected);
        EXPECT_EQ(base64Decode(c.expected), c.input);
    }
    EXPECT_EQ(base64Encode(nullptr, 0), "");
}

TEST(Base64, DecoderSkipsWhatIsNotInTheAlphabetAndDropsLeftoverBits) {
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"Zm9v\r\nYmFy", "foobar"},
        {"Zm9v YmE=", "fooba"},
        {"Z{m}9v", "foo"},
        {"Zm9vY", "foo"},
        {"Zg", "f"},
        {"====", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base64Decode(c.text), c.expected) << c.text;
}

TEST(Base64, LongInputsCrossChunkBoundariesWithoutLineBreaks) {
    for (std::size_t length : {1u, 255u, 256u, 257u, 300u, 511u, 512u, 513u, 768u, 1000u, 4099u}) {
        SCOPED_TRACE(length);
        const auto bytes = pseudoRandomBytes(length);
        const std::string encoded = base64Encode(bytes.data(), bytes.size());
        EXPECT_EQ(encoded.size(), (length + 2) / 3 * 4);
        EXPECT_EQ(encoded.find('\n'), std::string::npos);
        std::vector<unsigned char> decoded;
        ASSERT_TRUE(decodeStrict(encoded, decoded));
        EXPECT_EQ(decoded, bytes);
    }
    EXPECT_EQ(base64Encode(std::string(300, 'x')).size(), 400u);
}

TEST(Base64, BlockCoderCarriesIncompleteGroupsBetweenCalls) {
    const auto bytes = pseudoRandomBytes(20);
    const std::string whole = base64Encode(bytes.data(), bytes.size());
    for (std::size_t blockSize = 1; blockSize <= 7; ++blockSize) {
        SCOPED_TRACE(blockSize);
        Base64State state;
        base64InitState(state);
        std::string encoded;
        char code[64];
        for (std::size_t offset = 0; offset < bytes.size(); offset += blockSize) {
            const std::size_t n = std::min(blockSize, bytes.size() - offset);
            encoded.append(code, base64EncodeBlock(bytes.data() + offset, n, code, state));
        }
        EXPECT_EQ(state.groupCount, 6);
        const std::size_t endCount = base64EncodeEnd(code, state);
        EXPECT_EQ(endCount, 2u);
        EXPECT_EQ(code[endCount], '\n'); // written but not counted
        encoded.append(code, endCount);
        EXPECT_EQ(encoded, whole);
    }

    Base64State state;
    state.step = 2;
    state.pending = 5;
    state.groupCount = 9;
    base64InitState(state);
    char code[4];
    EXPECT_EQ(base64EncodeEnd(code, state), 0u);
    EXPECT_EQ(code[0], '\n');
}

} // namespace
} // namespace F2
