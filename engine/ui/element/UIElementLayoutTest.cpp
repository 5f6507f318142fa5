#include "engine/base/testing/LogCapture.h"
#include "engine/renderer/images/Sprite.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/ElementFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace F2 {
namespace {

using ::testing::ElementsAre;

class UIElementLayoutTest : public test::ElementFixture {
protected:
    // A parent of the given size holding children of the given sizes.
    UIElement* panel(float width, float height, ContentAlign align = ContentNone) {
        UIElement* p = add(root, 0, 0, width, height, "panel");
        p->setContentAlign(align);
        return p;
    }
};

class LayoutRecorder : public UIElement {
public:
    explicit LayoutRecorder(std::vector<std::string>& log)
        : m_log(log) {}
    void layoutUpdated() override { m_log.push_back(name().str()); }

private:
    std::vector<std::string>& m_log;
};

TEST_F(UIElementLayoutTest, MinimumAndMaximumSizesClampWithTheMaximumWinning) {
    struct Case {
        float width, minWidth, maxWidth, expected;
    };
    const Case cases[] = {{20, 100, 1000000, 100}, {200, 0, 50, 50}, {20, 100, 50, 50}, {70, 30, 90, 70}};
    for (const Case& c : cases) {
        UIElement* element = add(root, 0, 0, c.width, 10);
        element->setMinWidth(c.minWidth);
        element->setMaxWidth(c.maxWidth);
        root->updateLayout();
        EXPECT_EQ(element->width(), c.expected) << c.width << " in " << c.minWidth << ".." << c.maxWidth;
    }
}

TEST_F(UIElementLayoutTest, StretchSharesTheFreeSpaceByFactorAndScale) {
    UIElement* row = panel(400, 50, ContentStackHorizontal);
    add(row, 0, 0, 100, 10, "fixed");
    UIElement* one = add(row, 0, 0, 0, 10, "one");
    UIElement* three = add(row, 0, 0, 0, 10, "three");
    one->setStretchWidth(1.0f);
    three->setStretchWidth(3.0f);
    root->updateLayout();
    EXPECT_EQ(one->width(), 75.0f);
    EXPECT_EQ(three->width(), 225.0f);
    EXPECT_EQ(one->x(), 100.0f);
    EXPECT_EQ(three->x(), 175.0f);

    one->setScaleX(0.5f);
    root->updateLayout();
    EXPECT_EQ(one->width(), 150.0f);

    UIElement* alone = add(root, 0, 0, 30, 30);
    alone->setWidthMode(SizeStretch);
    EXPECT_EQ(alone->stretchWidth(), 1.0f);
    EXPECT_TRUE(alone->setAttribute("h", "stretch 2"));
    EXPECT_EQ(alone->heightMode(), SizeStretch);
    EXPECT_EQ(alone->stretchHeight(), 2.0f);
}

TEST_F(UIElementLayoutTest, FillPercentAndScreenSizes) {
    UIElement* parent = panel(300, 200);
    UIElement* fill = add(parent, 0, 0, 0, 0);
    fill->setMargins(10, 0, 20, 0);
    fill->setWidthMode(SizeFill);
    EXPECT_EQ(fill->getWidth(), 270.0f) << "the parent's current width serves without laying it out";

    UIElement* half = add(parent, 0, 0, 0, 0);
    EXPECT_TRUE(half->setAttribute("w", "50%"));
    EXPECT_EQ(half->widthMode(), SizeFixed);
    EXPECT_EQ(half->getWidth(), 150.0f);

    UIElement orphan;
    orphan.setAttribute("w", "50%");
    EXPECT_EQ(orphan.getWidth(), 400.0f) << "half the 800-wide screen";

    test::LogCapture log;
    UIElement tiny;
    tiny.setPercentHeight(0.5f);
    EXPECT_TRUE(log.hasError("setPercentHeight 0.5%"));
    EXPECT_EQ(tiny.percentHeight(), 0.5f);
}

TEST_F(UIElementLayoutTest, StacksPlaceFlowChildrenAndLeaveAlignedOnesAlone) {
    UIElement* column = panel(100, 100, ContentStackVertical);
    UIElement* a = add(column, 0, 0, 10, 20);
    a->setMarginTop(5);
    UIElement* b = add(column, 0, 0, 10, 30);
    b->setMarginTop(5);
    UIElement* bottom = add(column, 0, 0, 10, 10);
    bottom->setVerticalAlignment(AlignBottom);
    UIElement* c = add(column, 0, 0, 10, 0);
    c->setMarginBottom(10);
    c->setHeightMode(SizeFill);
    root->updateLayout();
    EXPECT_EQ(a->y(), 5.0f);
    EXPECT_EQ(b->y(), 30.0f);
    EXPECT_EQ(bottom->y(), 90.0f) << "placed by its own alignment";
    EXPECT_EQ(c->y(), 60.0f) << "not moved by the bottom-aligned sibling";
    EXPECT_EQ(c->height(), 30.0f) << "a fill child takes the rest down to the parent's edge";
}

TEST_F(UIElementLayoutTest, UniformAndFloatArrangements) {
    UIElement* uniform = panel(300, 50, ContentUniformHorizontal);
    std::vector<UIElement*> spaced;
    for (int i = 0; i < 3; ++i)
        spaced.push_back(add(uniform, 0, 0, 50, 10));
    root->updateLayout();
    EXPECT_THAT((std::vector<float>{spaced[0]->x(), spaced[1]->x(), spaced[2]->x()}),
                ElementsAre(25, 125, 225));

    struct Case {
        ContentAlign align;
        std::vector<float> xs;
        std::vector<float> ys;
    };
    const Case cases[] = {
        {ContentFloatLeft, {0, 40, 0}, {0, 0, 10}},
        {ContentFloatRight, {60, 20, 60}, {0, 0, 10}},
        {ContentFloatCenter, {10, 50, 30}, {0, 0, 10}},
    };
    for (const Case& c : cases) {
        UIElement* flow = panel(100, 100, c.align);
        std::vector<UIElement*> items;
        for (int i = 0; i < 3; ++i)
            items.push_back(add(flow, 0, 0, 40, 10));
        items[2]->setHorizontalAlignment(AlignCenter);
        root->updateLayout();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(items[i]->x(), c.xs[i]) << "align " << c.align << " item " << i;
            EXPECT_EQ(items[i]->y(), c.ys[i]) << "align " << c.align << " item " << i;
        }
        EXPECT_EQ(flow->contentHeight(), 20.0f);
    }

    UIElement* limited = panel(100, 10, ContentFloatLeft);
    std::vector<UIElement*> items;
    for (int i = 0; i < 5; ++i)
        items.push_back(add(limited, 0, 0, 40, 10));
    root->updateLayout();
    EXPECT_EQ(items[2]->y(), 10.0f);
    EXPECT_EQ(items[4]->y(), 10.0f) << "the rows reached the height limit: the last row takes the rest";
    EXPECT_EQ(items[4]->x(), 80.0f);
}

TEST_F(UIElementLayoutTest, AlignmentsPlaceInTheParentIncludingOutsideIt) {
    struct Case {
        Alignment horizontal, vertical;
        float angle, expectedX, expectedY;
    };
    // 200 x 100 parent; a 20 x 10 child with margins left 1, top 2, right 3, bottom 4.
    const Case cases[] = {
        {AlignCenter, AlignCenter, 0, 90, 45},   {AlignLeft, AlignTop, 0, 1, 2},
        {AlignRight, AlignBottom, 0, 177, 86},   {AlignAfter, AlignAfter, 0, 201, 102},
        {AlignBefore, AlignBefore, 0, -23, -14}, {AlignFixed, AlignTop, -90, 7, 13},
        {AlignFixed, AlignTop, 90, 7, 11},
    };
    for (const Case& c : cases) {
        UIElement* parent = panel(200, 100);
        UIElement* child = add(parent, 7, 8, 20, 10);
        child->setMargins(1, 2, 3, 4);
        child->setAngle(c.angle);
        child->setHorizontalAlignment(c.horizontal);
        child->setVerticalAlignment(c.vertical);
        root->updateLayout();
        EXPECT_EQ(child->x(), c.expectedX) << c.horizontal << "/" << c.vertical << " " << c.angle;
        EXPECT_EQ(child->y(), c.expectedY) << c.horizontal << "/" << c.vertical << " " << c.angle;
    }
}

TEST_F(UIElementLayoutTest, AutoSizesGrowToTheVisibleChildrenAndHidingMarksWhatDependsOnIt) {
    UIElement* box = add(root, 0, 0, 0, 0);
    box->setWidthMode(SizeAuto);
    box->setHeightMode(SizeAuto);
    add(box, 10, 5, 30, 20)->setMarginRight(4);
    UIElement* hidden = add(box, 0, 0, 500, 500);
    hidden->hide();
    UIElement* scaled = add(box, 0, 40, 10, 10);
    scaled->setScaleY(2.0f);
    root->updateLayout();
    EXPECT_EQ(box->width(), 44.0f);
    EXPECT_EQ(box->height(), 60.0f);

    hidden->show();
    EXPECT_TRUE(box->layoutDirty()) << "the auto parent depends on its children";
    root->updateLayout();
    UIElement* fixedParent = panel(100, 100);
    UIElement* child = add(fixedParent, 0, 0, 10, 10);
    root->updateLayout();
    child->hide();
    EXPECT_TRUE(child->layoutDirty());
    EXPECT_FALSE(fixedParent->layoutDirty());
}

TEST_F(UIElementLayoutTest, LayoutIsLazyAndNotifiesTheSubtreeDepthFirstFromTheLastChild) {
    UIElement* parent = panel(100, 100);
    UIElement* fixed = add(parent, 0, 0, 40, 40);
    UIElement* percent = add(parent, 0, 0, 0, 0);
    percent->setPercentWidth(50.0f);
    root->updateLayout();
    UIElement::layoutPassCounter() = 0;

    fixed->setHeight(41.0f);
    EXPECT_EQ(fixed->getWidth(), 40.0f);
    EXPECT_EQ(UIElement::layoutPassCounter(), 0u) << "a fixed size with a parent is read as stored";
    parent->setWidth(60.0f);
    EXPECT_EQ(percent->getWidth(), 30.0f);
    EXPECT_GT(UIElement::layoutPassCounter(), 0u);
    const std::uint32_t passes = UIElement::layoutPassCounter();
    EXPECT_EQ(percent->getWidth(), 30.0f);
    EXPECT_EQ(UIElement::layoutPassCounter(), passes) << "nothing changed: nothing is laid out again";

    std::vector<std::string> log;
    auto* top = new LayoutRecorder(log);
    top->setName("root");
    auto* a = new LayoutRecorder(log);
    a->setName("A");
    auto* a1 = new LayoutRecorder(log);
    a1->setName("A1");
    auto* a2 = new LayoutRecorder(log);
    a2->setName("A2");
    auto* b = new LayoutRecorder(log);
    b->setName("B");
    top->appendChild(a)->appendChild(b);
    a->appendChild(a1)->appendChild(a2);
    top->updateLayout();
    EXPECT_THAT(log, ElementsAre("root", "B", "A", "A2", "A1"));
    delete top;
}

TEST_F(UIElementLayoutTest, TextureSizesFollowTheBackgroundImage) {
    renderer::Sprite sprite;
    sprite.width = 80;
    sprite.height = 40;
    UIElement* element = add(root, 0, 0, 0, 20);
    element->setWidthMode(SizeTextureFit);
    element->setHeightMode(SizeTextureFit);
    element->setBackgroundSprite(&sprite);
    root->updateLayout();
    EXPECT_EQ(element->width(), 40.0f) << "the width uses the old height";
    EXPECT_EQ(element->height(), 20.0f) << "the height uses the new width";
    element->setWidthMode(SizeHalfTexture);
    element->setHeightMode(SizeTexture);
    root->updateLayout();
    EXPECT_EQ(element->width(), 40.0f);
    EXPECT_EQ(element->height(), 40.0f);
}

} // namespace
} // namespace F2
