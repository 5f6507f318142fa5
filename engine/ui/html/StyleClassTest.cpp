#include "engine/ui/html/StyleClass.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/ui/html/Border.h"
#include "engine/ui/html/Color.h"
#include "engine/ui/html/DebugSwitches.h"
#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/StyleBorder.h"
#include "engine/ui/html/StyleEdge.h"
#include "engine/ui/html/StyleRect.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace F2::html {
namespace {

TEST(StyleClass, AClonesRecordsAreItsOwn) {
    StyleClass style;
    style.setBorder("2px dotted red");
    style.setDisplay("block");
    style.pushDisplay();
    style.setDisplayValue(Display::None);
    const std::shared_ptr<StyleClass> copy = style.clone();
    EXPECT_EQ(copy->dimensions()->borderWidths()->value(StyleEdge::kTop), 2.0f);
    EXPECT_EQ(*copy->border()->color(StyleEdge::kTop), (F2::Color{255, 0, 0, 255}));
    EXPECT_EQ(copy->display(), Display::None);
    EXPECT_EQ(copy->displayStack(), std::vector<std::int32_t>{Display::Block});
    copy->setBorder("1px solid blue");
    copy->color()->set(F2::Color{0, 0, 255, 255});
    copy->popDisplay();
    EXPECT_EQ(style.dimensions()->borderWidths()->value(StyleEdge::kTop), 2.0f);
    EXPECT_EQ(*style.border()->color(StyleEdge::kTop), (F2::Color{255, 0, 0, 255}));
    EXPECT_EQ(style.color()->declared(), (F2::Color{0, 0, 0, 255}));
    EXPECT_EQ(style.display(), Display::None);
}

TEST(StyleClass, ReadsBordersOfAWidthAStyleAndAColourInAnyOrder) {
    const struct {
        const char* text;
        float width;
        std::int32_t style;
        F2::Color color;
    } cases[] = {
        {"1px solid #ff0000", 1.0f, BorderStyle::Solid, {255, 0, 0, 255}},
        {"solid 2px blue", 2.0f, BorderStyle::Solid, {0, 0, 255, 255}},
        {"3px dotted rgb(0, 255, 0)", 3.0f, BorderStyle::Dotted, {0, 255, 0, 255}},
        {"0.5px dashed red", 0.5f, BorderStyle::Dashed, {255, 0, 0, 255}},
        {"thin red green", 0.0f, BorderStyle::Solid, {0, 128, 0, 255}}, // no width: 0 px
    };
    for (const auto& c : cases) {
        StyleClass style;
        style.setBorder(c.text);
        const StyleEdge& widths = *style.dimensions()->borderWidths();
        for (int side = 0; side < 4; ++side) {
            EXPECT_EQ(widths.value(side), c.width) << c.text;
            EXPECT_EQ(widths.unit(side), LengthUnit::Px) << c.text;
            EXPECT_EQ(style.border()->style(side), c.style) << c.text;
            EXPECT_EQ(*style.border()->color(side), c.color) << c.text;
        }
    }
    StyleClass one;
    one.setBorderSide(StyleEdge::kLeft, "4px solid red");
    EXPECT_EQ(one.dimensions()->borderWidths()->value(StyleEdge::kLeft), 4.0f);
    EXPECT_EQ(one.dimensions()->borderWidths()->value(StyleEdge::kTop), 0.0f);
    EXPECT_EQ(one.border()->color(StyleEdge::kTop)->a, 0) << "the other sides stay transparent";

    test::LogCapture log;
    one.setBorder("1px solid");
    EXPECT_TRUE(log.hasLine("Wrong border values amount: 2 (1px solid)"));
    EXPECT_EQ(one.dimensions()->borderWidths()->value(StyleEdge::kLeft), 4.0f);
}

TEST(StyleClass, DisplayFallsBackToBlockAndCanBeSavedAndRestored) {
    test::LogCapture log;
    StyleClass style;
    EXPECT_EQ(style.display(), Display::Inline);
    style.setDisplay("flex");
    EXPECT_EQ(style.display(), Display::Block);
    EXPECT_TRUE(log.errors().empty()) << "logged only while unsupported names are";
    {
        ScopedSwitch logged(DebugSwitches::unsupportedNames(), true);
        style.setDisplay("grid");
    }
    EXPECT_TRUE(log.hasLine("Unhandled display type: grid"));
    EXPECT_FALSE(DebugSwitches::unsupportedNames());

    style.setDisplay("inline-block");
    style.popDisplay();
    EXPECT_EQ(style.display(), Display::InlineBlock) << "an empty stack keeps the display";
    style.pushDisplay();
    style.setDisplay("none");
    style.popDisplay();
    EXPECT_EQ(style.display(), Display::InlineBlock);
}

TEST(StyleClass, StartsWithOwnTransparentBackgroundAndInheritedBlackText) {
    StyleClass style;
    EXPECT_EQ(style.background()->mode(), Color::Mode::Own);
    EXPECT_EQ(style.background()->value(), (F2::Color{0, 0, 0, 0}));
    EXPECT_EQ(style.color()->mode(), Color::Mode::Inherit);
    EXPECT_EQ(style.color()->value(), (F2::Color{0, 0, 0, 255}));
    StyleClass other;
    EXPECT_NE(style.font(), other.font()) << "records are never shared";
}

TEST(StyleClass, ItsOwnBoxIsTheBorderBoxWithItsWidthsColoursAndBackground) {
    auto owner = std::make_shared<StyleClass>();
    StyleClass& style = *owner;
    StyleRect& content = *style.dimensions()->content();
    content.setX(20.0f);
    content.setY(30.0f);
    content.setWidth(100.0f);
    content.setHeight(50.0f);
    style.dimensions()->padding()->setComputed(StyleEdge::kLeft, 5.0f);
    style.dimensions()->borderWidths()->setComputed(StyleEdge::kLeft, 2.0f);
    style.dimensions()->margin()->setComputed(StyleEdge::kLeft, 100.0f);
    const auto border = StyleClass::makeBorder(owner, 0);
    EXPECT_EQ(border->rect()->x(), 13.0f);
    EXPECT_EQ(border->rect()->width(), 107.0f);
    EXPECT_EQ(border->widths()->computed(StyleEdge::kLeft), 2.0f);
    EXPECT_EQ(border->style().get(), style.border());
    EXPECT_EQ(border->background().get(), style.background());

    const Border last(*border->rect(), *style.dimensions()->borderWidths(), owner, 2, Border::Piece::Last);
    EXPECT_EQ(last.widths()->computed(StyleEdge::kLeft), 0.0f) << "the piece comes from the left";
    EXPECT_EQ(last.lineIndex(), 2);

    // The boxes keep the style they share alive.
    const std::weak_ptr<StyleClass> watched = owner;
    owner.reset();
    EXPECT_FALSE(watched.expired());
    EXPECT_EQ(border->background()->value(), (F2::Color{0, 0, 0, 0}));
}

} // namespace
} // namespace F2::html
