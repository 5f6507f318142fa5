#include "engine/ui/html/Links.h"

#include "engine/ui/html/testing/LinkCases.h"

#include <gtest/gtest.h>
#include <string>

namespace F2::html {
namespace {

TEST(Links, JoinAddsASlashOnlyWhereNeitherSideHasOne) {
    EXPECT_EQ(joinLink("https://h", "path"), "https://h/path");
    EXPECT_EQ(joinLink("https://h/", "path"), "https://h/path");
    EXPECT_EQ(joinLink("https://h", "/path"), "https://h/path");
    EXPECT_EQ(joinLink("https://h/", "/path"), "https://h//path") << "none is ever removed";
    EXPECT_EQ(joinLink("", "path"), "path");
    EXPECT_EQ(joinLink("https://h", ""), "https://h");
}

TEST(Links, OnlyWholeAllowedSchemesWithAHostAndNoControlCharactersAreSupported) {
    for (const auto& c : testing::kLinkCases)
        EXPECT_EQ(isSupportedLink(c.text), c.supported) << '"' << std::string(c.text) << '"';
}

} // namespace
} // namespace F2::html
