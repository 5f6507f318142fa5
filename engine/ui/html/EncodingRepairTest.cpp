#include "engine/ui/html/EncodingRepair.h"

#include "engine/base/testing/LogCapture.h"

#include <gtest/gtest.h>

namespace F2::html {
namespace {

TEST(EncodingRepair, TellsUtf8FromOtherBytes) {
    EXPECT_TRUE(isValidUtf8("plain \xC3\xA9 \xF0\x9F\x98\x80"));
    EXPECT_FALSE(isValidUtf8("\xC0\xAF"));         // overlong "/"
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));     // a surrogate
    EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80")); // above U+10FFFF
    EXPECT_FALSE(isValidUtf8("caf\xE9"));          // Windows-1252
}

TEST(EncodingRepair, ReadsOtherBytesAsWindows1252AndLogsOnlyTheirStart) {
    test::LogCapture log;
    std::string valid = "<b>caf\xC3\xA9</b>";
    EXPECT_FALSE(repairEncoding(valid));
    EXPECT_EQ(valid, "<b>caf\xC3\xA9</b>");
    EXPECT_TRUE(log.errors().empty());

    const std::string secret = "the rest of this private chat message is nobody's business";
    std::string text = "<p>caf\xE9 \x80 5</p>" + secret;
    EXPECT_TRUE(repairEncoding(text));
    EXPECT_EQ(text, "<p>caf\xC3\xA9 \xE2\x82\xAC 5</p>" + secret);
    ASSERT_EQ(log.errors().size(), 1u);
    const std::string line = log.errors().front();
    EXPECT_NE(line.find("Html with encoding other than utf8: '<p>caf\xC3\xA9 \xE2\x82\xAC 5</p>the rest"),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("(76 bytes)"), std::string::npos) << line;
    EXPECT_EQ(line.find("nobody"), std::string::npos) << "the whole text is never logged";
}

} // namespace
} // namespace F2::html
