#include "services/model/Fnv1a.h"

#include <gtest/gtest.h>

namespace F2 {

namespace {

TEST(Fnv1aTest, KnownValuesAndTheIntegersLittleEndianBytes) {
    EXPECT_EQ(fnv1a(std::string_view()), 0x811c9dc5u);
    EXPECT_EQ(fnv1a(std::string_view("a")), 0xe40c292cu);
    EXPECT_EQ(fnv1a(std::string_view("foobar")), 0xbf9cf968u);
    EXPECT_EQ(fnv1a(std::int32_t{0x64636261}), fnv1a(std::string_view("abcd")));
    EXPECT_EQ(fnv1a(std::int32_t{-1}), fnv1a(std::string_view("\xff\xff\xff\xff", 4)));
}

} // namespace

} // namespace F2
