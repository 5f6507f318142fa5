#include "engine/base/testing/LogCapture.h"
#include "engine/renderer/Color.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/styles/StyleSheet.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/themes/testing/ThemesTestPack.h"

#include <gtest/gtest.h>
#include <string>

using namespace F2;

namespace {

// A tree built from markup under a root that names the test sheet, styled by the process's style sheet.
class StyleApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::useThemesTestPack();
        ThemeManager::instance()->setTheme("black");
        root->setStyleSheetPath("test/cascade.css");
    }
    void TearDown() override {
        ThemeManager::instance()->setTheme("black");
        delete root;
        UIElement::deletePending();
    }
    UIElement* build(const std::string& markup) {
        UIBuilder::instance()->parser().buildFromText(root, markup);
        return root->childCount() ? root->childAt(root->childCount() - 1) : nullptr;
    }
    void style() { ui::styles::StyleSheet::instance().applyStyles(root); }
    UIElement* find(const char* name) { return UIElement::findBySelector(std::string("#") + name, root); }

    UIElement* root = new UIElement();
    test::LogCapture log;
};

TEST_F(StyleApplicationTest, NearerSheetsWinWhateverTheSpecificity) {
    build("panel() styleSheet=test/deposit.css; { panel() styleSheet=test/plot.css; {\n"
          "    panel(inner) classes=status_text; {} } panel(outer) classes=status_text; {} }");
    style();
    EXPECT_FLOAT_EQ(find("inner")->alpha(), 0.2f);
    EXPECT_FLOAT_EQ(find("inner")->fontScale(), 0.3f);
    EXPECT_FLOAT_EQ(find("outer")->alpha(), 0.3f);
    // The global sheet's colour, with the theme's accent, still reaches both.
    const Color accent = ThemeManager::instance()->currentTheme->accent;
    EXPECT_NEAR(find("inner")->red(), accent.r / 255.0f, 1e-3);

    // A nested restyle of the inner element alone finds the ancestors' sheets again.
    find("inner")->setAlpha(1.0f);
    ui::styles::StyleSheet::instance().applyStyles(find("inner"));
    EXPECT_FLOAT_EQ(find("inner")->alpha(), 0.2f);
}

TEST_F(StyleApplicationTest, LaterRulesAndHigherSpecificityWinAndIncludesKeepTheirPlace) {
    build(
        "panel(o1) classes=o1; {} panel(o2) classes=o2; {} panel(after) classes=inc_after; {}\n"
        "panel(before) classes=inc_before; {} panel(chain) classes=chain; {} panel(fn) classes=empty_fn; {}");
    style();
    EXPECT_FLOAT_EQ(find("o1")->alpha(), 0.7f);
    EXPECT_FLOAT_EQ(find("o2")->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(find("after")->green(), 1.0f);
    EXPECT_FLOAT_EQ(find("before")->red(), 1.0f);
    EXPECT_FLOAT_EQ(find("chain")->fontScale(), 5.0f);
    EXPECT_EQ(find("fn")->getAttribute("tooltipText"), "f()");
}

TEST_F(StyleApplicationTest, MediaBlocksFollowTheThemeAlsoThroughIncludedRules) {
    build("panel(themed) classes=themed; {} panel(included) classes=inc_media; {}");
    const float fontScale = find("included")->fontScale();
    style();
    EXPECT_FLOAT_EQ(find("themed")->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(find("included")->fontScale(), fontScale);
    ThemeManager::instance()->setTheme("white");
    style();
    EXPECT_FLOAT_EQ(find("themed")->alpha(), 0.4f);
    EXPECT_FLOAT_EQ(find("included")->fontScale(), 0.9f);
    EXPECT_FALSE(ui::styles::StyleSheet::instance().updateMedia());
}

TEST_F(StyleApplicationTest, AnAlphaKeepsTheColoursOwnAlphaOut) {
    build("panel(both) classes=alpha_color; {} panel(colour) classes=color_only; {}");
    style();
    EXPECT_FLOAT_EQ(find("both")->alpha(), 0.3f);
    EXPECT_NEAR(find("both")->red(), 0x11 / 255.0f, 1e-3);
    EXPECT_NEAR(find("colour")->red(), 0x11 / 255.0f, 1e-3);
    EXPECT_NEAR(find("colour")->alpha(), 0x44 / 255.0f, 1e-3);
}

TEST_F(StyleApplicationTest, ARuleThatChangesTheClassRunsTheNewBuiltInClass) {
    build("panel(icon) class=label; classes=to_btn_icon; {}");
    ThemeManager::instance()->applyStyle(root);
    UIElement* icon = find("icon");
    EXPECT_EQ(icon->className().str(), "btn_icon");
    // btn_icon's theme text gives the palette's grey.
    EXPECT_EQ(icon->getAttribute("colorRGB"), "#7D7F87");
}

TEST_F(StyleApplicationTest, ARuleOverASiblingRestylesTheParentsSubtree) {
    build("panel(parent) { panel(first) classes=sib; {} panel(second) classes=sib_target; {} }");
    style();
    UIElement* second = find("second");
    EXPECT_FLOAT_EQ(second->alpha(), 0.25f);
    second->setAlpha(1.0f);
    ui::styles::StyleSheet::instance().applyStyles(find("first"));
    EXPECT_FLOAT_EQ(second->alpha(), 0.25f);
}

TEST_F(StyleApplicationTest, ASheetThatDoesNotLoadIsTriedAgainAndGivesNoRules) {
    build("panel(lost) styleSheet=test/missing.css; classes=o1; {}");
    style();
    style();
    int failures = 0;
    for (const std::string& line : log.errors())
        failures += line == "Failed to load 'test/missing.css': file not found";
    EXPECT_EQ(failures, 2);
    // The root's own sheet still applies.
    EXPECT_FLOAT_EQ(find("lost")->alpha(), 0.7f);
}

} // namespace
