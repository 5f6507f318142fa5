#include "app/shell/ApplicationVoz.h"
#include "app/shell/FirstScreen.h"
#include "app/shell/testing/ProgramFixture.h"
#include "engine/base/testing/LogCapture.h"
#include "engine/renderer/Color.h"
#include "engine/renderer/MVScreen.h"
#include "engine/ui/controls/BasicWidgetTags.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/views/UIViewManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace F2 {
namespace {

// The program's window, frame loop and renderer with the embedded pack: the first screen is built from
// its layout and sheets, drawn, and restyled by a theme switch.
class FirstScreenProgramTest : public test::ProgramFixture {
protected:
    void closeScreens() override {
        m_application.reset();
        if (m_screen)
            UIViewManager::instance().closeView(m_screen.get());
        m_screen.reset();
    }
    static void expectColour(UIElement* element, const Color& colour) {
        EXPECT_NEAR(element->red(), colour.r / 255.0f, 1e-3);
        EXPECT_NEAR(element->green(), colour.g / 255.0f, 1e-3);
        EXPECT_NEAR(element->blue(), colour.b / 255.0f, 1e-3);
    }

    // The elements of the subtree that carry a text.
    static std::vector<UIElement*> textElements(UIElement* root) {
        std::vector<UIElement*> found;
        std::vector<UIElement*> pending{root};
        while (!pending.empty()) {
            UIElement* element = pending.back();
            pending.pop_back();
            if (!element->text().empty())
                found.push_back(element);
            for (UIElement* child : element->childList())
                pending.push_back(child);
        }
        return found;
    }

    // Whether the element's box in the captured frame holds its text: enough pixels away from the box's most
    // common colour (what is behind the text), and the strongest of them leaning towards the text's colour.
    static ::testing::AssertionResult showsText(const renderer::Image& shot, UIElement* element) {
        const auto topLeft = element->mapToGlobal({0.0f, 0.0f});
        const int left = std::max(0, static_cast<int>(std::floor(topLeft.x)));
        const int top = std::max(0, static_cast<int>(std::floor(topLeft.y)));
        const int right =
            std::min<int>(shot.width(), static_cast<int>(std::ceil(topLeft.x + element->getWidth())));
        const int bottom =
            std::min<int>(shot.height(), static_cast<int>(std::ceil(topLeft.y + element->getHeight())));
        const std::string what = "'" + element->text() + "'";
        if (right - left < 2 || bottom - top < 2)
            return ::testing::AssertionFailure() << what << " has no box on the screen";
        std::map<std::array<int, 3>, int> counts;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const auto p = pixelAt(shot, x, y);
                ++counts[{p[0], p[1], p[2]}];
            }
        std::array<int, 3> behind{};
        int most = 0;
        for (const auto& [colour, count] : counts)
            if (count > most) {
                most = count;
                behind = colour;
            }
        const Color text = element->getColor();
        const std::array<int, 3> towards{text.r - behind[0], text.g - behind[1], text.b - behind[2]};
        int ink = 0;
        int strongest = 0;
        long lean = 0;
        for (const auto& [colour, count] : counts) {
            const int distance = std::abs(colour[0] - behind[0]) + std::abs(colour[1] - behind[1]) +
                                 std::abs(colour[2] - behind[2]);
            if (distance < 48)
                continue;
            ink += count;
            if (distance > strongest) {
                strongest = distance;
                lean = 0;
                for (int c = 0; c < 3; ++c)
                    lean += static_cast<long>(colour[c] - behind[c]) * towards[c];
            }
        }
        const int area = (right - left) * (bottom - top);
        if (ink < 20 || ink * 50 < area)
            return ::testing::AssertionFailure()
                   << what << ": " << ink << " of " << area << " pixels stand out from the background";
        if (lean <= 0)
            return ::testing::AssertionFailure() << what << ": its pixels do not take the text's colour";
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<FirstScreen> m_screen;
    std::unique_ptr<ApplicationVoz> m_application;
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
    // Stacked: the card stands 48 below the header and its one-pixel separator.
    UIElement* card = screen->findChild("card");
    ASSERT_NE(card, nullptr);
    EXPECT_FLOAT_EQ(card->getY(), header->getHeight() + 1.0f + 48.0f);

    ASSERT_TRUE(m_screen->switchTheme("white"));
    frames(2);
    expectColour(screen, themes->findTheme("white")->backgroundBottomColor);
    expectColour(header, themes->findTheme("white")->headerColor);
    expectColour(status, themes->findTheme("white")->accent);
    EXPECT_EQ(header->findChild("themeName")->text(), "white");
    EXPECT_TRUE(log.hasLine("Theme 'white' applied to 19 elements"));
    EXPECT_FALSE(m_screen->switchTheme("sepia"));
}

// The card is 480 wide on a wide window and 90% of a narrow one, whichever the window was first.
TEST_F(FirstScreenProgramTest, TheCardFollowsTheWindowWidthBothWays) {
    m_screen = std::make_unique<FirstScreen>();
    UIViewManager::instance().addView(m_screen.get());
    ASSERT_TRUE(m_screen->build("blue"));
    UIViewManager::instance().openView(m_screen.get());
    UIElement* card = m_screen->screen()->findChild("card");
    ASSERT_NE(card, nullptr);
    SDL_Window* window = SDL_GetWindowFromID(m_windowId);
    const struct {
        int width;
        float card;
    } steps[] = {{kWidth, kWidth * 0.9f}, {1200, 480.0f}, {kWidth, kWidth * 0.9f}, {1200, 480.0f}};
    for (const auto& step : steps) {
        SDL_SetWindowSize(window, step.width, kHeight);
        for (int i = 0; i < 100 && MVScreen::instance()->width() != static_cast<float>(step.width); ++i)
            frames();
        frames(2);
        ASSERT_EQ(MVScreen::instance()->width(), static_cast<float>(step.width));
        EXPECT_FLOAT_EQ(card->getWidth(), step.card) << "window " << step.width;
    }
}

// What the program shows at start: the application's first screen, captured from the drawn frame, has every
// one of its texts in pixels, in a dark and in a light theme.
TEST_F(FirstScreenProgramTest, TheStartedApplicationDrawsEveryTextOfItsFirstScreen) {
    registerBasicWidgets();
    m_application = std::make_unique<ApplicationVoz>(*m_core);
    m_application->run();
    ASSERT_NE(m_application->firstScreen(), nullptr);
    UIElement* screen = m_application->firstScreen()->screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<UIElement*> texts = textElements(screen);
    // The title, the theme's name, the card's title and text, three menu entries and the status.
    ASSERT_EQ(texts.size(), 8u);
    for (const char* theme : {"blue", "white"}) {
        ASSERT_TRUE(m_application->firstScreen()->switchTheme(theme));
        frames(3);
        const renderer::Image shot = capturePng(std::string(theme) + ".png");
        ASSERT_EQ(shot.width(), kWidth);
        ASSERT_EQ(shot.height(), kHeight);
        for (UIElement* element : texts)
            EXPECT_TRUE(showsText(shot, element)) << "theme " << theme;
    }
}

} // namespace
} // namespace F2
