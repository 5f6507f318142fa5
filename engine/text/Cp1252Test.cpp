#include "engine/text/Cp1252.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <iconv.h>
#include <optional>
#include <string>

namespace F2 {
namespace {

std::string convert(const std::string& input) {
    std::string out;
    cp1252ToUtf8(input.data(), input.data() + input.size(), out);
    return out;
}

// The system's converter, as an independent reference; nothing for bytes it calls undefined.
std::optional<std::string> systemConversion(unsigned char byte) {
    iconv_t cd = ::iconv_open("UTF-8", "CP1252");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    const std::size_t done = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    ::iconv_close(cd);
    if (done == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    return std::string(out, outPtr);
}

TEST(Cp1252Test, ConvertsBytes) {
    struct Case {
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"", ""},
        {"plain ASCII\n", "plain ASCII\n"},
        {"\x41\x80\xE9", "\x41\xE2\x82\xAC\xC3\xA9"},
        {"\x9F", "\xC5\xB8"},
        {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
        {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        // The undefined positions.
        {"\x81", " "},
        {"\x8D\x8F\x90\x9D", "    "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convert(c.input), c.expected) << "input of " << c.input.size() << " bytes";
    }
}

TEST(Cp1252Test, AgreesWithTheSystemConverterOnEveryDefinedByte) {
    ASSERT_TRUE(systemConversion('A').has_value()) << "the system has no CP1252 converter";
    for (int b = 0x80; b <= 0xFF; ++b) {
        const auto expected = systemConversion(static_cast<unsigned char>(b));
        const std::string actual = convert(std::string(1, static_cast<char>(b)));
        if (expected) {
            EXPECT_EQ(actual, *expected) << "byte " << std::hex << b;
        } else {
            EXPECT_EQ(actual, " ") << "undefined byte " << std::hex << b;
        }
    }
}

TEST(Cp1252Test, AppendsToWhatTheOutputHolds) {
    std::string out = "before:";
    const std::string input = "\x80";
    cp1252ToUtf8(input.data(), input.data() + input.size(), out);
    cp1252ToUtf8(input.data(), input.data(), out);
    EXPECT_EQ(out, "before:\xE2\x82\xAC");
}

} // namespace
} // namespace F2
