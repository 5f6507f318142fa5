#include "engine/ui/controls/UISmallConfirmationButton.h"

#include "engine/text/UString.h"
#include "engine/ui/controls/testing/CompositeFixture.h"
#include "engine/ui/widgets/Hints.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

constexpr const char* kMarkup = "smallConfirmationButton(bCloseAll) x=20; y=20; "
                                "template=bottom_portfolio_btn_with_confirm_small_new; w=90; h=24; {}";

class SmallConfirmationButtonTest : public test::CompositeFixture {
protected:
    UISmallConfirmationButton* make(const std::string& markup = kMarkup) {
        return buildAs<UISmallConfirmationButton>(markup);
    }
    void confirmWith(UISmallConfirmationButton* widget, bool result = true) {
        widget->onConfirm.assign(7, [this, result](UISmallConfirmationButton* sender) {
            // Records the state the handlers see: the fade back has already started.
            confirmations.push_back(sender->confirmState());
            return result;
        });
    }
    void open(UISmallConfirmationButton* widget) {
        click(widget->mainButton());
        run(200);
        ASSERT_EQ(widget->confirmState(), UISmallConfirmationButton::Shown);
    }

    std::vector<int> confirmations;
};

TEST_F(SmallConfirmationButtonTest, BuiltFromMarkupWithTheConfirmPanelHidden) {
    for (const char* name :
         {"bottom_portfolio_btn_with_confirm_small", "bottom_portfolio_btn_with_confirm_small_new",
          "bottom_portfolio_btn_with_confirm_small_new_left", "bottom_portfolio_btn_with_confirm_header",
          "bottom_portfolio_btn_with_confirm_header_new"}) {
        UISmallConfirmationButton* widget =
            make(std::string("smallConfirmationButton() w=50; template=") + name + "; {}");
        ASSERT_NE(widget, nullptr) << name;
        ASSERT_NE(widget->mainButton(), nullptr) << name;
        ASSERT_NE(widget->confirmButton(), nullptr) << name;
        ASSERT_NE(widget->cancelButton(), nullptr) << name;
        EXPECT_EQ(widget->confirmButton()->parent(), widget->confirmPanel()) << name;
        EXPECT_FALSE(widget->confirmPanel()->isVisible()) << name;
        EXPECT_FLOAT_EQ(widget->confirmPanel()->opacity(), 0.0f) << name;
        EXPECT_TRUE(widget->confirmButton()->events().click.empty()) << "the panel takes the click";
    }
    UISmallConfirmationButton* bare = make("smallConfirmationButton() w=50; autoConfirm=true; {}");
    EXPECT_EQ(bare->childCount(), 0u) << "no template name, no parts";
    EXPECT_EQ(bare->getAttribute("autoConfirm"), "true");
    EXPECT_EQ(make()->getAttribute("autoConfirm"), "false");
}

TEST_F(SmallConfirmationButtonTest, AClickFadesToTheConfirmPanelAndConfirmingFadesBackBeforeTheHandlersRun) {
    UISmallConfirmationButton* widget = make();
    confirmWith(widget);
    setHintRoot(root);
    const HintId hint =
        showTextHintForElement(UString::fromUtf8("Close all"), widget, 2, 5'000'000'000, "", 0);
    ASSERT_NE(shownHint(hint), nullptr);

    click(widget->mainButton());
    EXPECT_EQ(widget->confirmState(), UISmallConfirmationButton::Showing);
    EXPECT_TRUE(widget->hasFocus());
    EXPECT_EQ(shownHint(hint), nullptr) << "open hints go";
    EXPECT_FALSE(widget->mainPanel()->isEnabled());
    EXPECT_TRUE(widget->confirmPanel()->isVisible());
    EXPECT_FALSE(widget->confirmPanel()->isEnabled()) << "neither face takes clicks during the fade";
    run(100);
    EXPECT_NEAR(widget->confirmPanel()->opacity(), 0.5f, 0.05f);
    click(widget->mainButton());
    EXPECT_EQ(widget->confirmState(), UISmallConfirmationButton::Showing)
        << "a click during the fade: nothing";
    run(100);
    EXPECT_EQ(widget->confirmState(), UISmallConfirmationButton::Shown);
    EXPECT_TRUE(widget->confirmPanel()->isEnabled());
    EXPECT_FALSE(widget->mainPanel()->isVisible());
    EXPECT_TRUE(confirmations.empty());

    click(widget->confirmButton());
    EXPECT_EQ(confirmations, std::vector<int>{UISmallConfirmationButton::Hiding});
    EXPECT_FALSE(widget->hasFocus());
    run(200);
    EXPECT_EQ(widget->confirmState(), UISmallConfirmationButton::Idle);
    EXPECT_TRUE(widget->mainPanel()->isVisible());
    EXPECT_TRUE(widget->mainPanel()->isEnabled());
    EXPECT_FALSE(widget->confirmPanel()->isVisible());
    setHintRoot(nullptr);
}

TEST_F(SmallConfirmationButtonTest, CancelAndAPressElsewhereFadeBackWithoutConfirming) {
    UISmallConfirmationButton* widget = make();
    confirmWith(widget);
    open(widget);
    click(widget->cancelButton());
    EXPECT_EQ(widget->confirmState(), UISmallConfirmationButton::Hiding);
    run(200);
    EXPECT_EQ(widget->confirmState(), UISmallConfirmationButton::Idle);

    open(widget);
    clickAt(500.0f, 400.0f);
    EXPECT_EQ(widget->confirmState(), UISmallConfirmationButton::Hiding);
    EXPECT_FALSE(widget->hasFocus());
    run(200);
    EXPECT_EQ(widget->confirmState(), UISmallConfirmationButton::Idle);
    EXPECT_TRUE(confirmations.empty());
}

TEST_F(SmallConfirmationButtonTest, AutomaticModeVetoAndResetKeepTheMainFace) {
    UISmallConfirmationButton* widget = make();
    EXPECT_TRUE(widget->setAttribute("autoConfirm", "true"));
    click(widget->mainButton());
    EXPECT_EQ(widget->confirmState(), UISmallConfirmationButton::Idle) << "no handlers: nothing happens";
    confirmWith(widget);
    click(widget->mainButton());
    EXPECT_EQ(confirmations, std::vector<int>{UISmallConfirmationButton::Idle})
        << "confirmed on the first click";
    EXPECT_FALSE(widget->confirmPanel()->isVisible());

    widget->setAutoConfirm(false);
    int asked = 0;
    widget->canShowConfirm = [&asked](UISmallConfirmationButton*) { return ++asked > 1; };
    click(widget->mainButton());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(widget->confirmState(), UISmallConfirmationButton::Idle) << "vetoed";

    click(widget->mainButton());
    run(100);
    ASSERT_EQ(widget->confirmState(), UISmallConfirmationButton::Showing);
    widget->resetToMain();
    EXPECT_EQ(widget->confirmState(), UISmallConfirmationButton::Idle);
    EXPECT_TRUE(widget->mainPanel()->isVisible());
    EXPECT_TRUE(widget->mainPanel()->isEnabled());
    EXPECT_FLOAT_EQ(widget->mainPanel()->opacity(), 1.0f);
    EXPECT_FALSE(widget->confirmPanel()->isVisible());
    run(300);
    EXPECT_EQ(widget->confirmState(), UISmallConfirmationButton::Idle) << "no fade left to undo it";

    open(widget);
    widget->setAutoConfirm(true);
    EXPECT_EQ(widget->confirmState(), UISmallConfirmationButton::Idle);
    EXPECT_TRUE(widget->mainPanel()->isVisible());
}

TEST_F(SmallConfirmationButtonTest, RebuildingReplacesThePartsAndACopyIsWired) {
    UISmallConfirmationButton* widget = make();
    widget->rebuildParts();
    EXPECT_NE(widget->mainButton(), nullptr);
    EXPECT_EQ(widget->childCount(), 2u) << "the old parts are gone";

    std::unique_ptr<UIElement> copy(widget->clone());
    auto* clone = static_cast<UISmallConfirmationButton*>(copy.get());
    ASSERT_NE(clone->confirmPanel(), nullptr);
    EXPECT_NE(clone->confirmPanel(), widget->confirmPanel());
    EXPECT_FALSE(clone->confirmPanel()->events().click.empty());
    EXPECT_FALSE(clone->confirmPanel()->isVisible());
}

} // namespace
} // namespace F2
