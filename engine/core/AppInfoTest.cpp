#include "engine/core/AppInfo.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

TEST(AppInfoTest, ParseVersion) {
    const struct {
        const char* text;
        int major, minor, patch;
        const char* suffix;
        bool found;
    } cases[] = {
        {"3529.10.7821.release", 3529, 10, 7821, "release", true},
        {"1.2.3", 1, 2, 3, "", true},
        {"1.2.3dev", 1, 2, 3, "dev", true},
        {"1.2.3.dev", 1, 2, 3, "dev", true},
        {"v1.2.3.4.beta", 1, 2, 3, "4.beta", true},
        {"build 10.20.30 candidate", 10, 20, 30, " candidate", true},
        {"1.2", 0, 0, 0, "", false},
        {"", 0, 0, 0, "", false},
        {"a.b.c", 0, 0, 0, "", false},
    };
    for (const auto& c : cases) {
        const ParsedVersion version = parseVersion(c.text);
        EXPECT_EQ(version.found, c.found) << c.text;
        EXPECT_EQ(version.major, c.major) << c.text;
        EXPECT_EQ(version.minor, c.minor) << c.text;
        EXPECT_EQ(version.patch, c.patch) << c.text;
        EXPECT_EQ(version.suffix, c.suffix) << c.text;
    }
    EXPECT_TRUE(isDevVersion("1.2.3.dev"));
    EXPECT_FALSE(isDevVersion("1.2.3.devel"));
    EXPECT_FALSE(isDevVersion(programVersion));
}

TEST(AppInfoTest, BuildVersionForDisplay) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"3529.10.7821.release", "3529.10.7821 (official build)"},
        {"1.2.3.prerelease", "1.2.3 (official build)"},
        {"1.2.3.dev", "1.2.3 (experimental build)"},
        {"1.2.3.beta", "1.2.3 beta"},
        {"1.2.3", "1.2.3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatBuildVersion(c.text), c.expected) << c.text;
}

TEST(AppInfoTest, UserAgentAndPackageUrl) {
    EXPECT_EQ(buildUserAgent("vidivor", "243", "Windows_10", 0x10004A61u, "PC"),
              "vidivor/243 (Windows_10 Build:19041;PC;x86_32)");
    EXPECT_EQ(buildUserAgent().rfind("Zurered/3529.10.7821.release (", 0), 0u);
    EXPECT_EQ(installerPackageUrl("http:", "127.0.0.1:8080"),
              "http://updates.127.0.0.1:8080/api/v1/build/current/pkg/WinGL");
}

} // namespace
} // namespace F2
