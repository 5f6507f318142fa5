#include "engine/ui/html/DisplayRules.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/StyleEdge.h"
#include "engine/ui/html/StyleRect.h"
#include "engine/ui/html/TagBase.h"
#include "engine/ui/html/TextBlock.h"
#include "engine/ui/html/Word.h"

#include <gtest/gtest.h>

namespace F2::html {
namespace {

TEST(DisplayRules, ResolveTheDisplayByTagType) {
    const struct {
        std::int32_t type;
        std::int32_t declared;
        std::int32_t effective;
    } cases[] = {
        {TagType::Root, Display::None, Display::Block},
        {TagType::Text, Display::Block, Display::Inline},
        {TagType::Br, Display::Block, Display::Inline},
        {TagType::Br, Display::None, Display::None},
        {TagType::Img, Display::Inline, Display::InlineBlock},
        {TagType::Video, Display::Block, Display::Block},
        {TagType::P, Display::Inline, Display::Inline},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolveDisplay(c.type, c.declared), c.effective) << c.type;
    test::LogCapture log;
    EXPECT_EQ(resolveDisplay(29, Display::InlineBlock), Display::InlineBlock);
    EXPECT_TRUE(log.hasLine("Unhandled display resolver tag converting 29"));
}

TEST(DisplayRules, PlacedBoxesUseTheirRectangleOtherTagsTheirBorderBox) {
    auto p = std::make_shared<TagBase>(TagType::P);
    p->style()->setDisplay("block");
    p->rect()->setWidth(77.0f);
    auto span = std::make_shared<TagBase>(TagType::Span);
    StyleRect& content = *span->style()->dimensions()->content();
    content.setX(10.0f);
    content.setWidth(30.0f);
    span->style()->dimensions()->padding()->setComputed(StyleEdge::kLeft, 2.0f);
    span->style()->dimensions()->margin()->setComputed(StyleEdge::kLeft, 5.0f);
    const auto word = makeWord("ab");
    word->rect()->setWidth(9.0f);
    const TextBlock text(word, 0.0f, p);

    EXPECT_TRUE(isPlacedBox(*p));
    EXPECT_TRUE(isPlacedBox(text));
    EXPECT_FALSE(isPlacedBox(*span));
    EXPECT_EQ(boxOf(*p).width(), 77.0f);
    EXPECT_EQ(boxOf(*span).x(), 8.0f);
    EXPECT_EQ(boxOf(*span).width(), 32.0f);
    EXPECT_EQ(boxWidth(*span), 37.0f);
    EXPECT_EQ(boxWidth(text), 9.0f);
    EXPECT_TRUE(boxOf(*word).isEmpty());
}

} // namespace
} // namespace F2::html
