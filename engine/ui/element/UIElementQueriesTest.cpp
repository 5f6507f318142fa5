#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/ElementFixture.h"
#include "engine/ui/styles/Selector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace F2 {
namespace {

using ::testing::ElementsAre;

class UIElementQueriesTest : public test::ElementFixture {};

TEST_F(UIElementQueriesTest, StyleClassesKeepOneEntryEachAndTheBangFormReplacesOnlyWhenDifferent) {
    UIElement element;
    element.addStyleClass("");
    EXPECT_EQ(element.styleRecordIfAny(), nullptr);
    element.addStyleClass("a");
    element.addStyleClass("a");
    element.removeStyleClass("missing");
    EXPECT_THAT(element.styleClasses(), ElementsAre("a"));

    struct Case {
        std::vector<std::string> before;
        std::string text;
        std::vector<std::string> after;
        bool restyle;
    };
    const Case cases[] = {
        {{"a", "b"}, "! a b", {"a", "b"}, false},
        {{"b", "a"}, "! a b", {"a", "b"}, true},
        {{"c"}, "a b", {"c", "a", "b"}, false},
        {{"c"}, "a  b", {"c", "a", "b"}, false},
    };
    for (const Case& c : cases) {
        UIElement e;
        e.setStyleClasses(c.before);
        e.styleRecord().needsRestyle = false;
        e.setAttribute("classes", c.text);
        std::vector<std::string> classes;
        for (const InternedName& name : e.styleClasses())
            classes.push_back(name.str());
        EXPECT_EQ(classes, c.after) << c.text;
        EXPECT_EQ(e.styleRecord().needsRestyle, c.restyle) << c.text;
        EXPECT_EQ(e.getAttribute("classes"), [&] {
            std::string joined;
            for (const auto& name : c.after)
                joined += (joined.empty() ? "" : " ") + name;
            return joined;
        }());
    }
}

TEST_F(UIElementQueriesTest, AStateChangeAsksForARestyleOnlyWhenARuleTestedIt) {
    UIElement element;
    element.setStyleStateFlag(StyleRecord::Hovered, true);
    EXPECT_FALSE(element.styleRecord().needsRestyle);
    element.markStyleStateUsed(StyleRecord::Down);
    element.setStyleStateFlag(StyleRecord::Hovered, false);
    EXPECT_TRUE(element.styleRecord().needsRestyle) << "hover leave restyles on a down dependency too";

    int applied = 0;
    UIElement::styleHooks().applyStyles = [&](UIElement*) { ++applied; };
    element.setStyleStateFlag(StyleRecord::Checked, true, true);
    EXPECT_EQ(applied, 1) << "a restyle already requested is applied now";
    EXPECT_FALSE(element.styleRecord().needsRestyle);
    UIElement::styleHooks().applyStyles = nullptr;
    EXPECT_EQ(element.styleStateBits(), 8);
}

TEST_F(UIElementQueriesTest, SearchesByNameClassAndStyleClass) {
    UIElement* first = add(root, 0, 0, 1, 1, "first");
    UIElement* deepX = add(first, 0, 0, 1, 1, "x");
    UIElement* directX = add(root, 0, 0, 1, 1, "x");
    EXPECT_EQ(root->findChild("x"), directX) << "direct children first";
    EXPECT_EQ(first->findChild("x"), deepX);
    EXPECT_EQ(deepX->findChild("x"), nullptr) << "never the element itself";

    root->setClass("panel");
    first->setClass("panel");
    EXPECT_EQ(root->findChildByClass("panel"), root);
    EXPECT_THAT(root->findAllByClass("panel"), ElementsAre(root, first));

    deepX->addStyleClass("mark");
    directX->addStyleClass("mark");
    EXPECT_EQ(root->findByStyleClass("mark"), directX) << "breadth first";
    EXPECT_THAT(root->findAllByStyleClass("mark"), ElementsAre(directX, deepX));
}

TEST_F(UIElementQueriesTest, NthChildPositionsAndExplicitRowPositions) {
    std::vector<UIElement*> items;
    for (int i = 0; i < 6; ++i)
        items.push_back(add(root, 0, 0, 1, 1));
    struct Case {
        int a, b;
        std::vector<int> positions;
    };
    const Case cases[] = {
        {2, 1, {1, 3, 5}}, {-1, 3, {1, 2, 3}}, {0, 1, {1}}, {3, 0, {3, 6}}, {2, 0, {2, 4, 6}}};
    for (const Case& c : cases) {
        std::vector<int> matched;
        for (int i = 0; i < 6; ++i) {
            if (items[static_cast<std::size_t>(i)]->matchesNthChild(c.a, c.b))
                matched.push_back(i + 1);
        }
        EXPECT_EQ(matched, c.positions) << c.a << "n+" << c.b;
    }
    EXPECT_TRUE(items[5]->matchesNthLastChild(0, 1));
    EXPECT_TRUE(items[4]->matchesNthLastChild(2, 0));
    items[0]->styleRecord().explicitPosition = 4;
    EXPECT_TRUE(items[0]->matchesNthChild(0, 5));
    EXPECT_FALSE(items[0]->matchesNthChild(0, 1));
}

TEST_F(UIElementQueriesTest, AClonedTreeCarriesAttributesClassesAndChildrenButNoHandlers) {
    UIElement* source = add(root, 0, 0, 100, 50, "card");
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, std::string>>{{"class", "cardClass"},
                                                          {"w", "50%"},
                                                          {"y", "center"},
                                                          {"margin", "1,2,3,4"},
                                                          {"alpha", "0.5"},
                                                          {"colorRGB", "#102030"},
                                                          {"classes", "one two"},
                                                          {"tooltipText", "Hello"},
                                                          {"zindex", "3"},
                                                          {"isSolid", "true"},
                                                          {"scroll", "vertical"},
                                                          {"transition", "alpha 20ms"}})
        source->setAttribute(name, value);
    UIElement* child = add(source, 5, 6, 7, 8, "child");
    child->addStyleClass("inner");
    int clicks = 0;
    source->events().click.set([&](UIElement*) { return ++clicks > 0; });
    animate(PositionAnimation(1000.0f, 40.0f, 0.0f), source);
    env.advance(500);
    UIElement::updateTree(root);
    ASSERT_TRUE(source->isAnimationPositioned());
    const float movedX = source->x();

    UIElement* copy = source->clone();
    root->appendChild(copy);
    const std::vector<std::string> attributes = {"class",   "w",           "margin", "alpha",   "colorRGB",
                                                 "classes", "tooltipText", "zindex", "isSolid", "scroll"};
    for (const std::string& name : attributes)
        EXPECT_EQ(copy->getAttribute(name), source->getAttribute(name)) << name;
    EXPECT_TRUE(copy->hasTransition(PropertyAlpha));
    EXPECT_EQ(copy->verticalAlignment(), AlignFixed) << "the source's position was held by an animation";
    EXPECT_EQ(copy->x(), movedX);
    EXPECT_FALSE(copy->hasAnimationGroup());
    EXPECT_EQ(copy->eventsIfAny(), nullptr);
    ASSERT_EQ(copy->childCount(), 1u);
    UIElement* childCopy = copy->childAt(0);
    EXPECT_NE(childCopy, child);
    EXPECT_EQ(childCopy->name(), "child");
    EXPECT_THAT(childCopy->styleClasses(), ElementsAre("inner"));
    EXPECT_EQ(childCopy->y(), 6.0f);

    copy->addStyleClass("three");
    EXPECT_FALSE(source->hasStyleClass("three")) << "the copy owns its own record";
}

TEST_F(UIElementQueriesTest, StyleSelectorsMatchElementsAndMarkTheStatesTheyTested) {
    UIElement* menu = add(root, 0, 0, 100, 100, "menu");
    menu->setAttribute("classes", "mainMenu");
    UIElement* item = add(menu, 0, 0, 10, 10, "item");
    UIElement* second = add(menu, 0, 20, 10, 10, "second");
    item->setAttribute("isEnabled", "false");
    struct Case {
        const char* selector;
        UIElement* element;
        bool matches;
    };
    const Case cases[] = {
        {"panel", item, true},
        {"#item", item, true},
        {".mainMenu > #item", item, true},
        {".mainMenu #second", second, true},
        {"#item + #second", second, true},
        {":disabled", item, true},
        {":disabled", second, false},
        {":first-child", item, true},
        {":last-child", item, false},
        {"[isEnabled=false]", item, true},
        {"#menu:hover", menu, false},
    };
    for (const Case& c : cases) {
        const auto selector = ui::styles::Selector::parse(c.selector);
        ASSERT_NE(selector, nullptr) << c.selector;
        EXPECT_EQ(selector->matches(*c.element, false), c.matches) << c.selector;
    }
    menu->styleRecord().needsRestyle = false;
    menu->setStyleStateFlag(StyleRecord::Hovered, true);
    EXPECT_TRUE(menu->styleRecord().needsRestyle) << "the :hover rule was tested on the menu";
}

} // namespace
} // namespace F2
