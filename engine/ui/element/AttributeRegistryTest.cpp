#include "engine/ui/element/AttributeRegistry.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/ElementFixture.h"
#include "engine/ui/widgets/TabRecord.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

class AttributeRegistryTest : public test::ElementFixture {};

TEST_F(AttributeRegistryTest, SettersReadBackThroughTheirGetters) {
    struct Step {
        std::string name;
        std::string value;
    };
    struct Case {
        std::vector<Step> steps;
        std::string read;
        std::string expected;
    };
    const Case cases[] = {
        {{{"isVisible", "ON"}}, "isVisible", "true"},
        {{{"isVisible", "1"}}, "isVisible", "true"},
        {{{"isVisible", "!false"}}, "isVisible", "true"},
        {{{"isVisible", "True"}}, "isVisible", "false"},
        {{{"multiline", "ON"}}, "multiline", "false"},
        {{{"multiline", "true"}}, "multiline", "true"},
        {{{"multiline", "true"}, {"maxLines", "1"}}, "multiline", "false"},
        {{{"w", "50%"}}, "w", "50%"},
        {{{"w", "%5"}}, "w", "0.000000"},
        {{{"w", "stretch 0.25"}}, "w", "stretch 0.25"},
        {{{"w", "stretch"}}, "w", "stretch 0"},
        {{{"w", "auto"}, {"w", "120"}}, "w", "120.000000"},
        {{{"w", "12.9"}}, "w", "12.000000"},
        {{{"w", "fixed"}}, "w", "0.000000"},
        {{{"w", "strect 1"}}, "w", "0.000000"},
        {{{"x", "center"}}, "x", "center"},
        {{{"margin", "7"}}, "margin", "7,7,7,7"},
        {{{"margin", "1,2"}}, "margin", "1,2,1,2"},
        {{{"margin", "1,2,3,4"}}, "margin", "1,2,3,4"},
        {{{"margin", "1,2,3,4"}, {"margin", "1,2,3"}}, "margin", "0,0,0,0"},
        {{{"scroll", "vertical"}, {"scroll", "horizontal"}}, "scroll", "both"},
        {{{"scroll", "no"}}, "clipChildren", "true"},
        {{{"scroll", "no"}}, "scroll", "none"},
        {{{"alpha", "1.5"}}, "alpha", "1"},
        {{{"alpha", "-2"}}, "alpha", "0"},
        {{{"opacity", "1.5"}}, "opacity", "1.5"},
        {{{"acceptButton", "true"}, {"cancelButton", "false"}}, "acceptButton", "false"},
        {{{"pivotX", "10"}}, "pivotY", "0"},
        {{{"pivotX", "10"}, {"pivotY", "5"}}, "pivotX", "10"},
        {{{"fullscreen", "false"}}, "fullscreen", "false"},
        {{{"fullscreen", "true"}}, "fullscreen", "true"},
        {{{"contentalign", "stack|verical"}}, "contentalign", "none"},
        {{{"contentalign", "float|center"}}, "contentalign", "float|center"},
        {{{"color", "#FF8000"}}, "color", "#FF8000FF"},
        {{{"colorRGB", "#102030"}, {"alpha", "0.5"}}, "color", "#10203080"},
        {{{"tooltip", "desktop.key"}, {"tooltipStyle", "top"}}, "tooltipStyle", "top"},
        {{{"transition", "alpha 20ms"}}, "transition", ""},
        {{{"cursor", "pointer"}}, "cursor", ""},
        {{{"click-sound", "tick"}}, "click-sound", ""},
        {{{"bindAppModel", "none"}}, "bindAppModel", ""},
        {{{"minWidth", "12.7"}}, "minWidth", "12"},
        {{{"zindex", " -3x"}}, "zindex", "-3"},
        {{{"marginHorizontal", "4"}}, "margin", "4,0,4,0"},
    };
    for (const Case& c : cases) {
        UIElement element;
        std::string label;
        for (const Step& step : c.steps) {
            EXPECT_TRUE(element.setAttribute(step.name, step.value)) << step.name;
            label += step.name + "=" + step.value + "; ";
        }
        EXPECT_EQ(element.getAttribute(c.read), c.expected) << label;
    }
}

TEST_F(AttributeRegistryTest, PositionsApplyOnlyWhereTheParentLeavesTheAxis) {
    UIElement* row = add(root, 0, 0, 100, 100);
    row->setContentAlign(ContentStackHorizontal);
    UIElement* inRow = add(row, 0, 0, 10, 10);
    UIElement* free = add(root, 0, 0, 10, 10);
    inRow->setAttribute("x", "15");
    free->setAttribute("x", "15");
    EXPECT_EQ(inRow->x(), 0.0f);
    EXPECT_EQ(free->x(), 15.0f);
    inRow->setAttribute("y", "15");
    EXPECT_EQ(inRow->y(), 15.0f);
}

TEST_F(AttributeRegistryTest, RotationPivotAndTransitionAttributes) {
    UIElement element;
    element.setAttribute("angleX", "360");
    EXPECT_FALSE(element.rotated());
    element.setAttribute("angleX", "270");
    EXPECT_TRUE(element.rotated());
    element.setAttribute("pivotX", "10");
    element.setAttribute("pivotY", "5");
    EXPECT_EQ(element.pivotX(), 10.0f);
    EXPECT_EQ(element.pivotY(), 5.0f);
    element.setAttribute("transition", "alpha 20ms, angle 50ms, bogus 10ms");
    EXPECT_TRUE(element.hasTransition(PropertyAlpha));
    EXPECT_TRUE(element.hasTransition(PropertyAngle));
    EXPECT_FALSE(element.hasTransition(PropertyX));
}

TEST_F(AttributeRegistryTest, UnknownNamesFallToBundlesAndThemeVariablesResolveThroughTheEntry) {
    UIElement element;
    EXPECT_FALSE(element.setAttribute("isvisible", "false")) << "names are case-sensitive";
    EXPECT_TRUE(element.isVisible());

    std::string bundle, argument;
    UIElement::styleHooks().applyBundle = [&](std::string_view name, UIElement*, std::string_view value) {
        bundle = std::string(name);
        argument = std::string(value);
        return name == "labelSolid";
    };
    EXPECT_TRUE(element.setAttribute("labelSolid", "desktop.title"));
    EXPECT_EQ(argument, "desktop.title");
    EXPECT_FALSE(element.setAttribute("noSuchBundle", "x"));
    UIElement::styleHooks().applyBundle = nullptr;

    UIElement::styleHooks().themeText = [](std::string_view name) {
        return name == "accent" ? std::string("#00FF00") : std::string();
    };
    element.applyAttributeText("colorRGB", "@accent");
    EXPECT_EQ(element.getAttribute("colorRGB"), "#00FF00");
    element.setAttribute("colorRGB", "@accent");
    EXPECT_EQ(element.getAttribute("colorRGB"), "#FFFFFF") << "setAttribute reads the text as a colour";
    UIElement::styleHooks().themeText = nullptr;
}

TEST_F(AttributeRegistryTest, PercentagesAndMarginListsReportBadValues) {
    test::LogCapture log;
    UIElement element;
    element.setAttribute("w", "0.5%");
    EXPECT_TRUE(log.hasError("setPercentWidth 0.5%"));
    EXPECT_EQ(element.percentWidth(), 0.5f);
    element.setAttribute("margin", "1,2,3");
    EXPECT_TRUE(log.hasWarning("Ignored invalid margin list: '1,2,3'"));
    EXPECT_EQ(AttributeRegistry::instance().size(), 81u);
}

} // namespace
} // namespace F2
