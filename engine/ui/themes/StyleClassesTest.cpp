#include "engine/ui/element/ClickableHandlers.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/TestUIEnvironment.h"
#include "engine/ui/themes/StyleBuilders.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/themes/testing/ThemesTestPack.h"
#include "engine/ui/widgets/UIScrollBar.h"

#include <gtest/gtest.h>
#include <string>

using namespace F2;

namespace {

class StyleClassesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::useThemesTestPack();
        ThemeManager::instance()->setTheme("black");
        theme = ThemeManager::instance()->currentTheme;
    }
    void TearDown() override {
        delete root;
        UIElement::deletePending();
    }
    // A root with the markup's children, styled.
    UIElement* styled(const std::string& markup) {
        UIElement::applyStyleText(root, markup);
        ThemeManager::instance()->applyStyle(root);
        return root;
    }
    UIElement* child(const char* markup) {
        UIElement* element = UIElement::create(markup);
        root->appendChild(element);
        return element;
    }
    static void expectColour(UIElement* e, const Color& c) {
        EXPECT_NEAR(e->red(), c.r / 255.0f, 1e-3);
        EXPECT_NEAR(e->green(), c.g / 255.0f, 1e-3);
        EXPECT_NEAR(e->blue(), c.b / 255.0f, 1e-3);
        EXPECT_NEAR(e->alpha(), c.a / 255.0f, 1e-3);
    }
    void move(UIElement* e) { e->events().pointerMove.invoke(e, 1.0f, 1.0f); }
    void leave(UIElement* e) { e->events().pointerLeave.invoke(e); }

    test::TestUIEnvironment env;
    std::shared_ptr<VozThemeData> theme;
    UIElement* root = new UIElement();
};

TEST_F(StyleClassesTest, ColourClassesTakeTheThemesColours) {
    const struct {
        const char* className;
        Color VozThemeData::*field;
    } cases[] = {
        {"header", &VozThemeData::headerColor},          {"bgcolor", &VozThemeData::backgroundBottomColor},
        {"toolpanel", &VozThemeData::toolbarColor},      {"toolbar", &VozThemeData::toolbarColor},
        {"yellow_text", &VozThemeData::vipColor},        {"grey_accent", &VozThemeData::accentGrey},
        {"do_strike_value", &VozThemeData::strikeValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        UIElement* e = child((std::string("class=") + c.className + ";").c_str());
        ThemeManager::instance()->applyStyle(e);
        expectColour(e, (*theme).*(c.field));
    }
    EXPECT_EQ(ThemeManager::instance()->styleClasses().size(), 92u);
}

TEST_F(StyleClassesTest, TextClassesAndTheirFixedAlphas) {
    UIElement* fade = child("alpha=0.3; class=fade;");
    UIElement* disabled = child("class=text_disabled;");
    UIElement* input = child("class=input;");
    UIElement* capital = child("alpha=0.4; class=Label;");
    UIElement* panel = child("class=bordered_panel2;");
    ThemeManager::instance()->applyStyle(root);
    EXPECT_FLOAT_EQ(fade->alpha(), 0.3f);
    EXPECT_NEAR(fade->red(), theme->panelColor.r / 255.0f, 1e-3);
    EXPECT_FLOAT_EQ(disabled->alpha(), 0.2f);
    EXPECT_FLOAT_EQ(input->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(capital->alpha(), 0.4f);
    EXPECT_NEAR(panel->blue(), theme->panelColor.b / 255.0f, 1e-3);
    EXPECT_EQ(panel->effectName(), "vertexcoloradd");
}

TEST_F(StyleClassesTest, VipColoursItsLabelsAndLinksFollowThePointer) {
    styled("class=vip;");
    UIElement* label1 = child("class=labelVip;");
    UIElement* label2 = child("class=labelVip;");
    ThemeManager::instance()->applyStyle(root);
    expectColour(root, theme->vipColor);
    expectColour(label1, theme->panelColor);
    expectColour(label2, theme->panelColor);

    UIElement* link = child("alpha=0.4; class=link;");
    ThemeManager::instance()->applyStyle(link);
    move(link);
    EXPECT_FLOAT_EQ(link->alpha(), 0.75f);
    EXPECT_EQ(env.cursor, 3);
    leave(link);
    EXPECT_FLOAT_EQ(link->alpha(), 1.0f);
    EXPECT_EQ(env.cursor, 0);
    link->events().release.invoke(link, 0.0f, 0.0f);
    EXPECT_EQ(env.sounds, std::vector<std::string>{"sound_click"});
}

TEST_F(StyleClassesTest, ClickableHandlersShareOneKeyWithTheCursorAndSoundAttributes) {
    UIElement* e = child("cursor=ew-resize; class=clickable;");
    ThemeManager::instance()->applyStyle(e);
    move(e);
    EXPECT_EQ(env.cursor, 3);
    EXPECT_FALSE(e->setAttribute("cursor", "Pointer"));
    EXPECT_EQ(cursorIdByName("col-resize"), cursorIdByName("ew-resize"));
    EXPECT_EQ(cursorIdByName("no-drop"), 8);
    e->setClass("nonClickable");
    ThemeManager::instance()->applyStyleClass(e);
    env.cursor = 5;
    move(e);
    e->events().release.invoke(e, 0.0f, 0.0f);
    EXPECT_EQ(env.cursor, 5);
    EXPECT_TRUE(env.sounds.empty());
    e->setEnabled(false);
    applyClickSoundAttribute(e, "ping");
    e->events().release.invoke(e, 0.0f, 0.0f);
    EXPECT_TRUE(env.sounds.empty());
}

TEST_F(StyleClassesTest, FramesSwallowPointerInputUnlessTheyHaveHandlers) {
    UIElement* frame = child("class=toolframe;");
    UIElement* dropdown = child("");
    dropdown->events().click.set([](UIElement*) { return false; });
    dropdown->setClass("dropdown");
    ThemeManager::instance()->applyStyle(root);
    EXPECT_TRUE(frame->events().click.invoke(frame));
    EXPECT_TRUE(frame->events().drag.invoke(frame, 0.0f, 0.0f));
    EXPECT_TRUE(frame->events().pointerMove.invoke(frame, 0.0f, 0.0f));
    EXPECT_FALSE(dropdown->events().click.invoke(dropdown));
    EXPECT_TRUE(dropdown->events().drag.invoke(dropdown, 0.0f, 0.0f));
}

TEST_F(StyleClassesTest, ButtonsHighlightWithTheirPartsAndGuardTheirFirstChild) {
    styled("class=btn;");
    UIElement* guarded = child("class=btn_text_disabled;");
    UIElement* hover = child("class=hover;");
    UIElement* border = child("class=btn_border;");
    UIElement* text = child("class=btn_text;");
    ThemeManager::instance()->applyStyle(root);
    EXPECT_FALSE(border->isVisible());
    EXPECT_FLOAT_EQ(guarded->alpha(), 0.2f);
    root->events().press.invoke(root, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(guarded->alpha(), 0.2f);
    move(root);
    EXPECT_TRUE(border->isVisible());
    EXPECT_NEAR(hover->alpha(), theme->hoverColor.a / 255.0f, 1e-3);
    EXPECT_FLOAT_EQ(text->alpha(), 1.0f);
    leave(root);
    EXPECT_FALSE(border->isVisible());
    EXPECT_FLOAT_EQ(hover->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(text->alpha(), 0.5f);

    // Disabled afterwards: the pointer no longer highlights.
    root->setClass("btn_disabled");
    ThemeManager::instance()->applyStyleClass(root);
    move(root);
    EXPECT_FALSE(border->isVisible());
}

TEST_F(StyleClassesTest, ImageBigAndAccentButtons) {
    UIElement* image = child("class=btn_img;");
    UIElement* line = UIElement::create("class=select_line;");
    image->appendChild(line);
    UIElement* big = child("class=bigbtn;");
    UIElement* accent = child("class=btn_accent;");
    UIElement* a1 = UIElement::create("");
    UIElement* a2 = UIElement::create("");
    accent->appendChild(a1);
    accent->appendChild(a2);
    ThemeManager::instance()->applyStyle(root);
    EXPECT_FALSE(line->isVisible());
    move(image);
    EXPECT_FLOAT_EQ(image->alpha(), 0.8f);
    leave(image);
    EXPECT_FLOAT_EQ(image->alpha(), 0.5f);
    big->setClass("btn_disabled");
    move(big);
    EXPECT_FLOAT_EQ(big->alpha(), 1.0f);
    move(accent);
    EXPECT_FLOAT_EQ(a1->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(a2->alpha(), 0.5f);
}

TEST_F(StyleClassesTest, SolidInputFollowsFocusAndPointer) {
    UIElement* input = child("class=inputSolid;");
    ThemeManager::instance()->applyStyle(input);
    EXPECT_FLOAT_EQ(input->alpha(), 0.5f);
    input->events().pointerEnter.invoke(input);
    EXPECT_FLOAT_EQ(input->alpha(), 0.7f);
    leave(input);
    EXPECT_FLOAT_EQ(input->alpha(), 0.5f);
    input->events().focusIn.invoke();
    EXPECT_FLOAT_EQ(input->alpha(), 1.0f);
}

TEST_F(StyleClassesTest, AScrollAreaGetsOneThemedBar) {
    UIElement* area = child("class=scroll_area_thin;");
    ThemeManager::instance()->applyStyle(area);
    ThemeManager::instance()->applyStyle(area);
    ASSERT_NE(area->verticalScrollBar(), nullptr);
    EXPECT_EQ(root->childCount(), 2u);
    UIScrollBar* bar = area->verticalScrollBar();
    EXPECT_EQ(bar->templateName(), "scroll_bar_thin_vertical");
    UIElement* background = bar->findChildByClass("scroll_bar_background");
    ASSERT_NE(background, nullptr);
    EXPECT_FALSE(background->isVisible());
    EXPECT_TRUE(bar->events().pointerMove.invoke(bar, 0.0f, 0.0f));
    EXPECT_TRUE(background->isVisible());
    expectColour(bar->findChildByClass("scroll_bar_bar"), theme->scrollBarHighlightColor);
}

TEST_F(StyleClassesTest, PlaceBadges) {
    UIElement* medal = child("");
    UIElement* label = child("");
    applyPlaceBadge(0, medal, label);
    EXPECT_EQ(medal->backgroundName(), "place1");
    EXPECT_FALSE(label->isVisible());
    applyPlaceBadge(12345, medal, label);
    EXPECT_EQ(label->text(), "12,345");
    EXPECT_FALSE(medal->isVisible());
    applyPlaceBadge(-1, medal, label);
    EXPECT_EQ(label->text(), "\u2014");
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(keepsOwnAlpha("hover"));
    EXPECT_FALSE(keepsOwnAlpha("Hover"));
}

} // namespace
