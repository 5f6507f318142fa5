#include "engine/ui/controls/UIToggleBtns.h"

#include "engine/ui/controls/UIButton.h"
#include "engine/ui/controls/testing/CompositeFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace F2 {
namespace {

constexpr const char* kGroup = "togglebtns(tb) x=10; y=10; w=auto; h=32; template=toggle_btns_auto_width; "
                               "classes=toggle_btn_bg; selectedId=1; {\n"
                               "    button(bWorldwide) class=clickable; w=60; h=32; classes=toggle_btn; {}\n"
                               "    button(bCountry) class=clickable; w=90; h=32; classes=toggle_btn; {}\n"
                               "}";

class ToggleBtnsTest : public test::CompositeFixture {
protected:
    UIToggleBtns* makeGroup(const std::string& markup = kGroup) {
        UIToggleBtns* group = buildAs<UIToggleBtns>(markup);
        if (group)
            group->onSelect.assign(1, [this](UIElement* button) {
                selected.push_back(button->name().str());
                return true;
            });
        return group;
    }
    static float bgX(UIToggleBtns* group) { return group->selectBackground()->getX(); }
    static float bgWidth(UIToggleBtns* group) { return group->selectBackground()->getWidth(); }

    std::vector<std::string> selected;
};

TEST_F(ToggleBtnsTest, BuildsOnTheNextFrameAndSelectsTheMarkupIndexOnTheFrameAfterWithASlide) {
    UIToggleBtns* group = makeGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getAttribute("selectedId"), "1");
    EXPECT_EQ(group->childCount(), 2u) << "the markup buttons, nothing built yet";

    frame(16);
    ASSERT_NE(group->buttonRow(), nullptr);
    ASSERT_NE(group->selectBackground(), nullptr);
    ASSERT_EQ(group->buttons().size(), 2u);
    EXPECT_EQ(group->selectedButton(), nullptr) << "hookups wait for the next frame";

    frame(16);
    UIElement* worldwide = group->findChild("bWorldwide");
    UIElement* country = group->findChild("bCountry");
    EXPECT_EQ(worldwide->parent(), group->buttonRow());
    EXPECT_EQ(country->parent(), group->buttonRow());
    EXPECT_EQ(group->selectedButton(), country);
    EXPECT_EQ(selected, std::vector<std::string>{"bCountry"});
    EXPECT_FALSE(country->hasStyleClass("toggle_btn"));
    EXPECT_FLOAT_EQ(country->opacity(), 1.0f);
    EXPECT_TRUE(worldwide->hasStyleClass("toggle_btn"));
    EXPECT_FLOAT_EQ(worldwide->opacity(), 0.5f) << "the style sheet's unselected strength";

    run(100);
    EXPECT_NEAR(bgX(group), 30.0f, 0.5f) << "half-way from 0 to the second button";
    EXPECT_NEAR(bgWidth(group), 45.0f, 0.5f);
    run(100);
    EXPECT_FLOAT_EQ(bgX(group), 60.0f);
    EXPECT_FLOAT_EQ(bgWidth(group), 90.0f);
    EXPECT_FLOAT_EQ(group->getWidth(), 150.0f);
}

TEST_F(ToggleBtnsTest, AClickSelectsWithNotificationAndTheSelectedButtonIgnoresClicks) {
    UIToggleBtns* group = makeGroup();
    run(250);
    UIElement* worldwide = group->findChild("bWorldwide");
    UIElement* country = group->findChild("bCountry");
    selected.clear();

    click(worldwide);
    EXPECT_EQ(group->selectedButton(), worldwide);
    EXPECT_EQ(group->selectedId(), 0);
    EXPECT_EQ(selected, std::vector<std::string>{"bWorldwide"});
    EXPECT_TRUE(country->hasStyleClass("toggle_btn"));
    EXPECT_EQ(country->className().str(), "clickable");
    EXPECT_FLOAT_EQ(country->opacity(), 0.5f) << "back to half strength";
    run(200);
    EXPECT_FLOAT_EQ(bgX(group), 0.0f);
    EXPECT_FLOAT_EQ(bgWidth(group), 60.0f);

    click(worldwide);
    EXPECT_EQ(selected.size(), 1u) << "no second notification";
    EXPECT_FALSE(group->selectBackground()->hasAnimationGroup()) << "no slide";
}

TEST_F(ToggleBtnsTest, SelectingByIndexNeverNotifiesAndTheBackgroundFollowsARelayoutAtOnce) {
    UIToggleBtns* group = makeGroup();
    group->setSelectedIndex(0);
    EXPECT_EQ(group->selectedId(), 0) << "before the hookups only the index is kept";
    run(250);
    EXPECT_EQ(group->selectedButton(), group->findChild("bWorldwide"));
    selected.clear();

    group->setSelectedIndex(1);
    group->setSelectedIndex(7);
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(group->selectedButton(), group->findChild("bCountry")) << "an index past the buttons: nothing";
    run(200);
    EXPECT_FLOAT_EQ(bgX(group), 60.0f);

    group->findChild("bWorldwide")->setWidth(80.0f);
    frame(16);
    EXPECT_FALSE(group->selectBackground()->hasAnimationGroup());
    EXPECT_FLOAT_EQ(bgX(group), 80.0f) << "under the moved button without a slide";

    // A button made at run time joins the row on the next frame and is selected by its click.
    auto* later = new UIButton();
    later->setName("bLater");
    later->setSize(50.0f, 32.0f);
    group->addButton(later);
    frame(16);
    EXPECT_EQ(later->parent(), group->buttonRow());
    EXPECT_EQ(group->buttons().size(), 2u) << "not among the markup's buttons";
    click(later);
    EXPECT_EQ(group->selectedButton(), later);
    EXPECT_EQ(group->selectedId(), 2);
    EXPECT_EQ(selected, std::vector<std::string>{"bLater"});
}

TEST_F(ToggleBtnsTest, AnUnknownTemplateLeavesPlainButtonsAndACopyHooksItsOwnButtons) {
    UIToggleBtns* plain = makeGroup(
        "togglebtns(tb) template=no_such_template; { button(b0) w=40; h=20; {} button(b1) w=40; h=20; {} }");
    run(50);
    EXPECT_EQ(plain->buttonRow(), nullptr);
    EXPECT_EQ(plain->childCount(), 2u);
    EXPECT_TRUE(plain->findChild("b0")->events().click.empty());

    UIToggleBtns* group = makeGroup();
    run(250);
    auto* copy = static_cast<UIToggleBtns*>(group->clone());
    root->appendChild(copy);
    copy->setPosition(10.0f, 100.0f);
    run(50);
    ASSERT_NE(copy->selectedButton(), nullptr);
    EXPECT_EQ(copy->selectedButton()->name().str(), "bCountry");
    EXPECT_EQ(copy->buttonRow()->childCount(), 2u);
    EXPECT_NE(copy->buttonRow(), group->buttonRow());
    selected.clear();
    click(copy->buttonRow()->childAt(0));
    EXPECT_EQ(copy->selectedId(), 0);
    EXPECT_EQ(group->selectedId(), 1) << "the original is untouched";
}

} // namespace
} // namespace F2
