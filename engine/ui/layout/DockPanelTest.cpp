#include "engine/ui/layout/DockPanel.h"

#include "engine/ui/layout/ElementClassRegistry.h"
#include "engine/ui/layout/testing/PointerFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace F2 {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using RectF = renderer::canvas::RectF;

constexpr int kArrow = 0;
constexpr int kHandle = 1;
constexpr int kResizeWE = 4;
constexpr int kMove = 6;

// A 1000 x 600 dock panel with borders of 3 at the window's origin; the root is its event source.
class DockPanelTest : public test::PointerFixture {
protected:
    void SetUp() override {
        PointerFixture::SetUp();
        root->setSize(1000.0f, 600.0f);
        dock = new DockPanel();
        dock->setSize(1000.0f, 600.0f);
        dock->setBorderWidth(3.0f);
        root->appendChild(dock);
        dock->setEventSource(root);
        keep.push_back(dock->geometryChanged.connect(
            [this](UIElement* part) { events.push_back("geometry " + part->name().str()); }));
        keep.push_back(dock->partMoved.connect(
            [this](UIElement* part) { events.push_back("moved " + part->name().str()); }));
    }
    std::vector<UIElement*> parts(int count) {
        std::vector<UIElement*> made;
        for (int i = 0; i < count; ++i) {
            auto* part = new UIElement();
            part->setName(std::string(1, static_cast<char>('A' + i)).c_str());
            dock->appendChild(part);
            made.push_back(part);
        }
        return made;
    }
    void layOut() {
        dock->refreshLayout();
        drawFrame();
    }
    static RectF rectOf(UIElement* e) { return {e->x(), e->y(), e->x() + e->width(), e->y() + e->height()}; }
    static void expectRect(const RectF& actual, const RectF& expected, const std::string& label) {
        EXPECT_NEAR(actual.left, expected.left, 1e-3) << label;
        EXPECT_NEAR(actual.top, expected.top, 1e-3) << label;
        EXPECT_NEAR(actual.right, expected.right, 1e-3) << label;
        EXPECT_NEAR(actual.bottom, expected.bottom, 1e-3) << label;
    }

    DockPanel* dock = nullptr;
    std::vector<std::string> events;
    std::vector<connection> keep;
};

TEST_F(DockPanelTest, PartsTakeTheCellsOfTheSchemeWithGapsOfTwiceTheBorder) {
    struct Case {
        const char* label;
        int children;
        const char* scheme;
        std::vector<RectF> rects;
    };
    const Case cases[] = {
        {"one part covers the panel", 1, "", {{0, 0, 1000, 600}}},
        {"default for three", 3, "", {{0, 0, 1000, 297}, {0, 303, 497, 600}, {503, 303, 1000, 600}}},
        {"thirds side by side",
         3,
         "default_3_5",
         {{0, 0, 330.333f, 600}, {336.333f, 0, 663.666f, 600}, {669.666f, 0, 1000, 600}}},
        {"tall left, three right",
         4,
         "default_4_4",
         {{0, 0, 497, 600}, {503, 0, 1000, 197}, {503, 203, 1000, 397}, {503, 403, 1000, 600}}},
    };
    for (const Case& c : cases) {
        for (UIElement* child : dock->children())
            child->deleteLater();
        UIElement::deletePending();
        dock->setSchemeName(c.scheme);
        dock->setScheme(c.scheme, {});
        const std::vector<UIElement*> made = parts(c.children);
        layOut();
        EXPECT_EQ(dock->currentScheme().parts.size(), c.rects.size()) << c.label;
        for (std::size_t i = 0; i < made.size(); ++i)
            expectRect(rectOf(made[i]), c.rects[i], std::string(c.label) + " part " + std::to_string(i));
    }
}

TEST_F(DockPanelTest, DragAreasLieInTheGapsAndVanishWithoutBorders) {
    parts(3);
    layOut();
    ASSERT_EQ(dock->dragAreas().size(), 2u);
    const DragArea below = dock->dragAreas()[0];
    EXPECT_EQ(below.id, 1) << "the line below row 0";
    expectRect({below.left, below.top, below.right, below.bottom}, {0, 297, 1000, 303}, "row line");
    const DragArea right = dock->dragAreas()[1];
    EXPECT_EQ(right.id, -1) << "the line right of column 0";
    expectRect({right.left, right.top, right.right, right.bottom}, {497, 297, 503, 600}, "column line");

    dock->setBorderWidth(0.0f);
    layOut();
    ASSERT_EQ(dock->dragAreas().size(), 2u);
    EXPECT_FLOAT_EQ(dock->dragAreas()[1].right - dock->dragAreas()[1].left, 0.0f);
    expectRect(rectOf(dock->childAt(1)), {0, 300, 500, 600}, "parts touch");
}

TEST_F(DockPanelTest, InvisibleChildrenKeepTheirGeometryAndSurplusChildrenGo) {
    std::vector<UIElement*> made = parts(3);
    made[0]->setPosition(7, 7);
    made[0]->setSize(5, 5);
    made[0]->hide();
    dock->setSchemeName("default_2_2");
    layOut();
    expectRect(rectOf(made[0]), {7, 7, 12, 12}, "hidden");
    expectRect(rectOf(made[1]), {0, 0, 497, 600}, "first visible");
    expectRect(rectOf(made[2]), {503, 0, 1000, 600}, "second visible");

    for (UIElement* child : dock->children())
        child->deleteLater();
    UIElement::deletePending();
    dock->setSchemeName("nowhere");
    made = parts(12);
    layOut();
    EXPECT_EQ(dock->childCount(), 1u);
    expectRect(rectOf(made[0]), {0, 0, 1000, 600}, "the one left");
    for (std::size_t i = 1; i < made.size(); ++i)
        delete made[i];
}

TEST_F(DockPanelTest, TenPartsLeaveFourCellsEmpty) {
    const std::vector<UIElement*> made = parts(10);
    layOut();
    EXPECT_EQ(dock->currentScheme(), DockPanel::builtInSchemes().at("default_10_1"));
    const float row = 600.0f * 11.111111f / 100.0f;
    EXPECT_NEAR(made[9]->y(), row * 4 + 3, 1e-2);
    EXPECT_NEAR(made[9]->x(), 503, 1e-3);
    EXPECT_NEAR(made[9]->y() + made[9]->height(), 600, 1e-3);
    EXPECT_NEAR(made[8]->x(), 0, 1e-3);
    EXPECT_NEAR(made[8]->y(), row * 4 + 3, 1e-2);
}

TEST_F(DockPanelTest, AGridLineFollowsThePointerWithinTheMinimumPartSizes) {
    parts(2);
    dock->setSchemeName("default_2_2");
    layOut();
    hover(500, 300);
    EXPECT_EQ(dock->draggedColumnLine(), 0);
    EXPECT_EQ(env.cursor, kResizeWE);

    press(500, 300);
    dragTo(510, 300);
    dragTo(600, 300);
    EXPECT_THAT(dock->currentScheme().columnWidths, ElementsAre(60.0f, 40.0f));
    expectRect(rectOf(dock->childAt(1)), {603, 0, 1000, 600}, "live");
    EXPECT_FALSE(dock->childAt(0)->isEnabled());
    dragTo(800, 300);
    EXPECT_THAT(dock->currentScheme().columnWidths, ElementsAre(60.0f, 40.0f)) << "197 would be below 320";
    release(800, 300);
    EXPECT_TRUE(dock->childAt(0)->isEnabled());
    EXPECT_EQ(env.cursor, kArrow);

    dock->setSchemeName("default_2_2");
    layOut();
    EXPECT_THAT(dock->currentScheme().columnWidths, ElementsAre(60.0f, 40.0f)) << "the same name keeps them";
    dock->setSchemeName("default_4_1");
    dock->setSchemeName("default_2_2");
    layOut();
    EXPECT_THAT(dock->currentScheme().columnWidths, ElementsAre(50.0f, 50.0f));
}

TEST_F(DockPanelTest, AtACrossingTheRowsStillMoveWhenTheColumnsCannot) {
    parts(4);
    layOut();
    hover(500, 300);
    EXPECT_EQ(env.cursor, kMove);
    press(500, 300);
    dragTo(490, 310);
    dragTo(100, 400);
    const DockScheme s = dock->currentScheme();
    EXPECT_THAT(s.columnWidths, ElementsAre(50.0f, 50.0f));
    ASSERT_EQ(s.rowHeights.size(), 2u);
    EXPECT_NEAR(s.rowHeights[0], 400.0f / 6.0f, 1e-3);
    EXPECT_FLOAT_EQ(s.rowHeights[1], 100.0f - s.rowHeights[0]) << "the last row takes the rest";
    release(100, 400);
}

TEST_F(DockPanelTest, APartDroppedOnAnotherSwapsWithIt) {
    const std::vector<UIElement*> made = parts(2);
    dock->setSchemeName("default_2_2");
    layOut();
    events.clear();
    hover(100, 5);
    EXPECT_EQ(dock->hoveredPart(), made[0]);
    EXPECT_EQ(env.cursor, kHandle);

    press(100, 5);
    dragTo(110, 5);
    ASSERT_NE(dock->dragGhost(), nullptr);
    EXPECT_TRUE(dock->isDraggingPart());
    EXPECT_EQ(dock->lastChild(), made[0]) << "the lifted part is drawn over the ghost";
    dragTo(700, 300);
    expectRect(rectOf(made[0]), {600, 295, 1097, 895}, "follows the pointer");
    expectRect(dock->highlight(), {503, 0, 1000, 600}, "the slot under the pointer");

    release(700, 300);
    EXPECT_THAT(events, ElementsAre("geometry A", "moved A", "geometry B", "moved B"));
    EXPECT_EQ(dock->childAt(0), made[1]);
    EXPECT_EQ(dock->childAt(1), made[0]);
    expectRect(rectOf(made[0]), {503, 0, 1000, 600}, "A in B's slot");
    expectRect(rectOf(made[1]), {0, 0, 497, 600}, "B in A's slot");
    EXPECT_FALSE(dock->isDraggingPart());
    EXPECT_TRUE(dock->highlight().isEmpty());
    UIElement::deletePending();
    EXPECT_EQ(dock->childCount(), 2u) << "the ghost went";
    layOut();
    expectRect(rectOf(made[0]), {503, 0, 1000, 600}, "the arrangement keeps the new order");

    events.clear();
    press(600, 5);
    dragTo(610, 5);
    release(610, 5);
    EXPECT_THAT(events, IsEmpty()) << "dropped on itself: back to its own slot, which is where it is";
}

TEST_F(DockPanelTest, HighlightsFadeInAndOutOverTheFadeDuration) {
    parts(2);
    dock->setSchemeName("default_2_2");
    dock->setAnimations(true, 400, 150);
    dock->setDragAreaColor({10, 20, 30, 200});
    layOut();
    frame(400);
    frame();
    press(100, 5);
    dragTo(110, 5);
    dragTo(120, 100);
    EXPECT_EQ(dock->highlightAlphas(), std::make_pair(0, -1)) << "its own slot, fading in";
    env.advance(150);
    EXPECT_EQ(dock->highlightAlphas(), std::make_pair(200, -1));
    dragTo(700, 100);
    EXPECT_EQ(dock->highlightAlphas(), std::make_pair(0, 200));
    env.advance(75);
    EXPECT_EQ(dock->highlightAlphas(), std::make_pair(100, 100));
    env.advance(75);
    EXPECT_EQ(dock->highlightAlphas(), std::make_pair(200, -1));
    EXPECT_TRUE(dock->previousHighlight().isEmpty());
    drawFrame();

    dock->cancelDrag();
    EXPECT_FALSE(dock->isDraggingPart());
    EXPECT_TRUE(dock->highlight().isEmpty());
    expectRect(rectOf(dock->childAt(0)), {0, 0, 497, 600}, "back at once");
    release(700, 100);
}

TEST_F(DockPanelTest, AnimatedPlacementsReportWhenTheyEndAndMovingPartsCannotBeGrabbed) {
    const std::vector<UIElement*> made = parts(2);
    dock->setSchemeName("default_2_2");
    dock->setAnimations(true, 400, 150);
    layOut();
    frame(400);
    frame();
    events.clear();

    dock->placePart(made[0], {0, 0, 497, 600}, true);
    EXPECT_THAT(events, IsEmpty()) << "already there: nothing";
    dock->placePart(made[0], {10, 10, 300, 300}, true);
    EXPECT_TRUE(made[0]->hasAnimationGroup());
    hover(20, 12);
    press(20, 12);
    dragTo(30, 12);
    EXPECT_FALSE(dock->isDraggingPart()) << "a part on its way cannot be lifted";
    release(30, 12);
    frame(200);
    frame(250);
    EXPECT_THAT(events, ElementsAre("geometry A", "geometry A", "moved A"));
    expectRect(rectOf(made[0]), {10, 10, 300, 300}, "arrived");
}

TEST_F(DockPanelTest, OnePartShowsTheArrowAndStartsNoDrag) {
    parts(1);
    layOut();
    hover(100, 5);
    EXPECT_EQ(env.cursor, kArrow);
    press(100, 5);
    dragTo(120, 5);
    EXPECT_FALSE(dock->isDraggingPart());
    release(120, 5);
}

TEST_F(DockPanelTest, AttributesTagAndClone) {
    EXPECT_TRUE(dock->setAttribute("borderWidth", "2.5"));
    EXPECT_EQ(dock->getAttribute("borderWidth"), "2.5");
    EXPECT_EQ(dock->getAttribute("borderColor"), "#000000FF");
    EXPECT_EQ(dock->getAttribute("dragAreaColor"), "#00000000");
    EXPECT_TRUE(dock->setAttribute("dragAreaColor", "#11223344"));
    EXPECT_EQ(dock->getAttribute("dragAreaColor"), "#11223344");
    EXPECT_TRUE(dock->setAttribute("template", "grid"));

    std::unique_ptr<UIElement> made(ElementClassRegistry::instance().create("dockpanel"));
    ASSERT_NE(dynamic_cast<DockPanel*>(made.get()), nullptr);
    EXPECT_EQ(made->kind(), DockPanel::kKind);
    EXPECT_EQ(made->typeName().str(), "dockpanel");
    EXPECT_EQ(dock->clone(), nullptr);
    EXPECT_EQ(DockPanel::builtInSchemes().size(), 30u);
}

} // namespace
} // namespace F2
