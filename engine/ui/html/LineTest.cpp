#include "engine/ui/html/Line.h"

#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/TagBase.h"

#include <gtest/gtest.h>

namespace F2::html {
namespace {

std::shared_ptr<BlockBase> block(float x, float width) {
    auto made = std::make_shared<BlockBase>(BlockType::Base);
    made->rect()->setX(x);
    made->rect()->setWidth(width);
    return made;
}

TEST(Line, MeasuresWhereItsContentStartsAndEnds) {
    Line line(20.0f, 300.0f, 2);
    line.setX(10.0f);
    line.setWidth(100.0f);
    EXPECT_EQ(line.baseHeight(), 20.0f);
    EXPECT_EQ(line.remaining(), 200.0f);
    EXPECT_EQ(line.right(), 110.0f);
    EXPECT_EQ(line.limit(), 310.0f);
    EXPECT_EQ(line.contentLeft(), 10.0f) << "without items, the line's x";
    EXPECT_EQ(line.usedWidth(), 0.0f);
    // A list marker hangs left of the line: the content starts at the first item that does not.
    line.items().push_back({block(-5.0f, 12.0f), nullptr});
    line.items().push_back({block(14.0f, 30.0f), nullptr});
    line.items().push_back({block(44.0f, 20.0f), nullptr});
    EXPECT_EQ(line.contentLeft(), 14.0f);
    EXPECT_EQ(line.contentRight(), 64.0f);
    EXPECT_EQ(line.usedWidth(), 50.0f);
    EXPECT_FALSE(line.hasBreak());
    EXPECT_FALSE(line.endsWithBr());
}

TEST(Line, KnowsItsBreaksAndWhetherABrMadeOne) {
    auto br = std::make_shared<TagBase>(TagType::Br);
    auto div = std::make_shared<TagBase>(TagType::Div);
    Line line(20.0f, 300.0f, 0);
    line.items().push_back({div, div.get(), LineItem::Kind::Break});
    EXPECT_TRUE(line.hasBreak());
    EXPECT_FALSE(line.endsWithBr());
    line.items().push_back({br, br.get(), LineItem::Kind::Break});
    EXPECT_TRUE(line.endsWithBr());

    line.moveBy(5.0f, 7.0f);
    EXPECT_EQ(line.y(), 7.0f);
    EXPECT_EQ(div->rect()->x(), 5.0f) << "items move with their line";
    EXPECT_EQ(div->lineTop(), 7.0f);
}

} // namespace
} // namespace F2::html
