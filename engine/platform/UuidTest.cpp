#include "engine/platform/Uuid.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace F2::platform {
namespace {

TEST(UuidTest, RandomUuidsAreVersionFourInUpperCaseAndDistinct) {
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        const Uuid uuid = Uuid::createRandom();
        const std::string text = uuid.toString();
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        EXPECT_FALSE(uuid.isNil());
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 64u);
}

TEST(UuidTest, TextFormsAndParsing) {
    const std::array<std::uint8_t, 16> bytes = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef,
                                                0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10};
    const Uuid uuid(bytes);
    EXPECT_EQ(uuid.toString(), "01234567-89AB-CDEF-FEDC-BA9876543210");
    EXPECT_EQ(uuid.toString(false), "01234567-89ab-cdef-fedc-ba9876543210");
    EXPECT_EQ(Uuid().toString(), Uuid::kNilText);
    EXPECT_TRUE(Uuid().isNil());

    EXPECT_EQ(Uuid::parse("01234567-89ab-CDEF-fedc-BA9876543210"), uuid);
    EXPECT_EQ(Uuid::parse("{01234567-89AB-CDEF-FEDC-BA9876543210}"), uuid);
    EXPECT_EQ(Uuid::parse(Uuid::kNilText), Uuid());

    const char* rejected[] = {
        "",
        "01234567-89AB-CDEF-FEDC-BA987654321",   // short
        "01234567-89AB-CDEF-FEDC-BA98765432100", // long
        "0123456789AB-CDEF-FEDC-BA9876543210-",  // dashes misplaced
        "01234567-89AB-CDEF-FEDC-BA987654321G",  // not hex
        "{01234567-89AB-CDEF-FEDC-BA9876543210", // one brace
        "01234567+89AB-CDEF-FEDC-BA9876543210",  // wrong separator
    };
    for (const char* text : rejected)
        EXPECT_FALSE(Uuid::parse(text).has_value()) << text;
}

} // namespace
} // namespace F2::platform
