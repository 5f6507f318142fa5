#include "engine/ui/controls/UIBtnWithConfirm.h"

#include "engine/ui/controls/testing/CompositeFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace F2 {
namespace {

constexpr const char* kMarkup = "btnWithConfirm(bClose) x=20; y=20; w=240; h=40; template=btn_with_confirm; "
                                "textLoc=desktop.platform.close; keyConfirm=desktop.platform.confirm; "
                                "classConfirm=red; {}";

class BtnWithConfirmTest : public test::CompositeFixture {
protected:
    UIBtnWithConfirm* make(const std::string& markup = kMarkup) {
        UIBtnWithConfirm* widget = buildAs<UIBtnWithConfirm>(markup);
        if (!widget)
            return nullptr;
        widget->setOnConfirm([this](UIBtnWithConfirm*) { events.push_back("confirm"); });
        widget->setOnShowConfirm([this] { events.push_back("show"); });
        widget->setOnHideConfirm([this] { events.push_back("hide"); });
        widget->setOnSettings(
            [this](UIElement* clicked) { events.push_back("settings " + clicked->name().str()); });
        return widget;
    }
    // Flips the widget over and lets the turn finish.
    void flip(UIBtnWithConfirm* widget) {
        click(widget->mainButton());
        run(400);
        ASSERT_TRUE(widget->isConfirmShown());
    }

    std::vector<std::string> events;
};

TEST_F(BtnWithConfirmTest, BuiltFromMarkupWithItsPartsWired) {
    for (const char* name :
         {"btn_with_confirm", "btn_with_confirm_left", "link_with_confirm", "btn_with_confirm_portfolio",
          "btn_with_only_confirm_portfolio_hollow", "btn_with_confirm_portfolio_hollow"}) {
        UIBtnWithConfirm* widget = make(std::string("btnWithConfirm() template=") + name + "; {}");
        ASSERT_NE(widget, nullptr) << name;
        for (UIElement* part : {widget->mainPanel(), widget->buttonsPanel(),
                                static_cast<UIElement*>(widget->mainButton()), widget->confirmPanel(),
                                widget->settingsButton(), static_cast<UIElement*>(widget->confirmButton()),
                                static_cast<UIElement*>(widget->cancelButton())})
            EXPECT_NE(part, nullptr) << name;
        EXPECT_FALSE(widget->confirmPanel()->isVisible()) << name;
        EXPECT_FLOAT_EQ(widget->confirmPanel()->angleX(), 270.0f) << name;
        EXPECT_FALSE(widget->mainButton()->events().click.empty()) << name;
    }

    UIBtnWithConfirm* widget = make();
    EXPECT_EQ(widget->mainLabel()->textLocKey(), "desktop.platform.close") << "the widget's own key";
    EXPECT_EQ(widget->confirmLabel()->textLocKey(), "desktop.platform.confirm");
    EXPECT_EQ(widget->confirmButton()->className().str(), "red");
    EXPECT_EQ(widget->getAttribute("autoConfirm"), "false");
    EXPECT_EQ(widget->getAttribute("keyConfirm"), "desktop.platform.confirm");
    EXPECT_TRUE(widget->setAttribute("btnText", "Close all"));
    EXPECT_EQ(widget->mainLabel()->text(), "Close all");
    EXPECT_EQ(widget->getAttribute("btnText"), "Close all");
    EXPECT_EQ(widget->getAttribute("template"), "btn_with_confirm");

    widget->confirmButton()->setAlpha(0.4f);
    widget->setClassConfirm("green");
    EXPECT_EQ(widget->confirmButton()->className().str(), "green");
    EXPECT_FLOAT_EQ(widget->confirmButton()->alpha(), 0.4f) << "restyling keeps the confirm button's alpha";
}

TEST_F(BtnWithConfirmTest, TheMainButtonTurnsTheWidgetOverAndOnlyTheConfirmButtonActs) {
    UIBtnWithConfirm* widget = make();
    click(widget->mainButton());
    EXPECT_EQ(widget->confirmState(), UIBtnWithConfirm::Flipping);
    EXPECT_TRUE(widget->hasFocus());
    EXPECT_EQ(events, std::vector<std::string>{"show"});

    run(100);
    click(widget->mainButton());
    EXPECT_EQ(events, std::vector<std::string>{"show"}) << "a second click while turning is ignored";
    EXPECT_NEAR(widget->mainButton()->angleX(), 45.0f, 10.0f) << "the main face turns away";

    run(250);
    EXPECT_FALSE(widget->isConfirmShown()) << "not before the confirm face has turned in";
    run(60);
    EXPECT_TRUE(widget->isConfirmShown());
    EXPECT_FALSE(widget->mainButton()->isVisible());
    EXPECT_TRUE(widget->confirmPanel()->isVisible());
    EXPECT_FLOAT_EQ(widget->confirmPanel()->angleX(), 360.0f);
    EXPECT_FLOAT_EQ(widget->confirmPanel()->alpha(), 1.0f);

    click(widget->confirmButton());
    EXPECT_EQ(events, (std::vector<std::string>{"show", "confirm", "hide"}));
    EXPECT_EQ(widget->confirmState(), UIBtnWithConfirm::Idle) << "back on the main face within the click";
    EXPECT_TRUE(widget->mainButton()->isVisible());
    EXPECT_FLOAT_EQ(widget->mainButton()->angleX(), 0.0f);
    EXPECT_FALSE(widget->confirmPanel()->isVisible());
    EXPECT_FALSE(widget->hasFocus());
}

TEST_F(BtnWithConfirmTest, CancelAndAPressElsewhereTurnBackWithoutActing) {
    UIBtnWithConfirm* widget = make();
    flip(widget);
    click(widget->cancelButton());
    EXPECT_EQ(widget->confirmState(), UIBtnWithConfirm::Flipping) << "an animated turn";
    run(100);
    EXPECT_EQ(widget->confirmState(), UIBtnWithConfirm::Flipping);
    run(16);
    EXPECT_EQ(widget->confirmState(), UIBtnWithConfirm::Idle) << "idle once the main button is back";
    run(300);
    EXPECT_FLOAT_EQ(widget->mainButton()->angleX(), 0.0f);
    EXPECT_FALSE(widget->confirmPanel()->isVisible());

    flip(widget);
    hover(100.0f, 40.0f);
    router.endFrame();
    EXPECT_TRUE(widget->isConfirmShown()) << "moving the pointer is no click";
    clickAt(600.0f, 400.0f);
    EXPECT_EQ(widget->confirmState(), UIBtnWithConfirm::Idle);
    EXPECT_FALSE(widget->hasFocus());
    EXPECT_EQ(events, (std::vector<std::string>{"show", "hide", "show", "hide"}));
}

TEST_F(BtnWithConfirmTest, AutomaticConfirmationActsOnTheFirstClickAndTurnsAShownFaceBack) {
    UIBtnWithConfirm* widget = make();
    flip(widget);
    EXPECT_TRUE(widget->setAttribute("autoConfirm", "true"));
    EXPECT_EQ(widget->getAttribute("autoConfirm"), "true");
    EXPECT_EQ(widget->confirmState(), UIBtnWithConfirm::Idle) << "turned back at once";
    events.clear();

    click(widget->mainButton());
    EXPECT_EQ(events, (std::vector<std::string>{"confirm", "hide"})) << "no turn to the confirm face";
    EXPECT_EQ(widget->confirmState(), UIBtnWithConfirm::Idle);
    EXPECT_FALSE(widget->confirmPanel()->isVisible());
}

TEST_F(BtnWithConfirmTest, AShownSettingsButtonTurnsWithTheMainFaceAndActsOnItsClick) {
    UIBtnWithConfirm* widget = make();
    EXPECT_FALSE(widget->isSettingsVisible());
    flip(widget);
    EXPECT_FLOAT_EQ(widget->settingsButton()->angleX(), 0.0f) << "a hidden settings button takes no part";
    widget->cancelConfirm(true);
    EXPECT_EQ(widget->confirmState(), UIBtnWithConfirm::Idle);

    EXPECT_TRUE(widget->setSettingsVisible(true));
    EXPECT_TRUE(widget->setSettingsIndicatorVisible(true));
    flip(widget);
    EXPECT_FLOAT_EQ(widget->settingsButton()->angleX(), 90.0f) << "edge-on, not hidden";
    EXPECT_TRUE(widget->settingsButton()->isVisible());
    widget->cancelConfirm(true);
    EXPECT_FLOAT_EQ(widget->settingsButton()->angleX(), 0.0f);
    events.clear();

    click(widget->settingsButton());
    EXPECT_EQ(events, (std::vector<std::string>{"settings bSettings", "hide"}));
}

TEST_F(BtnWithConfirmTest, ACopyIsWiredWithItsOwnPartsButKeepsNoCallbacks) {
    UIBtnWithConfirm* widget = make();
    widget->setAutoConfirm(true);
    std::unique_ptr<UIElement> copy(widget->clone());
    auto* clone = static_cast<UIBtnWithConfirm*>(copy.get());
    ASSERT_NE(clone->confirmButton(), nullptr);
    EXPECT_NE(clone->confirmButton(), widget->confirmButton());
    EXPECT_EQ(clone->keyConfirm(), "desktop.platform.confirm");
    EXPECT_EQ(clone->classConfirm(), "red");
    EXPECT_FALSE(clone->autoConfirm());
    clone->mainButton()->events().click.invokeAny(clone->mainButton());
    EXPECT_EQ(clone->confirmState(), UIBtnWithConfirm::Flipping);
    EXPECT_TRUE(events.empty()) << "the callbacks stay with the original";
    clone->cancelConfirm(true);
}

} // namespace
} // namespace F2
