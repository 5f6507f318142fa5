#include "app/shell/StartupConfig.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

TEST(StartupConfigTest, MembersByTypeAndDamagedFilesAsEmpty) {
    const auto config = StartupConfig::parse(
        R"({"user_id":9007199254740993,"locale":"th","user_locale":7,"n":1.5,"t":true})");
    EXPECT_EQ(config.intValue("user_id"), 9007199254740993);
    EXPECT_EQ(config.stringValue("locale"), "th");
    EXPECT_EQ(config.stringValue("user_locale"), ""); // not a string
    EXPECT_EQ(config.intValue("locale"), 0);          // not an integer
    EXPECT_EQ(config.intValue("n"), 0);
    EXPECT_EQ(config.intValue("missing"), 0);
    for (const char* damaged : {"", "{\"user_id\":5", "[5]", "\"text\""})
        EXPECT_EQ(StartupConfig::parse(damaged).intValue("user_id"), 0) << damaged;
}

} // namespace
} // namespace F2
