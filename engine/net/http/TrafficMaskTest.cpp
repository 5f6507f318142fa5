#include "engine/net/http/TrafficMask.h"

#include <gtest/gtest.h>

namespace {

using namespace F2::core::http;

TEST(TrafficMask, SecretsNeverReachALog) {
    EXPECT_EQ(maskCookieText("ssid=abc; lang=en"), "ssid=***; lang=***");
    EXPECT_EQ(maskUri(Uri("https://user:pw@h/login?token=abc&lang=en&SessionId=1#x")),
              "https://***@h/login?token=***&lang=en&SessionId=***#x");
    EXPECT_EQ(maskUri(Uri("https://h/p?lang=en")), "https://h/p?lang=en");

    Headers headers;
    headers.append("Authorization", "Bearer abc");
    headers.append("Cookie", "ssid=abc");
    headers.append("X-Auth-Token", "t");
    headers.append("Accept", "*/*");
    const auto masked = maskHeaders(headers);
    EXPECT_EQ(masked.at("Authorization"), "***");
    EXPECT_EQ(masked.at("Cookie"), "ssid=***");
    EXPECT_EQ(masked.at("X-Auth-Token"), "***");
    EXPECT_EQ(masked.at("Accept"), "*/*");
    EXPECT_EQ(maskHeaderValue("Set-Cookie", "ssid=abc; Path=/; Secure"), "ssid=***; Path=/; Secure");

    EXPECT_EQ(
        maskBody(
            R"({"identifier":"me@example.com","password":"hunter2","nested":{"token":42,"ok":[{"ssid":"s"}]}})"),
        R"({"identifier":"me@example.com","password":"***","nested":{"token":"***","ok":[{"ssid":"***"}]}})");
    EXPECT_EQ(maskBody("identifier=me&password=hunter2&remember=1"), "identifier=me&password=***&remember=1");
    EXPECT_EQ(maskBody(R"({"password": "cut)"), "***");
    EXPECT_EQ(maskBody("plain text"), "plain text");
}

TEST(TrafficMask, ABodyNestedTooDeepToMaskIsShownByItsSize) {
    // Brackets inside strings do not count; a thousand levels are still masked member by member.
    const std::string shallow = std::string(999, '[') + R"({"token":"[[[[","a":1})" + std::string(999, ']');
    const std::string masked = maskBody(shallow);
    EXPECT_NE(masked.find(R"({"token":"***","a":1})"), std::string::npos);
    const std::string deep = std::string(500000, '[') + std::string(500000, ']');
    EXPECT_EQ(maskBody(deep), "<1000000 bytes nested deeper than 1000 levels>");
}

} // namespace
