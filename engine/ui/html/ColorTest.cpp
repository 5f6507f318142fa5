#include "engine/ui/html/Color.h"

#include "engine/base/testing/LogCapture.h"

#include <gtest/gtest.h>

namespace F2::html {
namespace {

TEST(HtmlColor, OwnColoursResolveToThemselvesInheritedOnesToTheParents) {
    const F2::Color parent{1, 2, 3, 4};
    Color own({0, 0, 0, 0}, Color::Mode::Own);
    own.parse("#102030");
    own.resolve(parent);
    EXPECT_EQ(own.value(), (F2::Color{0x10, 0x20, 0x30, 255}));

    Color inherited({0, 0, 0, 255}, Color::Mode::Inherit);
    inherited.resolve(parent);
    EXPECT_EQ(inherited.value(), parent);
    inherited.parse("red");
    inherited.resolve(parent);
    EXPECT_EQ(inherited.value(), (F2::Color{255, 0, 0, 255}));
    inherited.parse("inherit");
    inherited.resolve(parent);
    EXPECT_EQ(inherited.value(), parent);
    inherited.parse("no such colour");
    EXPECT_EQ(inherited.mode(), Color::Mode::Inherit) << "a text that is no colour changes nothing";

    test::LogCapture log;
    Color odd({9, 9, 9, 9}, 7);
    odd.resolve(parent);
    EXPECT_TRUE(log.hasLine("Unhandled color type!"));
    EXPECT_EQ(odd.value(), (F2::Color{9, 9, 9, 9}));
}

} // namespace
} // namespace F2::html
