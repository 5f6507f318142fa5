#include "engine/ui/controls/FormBasicTags.h"

#include "engine/ui/controls/UICheckBox.h"
#include "engine/ui/controls/UIFrame.h"
#include "engine/ui/controls/UIRadioBox.h"
#include "engine/ui/controls/UIRadioButton.h"
#include "engine/ui/controls/testing/FormFixture.h"
#include "engine/ui/widgets/UIScrollBarHorizontal.h"
#include "engine/ui/widgets/UIScrollBarVertical.h"

#include <gtest/gtest.h>
#include <string>
#include <typeinfo>

namespace F2 {
namespace {

class FormBasicTagsTest : public test::FormFixture {};

TEST_F(FormBasicTagsTest, EveryTagMakesItsClassWhichStyleSheetsMatchByTheTag) {
    const struct {
        const char* tag;
        const std::type_info& type;
    } cases[] = {
        {"checkbox", typeid(UICheckBox)},
        {"radiobutton", typeid(UIRadioButton)},
        {"radiobox", typeid(UIRadioBox)},
        {"frame", typeid(UIFrame)},
        {"scroll_bar_horizontal", typeid(UIScrollBarHorizontal)},
        {"scroll_bar_vertical", typeid(UIScrollBarVertical)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        UIElement* made = buildAs<UIElement>(std::string(c.tag) + "() {}");
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(typeid(*made), c.type);
        EXPECT_EQ(made->typeName().str(), c.tag);
    }
    UIScrollBar plain;
    EXPECT_EQ(plain.typeName().str(), "scroll_bar") << "the record of a bar made in code";
    EXPECT_EQ(plain.orientation(), UIScrollBar::Vertical);
}

TEST_F(FormBasicTagsTest, AMarkupBarTakesItsThumbFromTheTemplateAndStartsHidden) {
    // The template's root fills the parent.
    UIElement* track = buildAs<UIElement>("panel() w=50; h=200; { scroll_bar_vertical(sb) {} }");
    auto* bar = dynamic_cast<UIScrollBarVertical*>(track->findChild("sb"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->thumb(), nullptr);
    EXPECT_EQ(bar->findChildByClass("scroll_bar_bar"), bar->thumb())
        << "the template's part, which themes colour";
    EXPECT_EQ(bar->findChild("bBar"), bar->thumb()) << "one thumb";
    EXPECT_FLOAT_EQ(bar->minThumbLength(), 10.0f);
    EXPECT_FLOAT_EQ(bar->opacity(), 0.0f);
    EXPECT_EQ(bar->fadeState(), UIScrollBar::Hidden);
    frame(0);
    bar->setPageSize(100, 400);
    bar->setFraction(0.5);
    EXPECT_FLOAT_EQ(bar->thumb()->height(), 50.0f);
    EXPECT_FLOAT_EQ(bar->thumb()->y(), 75.0f);

    auto* shown = buildAs<UIScrollBarHorizontal>("scroll_bar_horizontal(sh) alwaysVisible=true; {}");
    ASSERT_NE(shown, nullptr);
    EXPECT_FLOAT_EQ(shown->opacity(), 1.0f);
    EXPECT_EQ(shown->fadeState(), UIScrollBar::Shown);
    shown->fadeOut(false);
    run(300);
    EXPECT_FLOAT_EQ(shown->opacity(), 1.0f) << "never fades";
    EXPECT_EQ(shown->getAttribute("template"), "scroll_bar_horizontal");

    bar->rebuildParts();
    ASSERT_NE(bar->thumb(), nullptr);
    EXPECT_EQ(bar->thumb()->parent()->parent(), bar);
}

} // namespace
} // namespace F2
