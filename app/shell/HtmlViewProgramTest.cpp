#include "app/shell/ApplicationVoz.h"
#include "app/shell/HtmlDemoScreen.h"
#include "app/shell/StartupSwitches.h"
#include "app/shell/testing/ScreenProgramFixture.h"
#include "engine/base/CommandOpenLink.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/renderer/MVScreen.h"
#include "engine/text/UString.h"
#include "engine/ui/controls/BasicWidgetTags.h"
#include "engine/ui/html/BlockRect.h"
#include "engine/ui/html/HtmlViewTags.h"
#include "engine/ui/html/Layout.h"
#include "engine/ui/html/LayoutRegistry.h"
#include "engine/ui/html/Placeholder.h"
#include "engine/ui/html/TagMedia.h"
#include "engine/ui/html/TextBlock.h"
#include "engine/ui/html/UIHtmlView.h"
#include "engine/ui/views/UIViewManager.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace F2 {
namespace {

// A captured frame matches its reference when at most this share of its pixels (46 of 640 x 720) differ from
// it by more than the channel tolerance: another driver may round an edge of a glyph or an image
// differently, while the list markers of the demo alone make about 100 such pixels.
constexpr double kPixelShareTolerance = 0.0001;
constexpr int kDemoHeight = 720;

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \n") - first + 1);
}

// The demo screen in the running program: built from its layout with the dark theme, opened on the view
// manager, drawn by the frame renderer into the window, driven by SDL events. The core has a bus, on which
// the view's link clicks post their command.
class HtmlViewProgramTest : public test::ScreenProgramFixture<HtmlDemoScreen> {
protected:
    void setUpProgram() override {
        registerHtmlView();
        m_core->setMessageQueue(m_bus);
        m_linkHandler = m_bus->addHandler<CommandOpenLink>(
            [this](const std::string& link, bool newWindow) { m_opened.emplace_back(link, newWindow); });
    }
    // Opens the demo at the width and runs frames until its media placeholders have faded out.
    // `frameCount` frames run after the screen opens.
    HtmlDemoScreen& openDemo(float width, int frameCount = 2) {
        return openScreen(std::make_unique<HtmlDemoScreen>(width), frameCount, "black");
    }
    // Frames until every placeholder of the view's document is gone; false when one is still shown after
    // `limit` frames.
    bool settleMedia(UIHtmlView& view, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            const auto& media = view.document()->media();
            if (std::all_of(media.begin(), media.end(), [](const auto& tag) {
                    return !tag->placeholder() || tag->placeholder()->alpha() == 0.0f;
                }))
                return true;
            frames();
        }
        return false;
    }
    // The window position of the middle of the view's first text block whose text is `word`.
    static std::optional<std::pair<int, int>> wordAt(UIHtmlView& view, const std::string& word) {
        std::vector<std::pair<std::weak_ptr<html::TextBlock>, std::shared_ptr<html::BlockRect>>> blocks;
        view.collectTextBlocks(blocks);
        for (const auto& [weak, rect] : blocks) {
            const auto block = weak.lock();
            if (!block || trimmed(block->blockText()) != word)
                continue;
            const auto at = view.mapToGlobal({rect->x() + rect->width() / 2, rect->y() + rect->height() / 2});
            return std::make_pair(static_cast<int>(at.x), static_cast<int>(at.y));
        }
        return std::nullopt;
    }
    void copyShortcut() {
        key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
        tap(SDL_SCANCODE_C, SDLK_c);
        key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
    }

    std::shared_ptr<MVMessageQueueImpl> m_bus = std::make_shared<MVMessageQueueImpl>("test");
    std::shared_ptr<void> m_linkHandler;
    std::vector<std::pair<std::string, bool>> m_opened;
};

TEST_F(HtmlViewProgramTest, TheDemoAt600And400MatchesItsReferences) {
    // Tall enough for the whole fragment at either width.
    ASSERT_TRUE(resizeWindow(kWidth, kDemoHeight));
    for (const auto& [width, name] :
         {std::pair{600.0f, "html_demo_600.png"}, std::pair{400.0f, "html_demo_400.png"}}) {
        SCOPED_TRACE(name);
        // No frame yet: a slow frame on a loaded machine could outlast the placeholder's fade.
        HtmlDemoScreen& demo = openDemo(width, 0);
        UIHtmlView* view = demo.view();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->document());
        ASSERT_EQ(view->document()->media().size(), 2u) << "the image and the video";
        const auto& poster = view->document()->media()[1];
        ASSERT_TRUE(poster->placeholder());
        EXPECT_GT(poster->placeholder()->alpha(), 0.0f) << "the video's placeholder shows at first";
        frames(2);
        EXPECT_FLOAT_EQ(view->getWidth(), width);
        EXPECT_FLOAT_EQ(view->getHeight(), view->document()->contentHeight());
        ASSERT_TRUE(settleMedia(*view)) << "the placeholders fade once the pack's images are there";
        EXPECT_TRUE(matchesReference(name, kPixelShareTolerance));
        closeScreens();
        frames(2);
    }
}

TEST_F(HtmlViewProgramTest, AnAllowedLinkPostsTheOpenCommandAndHostileLinksPostNothing) {
    HtmlDemoScreen& demo = openDemo(600.0f);
    UIHtmlView* view = demo.view();
    const auto trading = wordAt(*view, "trading");
    ASSERT_TRUE(trading);
    click(trading->first, trading->second);
    frames(2);
    EXPECT_EQ(m_opened, (std::vector<std::pair<std::string, bool>>{{"https://zurered.example/terms", true}}));

    const char* const hostile[] = {
        "javascript:alert(1)",
        "xhttp://evil.example/",
        "foohttp+x://evil.example/",
        "file:///etc/passwd",
        "data:text/html,hi",
        "ftp://files.example/",
        "https://",
        "deeplink:path",
        "https://evil.example/\ttab",
        "https://evil.example/\nline",
        "MAILTO:someone@example.com",
        "/etc/passwd",
    };
    std::string html;
    for (std::size_t i = 0; i < std::size(hostile); ++i)
        html += "<p><a href=\"" + std::string(hostile[i]) + "\">bad" + std::to_string(i) + "</a></p>";
    view->setHtml(html);
    frames(2);
    m_opened.clear();
    for (std::size_t i = 0; i < std::size(hostile); ++i) {
        const auto at = wordAt(*view, "bad" + std::to_string(i));
        ASSERT_TRUE(at) << hostile[i];
        frames(30); // not a double click of the last one
        click(at->first, at->second);
        frames(2);
        EXPECT_TRUE(m_opened.empty())
            << hostile[i] << " posted " << (m_opened.empty() ? "" : m_opened[0].first);
        m_opened.clear();
    }
}

TEST_F(HtmlViewProgramTest, DoubleAndTripleClicksThenTheCopyShortcutPutTheWordAndTheParagraphOnTheClipboard) {
    HtmlDemoScreen& demo = openDemo(600.0f);
    UIHtmlView* view = demo.view();
    const auto quiet = wordAt(*view, "quiet");
    ASSERT_TRUE(quiet);

    click(quiet->first, quiet->second);
    click(quiet->first, quiet->second);
    EXPECT_EQ(trimmed(view->selectedText().toUtf8()), "quiet");
    copyShortcut();
    EXPECT_EQ(trimmed(UIEnvironment::current().clipboardText()), "quiet");

    frames(40);
    click(quiet->first, quiet->second);
    click(quiet->first, quiet->second);
    click(quiet->first, quiet->second);
    copyShortcut();
    const std::string paragraph = trimmed(UIEnvironment::current().clipboardText());
    EXPECT_EQ(paragraph.rfind("Prices move on bold news, quiet data", 0), 0u) << paragraph;
    EXPECT_NE(paragraph.find("forecasts"), std::string::npos) << paragraph;
    EXPECT_EQ(paragraph.find("Market notes"), std::string::npos) << "only the paragraph: " << paragraph;
}

TEST_F(HtmlViewProgramTest, TheScreenSwitchOpensTheDemoInPlaceOfTheFirstScreen) {
    auto application = runProgram("html");
    EXPECT_EQ(application->firstScreen(), nullptr);
    ASSERT_NE(application->demoScreen(), nullptr);
    EXPECT_EQ(UIViewManager::instance().currentView(), application->demoScreen());
    frames(2);
    ASSERT_NE(application->demoScreen()->view(), nullptr);
    EXPECT_GT(application->demoScreen()->view()->getHeight(), 100.0f);
    application.reset();
}

TEST_F(HtmlViewProgramTest, ADroppedDocumentLeavesTheRegistryAtTheNextFrame) {
    HtmlDemoScreen& demo = openDemo(400.0f);
    const std::weak_ptr<html::Layout> first = demo.view()->document();
    demo.view()->setHtml("<p>another text</p>");
    const auto& layouts = html::LayoutRegistry::instance().layouts();
    EXPECT_NE(std::find(layouts.begin(), layouts.end(), first.lock()), layouts.end())
        << "still registered until the core's next frame";
    frames();
    EXPECT_TRUE(first.expired()) << "the core's frame ran the registry's update";
}

} // namespace
} // namespace F2
