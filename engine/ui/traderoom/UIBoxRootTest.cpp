#include "engine/ui/traderoom/UIBoxRoot.h"

#include "engine/ui/controls/testing/CompositeFixture.h"
#include "engine/ui/traderoom/BlockWidgetTags.h"
#include "engine/ui/traderoom/UIElementWrap.h"

#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace F2 {
namespace {

class BoxLayoutTest : public test::CompositeFixture {
protected:
    void SetUp() override {
        CompositeFixture::SetUp();
        registerBlockWidgets();
    }
    // A vertical root of the markup's children, measured.
    UIBoxRoot* rootOf(const std::string& children) {
        auto* box = buildAs<UIBoxRoot>(
            "box_root(boxes) x=0; y=0; w=200; h=10; contentalign=stack|vertical; {" + children + "}");
        if (box)
            box->measure();
        return box;
    }
    template <class T = UIBoxBlockElement> T* part(const char* name) {
        return dynamic_cast<T*>(root->findChild(name));
    }
};

constexpr const char* kThreeBlocks = "box_block(a) w=fill; sizes=0:26|1:44|2:50; {}"
                                     "box_block(b) w=fill; sizes=0:26|1:44|2:50; {}"
                                     "box_block(c) w=fill; sizes=0:26|1:44|2:50; {}";

TEST_F(BoxLayoutTest, TheRootChoosesTheHighestLevelThatFitsAndScalesWhenNoneDoes) {
    UIBoxRoot* box = rootOf(kThreeBlocks);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->levelTotals(), (UIBox::LevelSizes{{0, 78}, {1, 132}, {2, 150}}));
    std::vector<std::tuple<int, int, int>> announced;
    auto keep = part("b")->levelChanged.connect(
        [&](int level, int axis, bool forced) { announced.emplace_back(level, axis, forced); });
    const struct {
        int available;
        int level;
        float height;
        float scale;
    } cases[] = {{140, 1, 44.0f, 1.0f}, {200, 2, 50.0f, 1.0f}, {70, 0, 26.0f, 70.0f / 78.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available);
        box->fit(200, c.available);
        EXPECT_EQ(box->lastLevel(), c.level);
        for (const char* name : {"a", "b", "c"}) {
            EXPECT_EQ(part(name)->lastLevel(), c.level);
            EXPECT_FLOAT_EQ(part(name)->getHeight(), c.height);
        }
        EXPECT_FLOAT_EQ(box->getHeight(), 3 * c.height) << "the root takes its level's total";
        EXPECT_FLOAT_EQ(box->scaleX(), c.scale);
        EXPECT_FLOAT_EQ(box->scaleY(), c.scale);
    }
    EXPECT_EQ(announced,
              (std::vector<std::tuple<int, int, int>>{{1, 2, true}, {2, 2, false}, {0, 2, false}}));
    announced.clear();
    box->fit(200, 72);
    EXPECT_TRUE(announced.empty()) << "level 0 again is not applied again";
    EXPECT_FLOAT_EQ(box->scaleY(), 72.0f / 78.0f);
}

TEST_F(BoxLayoutTest, ABlockTakesTheNearestLowerLevelAndHidesWhereItHasNoSize) {
    UIBoxRoot* box = rootOf("box_block(a) w=fill; sizes=0:10|7:10; {}"
                            "box_block(sparse) w=fill; sizes=4:65|6:95; {}");
    ASSERT_NE(box, nullptr);
    auto* sparse = part("sparse");
    const int expected[UIBox::kLevelCount] = {0, 0, 0, 0, 65, 65, 95, 95};
    for (int level = 0; level < UIBox::kLevelCount; ++level)
        EXPECT_EQ(sparse->sizeAt(level, UIBox::kAxisVertical), expected[level]) << level;
    EXPECT_EQ(sparse->sizeAt(6, UIBox::kAxisHorizontal), 0) << "only along its parent's axis";
    box->fit(200, 50);
    EXPECT_FALSE(sparse->isVisible());
    box->fit(200, 80);
    EXPECT_TRUE(sparse->isVisible());
    EXPECT_FLOAT_EQ(sparse->getHeight(), 65.0f);
    box->fit(200, 500);
    EXPECT_FLOAT_EQ(sparse->getHeight(), 95.0f);
    box->fit(200, 50);
    EXPECT_FALSE(sparse->isVisible()) << "hidden again at the compact levels";
}

TEST_F(BoxLayoutTest, LevelMarginsCountInTheTotalsAndBlocksWithoutThemKeepTheirOwn) {
    UIBoxRoot* box = rootOf("box_block(a) w=fill; sizes=0:20|5:40; margins=0:0,6,0,0|5:0,6,0,0; {}"
                            "box_block(b) w=fill; margin=3; sizes=0:20; {}");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->levelTotals(), (UIBox::LevelSizes{{0, 52}, {5, 72}}));
    for (int available : {60, 100}) {
        box->fit(200, available);
        EXPECT_FLOAT_EQ(part("a")->getMargins().top, 6.0f) << available;
        EXPECT_FLOAT_EQ(part("a")->getMargins().left, 0.0f) << available;
        EXPECT_FLOAT_EQ(part("b")->getMargins().top, 3.0f) << available;
        EXPECT_FLOAT_EQ(part("b")->getMargins().left, 3.0f) << available;
    }
    EXPECT_EQ(box->lastLevel(), 5);
}

TEST_F(BoxLayoutTest, SkippedAndHiddenBlocksLeaveTheTotalsAndAHiddenRootFitsAtOnce) {
    UIBoxRoot* box = rootOf("box_block(a) w=fill; sizes=0:30; {}"
                            "box_block(skip) w=fill; skipSizes=true; sizes=0:40; {}"
                            "box_block(c) w=fill; sizes=0:20; {}");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->levelTotals(), (UIBox::LevelSizes{{0, 50}}));
    box->fit(200, 100);
    EXPECT_FLOAT_EQ(part("skip")->getHeight(), 40.0f) << "it still gets its own size";
    EXPECT_EQ(part("skip")->getAttribute("skipSizes"), "true");

    ASSERT_TRUE(part("c")->setAttribute("isBlockHidden", "true"));
    EXPECT_EQ(part("c")->getAttribute("isBlockHidden"), "true");
    box->relayout();
    EXPECT_EQ(box->levelTotals(), (UIBox::LevelSizes{{0, 30}}));
    EXPECT_FALSE(part("c")->isVisible());

    box->setBlockHidden(true);
    EXPECT_FALSE(box->isVisible()) << "re-fitted at once";
    box->setBlockHidden(false);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FLOAT_EQ(box->getHeight(), 30.0f);
}

TEST_F(BoxLayoutTest, MalformedSizeItemsAreSkipped) {
    const struct {
        const char* sizes;
        UIBox::LevelSizes parsed;
        bool hasSizes;
    } cases[] = {
        {"0:26|1:44|2:50", {{0, 26}, {1, 44}, {2, 50}}, true},
        {"3|1:2:3", {}, false},
        {"0:-5", {}, false},
        {"0:5|x:6|1:7|1:8", {{0, 5}, {1, 8}}, true},
    };
    for (const auto& c : cases) {
        auto* block = buildAs<UIBoxBlockElement>(std::string("box_block() sizes=") + c.sizes + "; {}");
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->sizes(), c.parsed) << c.sizes;
        EXPECT_EQ(block->hasSizes(), c.hasSizes) << c.sizes;
        EXPECT_EQ(block->getAttribute("sizes"), "");
    }
}

TEST_F(BoxLayoutTest, AnAnimatedBlockResizesOverTime) {
    UIBoxRoot* box = rootOf("box_block(fixed) w=fill; isAnimated=true; sizes=0:20|1:60; {}"
                            "box_block(filled) w=fill; h=fill; isAnimated=true; sizes=0:20; {}"
                            "box_block(sparse) w=fill; isAnimated=true; sizes=1:30; {}");
    ASSERT_NE(box, nullptr);
    auto* fixed = part("fixed");
    EXPECT_EQ(fixed->getAttribute("isAnimated"), "true");
    EXPECT_EQ(part("filled")->getAttribute("isAnimated"), "false") << "only a fixed size animates";
    box->fit(200, 40);
    frame(200);
    EXPECT_FLOAT_EQ(fixed->getHeight(), 20.0f);
    box->fit(200, 200);
    EXPECT_TRUE(fixed->shownByAnimation());
    frame(50);
    EXPECT_GT(fixed->getHeight(), 20.0f);
    EXPECT_LT(fixed->getHeight(), 60.0f);
    frame(100);
    EXPECT_FLOAT_EQ(fixed->getHeight(), 60.0f);
    EXPECT_FALSE(fixed->shownByAnimation());
    EXPECT_TRUE(fixed->isVisible());

    // Hiding shrinks the block to nothing before it goes.
    auto* sparse = part("sparse");
    ASSERT_NE(sparse, nullptr);
    EXPECT_FLOAT_EQ(sparse->getHeight(), 30.0f);
    box->fit(200, 40);
    EXPECT_TRUE(sparse->hiddenByAnimation());
    EXPECT_TRUE(sparse->isVisible()) << "visible while it shrinks";
    frame(50);
    EXPECT_GT(sparse->getHeight(), 0.0f);
    EXPECT_LT(sparse->getHeight(), 30.0f);
    frame(100);
    EXPECT_FALSE(sparse->isVisible());
    EXPECT_FALSE(sparse->hiddenByAnimation());
}

TEST_F(BoxLayoutTest, AGroupAcrossTheRootFitsItsChildrenIntoItsWidth) {
    UIBoxRoot* box = rootOf("box_block(top) w=fill; sizes=0:10; {}"
                            "box_group(row) w=200; contentalign=stack|horizontal; sizes=0:20|1:40; {"
                            "  box_block(left) sizes=0:60|1:90; {}"
                            "  box_block(right) sizes=0:60|1:90; {}"
                            "  panel(ignored) w=10; h=10; {}"
                            "}");
    ASSERT_NE(box, nullptr);
    auto* row = part<UIBoxGroupElement>("row");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->childCount(), 2u) << "a group takes boxes only";
    EXPECT_TRUE(row->liesAcross());
    EXPECT_EQ(row->levelTotals(), (UIBox::LevelSizes{{0, 120}, {1, 180}}));
    EXPECT_EQ(box->levelTotals(), (UIBox::LevelSizes{{0, 30}, {1, 50}}));
    box->fit(200, 100);
    EXPECT_FLOAT_EQ(row->getHeight(), 40.0f);
    EXPECT_FLOAT_EQ(part("left")->getWidth(), 90.0f);
    EXPECT_FLOAT_EQ(row->getWidth(), 180.0f) << "the row takes its level's total";
    box->fit(200, 100);
    row->setWidth(150.0f);
    box->fit(200, 100);
    EXPECT_FLOAT_EQ(part("right")->getWidth(), 90.0f) << "an unchanged level is not applied again";
    box->relayout();
    EXPECT_FLOAT_EQ(part("right")->getWidth(), 60.0f) << "150 wide: the row's compact level";
    EXPECT_FLOAT_EQ(row->getWidth(), 120.0f);
}

TEST_F(BoxLayoutTest, AWrapGivesTheElementWhileItLives) {
    ElementRef handle;
    auto* block = buildAs<UIBoxBlockElement>("box_block() {}");
    UIElementWrap::reset(handle, block);
    EXPECT_EQ(UIElementWrap(handle).element, block);
    EXPECT_EQ(ElementTWrap<UIBoxRoot>(handle).get(), nullptr);
    block->deleteLater();
    UIElement::deletePending();
    EXPECT_EQ(UIElementWrap(handle).element, nullptr);
    UIElementWrap::reset(handle, nullptr);
    EXPECT_TRUE(handle.expired());
}

} // namespace
} // namespace F2
