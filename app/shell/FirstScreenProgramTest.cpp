#include "app/shell/FirstScreen.h"
#include "app/shell/testing/ProgramFixture.h"
#include "engine/base/testing/LogCapture.h"
#include "engine/renderer/Color.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/views/UIViewManager.h"

#include <gtest/gtest.h>
#include <memory>

namespace F2 {
namespace {

// The program's window, frame loop and renderer with the embedded pack: the first screen is built from
// its layout and sheets, drawn, and restyled by a theme switch.
class FirstScreenProgramTest : public test::ProgramFixture {
protected:
    void closeScreens() override {
        if (m_screen)
            UIViewManager::instance().closeView(m_screen.get());
        m_screen.reset();
    }
    static void expectColour(UIElement* element, const Color& colour) {
        EXPECT_NEAR(element->red(), colour.r / 255.0f, 1e-3);
        EXPECT_NEAR(element->green(), colour.g / 255.0f, 1e-3);
        EXPECT_NEAR(element->blue(), colour.b / 255.0f, 1e-3);
    }

    std::unique_ptr<FirstScreen> m_screen;
};

TEST_F(FirstScreenProgramTest, BuildsTheScreenFromThePackAndSwitchesThemeLive) {
    test::LogCapture log;
    m_screen = std::make_unique<FirstScreen>();
    UIViewManager::instance().addView(m_screen.get());
    ASSERT_TRUE(m_screen->build("black"));
    UIViewManager::instance().openView(m_screen.get());
    frames(3);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    // Header, title, theme name, separator, card with title, text and three buttons of three parts, status.
    EXPECT_EQ(m_screen->elementCount(), 19u);
    UIElement* screen = m_screen->screen();
    ThemeManager* themes = ThemeManager::instance();
    expectColour(screen, themes->findTheme("black")->backgroundBottomColor);
    UIElement* header = screen->findChild("header");
    ASSERT_NE(header, nullptr);
    expectColour(header, themes->findTheme("black")->headerColor);
    EXPECT_EQ(header->findChild("themeName")->text(), "black");
    // The global sheet's rule, with the theme's accent through var().
    UIElement* status = UIElement::findBySelector("#statusText", screen);
    ASSERT_NE(status, nullptr);
    EXPECT_FLOAT_EQ(status->alpha(), 0.8f);
    expectColour(status, themes->findTheme("black")->accent);
    EXPECT_GT(screen->getWidth(), 0.0f);

    ASSERT_TRUE(m_screen->switchTheme("white"));
    frames(2);
    expectColour(screen, themes->findTheme("white")->backgroundBottomColor);
    expectColour(header, themes->findTheme("white")->headerColor);
    expectColour(status, themes->findTheme("white")->accent);
    EXPECT_EQ(header->findChild("themeName")->text(), "white");
    EXPECT_TRUE(log.hasLine("Theme 'white' applied to 19 elements"));
    EXPECT_FALSE(m_screen->switchTheme("sepia"));
}

} // namespace
} // namespace F2
