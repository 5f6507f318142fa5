#include "engine/ui/traderoom/UITabControl.h"

#include "engine/ui/traderoom/testing/TabsFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2::test {
namespace {

class UITabControlTest : public TabsFixture {
protected:
    // A tab control from markup with the children given, laid out by one frame (which builds it).
    UITabControl* make(const std::string& attributes, const std::string& children) {
        tabs = buildAs<UITabControl>("tabcontrol(tabs) " + attributes + " {" + children + "}");
        if (tabs) {
            tabs->setOnTabChanged([this](std::uint32_t index) { changes.push_back(index); });
            frame(0);
        }
        return tabs;
    }
    // Titles sharing the row equally (the fixture measures no text).
    UITabControl* makeThree(const std::string& attributes = "w=600; h=300; template=top,horizontal_center;") {
        return make(attributes, "panel(one) text=One; w=fill; h=fill; {}"
                                "panel(two) text=Two; w=fill; h=fill; {}"
                                "panel(three) text=Three; w=fill; h=fill; {}");
    }
    std::vector<bool> panelsShown() const {
        std::vector<bool> shown;
        for (std::uint32_t i = 0; i < tabs->tabCount(); ++i)
            shown.push_back(tabs->panelAt(i)->isVisible());
        return shown;
    }

    UITabControl* tabs = nullptr;
    std::vector<std::uint32_t> changes;
};

TEST_F(UITabControlTest, WithoutChildrenThereIsNoCurrentTabAndSelectionIsKeptForTheBuild) {
    auto* empty = buildAs<UITabControl>("tabcontrol() w=200; h=100; {}");
    EXPECT_EQ(empty->currentIndex(), UITabControl::kNoTab);
    EXPECT_EQ(empty->getAttribute("tabSelect"), "4294967295");
    EXPECT_TRUE(empty->selectTab(3));

    makeThree("w=600; h=300; template=top,horizontal_center; tabSelect=2;");
    EXPECT_TRUE(tabs->built());
    EXPECT_EQ(tabs->currentIndex(), 2u) << "the index chosen before the build";
    EXPECT_EQ(panelsShown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(changes, (std::vector<std::uint32_t>{2}));
}

// The default template: titles made from the children's texts in a row above the panels, the chosen one
// styled active and underlined, every panel moved into the strip.
TEST_F(UITabControlTest, BuildsTitlesAndPanelsFromTheMarkupChildren) {
    makeThree("w=600; h=300;");
    ASSERT_EQ(tabs->tabCount(), 3u);
    EXPECT_EQ(tabs->layoutKind(), UITabControl::LayoutTop);
    EXPECT_EQ(tabs->layoutTemplate(), "tabcontrol_top");
    EXPECT_EQ(tabs->titleTemplate(), "tabcontrol_title_horizontal");
    EXPECT_EQ(tabs->separatorTemplate(), "tabcontrol_title_separator_horizontal");
    EXPECT_EQ(tabs->titleAt(1)->text(), "Two");
    EXPECT_EQ(tabs->panelAt(1)->name().str(), "two");
    EXPECT_EQ(tabs->panelAt(1)->parent(), tabs->panelsStrip());
    EXPECT_EQ(tabs->visibleTabCount(), 3u);
    EXPECT_EQ(panelsShown(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(tabs->titleAt(0)->hasStyleClass("tab_color_active_style"));
    EXPECT_TRUE(tabs->titleAt(1)->hasStyleClass("tab_color_style"));
    EXPECT_TRUE(tabs->titleAt(0)->styleStateFlag(StyleRecord::Selected));

    frame(0);
    UIElement* line = tabs->underline();
    ASSERT_NE(line, nullptr);
    EXPECT_FLOAT_EQ(line->width(), tabs->titleAt(0)->getWidth());
    EXPECT_FLOAT_EQ(tabs->panelAt(0)->getWidth(), 600.0f);
    EXPECT_FLOAT_EQ(tabs->panelAt(0)->getHeight(), 300.0f - 40.0f - 2.0f) << "below the titles and line";
    EXPECT_FLOAT_EQ(tabs->clipPanel()->getHeight(), 258.0f);
    UIElement* separator = tabs->titlesRow()->childAt(1);
    ASSERT_TRUE(separator->hasStyleClass("tab_separator"));
    EXPECT_FLOAT_EQ(separator->getHeight(), 40.0f - 24.0f)
        << "the row's height less its margins, after styling";
}

// A click on a title slides the strip; both panels show while it slides, the callback comes once at the
// end, and the underline has moved under the chosen title.
TEST_F(UITabControlTest, AClickOnATitleSlidesToItsTabAndReportsItOnce) {
    makeThree();
    changes.clear();
    int progress = 0;
    tabs->onSwitchProgress = [&progress] { ++progress; };
    EXPECT_FLOAT_EQ(tabs->titleAt(0)->getWidth(), 200.0f) << "a third of the row each";
    EXPECT_FLOAT_EQ(tabs->titleAt(1)->getWidth(), 199.0f) << "less the separator in front";
    click(tabs->titleAt(2));
    EXPECT_EQ(tabs->currentIndex(), 2u);
    frame(100);
    EXPECT_TRUE(tabs->panelAt(0)->isVisible());
    EXPECT_TRUE(tabs->panelAt(2)->isVisible());
    EXPECT_LT(tabs->panelsStrip()->x(), 0.0f);
    EXPECT_TRUE(changes.empty()) << "not before the slide ends";
    run(300);
    EXPECT_EQ(changes, (std::vector<std::uint32_t>{2}));
    EXPECT_GT(progress, 1);
    EXPECT_EQ(panelsShown(), (std::vector<bool>{false, false, true}));
    EXPECT_FLOAT_EQ(tabs->panelsStrip()->x(), 0.0f);
    EXPECT_FLOAT_EQ(tabs->panelAt(0)->getWidth(), 600.0f) << "the old panel's size is back";
    EXPECT_TRUE(tabs->titleAt(2)->hasStyleClass("tab_color_active_style"));
    EXPECT_TRUE(tabs->titleAt(0)->hasStyleClass("tab_color_style"));
    frame(0);
    EXPECT_FLOAT_EQ(tabs->underline()->x(), tabs->titleAt(2)->x());
    EXPECT_FLOAT_EQ(tabs->underline()->width(), tabs->titleAt(2)->width());
}

TEST_F(UITabControlTest, TheCurrentTabAndARefusedChangeLeaveEverythingAsItWas) {
    makeThree();
    changes.clear();
    EXPECT_FALSE(tabs->selectTab(0));
    EXPECT_FALSE(tabs->selectTab(7));
    std::vector<std::pair<std::uint32_t, std::uint32_t>> asked;
    tabs->setTabChangeFilter([&asked](std::uint32_t to, std::uint32_t from) {
        asked.emplace_back(to, from);
        return to != 1;
    });
    EXPECT_FALSE(tabs->selectTab(1, true));
    EXPECT_EQ(tabs->currentIndex(), 0u);
    EXPECT_TRUE(tabs->titleAt(0)->hasStyleClass("tab_color_active_style"));
    EXPECT_TRUE(tabs->selectTab(2, true));
    EXPECT_EQ(asked, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 0}, {2, 0}}));
    EXPECT_EQ(changes, (std::vector<std::uint32_t>{2})) << "an immediate change reports at once";
    EXPECT_EQ(panelsShown(), (std::vector<bool>{false, false, true}));
}

// From the last tab "next" wraps to the first visible, enabled one, sliding forward; the panels' order is
// restored afterwards.
TEST_F(UITabControlTest, NextAndPreviousWrapRoundAndSkipHiddenOrDisabledTabs) {
    makeThree();
    tabs->titleAt(0)->setEnabled(false);
    ASSERT_TRUE(tabs->selectTab(2, true));
    changes.clear();
    EXPECT_TRUE(tabs->selectNextTab());
    frame(50);
    EXPECT_LT(tabs->panelsStrip()->x(), 0.0f) << "the strip slides forward";
    run(300);
    EXPECT_EQ(tabs->currentIndex(), 1u);
    EXPECT_EQ(changes, (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(tabs->panelAt(1)->name().str(), "two");
    EXPECT_EQ(tabs->panelsStrip()->childAt(1), tabs->panelAt(1));
    EXPECT_EQ(panelsShown(), (std::vector<bool>{false, true, false}));

    EXPECT_TRUE(tabs->selectPreviousTab()) << "wraps back to the last";
    run(300);
    EXPECT_EQ(tabs->currentIndex(), 2u);
    EXPECT_EQ(tabs->panelAt(2)->name().str(), "three");
    EXPECT_EQ(tabs->panelsStrip()->childAt(2), tabs->panelAt(2));

    tabs->setTabVisible(1, false);
    EXPECT_FALSE(tabs->selectNextTab()) << "no other selectable tab";
}

// Hidden markup children become hidden tabs; hiding the current one selects the first visible at once, and
// one visible tab left collapses the titles row, which a second one brings back.
TEST_F(UITabControlTest, HiddenTabsAndTheTitlesRowFollowTheVisibleCount) {
    make("w=600; h=300;", "panel(one) text=One; w=fill; h=fill; {}"
                          "panel(two) text=Two; w=fill; h=fill; isVisible=false; {}"
                          "panel(three) text=Three; w=fill; h=fill; {}");
    ASSERT_EQ(tabs->tabCount(), 3u);
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_FALSE(tabs->selectTab(1, true));
    EXPECT_EQ(tabs->visibleTabCount(), 2u);

    changes.clear();
    ASSERT_TRUE(tabs->setTabVisible(0, false));
    EXPECT_EQ(tabs->currentIndex(), 2u) << "the first visible tab";
    EXPECT_EQ(changes, (std::vector<std::uint32_t>{2})) << "without animation";
    EXPECT_TRUE(tabs->titlesCollapsing());
    run(300);
    EXPECT_FALSE(tabs->titlesPanel()->isVisible());
    EXPECT_FALSE(tabs->titlesCollapsing());

    ASSERT_TRUE(tabs->setTabVisible(1, true));
    EXPECT_TRUE(tabs->titlesPanel()->isVisible());
    EXPECT_TRUE(tabs->titlesExpanding());
    run(300);
    EXPECT_FALSE(tabs->titlesExpanding());
    EXPECT_FLOAT_EQ(tabs->titlesPanel()->getHeight(), 40.0f);
    EXPECT_EQ(tabs->titlesPanel()->widthMode(), SizeFill) << "its recorded modes are back";
    EXPECT_FALSE(tabs->setTabVisible(9, true));
}

TEST_F(UITabControlTest, TabWidthsInPixelsPercentagesAndAuto) {
    struct Case {
        const char* attributes;
        std::vector<float> widths;
    };
    const Case cases[] = {
        {"template=top_transparent_underline,horizontal_center,none; tabWidths=130,130;", {130, 130, 340}},
        {"template=top,horizontal_center; tabWidths=130,130;", {130, 129, 339}},
        {"template=top,horizontal,none; tabWidths=100,20%,auto;", {100, 100, 400}},
        {"template=top,horizontal,none; tabWidths=1,1,1; tabWidths=auto,50%;", {150, 300, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        makeThree(std::string("w=600; h=300; ") + c.attributes);
        ASSERT_EQ(tabs->tabCount(), 3u);
        for (std::uint32_t i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(tabs->titleAt(i)->getWidth(), c.widths[i]) << "title " << i;
        tabs->removeFromParent();
        tabs->deleteLater();
    }
    UITabControl code;
    code.addTab(new UIElement(), 50.0f);
    code.addTab(new UIElement());
    code.setTabWidths("10%,auto");
    code.parseTabWidths("7");
    EXPECT_EQ(code.tabWidths(), (std::vector<float>{-10.0f, 0.0f, 7.0f}))
        << "the attribute replaces, parsing and adding append";
}

TEST_F(UITabControlTest, WithoutTitlesTabsSwitchByCode) {
    makeThree("w=600; h=300; template=none;");
    ASSERT_EQ(tabs->tabCount(), 3u);
    EXPECT_EQ(tabs->layoutKind(), UITabControl::LayoutNone);
    EXPECT_EQ(tabs->titleTemplate(), "tabcontrol_title_none");
    EXPECT_EQ(tabs->separatorTemplate(), "");
    EXPECT_FALSE(tabs->titlesRow()->isVisible());
    EXPECT_EQ(tabs->underline(), nullptr);
    EXPECT_FLOAT_EQ(tabs->panelAt(0)->getHeight(), 300.0f);
    EXPECT_TRUE(tabs->selectTab(1));
    run(300);
    EXPECT_EQ(changes.back(), 1u);
    EXPECT_EQ(panelsShown(), (std::vector<bool>{false, true, false}));
}

// "custom" titles come from each child's "title" and "body"; a child without a body gives no tab while its
// title still joins the row.
TEST_F(UITabControlTest, CustomTitlesComeFromTheChildrensTitleAndBody) {
    make("w=600; h=300; template=top,custom,none;",
         "panel() { button(title) w=80; h=fill; text=A; classes=tab_color_style; {} panel(body) w=fill; "
         "h=fill; {} }"
         "panel() { button(title) w=80; h=fill; text=B; {} }"
         "panel() { button(title) w=90; h=fill; text=C; {} panel(body) w=fill; h=fill; {} }");
    ASSERT_EQ(tabs->tabCount(), 2u);
    EXPECT_EQ(tabs->titleAt(1)->text(), "C");
    EXPECT_EQ(tabs->titlesRow()->childCount(), 5u) << "two separators and three titles";
    EXPECT_EQ(tabs->panelAt(0)->name().str(), "body");
    EXPECT_TRUE(tabs->titleAt(0)->hasStyleClass("tab_color_active_style"));
    click(tabs->titleAt(1));
    run(300);
    EXPECT_EQ(tabs->currentIndex(), 1u);
}

// Tabs added in code before the build: with a title each becomes an item of "title" and "body"; none once
// built.
TEST_F(UITabControlTest, TabsAddedInCodeBeforeTheBuild) {
    tabs = new UITabControl();
    tabs->setTemplateName("top,custom,none");
    tabs->setSize(600.0f, 300.0f);
    UIElement* bodies[2] = {UIElement::create("w=fill; h=fill;"), UIElement::create("w=fill; h=fill;")};
    for (UIElement* body : bodies)
        EXPECT_TRUE(tabs->addTab(UIElement::create("w=100; h=fill;"), body, 120.0f));
    EXPECT_FALSE(tabs->addTab(nullptr, nullptr, 1.0f));
    root->appendChild(tabs);
    frame(0);
    ASSERT_EQ(tabs->tabCount(), 2u);
    EXPECT_EQ(tabs->panelAt(1)->firstChild(), bodies[1]) << "inside the item's body";
    EXPECT_EQ(tabs->tabWidths(), (std::vector<float>{120.0f, 120.0f}));
    EXPECT_FLOAT_EQ(tabs->titleAt(1)->getWidth(), 120.0f);
    EXPECT_TRUE(tabs->selectTabByPanel(tabs->panelAt(1), true));
    EXPECT_FALSE(tabs->selectTabByPanel(root, true));
    EXPECT_EQ(tabs->currentIndex(), 1u);
    auto* late = new UIElement();
    EXPECT_FALSE(tabs->addTab(late)) << "built";
    delete late;
}

TEST_F(UITabControlTest, TurningAnimationOffCompletesARunningSlide) {
    makeThree();
    changes.clear();
    ASSERT_TRUE(tabs->selectTab(1));
    frame(50);
    tabs->setAnimated(false, 100);
    EXPECT_EQ(changes, (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(panelsShown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(tabs->animationDuration(), 100);
    run(300);
    EXPECT_EQ(changes, (std::vector<std::uint32_t>{1})) << "once per change";
    EXPECT_TRUE(tabs->selectTab(2));
    EXPECT_EQ(changes, (std::vector<std::uint32_t>{1, 2}));
}

// Building again lets go of the earlier tabs: no record points at an element that was removed.
TEST_F(UITabControlTest, RecreationLeavesNoPointerToARemovedElement) {
    makeThree();
    UIElement* oldPanel = tabs->panelAt(1);
    ASSERT_TRUE(tabs->selectTab(1));
    frame(50);
    tabs->rebuildParts();
    EXPECT_TRUE(oldPanel->dead());
    frame(0);
    EXPECT_EQ(tabs->tabCount(), 0u);
    EXPECT_EQ(tabs->panelAt(1), nullptr);
    EXPECT_EQ(tabs->titleAt(0), nullptr);
    EXPECT_EQ(tabs->currentPanel(), nullptr);
    EXPECT_EQ(tabs->currentIndex(), UITabControl::kNoTab);
    EXPECT_TRUE(tabs->built()) << "built again, without tabs";
    EXPECT_FALSE(tabs->setTabVisible(0, false));
    EXPECT_FALSE(tabs->selectTab(0, true));
    run(300);
}

// A layout without the parts the control needs leaves it unbuilt, and later updates do not take the
// template's own elements for tabs.
TEST_F(UITabControlTest, AnUnusableLayoutLeavesTheControlUnbuiltForGood) {
    makeThree("w=600; h=300; template=missing_layout;");
    EXPECT_FALSE(tabs->built());
    EXPECT_EQ(tabs->tabCount(), 0u);
    EXPECT_EQ(tabs->childCount(), 0u);
    tabs->setTemplateName("empty_item");
    tabs->rebuildParts();
    run(50);
    EXPECT_FALSE(tabs->built()) << "\"tabcontrol_empty_item\" has none of the parts";
    EXPECT_EQ(tabs->childCount(), 1u) << "built once";
}

// Where the titles sit decides the axis of the slide: along x under a row of titles, along y beside a column.
TEST_F(UITabControlTest, TheLayoutsTitlesPlaceDecideTheSlidesAxis) {
    struct Case {
        const char* layout;
        UITabControl::TabTitlesLayout kind;
        const char* titleTemplate;
        bool vertical;
    };
    const Case cases[] = {
        {"top", UITabControl::LayoutTop, "tabcontrol_title_horizontal", false},
        {"bottom", UITabControl::LayoutBottom, "tabcontrol_title_horizontal", false},
        {"left", UITabControl::LayoutLeft, "tabcontrol_title_vertical", true},
        {"right", UITabControl::LayoutRight, "tabcontrol_title_vertical", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        makeThree(std::string("w=600; h=300; tabWidths=50; template=") + c.layout + ";");
        ASSERT_EQ(tabs->tabCount(), 3u);
        EXPECT_EQ(tabs->layoutKind(), c.kind);
        EXPECT_EQ(tabs->titleTemplate(), c.titleTemplate);
        EXPECT_EQ(tabs->tabWidths().empty(), c.vertical) << "tab widths are for rows of titles";
        EXPECT_EQ(tabs->fixPanelWidth(), c.kind == UITabControl::LayoutRight);
        const float across = c.vertical ? 600.0f - 162.0f : 600.0f;
        EXPECT_FLOAT_EQ(tabs->panelAt(0)->getWidth(), across);
        ASSERT_TRUE(tabs->selectTab(2));
        frame(100);
        const float x = tabs->panelsStrip()->x(), y = tabs->panelsStrip()->y();
        EXPECT_LT(c.vertical ? y : x, 0.0f);
        EXPECT_FLOAT_EQ(c.vertical ? x : y, 0.0f);
        run(300);
        EXPECT_EQ(panelsShown(), (std::vector<bool>{false, false, true}));
        tabs->removeFromParent();
        tabs->deleteLater();
    }
}

TEST_F(UITabControlTest, EveryLayoutOfThePackBuildsItsTabs) {
    using L = UITabControl::TabTitlesLayout;
    const std::pair<const char*, L> layouts[] = {
        {"none", L::LayoutNone},
        {"none_transparent", L::LayoutNone},
        {"none_center", L::LayoutNone},
        {"none_vertical", L::LayoutNone},
        {"none_vertical_transparent", L::LayoutNone},
        {"top", L::LayoutTop},
        {"top_transparent", L::LayoutTop},
        {"top_transparent_underline", L::LayoutTop},
        {"top_separator_none", L::LayoutTop},
        {"top_separator_none_auto", L::LayoutTop},
        {"top_without_additional_margin", L::LayoutTop},
        {"top_without_additional_margin_transparent", L::LayoutTop},
        {"bottom", L::LayoutBottom},
        {"bottom_transparent", L::LayoutBottom},
        {"left", L::LayoutLeft},
        {"left_transparent", L::LayoutLeft},
        {"left_no_separator", L::LayoutLeft},
        {"right", L::LayoutRight},
        {"right_transparent", L::LayoutRight},
    };
    for (const auto& [layout, kind] : layouts) {
        SCOPED_TRACE(layout);
        makeThree(std::string("w=600; h=300; template=") + layout + ";");
        EXPECT_TRUE(tabs->built());
        EXPECT_EQ(tabs->tabCount(), 3u);
        EXPECT_EQ(tabs->layoutKind(), kind);
        EXPECT_EQ(tabs->underline() != nullptr, kind != L::LayoutNone);
        tabs->removeFromParent();
        tabs->deleteLater();
    }
}

// The title styles come from markup; with hover titles a title's one child changes its class instead.
TEST_F(UITabControlTest, TitleStylesFromMarkupAndHoverTitles) {
    make("w=600; h=300; template=top,custom,none; tabTitleStyles=plain,chosen,off; tabHover=true;",
         "panel() { panel(title) w=80; h=fill; { button() w=fill; h=fill; text=A; {} } panel(body) w=fill; "
         "h=fill; {} }"
         "panel() { button(title) w=80; h=fill; text=B; classes=plain; {} panel(body) w=fill; h=fill; {} }");
    EXPECT_EQ(tabs->titleStyle(), "plain");
    EXPECT_EQ(tabs->activeTitleStyle(), "chosen");
    EXPECT_EQ(tabs->disabledTitleStyle(), "off");
    EXPECT_EQ(tabs->getAttribute("tabHover"), "true");
    EXPECT_TRUE(tabs->titleAt(0)->firstChild()->hasStyleClass("chosen"));
    ASSERT_TRUE(tabs->selectTab(1, true));
    EXPECT_TRUE(tabs->titleAt(0)->firstChild()->hasStyleClass("plain"));
    EXPECT_TRUE(tabs->titleAt(1)->hasStyleClass("chosen")) << "a title without one child: by its classes";
    EXPECT_EQ(tabs->getAttribute("tabSelect"), "1");
}

} // namespace
} // namespace F2::test
