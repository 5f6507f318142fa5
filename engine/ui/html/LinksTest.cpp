#include "engine/ui/html/Links.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace F2::html
