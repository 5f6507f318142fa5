#include "engine/ui/html/ThemeClasses.h"

#include "engine/renderer/Color.h"
#include "engine/ui/html/CssSelector.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/themes/testing/ShippedStylePack.h"
#include "engine/ui/themes/testing/ThemesTestPack.h"

#include <gtest/gtest.h>
#include <string>

namespace F2::html {
namespace {

std::string hex(F2::Color c) {
    return "#" + colorToHexRGBA(c.r, c.g, c.b, c.a);
}

class ThemeClassesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::useThemesTestPack();
        m_themes = ThemeManager::instance();
        m_themes->setTheme("black");
    }
    void TearDown() override { m_themes->setTheme("black"); }

    ThemeManager* m_themes = nullptr;
    CssSelector m_classes;
};

TEST_F(ThemeClassesTest, InstallsTheCurrentThemesColoursOncePerTheme) {
    const auto black = m_themes->currentTheme;
    ASSERT_TRUE(black);
    ASSERT_TRUE(applyThemeClasses(m_classes));
    EXPECT_EQ(m_classes.theme(), black);
    EXPECT_FALSE(applyThemeClasses(m_classes)) << "the same theme again installs nothing";

    const F2::Color accent = black->accent;
    EXPECT_EQ(m_classes.findClass("a").at("color"), hex(accent));
    EXPECT_EQ(m_classes.findClass("a").at("text-decoration"), "none");
    F2::Color hover = accent;
    hover.a = static_cast<std::uint8_t>(static_cast<int>(accent.a * 0.8f + 0.5f));
    EXPECT_EQ(m_classes.findClass("a:hover").at("color"), hex(hover));
    EXPECT_EQ(m_classes.findClass("accent").at("color"), hex(accent));
    EXPECT_EQ(m_classes.findClass("red").at("color"), hex(black->red));
    EXPECT_EQ(m_classes.findClass("labelSolid").at("color"), hex(black->labelColor));
    // Named styles give their colour with their alpha.
    EXPECT_EQ(m_classes.findClass("root").at("color"), hex(parseColorSpec(black->solidLabelStyle)));
    EXPECT_EQ(m_classes.findClass("label").at("color"), hex(parseColorSpec(black->labelStyle)));
    EXPECT_EQ(m_classes.findClass("ul").at("padding-left"), "10px");
    EXPECT_EQ(m_classes.findClass("li").at("margin"), "0.6em 0 0.6em 0");
    EXPECT_EQ(m_classes.findClass("p").at("margin"), "0.6em 0 0.6em 0");
    EXPECT_EQ(m_classes.findClass("root").at("color"), "#FFFFFFFF") << "the dark theme's solid label";
    EXPECT_TRUE(m_classes.spinnerEnabled());
    EXPECT_EQ(m_classes.spinnerColor(), m_classes.findClass("root").at("color"));

    m_themes->setTheme("white");
    const auto white = m_themes->currentTheme;
    ASSERT_TRUE(white);
    ASSERT_NE(white, black);
    EXPECT_TRUE(applyThemeClasses(m_classes)) << "another theme installs its colours";
    EXPECT_EQ(m_classes.findClass("a").at("color"), hex(white->accent));
    EXPECT_EQ(m_classes.findClass("ul").at("margin"), "0") << "merged into the existing classes";
}

TEST_F(ThemeClassesTest, NothingWithoutATheme) {
    EXPECT_FALSE(applyThemeClasses(m_classes, nullptr));
    EXPECT_FALSE(m_classes.hasClass("a"));
    EXPECT_FALSE(m_classes.spinnerEnabled());
}

} // namespace
} // namespace F2::html
