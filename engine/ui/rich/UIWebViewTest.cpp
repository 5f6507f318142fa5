#include "engine/ui/rich/UIWebView.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/io/testing/TempDir.h"
#include "engine/text/Timer.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/rich/WebView.h"
#include "engine/ui/rich/testing/RichFixture.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace F2 {
namespace {

using core::webview::IWebView;
using core::webview::WebView;
using Argv = std::vector<std::string>;

TEST(WebViewTest, OnlyWebAddressesReachTheBrowserAndEachAsOneArgumentOfTheOpener) {
    std::vector<Argv> started;
    WebView browser([&](const Argv& argv) { return started.push_back(argv), true; });
    test::LogCapture log;
    const char* refused[] = {
        "javascript:alert(1)",
        "file:///etc/passwd",
        "ftp://example.com/x",
        "-h",
        "--help",
        "xdg-open",
        "data:text/html,<b>hi</b>",
        "http://",
        "https:///path",
        "http://exa mple.com",
        "https://x.example/\n",
        "mailto:someone@example.com",
        "example.com",
        "HTTP:/example.com",
        "https://x.example/\x7f",
    };
    for (const char* url : refused) {
        EXPECT_FALSE(browser.navigate(url)) << url;
        EXPECT_TRUE(log.hasError(std::string("refused to open '") + url)) << url;
    }
    EXPECT_FALSE(browser.navigate("")) << "nothing to show";
    EXPECT_TRUE(started.empty());

    const char* accepted[] = {
        "http://example.com",
        "HTTPS://Example.com/a?b=c#d",
        "https://x.example/?q=$(touch${IFS}/tmp/zr-pwned);a|b&c`id`'\"",
    };
    for (const char* url : accepted) {
        EXPECT_TRUE(browser.navigate(url)) << url;
        EXPECT_EQ(started.back(), (Argv{"xdg-open", url})) << "argv[0] is the opener, not a shell";
    }
    EXPECT_EQ(started.size(), 3u);

    log.clear();
    EXPECT_FALSE(browser.showHtml("<b>hello</b>"));
    EXPECT_TRUE(log.hasError("HTML text cannot be shown")) << "refused with a log line";
    EXPECT_EQ(started.size(), 3u);
}

// Writes an executable file.
void writeScript(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
    ::chmod(path.c_str(), 0755);
}

// PATH set to a folder of the test's for as long as it lives.
class PathScope {
public:
    explicit PathScope(const std::string& path)
        : m_saved(std::getenv("PATH") ? std::getenv("PATH") : "") {
        ::setenv("PATH", path.c_str(), 1);
    }
    ~PathScope() { ::setenv("PATH", m_saved.c_str(), 1); }

private:
    std::string m_saved;
};

TEST(WebViewTest, TheOpenerIsSpawnedWithTheAddressUntouchedAndSupportFollowsItsPresence) {
    test::TempDir dir;
    const std::filesystem::path bin = dir.path() / "bin";
    std::filesystem::create_directories(bin);
    const std::filesystem::path record = dir.path() / "argv.txt";
    const std::filesystem::path pwned = dir.path() / "pwned";
    {
        const PathScope path((dir.path() / "empty").string() + ":" + bin.string());
        EXPECT_FALSE(UIWebView::isSupported()) << "no opener on PATH";
    }
    // Records its argument count and each argument on a line of its own.
    writeScript(bin / "xdg-open",
                "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"" +
                    record.string() + ".part\"\nmv \"" + record.string() + ".part\" \"" + record.string() +
                    "\"\n");
    const std::string url =
        "https://x.example/?q=$(touch${IFS}" + pwned.string() + ");a|b&c=`touch${IFS}" + pwned.string() + "`";
    {
        const PathScope path(bin.string() + ":/usr/bin:/bin");
        EXPECT_TRUE(UIWebView::isSupported());
        WebView browser;
        ASSERT_TRUE(browser.navigate(url));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(record)) << "the fake opener did not run";
    std::stringstream recorded;
    recorded << std::ifstream(record).rdbuf();
    EXPECT_EQ(recorded.str(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(pwned)) << "no shell read the address";
}

// The system browser with its launches recorded, and the bounds and hiding the element asks of it.
class RecordingBrowser final : public IWebView {
public:
    explicit RecordingBrowser(std::vector<Argv>& started)
        : m_browser([&started](const Argv& argv) { return started.push_back(argv), true; }) {}
    bool init() override { return m_browser.init(); }
    bool close() override { return m_browser.close(); }
    bool setBounds(float x, float y, float width, float height) override {
        bounds.push_back({x, y, width, height});
        return m_browser.setBounds(x, y, width, height);
    }
    bool navigate(const std::string& url) override { return m_browser.navigate(url); }
    bool showHtml(const std::string& html) override { return m_browser.showHtml(html); }
    bool hide() override { return ++hidden, m_browser.hide(); }
    bool reload() override { return m_browser.reload(); }
    void setNavigationHandler(std::function<void(const std::string&)> handler) override {
        m_browser.setNavigationHandler(std::move(handler));
    }

    // x, y, width, height as sent.
    std::vector<std::array<float, 4>> bounds;
    int hidden = 0;

private:
    WebView m_browser;
};

// The automation tools' guided mode, in which no browser opens.
class GuidedEnvironment final : public UIEnvironment {
public:
    GuidedEnvironment() { UIEnvironment::setCurrent(this); }
    ~GuidedEnvironment() override { UIEnvironment::clearCurrent(this); }
    std::int64_t elapsedMs() override { return 0; }
    std::int64_t wallTicks() override { return 0; }
    std::int64_t frameDurationNs() override { return 0; }
    void postDelayed(std::function<void()>, std::int64_t) override {}
    void setClipboardText(const std::string&) override {}
    void setCursorId(int) override {}
    int cursorId() override { return 0; }
    void playSound(const std::string&) override {}
    bool isGuidedMode() override { return true; }
};

TEST(UIWebViewGuidedTest, InGuidedModeAddressesAreOnlyRememberedAsTheLastLink) {
    std::vector<Argv> started;
    core::webview::setWebViewFactory([&] { return std::make_unique<RecordingBrowser>(started); });
    {
        GuidedEnvironment guided;
        UIWebView view;
        view.setAttribute("url", "https://example.com/guided");
        EXPECT_EQ(UIWebView::lastLink(), "https://example.com/guided");
        EXPECT_TRUE(view.url().empty());
        view.onActivated();
        EXPECT_FALSE(view.isShown());
    }
    core::webview::setWebViewFactory(nullptr);
    EXPECT_TRUE(started.empty());
}

std::int64_t g_clockTicks = 0;

class UIWebViewTest : public test::RichFixture {
protected:
    void SetUp() override {
        RichFixture::SetUp();
        if (IsSkipped())
            return;
        core::webview::setWebViewFactory([this] {
            auto made = std::make_unique<RecordingBrowser>(started);
            recording = made.get();
            return made;
        });
        Timer::setClock([] { return g_clockTicks; });
    }
    void TearDown() override {
        core::webview::setWebViewFactory(nullptr);
        Timer::setClock(nullptr);
        RichFixture::TearDown();
    }
    // Frames of 16 ms; a drawn frame draws the tree, an undrawn one only runs the timers.
    void frames(int count, bool draw) {
        for (int i = 0; i < count; ++i) {
            g_clockTicks += 16 * 10'000;
            Timer::tick(2);
            if (draw)
                drawn();
            else
                env.advance(16);
        }
    }

    std::vector<Argv> started;
    RecordingBrowser* recording = nullptr;
};

TEST_F(UIWebViewTest, AnAddressOpensOnceHoweverOftenTheViewComesBack) {
    auto* view = build<UIWebView>("webview(wv) x=30; y=40; w=200; h=100; url=https://example.com/page; {}");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(view->getAttribute("url"), "https://example.com/page");
    EXPECT_TRUE(started.empty()) << "nothing before the first draw";
    frames(1, true);
    EXPECT_TRUE(view->isShown());
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (Argv{"xdg-open", "https://example.com/page"}));
    ASSERT_FALSE(recording->bounds.empty());
    EXPECT_EQ(recording->bounds.back(), (std::array<float, 4>{30, 40, 200, 100}));

    // Scrolled out of sight: about 300 ms later the watchdog hides the browser; drawn again, the view
    // activates again, and the browser already shows the page.
    view->hide();
    frames(30, false);
    EXPECT_FALSE(view->isShown());
    EXPECT_EQ(recording->hidden, 1);
    view->show();
    frames(1, true);
    EXPECT_TRUE(view->isShown());
    UIElement::notifyDeactivated(root);
    UIElement::notifyActivated(root);
    frames(2, true);
    EXPECT_EQ(started.size(), 1u) << "re-activation opens no other window";

    view->setUrl("https://example.com/page");
    frames(1, true);
    EXPECT_EQ(started.size(), 1u) << "the same address again";
    view->setAttribute("url", "https://example.com/other");
    frames(1, true);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1], (Argv{"xdg-open", "https://example.com/other"}));

    test::LogCapture log;
    view->setHtml("<p>text</p>");
    frames(1, true);
    EXPECT_TRUE(log.hasError("HTML text cannot be shown"));
    view->setUrl("file:///etc/passwd");
    frames(1, true);
    EXPECT_TRUE(log.hasError("refused to open 'file:///etc/passwd'"));
    EXPECT_EQ(started.size(), 2u);

    view->clear();
    std::vector<std::string> reported;
    view->setNavigationHandler([&](const std::string& url) { reported.push_back(url); });
    view->setUrl("https://example.com/other");
    frames(1, true);
    EXPECT_EQ(started.size(), 3u) << "after a clear the address is new again";
    EXPECT_TRUE(reported.empty()) << "reported on the main thread's next round, not from the draw";
    env.runDueTasks();
    EXPECT_EQ(reported, std::vector<std::string>{"https://example.com/other"});

    // A report still queued when the view goes finds it gone.
    view->setUrl("https://example.com/last");
    frames(1, true);
    view->deleteLater();
    UIElement::deletePending();
    env.runDueTasks();
    EXPECT_EQ(reported.size(), 1u);
}

TEST_F(UIWebViewTest, ASuppressedViewKeepsAZeroSizeAndStaysActive) {
    auto* view = build<UIWebView>("webview(wv) x=10; y=10; w=50; h=50; url=https://example.com; {}");
    ASSERT_NE(view, nullptr);
    frames(1, true);
    view->setSuppressed(true);
    EXPECT_EQ(recording->bounds.back(), (std::array<float, 4>{10, 10, 0, 0}));
    view->onDeactivated();
    EXPECT_TRUE(view->isShown());
    EXPECT_EQ(recording->hidden, 0);
    view->setSuppressed(false);
    EXPECT_EQ(recording->bounds.back(), (std::array<float, 4>{10, 10, 50, 50}));
    const std::size_t sent = recording->bounds.size();
    frames(1, true);
    EXPECT_EQ(recording->bounds.size(), sent) << "an unchanged rectangle is not sent again";
    view->refreshBounds();
    EXPECT_EQ(recording->bounds.size(), sent + 1);
    view->onDeactivated();
    EXPECT_FALSE(view->isShown());
    EXPECT_EQ(recording->hidden, 1);
}

} // namespace
} // namespace F2
