#include "app/shell/ApplicationVoz.h"
#include "app/shell/SettingsBlocksPage.h"
#include "app/shell/SettingsDemoScreen.h"
#include "app/shell/StartupSwitches.h"
#include "app/shell/testing/ScreenProgramFixture.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/ProcessValues.h"
#include "engine/io/MVConfiguration.h"
#include "engine/net/testing/DemoPlatform.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/images/Sprite.h"
#include "engine/renderer/images/testing/ImageFixtures.h"
#include "engine/text/Timer.h"
#include "engine/ui/controls/BasicWidgetTags.h"
#include "engine/ui/rich/RichWidgetTags.h"
#include "engine/ui/rich/UIPreloader.h"
#include "engine/ui/traderoom/ContextMenuPopup.h"
#include "engine/ui/traderoom/IUserSettingsStore.h"
#include "engine/ui/traderoom/UIBoxRoot.h"
#include "engine/ui/traderoom/UIWebImage.h"
#include "engine/ui/widgets/InputState.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace F2 {
namespace {

// A frame matches its reference when at most this share of its pixels (about 100 of 640 x 480) differ from it
// by more than the channel tolerance: another driver may round the edge of a glyph differently.
constexpr double kPixelShareTolerance = 0.0003;

// The settings demo opened on its "blocks" page in the running program, against the demo platform, which
// serves the page's pictures: "avatar.png" at once, "slow/avatar.png" never within the test, "missing.png"
// not at all. Driven by SDL events, frames captured from the window.
class SettingsBlocksProgramTest : public test::WidgetsProgramFixture {
protected:
    void setUpProgram() override {
        m_platform = std::make_unique<testing::DemoPlatform>();
        ASSERT_TRUE(m_platform->isRunning()) << "the demo platform did not start";
        registerRichWidgets();
        m_core->setMessageQueue(m_bus);
        std::filesystem::create_directories(m_images.path() / "slow");
        const std::vector<std::uint8_t> png =
            renderer::testing::encodePng(renderer::testing::gradient(120, 80), 120, 80);
        renderer::testing::writeFile(m_images.file("avatar.png"), png);
        renderer::testing::writeFile((m_images.path() / "slow" / "avatar.png").string(), png);
        m_platform->control("POST", "/_demo/images/folder",
                            R"({"folder": ")" + m_images.path().string() + R"("})");
        m_platform->setFaults(R"({"delay_ms": 600000, "drop": false, "path_prefix": "/images/slow/"})");
        // The platform's address and authority, as the command line passes them.
        MVConfiguration switches;
        switches.set("target-host", "https://127.0.0.1:" + std::to_string(m_platform->port()));
        switches.set("ca-file", m_platform->caFile());
        readNetworkSwitches(switches);

        m_application = runProgram("settings/blocks");
        ASSERT_NE(m_application->settingsScreen(), nullptr);
        m_page = dynamic_cast<SettingsBlocksPage*>(m_application->settingsScreen()->page("blocks"));
        ASSERT_NE(m_page, nullptr);
        frames(2);
    }
    void TearDown() override {
        // Stopped first: the picture it holds back fails at once instead of keeping a loader busy.
        m_platform.reset();
        ProgramFixture::TearDown();
        setCaFilePath("");
    }
    void closeScreens() override {
        m_application.reset();
        UIElement::deletePending();
    }

    // Frames until `done` holds; false when it does not within the wall-clock limit.
    template <class Done> bool frameUntil(Done done, std::chrono::seconds limit = std::chrono::seconds(30)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            frames();
            // The fixture's frames leave the timers alone; the atlas retries failed pictures on them.
            Timer::tick(0);
        }
        return true;
    }
    // The window pixel of an element's centre.
    static std::array<int, 2> centre(UIElement* element) {
        const auto rect = element->getGlobalRect(false);
        const float scale = MVScreen::instance()->m_scale;
        return {static_cast<int>((rect.left + rect.right) * 0.5f / scale),
                static_cast<int>((rect.top + rect.bottom) * 0.5f / scale)};
    }
    void rightClick(int x, int y) {
        motion(x, y);
        button(x, y, true, SDL_BUTTON_RIGHT);
        button(x, y, false, SDL_BUTTON_RIGHT);
    }
    // The pictures settled: the first loaded, the third failed to its placeholder, the second on its way.
    bool picturesSettled() {
        const renderer::Sprite* loaded = m_page->loadedImage()->backgroundSprite();
        const renderer::Sprite* missing = m_page->missingImage()->backgroundSprite();
        return loaded && !(loaded->flags & renderer::Sprite::Loading) && missing &&
               m_page->missingImage()->backgroundName() == "webimage_error" &&
               !(missing->flags & renderer::Sprite::Loading);
    }
    // The loading indicators turn with the application clock: started together and run a fixed number of
    // frames, they stand where they stood when the reference was made.
    void steadyIndicators() {
        for (UIWebImage* image : {m_page->loadedImage(), m_page->loadingImage(), m_page->missingImage()})
            if (UIPreloader* indicator = image->loadingIndicator())
                indicator->restart();
        frames(10);
    }
    UIElement* menuRow(const std::string& id) {
        ContextMenuPopup& popup = ContextMenuPopup::instance();
        for (UIElement* row : popup.itemList()->children())
            if (const ContextMenuItem* item = popup.itemOf(row); item && item->id == id)
                return row;
        return nullptr;
    }

    std::unique_ptr<testing::DemoPlatform> m_platform;
    std::shared_ptr<MVMessageQueueImpl> m_bus = std::make_shared<MVMessageQueueImpl>("test");
    test::TempDir m_images;
    std::unique_ptr<ApplicationVoz> m_application;
    SettingsBlocksPage* m_page = nullptr;
};

TEST_F(SettingsBlocksProgramTest, PicturesArriveFailOrWaitAndTheBlocksFitTheWindowAsItResizes) {
    ASSERT_TRUE(frameUntil([this] { return picturesSettled(); })) << "the loaded and the missing picture";
    EXPECT_TRUE(m_page->loadingImage()->loadingIndicator()->isVisible()) << "the slow picture is on its way";
    EXPECT_FALSE(m_page->loadedImage()->loadingIndicator()->isVisible());
    EXPECT_FALSE(m_page->missingImage()->loadingIndicator()->isVisible());
    EXPECT_TRUE(m_page->loadingImage()->backgroundSprite()->flags & renderer::Sprite::Loading);

    UIBoxRoot* root = m_page->blocksRoot();
    const struct {
        int height;
        int level;
        bool scaled;
        const char* reference;
    } sizes[] = {{480, 3, false, "settings_blocks_480.png"},
                 {300, 1, false, "settings_blocks_300.png"},
                 {150, 0, true, "settings_blocks_150.png"}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.height);
        const int fits = m_page->fitCount();
        ASSERT_TRUE(resizeWindow(kWidth, size.height));
        frames(2);
        if (size.height != kHeight)
            EXPECT_GT(m_page->fitCount(), fits) << "fitted again as the window changed";
        EXPECT_EQ(root->lastLevel(), size.level);
        EXPECT_EQ(root->scaleY() < 1.0f, size.scaled)
            << root->scaleY() << " area " << m_page->blocksArea()->getHeight() << " root "
            << root->getHeight() << " fits " << m_page->fitCount() << " screen "
            << MVScreen::instance()->height();
        EXPECT_LE(root->getHeight() * root->scaleY(), m_page->blocksArea()->getHeight() + 0.5f);
        steadyIndicators();
        EXPECT_TRUE(matchesReference(size.reference, kPixelShareTolerance));
    }
}

TEST_F(SettingsBlocksProgramTest, TheMenusStoreTheirChoicesAndPostTheirEventsAfterTheFrame) {
    // Posted after the frame: a click is handled while its release still holds the button, the bus delivers
    // once the input has been handled.
    std::vector<bool> deliveredAfterInput;
    auto watch = m_bus->addHandler<EventMenuItemClicked>([&](const std::string&, const ContextMenuItem&) {
        deliveredAfterInput.push_back(!InputState::instance().isButtonDown(0));
    });
    ASSERT_TRUE(frameUntil([this] { return picturesSettled(); }));
    const auto target = centre(m_page->menuTarget());
    rightClick(target[0], target[1]);
    frames(2);
    ContextMenuPopup& popup = ContextMenuPopup::instance();
    ASSERT_NE(popup.root(), nullptr);
    ASSERT_EQ(popup.root()->parent(), m_page->popupLayer()) << "shown through EventShowPopup";
    ASSERT_EQ(popup.itemList()->childCount(), 5u);

    const auto amount = centre(menuRow("amount"));
    click(amount[0], amount[1]);
    frames(2);
    EXPECT_EQ(m_page->menuEvents(),
              (std::vector<std::string>{"Menu events:", "clicked settingsDemoColumns amount on",
                                        "stored settingsDemoColumns"}));
    EXPECT_EQ(deliveredAfterInput, (std::vector<bool>{true}));
    const auto asset = centre(menuRow("asset"));
    click(asset[0], asset[1]);
    frames(2);
    EXPECT_EQ(m_page->menuEvents().size(), 3u) << "the disabled row ignores the click";
    steadyIndicators();
    EXPECT_TRUE(matchesReference("settings_blocks_menu.png", kPixelShareTolerance));

    click(620, 460);
    frames(2);
    EXPECT_EQ(popup.root()->parent(), nullptr) << "a press outside closes it";
    rightClick(target[0], target[1]);
    frames(2);
    ASSERT_NE(menuRow("amount"), nullptr);
    EXPECT_TRUE(menuRow("amount")->findChild("bCheck")->isVisible()) << "opened again on the stored choice";
    const auto stored = IUserSettingsStore::current().contextMenuItems()->at("settingsDemoColumns");
    EXPECT_TRUE(stored.at(2).checked);

    click(620, 460);
    frames(2);
    const auto mode = centre(m_page->viewModeButton());
    click(mode[0], mode[1]);
    frames(2);
    ASSERT_NE(menuRow("grid"), nullptr);
    EXPECT_FALSE(menuRow("grid")->findChild("bCheck")->isVisible());
    const auto grid = centre(menuRow("grid"));
    click(grid[0], grid[1]);
    frames(2);
    EXPECT_EQ(m_page->menuEvents().back(), "chose portfolioViewMode grid");
    EXPECT_EQ(IUserSettingsStore::current().stringSetting("portfolioViewMode"), "grid");
}

} // namespace
} // namespace F2
