#include "engine/ui/themes/ThemeManager.h"

#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/styles/RuleSet.h"
#include "engine/ui/styles/StyleSheet.h"
#include "engine/ui/themes/testing/ThemesTestPack.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace F2;

namespace {

std::vector<std::string>& hookOrder() {
    static std::vector<std::string> order;
    return order;
}

class HookedElement : public UIElement {
public:
    explicit HookedElement(const char* name) { setName(name); }
    void styleApplied() override { hookOrder().push_back(name().str()); }
};

class ThemeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::useThemesTestPack();
        manager = ThemeManager::instance();
        manager->setTheme("black");
    }
    void TearDown() override {
        manager->setTheme("black");
        UIElement::deletePending();
    }
    ThemeManager* manager = nullptr;
};

TEST_F(ThemeManagerTest, ReadsTheShippedThemes) {
    std::vector<std::string> names;
    for (const auto& theme : manager->themes())
        names.push_back(theme->name);
    EXPECT_EQ(names, (std::vector<std::string>{"blue", "grey", "black", "white"}));

    const auto black = manager->findTheme("black");
    const auto white = manager->findTheme("white");
    ASSERT_TRUE(black && white);
    EXPECT_FALSE(black->isWhiteTheme);
    EXPECT_EQ(black->virtualKeyboardStyle, "dark");
    EXPECT_FLOAT_EQ(black->loadingLineAngle, 55.0f);
    EXPECT_FLOAT_EQ(black->plotLineWidth, 0.8f);
    EXPECT_EQ(black->chatSenderNameColor.size(), 8u);
    EXPECT_TRUE(white->isWhiteTheme);
    EXPECT_FLOAT_EQ(white->plotLineWidth, 0.6f);
    EXPECT_TRUE(manager->findTheme("blue")->drawCandleShadow);
    // Colours written as palette variables resolve; attribute texts come from the named rules.
    EXPECT_EQ(black->backgroundBottomColor, (Color{0x01, 0x01, 0x02, 0xff}));
    EXPECT_EQ(black->labelStyle.find("alpha=0.5;") != std::string::npos, true);
    EXPECT_EQ(white->labelStyle.find("alpha=0.65;") != std::string::npos, true);
    EXPECT_EQ(manager->findTheme("Black"), nullptr);
}

TEST(ThemeDataReadersTest, MissingValuesKeepTheirDefaultsAndFlagsAreExact) {
    ui::styles::StyleSheet sheet;
    test::useThemesTestPack();
    ui::styles::RuleSet* rules = sheet.loadFromData(
        "test/data.css", ":root { flag: True; other: true; number: var(n); n: 3; list0: #010203; list1: red;"
                         " list3: blue; viaVar: var(n); }\n.twice { a: 1; }\n.twice { b: 2; }");
    ASSERT_NE(rules, nullptr);
    VozThemeData data;
    bool flag = true, other = false;
    readThemeBool(*rules, "flag", flag);
    readThemeBool(*rules, "other", other);
    EXPECT_FALSE(flag);
    EXPECT_TRUE(other);
    float number = 1.0f;
    readThemeNumber(*rules, "number", number);
    EXPECT_FLOAT_EQ(number, 0.0f);
    readThemeColor(*rules, "missing", data.headerColor);
    EXPECT_EQ(data.headerColor, VozThemeData::opaqueWhite);
    readThemeColorList(*rules, "list", data.chatSenderNameColor);
    EXPECT_EQ(data.chatSenderNameColor.size(), 2u);
    std::string text = "old";
    readThemeStyleText(*rules, "twice", text);
    EXPECT_EQ(text, "a=1;b=2;");
    readThemeStyleText(*rules, "none", text);
    EXPECT_EQ(text, "");
}

TEST_F(ThemeManagerTest, StylesClassesBottomUpThenSheetsThenHooksTopDown) {
    auto* root = new HookedElement("root");
    auto* a = new HookedElement("A");
    a->appendChild(new HookedElement("A1"));
    a->appendChild(new HookedElement("A2"));
    root->appendChild(a);
    root->appendChild(new HookedElement("B"));
    // The sheet's declaration wins over the built-in class of the same element.
    UIBuilder::instance()->parser().buildFromText(root,
                                                  "panel(label) class=label; classes=label_override; {}");
    root->setStyleSheetPath("test/cascade.css");
    hookOrder().clear();
    manager->applyStyle(root);
    EXPECT_EQ(hookOrder(), (std::vector<std::string>{"root", "B", "A", "A2", "A1"}));
    EXPECT_FLOAT_EQ(root->findChild("label")->alpha(), 0.9f);
    delete root;
}

TEST_F(ThemeManagerTest, ASwitchRestylesOnlyWhatIsStyledAgain) {
    auto* first = UIElement::create("class=header;");
    auto* second = UIElement::create("class=header;");
    manager->applyStyle(first);
    manager->applyStyle(second);
    const Color blackHeader = manager->currentTheme->headerColor;
    manager->setTheme("white");
    EXPECT_EQ(manager->currentTheme->name, "white");
    EXPECT_EQ(ui::styles::StyleSheet::instance().themeName(), "white");
    manager->applyStyle(first);
    const Color whiteHeader = manager->findTheme("white")->headerColor;
    EXPECT_NEAR(first->red(), whiteHeader.r / 255.0f, 1e-3);
    EXPECT_NEAR(second->red(), blackHeader.r / 255.0f, 1e-3);
    EXPECT_TRUE(ThemeManager::isWhiteTheme());

    manager->setTheme("White");
    manager->setTheme("nothing");
    EXPECT_EQ(manager->currentTheme->name, "white");
    delete first;
    delete second;
}

TEST_F(ThemeManagerTest, ThemeTextsAreCachedPerThemeAndReachAttributes) {
    EXPECT_EQ(manager->getThemeText("headerColor"), "#121318ff");
    EXPECT_EQ(manager->getThemeText("no_such_key"), "");
    EXPECT_EQ(manager->getThemeValue("no_such_key"), (Color{0, 0, 0, 0}));
    EXPECT_EQ(manager->currentTheme->valueCache.count("no_such_key"), 1u);
    manager->setTheme("white");
    EXPECT_EQ(manager->getThemeText("headerColor"), "#ffffffff");
    EXPECT_EQ(manager->getThemeValue("accent"), (Color{0xff, 0x77, 0x00, 0xff}));
    // The colours the layout panels and the text selection ask for.
    EXPECT_EQ(manager->getThemeValue("drag_bg_color"), manager->getThemeValue("accent"));
    EXPECT_EQ(manager->getThemeValue("accentHoverColor"), manager->getThemeValue("accent"));
    EXPECT_NE(manager->getThemeValue("separator_color").a, 0);
    EXPECT_EQ(manager->getThemeValue("plottersGridStyleBorderColor"), manager->getThemeValue("separator_color"));

    auto* element = UIElement::create("color=@accent;");
    EXPECT_FLOAT_EQ(element->red(), 1.0f);
    EXPECT_NEAR(element->green(), 0x77 / 255.0f, 1e-3);
    delete element;
}

} // namespace
