#include "engine/ui/traderoom/TemplatePanel.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/traderoom/TemplateBuilding.h"
#include "engine/ui/traderoom/testing/TabsFixture.h"

#include <gtest/gtest.h>

namespace F2::test {
namespace {

using TemplateBuildingTest = TabsFixture;

// The template's root style lands on the element itself, its children under it, the bound names are filled
// (a name the template lacks stays null) and the theme has styled the classes the template set.
TEST_F(TemplateBuildingTest, FillsBindsAndStylesFromTheNamedTemplate) {
    UILayout layout;
    UIElement* title = reinterpret_cast<UIElement*>(1);
    UIElement* missing = reinterpret_cast<UIElement*>(1);
    UIElement* underline = nullptr;
    layout.bind("pTitles", title);
    layout.bind("pNothing", missing);
    layout.bind("pSeparatorPanel", underline);
    UIElement* added = addElementFromTemplate(root, layout, "tabcontrol_top");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->parent(), root);
    EXPECT_EQ(added->contentAlign(), ContentStackVertical) << "the template's own attribute line";
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->parent()->parent(), added);
    EXPECT_EQ(missing, nullptr);
    ASSERT_NE(underline, nullptr);
    const Color separatorColour = underline->getColor();
    const Color expected = ThemeManager::instance()->getThemeValue("greyPanel_");
    EXPECT_EQ(separatorColour.r, expected.r);
    EXPECT_EQ(separatorColour.g, expected.g);
    EXPECT_EQ(separatorColour.b, expected.b);
}

TEST_F(TemplateBuildingTest, AnEmptyNameLogsOnceAndStillMakesThePlainElement) {
    LogCapture log;
    UIElement* made = createElementFromTemplate("");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), nullptr);
    EXPECT_EQ(made->childCount(), 0u);
    const auto errors = log.errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "empty templateName passed to createFromTemplate()"),
              1);
    delete made;

    UIElement* appended = addElementFromTemplate(root, "");
    EXPECT_EQ(appended->parent(), root);
}

// Markup places a template by name; writing the name again rebuilds, so the first content's elements go.
TEST_F(TemplateBuildingTest, TheTemplatePanelRebuildsOnEveryWriteOfItsName) {
    auto* panel = buildAs<TemplatePanel>("template_panel(pItem) template=tabcontrol_empty_item; w=300; {}");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->kind(), 0) << "it stands as a plain element";
    ASSERT_EQ(panel->childCount(), 1u) << "built once, not again by the part step";
    UIElement* first = panel->findChild("body");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(panel->getAttribute("template"), "tabcontrol_empty_item");
    UIControl plain;
    plain.setAttribute("w", "300");
    EXPECT_EQ(panel->getAttribute("w"), plain.getAttribute("w")) << "other names as on a plain control";

    panel->setAttribute("template", "tabcontrol_empty_item");
    EXPECT_TRUE(first->dead()) << "the first content is gone";
    EXPECT_EQ(panel->childCount(), 1u);
    EXPECT_NE(panel->findChild("body"), nullptr);

    panel->setAttribute("template", "tabcontrol_top");
    EXPECT_EQ(panel->contentAlign(), ContentStackVertical) << "the new template's root style";
    EXPECT_NE(panel->findChild("pClipPanel"), nullptr);
    EXPECT_EQ(panel->getAttribute("template"), "tabcontrol_top");
}

} // namespace
} // namespace F2::test
