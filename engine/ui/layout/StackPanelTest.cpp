#include "engine/ui/layout/StackPanel.h"

#include "engine/ui/layout/ElementClassRegistry.h"
#include "engine/ui/layout/StretchFactorAnimation.h"
#include "engine/ui/layout/testing/StackPanelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

namespace F2 {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using RectF = renderer::canvas::RectF;

class StackPanelTest : public test::StackPanelFixture {};

struct Child {
    float factor;
    float minHeight;
    float maxHeight;
};

struct LayoutCase {
    const char* label;
    std::vector<Child> children;
    std::vector<float> extents;
    std::vector<float> offsets;
};

TEST_F(StackPanelTest, SharesTheRoomByFactorsWithinMinimaAndMaxima) {
    const LayoutCase cases[] = {
        {"factors 1 2 1", {{1, 0, 0}, {2, 0, 0}, {1, 0, 0}}, {98, 196, 98}, {0, 102, 302}},
        {"fixed at 50", {{1, 50, 50}, {1, 0, 0}, {1, 0, 0}}, {50, 171, 171}, {0, 54, 229}},
        {"fixed at 50, factor 0.5 as during an animation",
         {{0.5f, 50, 50}, {1, 0, 0}, {1, 0, 0}},
         {25, 183.5f, 183.5f},
         {0, 29, 216.5f}},
        {"capped at 100", {{1, 0, 100}, {1, 0, 0}, {1, 0, 0}}, {100, 146, 146}, {0, 104, 254}},
        {"capped at 100, factor 2", {{2, 0, 100}, {1, 0, 0}, {1, 0, 0}}, {200, 146, 146}, {0, 204, 354}},
    };
    for (const LayoutCase& c : cases) {
        for (UIElement* child : top->children())
            child->deleteLater();
        UIElement::deletePending();
        std::vector<StackPanel*> made;
        for (const Child& spec : c.children) {
            StackPanel* p = panel(top, "p", spec.factor);
            p->setMinAllowedSize(0, spec.minHeight);
            p->setMaxAllowedSize(0, spec.maxHeight);
            // Sharing only: a child below its minimum would otherwise be hidden.
            p->setHidingPriority(StackPanel::kDisableHiding);
            made.push_back(p);
        }
        layOut();
        for (std::size_t i = 0; i < made.size(); ++i) {
            EXPECT_FLOAT_EQ(made[i]->height(), c.extents[i]) << c.label << " child " << i;
            EXPECT_FLOAT_EQ(made[i]->y(), c.offsets[i]) << c.label << " child " << i;
            EXPECT_FLOAT_EQ(made[i]->width(), 400.0f) << c.label;
            EXPECT_FLOAT_EQ(made[i]->stretchFactor(), c.children[i].factor)
                << c.label << ": marks are undone";
        }
    }
    EXPECT_THAT(top->separatorRects(), ElementsAre(RectF{0, 200, 400, 204}, RectF{0, 350, 400, 354}));
}

TEST_F(StackPanelTest, AHorizontalPanelWithoutSizeKeepsItsSeparators) {
    top->setOrientation(StackPanel::Horizontal);
    StackPanel* a = panel(top, "a");
    panel(top, "b");
    layOut();
    EXPECT_THAT(top->separatorRects(), ElementsAre(RectF{198, 0, 202, 400}));
    EXPECT_FLOAT_EQ(a->width(), 198.0f);
    EXPECT_FLOAT_EQ(a->height(), 400.0f);

    top->setSize(0.0f, 400.0f);
    layOut();
    EXPECT_THAT(top->separatorRects(), ElementsAre(RectF{198, 0, 202, 400}));
    EXPECT_FLOAT_EQ(a->width(), 198.0f);
}

TEST_F(StackPanelTest, HidesTheLowestPriorityAndShowsItAgainWithASeparatorToSpare) {
    StackPanel* keep = panel(top, "keep");
    keep->setMinAllowedSize(0, 100);
    keep->setHidingPriority(5);
    StackPanel* spare = panel(top, "spare");
    spare->setMinAllowedSize(0, 150);
    spare->setHidingPriority(1);
    layOut();
    EXPECT_TRUE(spare->isVisible());

    top->setHeight(300.0f);
    layOut();
    EXPECT_FALSE(spare->isVisible());
    EXPECT_FLOAT_EQ(keep->height(), 300.0f);
    EXPECT_THAT(events, ElementsAre("autoHidden spare"));
    EXPECT_THAT(top->separatorRects(), IsEmpty());

    // The room must hold the minimum beside the other's share and one separator more.
    top->setHeight(310.0f);
    layOut();
    EXPECT_FALSE(spare->isVisible());
    top->setHeight(312.0f);
    layOut();
    EXPECT_TRUE(spare->isVisible());
    EXPECT_FLOAT_EQ(spare->height(), 154.0f);
    EXPECT_THAT(events, ElementsAre("autoHidden spare", "autoHidden spare"));
}

TEST_F(StackPanelTest, NeverHidesWithoutMinimumWithHidingDisabledOrOnceCollapsed) {
    StackPanel* wide = panel(top, "wide");
    wide->setMinAllowedSize(0, 300);
    wide->setHidingPriority(StackPanel::kDisableHiding);
    StackPanel* loose = panel(top, "loose");
    layOut();
    EXPECT_TRUE(wide->isVisible());
    EXPECT_TRUE(loose->isVisible());
    EXPECT_THAT(events, IsEmpty()) << "the children overflow and stay";

    loose->setExpanded(false);
    EXPECT_TRUE(loose->collapsed());
    top->setHeight(2000.0f);
    layOut();
    EXPECT_FALSE(loose->isVisible());
    EXPECT_FLOAT_EQ(wide->height(), 2000.0f);
    EXPECT_THAT(events, ElementsAre("expanded loose"));
}

TEST_F(StackPanelTest, AnimatedHidingWaitsForTheStretchAnimationAndReportsOnTheNextFrame) {
    top->setAnimationSettings(true, 300, 150);
    StackPanel* keep = panel(top, "keep");
    StackPanel* spare = panel(top, "spare");
    spare->setMinAllowedSize(0, 150);
    frame();
    top->setHeight(300.0f);
    frame();
    ASSERT_TRUE(spare->hasAnimationGroup());
    EXPECT_TRUE(spare->isVisible());

    frame(75);
    EXPECT_LT(spare->stretchFactor(), 1.0f);
    EXPECT_TRUE(spare->isVisible()) << "no other child is hidden or shown while one animates";
    frame(80);
    EXPECT_FALSE(spare->isVisible());
    EXPECT_FLOAT_EQ(spare->stretchFactor(), 1.0f) << "the factor comes back for when it is shown";
    EXPECT_THAT(events, IsEmpty());
    frame();
    EXPECT_THAT(events, ElementsAre("autoHidden spare"));
    EXPECT_FLOAT_EQ(keep->height(), 300.0f);
}

TEST_F(StackPanelTest, ExpandingReportsToTheRootUnlessThePanelHasListeners) {
    top->setAnimationSettings(true, 300, 150);
    StackPanel* a = panel(top, "a");
    StackPanel* b = panel(top, "b");
    frame();

    a->setExpanded(false);
    frame(160);
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(a->collapsed());
    EXPECT_FLOAT_EQ(a->stretchFactor(), 1.0f);
    frame();
    EXPECT_THAT(events, ElementsAre("expanded a"));
    EXPECT_FLOAT_EQ(b->height(), 400.0f);

    std::vector<StackPanel*> own;
    auto connection = a->expandedChanged.connect([&](StackPanel* p) { own.push_back(p); });
    a->setExpanded(true);
    EXPECT_FLOAT_EQ(a->savedStretch(), 1.0f);
    frame(160);
    frame();
    EXPECT_THAT(own, ElementsAre(a));
    EXPECT_THAT(events, ElementsAre("expanded a"));
    EXPECT_FLOAT_EQ(a->height(), 198.0f);
    EXPECT_FLOAT_EQ(a->savedStretch(), 0.0f);
}

TEST_F(StackPanelTest, AnimatedStretchFactorReportsTheFrameAfterItEnds) {
    top->setAnimationSettings(true, 300, 150);
    StackPanel* a = panel(top, "a");
    StackPanel* b = panel(top, "b");
    frame();
    a->animateStretchFactor(3.0f);
    frame(160);
    EXPECT_FLOAT_EQ(a->stretchFactor(), 3.0f);
    EXPECT_FLOAT_EQ(a->height(), 297.0f);
    EXPECT_FLOAT_EQ(b->height(), 99.0f);
    EXPECT_THAT(events, IsEmpty());
    frame();
    EXPECT_THAT(events, ElementsAre("stretchFinished a"));

    int finished = 0;
    UIElement* plain = add(root, 0, 0, 10, 10, "plain");
    StretchFactorAnimation nothing(100.0f, 0.0f, 2.0f);
    nothing.onFinish = [&] { ++finished; };
    animate(nothing, plain);
    frame(120);
    EXPECT_EQ(finished, 1) << "on an element that is no stack panel it changes nothing but still reports";
}

TEST_F(StackPanelTest, AttributesReadTheirTextsAsTheMarkupGivesThem) {
    struct Case {
        const char* name;
        const char* value;
        const char* readBack;
    };
    const Case cases[] = {
        {"borderSize", "-3", "0"},
        {"borderSize", "2.5", "2.5"},
        {"orientation", "Vertical", "horizontal"},
        {"orientation", "vertical", "vertical"},
        {"minAllowedSize", "10", "10,10"},
        {"minAllowedSize", "10,-4", "10,0"},
        {"maxAllowedSize", "1,2,3", "1,1"},
        {"hidingPriority", "-1", "disableHiding"},
        {"hidingPriority", "12abc", "12"},
        {"splittableMode", "before", "before"},
        {"splittableMode", "sideways", "both"},
        {"draggable", "false", "false"},
        {"stretchFactor", "-2", "0"},
        {"borderColor", "#ff0000", "#FF0000FF"},
        {"dragAreaColor", "", "#00000000"},
    };
    StackPanel* p = panel(top, "p");
    for (const Case& c : cases) {
        EXPECT_TRUE(p->setAttribute(c.name, c.value)) << c.name;
        EXPECT_EQ(p->getAttribute(c.name), c.readBack) << c.name << "=" << c.value;
    }
    EXPECT_TRUE(p->setAttribute("template", "t")) << "the control's attributes";
    EXPECT_TRUE(p->setAttribute("isVisible", "false")) << "and the element's";
    EXPECT_FALSE(p->isVisible());
}

TEST_F(StackPanelTest, ContentFillsThePanelAndTheStretchForASizeIsDerived) {
    StackPanel* a = panel(top, "a");
    StackPanel* b = panel(top, "b");
    StackPanel* fixed = panel(top, "fixed");
    fixed->setMinAllowedSize(0, 40);
    fixed->setMaxAllowedSize(0, 40);
    UIElement* content = new UIElement();
    a->setContent(content);
    layOut();
    EXPECT_FLOAT_EQ(content->width(), 400.0f);
    EXPECT_FLOAT_EQ(content->height(), a->height());

    // a's factor 1 against the room left by the fixed panel and two separators: 1 * 100 / (352 - 100).
    EXPECT_FLOAT_EQ(b->stretchForSize(100.0f), 100.0f / 252.0f);
    EXPECT_FLOAT_EQ(b->stretchForSize(400.0f), -1.0f);
    EXPECT_FLOAT_EQ(b->stretchForSize(-1.0f), -1.0f);
    EXPECT_FLOAT_EQ(top->stretchForSize(10.0f), -1.0f) << "its parent is no stack panel";

    auto refused = std::make_unique<StackPanel>();
    EXPECT_FALSE(a->addPanel(refused.get())) << "a panel with content takes no panels";
}

TEST_F(StackPanelTest, TheTagMakesAStackPanelThatNamesItsTagAndCannotBeCloned) {
    std::unique_ptr<UIElement> made(ElementClassRegistry::instance().create("stackpanel"));
    ASSERT_TRUE(isStackPanel(made.get()));
    EXPECT_EQ(made->typeName().str(), "stackpanel");
    EXPECT_EQ(elementTypesByName().at("stackpanel")->base, &elementClassInfo<UIControl>());
    EXPECT_EQ(made->clone(), nullptr);
}

} // namespace
} // namespace F2
