#include "engine/ui/html/StyleEdge.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/ui/html/StyleRect.h"

#include <array>
#include <gtest/gtest.h>

namespace F2::html {
namespace {

std::array<float, 4> values(const StyleEdge& edge) {
    return {edge.value(0), edge.value(1), edge.value(2), edge.value(3)};
}

TEST(StyleEdge, SpreadsOneToFourLengthsOverTheSides) {
    const struct {
        const char* text;
        std::array<float, 4> sides;
    } cases[] = {
        {"10px", {10, 10, 10, 10}},
        {"10px 20px", {10, 20, 10, 20}},
        {"1px 2px 3px", {1, 2, 3, 2}},
        {"1px 2px 3px 4px", {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        StyleEdge edge;
        edge.setAll(c.text, true);
        EXPECT_EQ(values(edge), c.sides) << c.text;
    }
    test::LogCapture log;
    StyleEdge edge;
    edge.setAll("1px 2px", true);
    edge.setAll("1px 2px 3px 4px 5px", true);
    EXPECT_TRUE(log.hasLine("Wrong edges amount: 5"));
    EXPECT_EQ(values(edge), (std::array<float, 4>{1, 2, 1, 2})) << "unchanged";
}

TEST(StyleEdge, KeepsNegativeWidthsOnlyWhereAllowedAndInheritKeepsTheNumber) {
    StyleEdge padding;
    padding.setValue(StyleEdge::kTop, -3.0f);
    padding.setSide(StyleEdge::kLeft, "7px", false);
    EXPECT_EQ(padding.value(StyleEdge::kLeft), 7.0f);
    padding.setSide(StyleEdge::kTop, "inherit", false);
    EXPECT_EQ(padding.unit(StyleEdge::kTop), LengthUnit::Inherit);
    EXPECT_EQ(padding.value(StyleEdge::kTop), -3.0f) << "inherit stores only the unit";
}

TEST(StyleEdge, ResolvesUnitsAgainstTheParent) {
    StyleRect parentContent;
    parentContent.setWidth(300.0f);
    StyleEdge parentEdge;
    parentEdge.setComputed(StyleEdge::kLeft, 9.0f);
    StyleEdge edge;
    edge.setAll("10px 50% 2em inherit", true);
    edge.resolve(parentEdge, parentContent, 16.0f);
    EXPECT_EQ(edge.computed(StyleEdge::kTop), 10.0f);
    EXPECT_EQ(edge.computed(StyleEdge::kRight), 150.0f) << "of the parent's content width";
    EXPECT_EQ(edge.computed(StyleEdge::kBottom), 32.0f) << "of the line height";
    EXPECT_EQ(edge.computed(StyleEdge::kLeft), 9.0f);

    StyleEdge huge;
    huge.setAll("1000000000px 99999%", true);
    huge.resolve(parentEdge, parentContent, 16.0f);
    EXPECT_EQ(huge.computed(StyleEdge::kTop), StyleEdge::kMaxPixels);
    EXPECT_EQ(huge.computed(StyleEdge::kRight), StyleEdge::kMaxPixels);
}

} // namespace
} // namespace F2::html
