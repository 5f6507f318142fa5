#include "app/shell/ApplicationVoz.h"
#include "app/shell/SettingsDemoScreen.h"
#include "app/shell/SettingsInputsPage.h"
#include "app/shell/StartupSwitches.h"
#include "app/shell/testing/ScreenProgramFixture.h"
#include "engine/base/VozClock.h"
#include "engine/text/MVLocalization.h"
#include "engine/ui/controls/BasicWidgetTags.h"
#include "engine/ui/controls/UIButton.h"
#include "engine/ui/controls/UITextBox.h"
#include "engine/ui/traderoom/UISpinBox.h"
#include "engine/ui/traderoom/UITextInputLayout.h"
#include "engine/ui/traderoom/UITimer.h"
#include "engine/ui/traderoom/UIToggleableButton.h"
#include "engine/ui/views/UIViewManager.h"
#include "engine/ui/widgets/Hints.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace F2 {
namespace {

using dvcalc::BigDecimal;
using renderer::canvas::RectF;

constexpr int kPageWidth = 800;
constexpr int kPageHeight = 600;
// 2026-12-18 12:00:00 UTC: the server clock stands here while the page runs.
constexpr std::int64_t kNow = 1797595200;
constexpr double kPixelShareTolerance = 0.0005;

// The inputs page of the settings demo in the running program with the dark theme, in an 800 x 600 window,
// driven by SDL events, with the server clock standing still.
class SettingsInputsProgramTest : public test::ScreenProgramFixture<SettingsDemoScreen> {
protected:
    void SetUp() override {
        // Translations and textures cached in the temporary folder are this test's own.
        if (const char* saved = std::getenv("TMPDIR"))
            m_savedTmp = saved;
        ::setenv("TMPDIR", m_home.path().c_str(), 1);
        ScreenProgramFixture::SetUp();
    }
    void setUpProgram() override {
        MVLocalization::instance().loadStartupLanguage();
        standAt(kNow);
    }
    void TearDown() override {
        ProgramFixture::TearDown();
        vizevod::VozClock::resetForTesting();
        if (m_savedTmp.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", m_savedTmp.c_str(), 1);
    }
    static void standAt(std::int64_t seconds) {
        vizevod::VozClock::setWallClockForTesting(
            vizevod::VozClock::time_point(std::chrono::seconds(seconds)));
    }

    SettingsInputsPage& openPage() {
        EXPECT_TRUE(resizeWindow(kPageWidth, kPageHeight));
        openScreen(std::make_unique<SettingsDemoScreen>(), 2, "black", "inputs");
        auto* page = dynamic_cast<SettingsInputsPage*>(m_screen->currentPage());
        EXPECT_NE(page, nullptr);
        return *page;
    }
    static std::array<int, 2> centreOf(UIElement* element) {
        const RectF r = element->getGlobalRect(false);
        return {static_cast<int>((r.left + r.right) / 2), static_cast<int>((r.top + r.bottom) / 2)};
    }
    void clickOn(UIElement* element) {
        const auto [x, y] = centreOf(element);
        click(x, y);
        frames(2);
    }
    // A click into the spin box's text, then the whole text replaced by what is typed.
    void typeInto(UISpinBox* spin, const char* typed) {
        clickOn(spin->valueTextBox());
        key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
        tap(SDL_SCANCODE_A, SDLK_a);
        key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
        text(typed);
        frames(2);
    }
    static bool equals(const BigDecimal& value, const char* expected) {
        return value.compare(BigDecimal::fromString(expected)) == dvcalc::CompareResult::Equal;
    }

    std::string m_savedTmp;
};

TEST_F(SettingsInputsProgramTest, TheScreenSwitchOpensTheSettingsDemoOnTheInputsPage) {
    auto application = runProgram("settings/inputs");
    ASSERT_NE(application->settingsScreen(), nullptr);
    EXPECT_EQ(UIViewManager::instance().currentView(), application->settingsScreen());
    SettingsDemoPage* page = application->settingsScreen()->currentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_STREQ(page->name(), "inputs");
    frames(2);
    auto* inputs = static_cast<SettingsInputsPage*>(page);
    EXPECT_EQ(inputs->ring()->bText->text(), "1m");
    EXPECT_EQ(inputs->quantity()->text(), "—");
    application.reset();
}

TEST_F(SettingsInputsProgramTest, TheCountdownsRunOnTheServerClockInSixtyFourBits) {
    SettingsInputsPage& page = openPage();
    ASSERT_NE(page.ring()->bText, nullptr);
    EXPECT_EQ(page.ring()->bText->text(), "1m");
    EXPECT_NEAR(page.ring()->alpha(), 0.25f, 1e-6f) << "a quarter of the ring gone";
    EXPECT_EQ(page.farFuture()->finishTime, 4102444800) << "past 2038, from the markup";
    const std::int64_t left = 4102444800 - kNow;
    EXPECT_EQ(page.farFuture()->bDays->text(), std::to_string(left / 86400) + " ");
    EXPECT_TRUE(matchesReference("settings_inputs.png", kPixelShareTolerance));

    // Two seconds on, the short countdown is at :03 and blinks once.
    standAt(kNow + 2);
    frames(1);
    UIButton* blinking = page.blink()->bText;
    EXPECT_EQ(blinking->text(), ":03");
    EXPECT_TRUE(blinking->hasAnimationGroup());
    frames(30);
    EXPECT_LT(blinking->alpha(), 0.2f) << "faded out half way";
    standAt(kNow + 3);
    frames(40);
    EXPECT_FALSE(blinking->hasAnimationGroup());
    EXPECT_EQ(blinking->text(), ":02");
}

TEST_F(SettingsInputsProgramTest, SpinBoxesTypeAndStepExactDecimalsAndShowTheirRange) {
    SettingsInputsPage& page = openPage();
    UISpinBox* amount = page.amount();
    std::vector<std::string> committed;
    const auto keep =
        amount->valueCommitted.connect([&](BigDecimal v) { committed.push_back(v.toString()); });

    typeInto(amount, "12,3");
    EXPECT_EQ(amount->text(), "12.3") << "a comma is the decimal point";
    tap(SDL_SCANCODE_UP, SDLK_UP);
    frames(15);
    EXPECT_EQ(amount->text(), "12.5") << "snapped to the step";
    clickOn(amount->upButton());
    frames(15);
    EXPECT_EQ(amount->text(), "13");
    EXPECT_TRUE(equals(amount->current(), "13"));

    // Beyond the maximum: the hint names the range and the bound shown is what is committed.
    typeInto(amount, "5000");
    ASSERT_NE(amount->errorHint(), 0u);
    EXPECT_NE(shownHint(amount->errorHint()), nullptr);
    committed.clear();
    tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    frames(2);
    EXPECT_EQ(amount->text(), "1000");
    EXPECT_FALSE(committed.empty());
    for (const std::string& value : committed)
        EXPECT_EQ(value, "1000");

    UISpinBox* quantity = page.quantity();
    EXPECT_EQ(quantity->text(), "—");
    clickOn(quantity->upButton());
    frames(15);
    EXPECT_EQ(quantity->text(), "5");

    UISpinBox* price = page.price();
    typeInto(price, "0.0019");
    EXPECT_EQ(price->text(), "0.001") << "a fourth decimal is refused";
    for (int i = 0; i < 3; ++i)
        clickOn(price->upButton());
    frames(15);
    EXPECT_EQ(price->text(), "0.004");
    EXPECT_TRUE(equals(price->current(), "0.004"));
}

TEST_F(SettingsInputsProgramTest, FloatingLabelsAndTogglesFollowTypingAndClicks) {
    SettingsInputsPage& page = openPage();
    UITextInputLayout* name = page.nameField();
    clickOn(name->textBox());
    text("A");
    text("n");
    text("n");
    text("a");
    frames(10);
    EXPECT_EQ(name->text(), "Anna");
    EXPECT_TRUE(name->placeholderButton()->isVisible());
    clickOn(page.cityField()->textBox());
    text("Riga");
    frames(10);
    EXPECT_FALSE(page.cityField()->placeholderButton()->isVisible()) << "not floating";

    clickOn(page.expiryToggle());
    clickOn(page.soundToggle());
    EXPECT_TRUE(page.expiryToggle()->isToggled());
    EXPECT_FALSE(page.soundToggle()->isToggled());

    UISpinBox* amount = page.amount();
    typeInto(amount, "1000");
    clickOn(amount->upButton());
    frames(20);
    EXPECT_EQ(amount->text(), "1000");
    EXPECT_NE(amount->errorHint(), 0u) << "stepping past the maximum names the range";
    EXPECT_TRUE(matchesReference("settings_inputs_edited.png", kPixelShareTolerance));
}

} // namespace
} // namespace F2
