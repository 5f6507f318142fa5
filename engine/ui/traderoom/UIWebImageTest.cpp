#include "engine/ui/traderoom/UIWebImage.h"

#include "engine/io/EmbeddedPack.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/images/AtlasManager.h"
#include "engine/renderer/images/testing/ImageServer.h"
#include "engine/renderer/shared/testing/FakeDevice.h"
#include "engine/text/Timer.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/controls/BasicWidgetTags.h"
#include "engine/ui/element/testing/TestUIEnvironment.h"
#include "engine/ui/rich/UIPreloader.h"
#include "engine/ui/traderoom/BlockWidgetTags.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace F2 {
namespace {

std::atomic<std::int64_t> g_ticks{0};

// A device without pixels whose textures take the atlas's pages.
class PagedDevice : public renderer::shared::testing::FakeDevice {
public:
    PagedDevice() { m_capabilities.maxTextureSize = 4096; }
};

// Web images over the demo platform's image files, through the request manager, the atlas manager on a
// device without pixels and the program's templates.
class WebImageElementTest : public renderer::testing::WebImageTest {
protected:
    void SetUp() override {
        WebImageTest::SetUp();
        Timer::setClock([] { return g_ticks.load(); });
        std::vector<std::pair<std::string, std::vector<std::uint8_t>>> entries;
        const auto& program = io::embeddedResourcePack();
        for (const std::string& name : program.entryNames()) {
            const auto bytes = program.entryBytes(name);
            entries.emplace_back(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        }
        m_context.setPack(entries);
        m_atlases = std::make_unique<renderer::AtlasManager>(&m_device);
        renderer::AtlasManager::setCurrent(m_atlases.get());
        registerBasicWidgets();
        registerBlockWidgets();
        m_root = new UIElement();
        m_savedScale = MVScreen::instance()->m_scale;
    }
    void TearDown() override {
        MVScreen::instance()->m_scale = m_savedScale;
        delete m_root;
        UIElement::deletePending();
        renderer::AtlasManager::clearCurrent(m_atlases.get());
        m_atlases.reset();
        Timer::setClock(nullptr);
        WebImageTest::TearDown();
    }
    UIWebImage* build(const std::string& attributes) {
        EXPECT_TRUE(
            UIBuilder::instance()->parser().buildFromText(m_root, "webimage() " + attributes + " {}"));
        return dynamic_cast<UIWebImage*>(m_root->lastChild());
    }
    std::string picture(const std::string& name, int w = 16, int h = 12) {
        renderer::testing::writeFile(m_dir.file(name),
                                     renderer::testing::encodePng(renderer::testing::gradient(w, h), w, h));
        return s_server->url(name);
    }
    bool run(const std::function<bool()>& done) { return m_context.runTasksUntil(done); }
    std::size_t loadFailures() const {
        std::size_t count = 0;
        for (const std::string& line : m_log.errors())
            count += line.rfind("Failed to load image async", 0) == 0 ? 1 : 0;
        return count;
    }
    void advance(std::int64_t ms) {
        g_ticks += ms * 10000;
        Timer::tick(0);
    }

    PagedDevice m_device;
    std::unique_ptr<renderer::AtlasManager> m_atlases;
    test::TestUIEnvironment m_env;
    UIElement* m_root = nullptr;
    float m_savedScale = 1.0f;
};

TEST_F(WebImageElementTest, TheIndicatorShowsWhileTheImageLoadsAndACachedImageAnswersAtOnce) {
    const std::string url = picture("avatar.png");
    MVScreen::instance()->m_scale = 2.0f;
    UIWebImage* image = build("isPreloader=true; url=" + url + "|64|48;");
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->loadingIndicator(), nullptr) << "bound from the template";
    EXPECT_EQ(image->url(), url);
    EXPECT_EQ(image->requestedWidth(), 64u);
    EXPECT_EQ(image->requestedHeight(), 48u);
    EXPECT_EQ(image->getAttribute("isPreloader"), "true");
    EXPECT_TRUE(image->loadingIndicator()->isVisible());
    const renderer::Sprite* sprite = image->backgroundSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->flags & renderer::Sprite::Loading);
    EXPECT_EQ(sprite->requestedWidth, 32) << "screen pixels at a scale of 2";
    EXPECT_EQ(sprite->requestedHeight, 24);
    int loaded = 0;
    image->onLoaded = [&] { ++loaded; };
    ASSERT_TRUE(run([&] { return loaded == 1; }));
    EXPECT_FALSE(image->loadingIndicator()->isVisible());
    EXPECT_FALSE(image->backgroundSprite()->flags & renderer::Sprite::Loading);

    UIWebImage* again = build("isPreloader=true;");
    int loadedAgain = 0;
    again->onLoaded = [&] { ++loadedAgain; };
    again->setUrlSized(url, 64, 48);
    EXPECT_EQ(loadedAgain, 1) << "a cached image answers before the call returns";
    EXPECT_FALSE(again->loadingIndicator()->isVisible());
    EXPECT_EQ(s_server->imageRequests("avatar.png"), 1u);
}

TEST_F(WebImageElementTest, AFailedImageShowsTheErrorPlaceholder) {
    UIWebImage* image = build("isPreloader=true; error_placeholder=rect;");
    int failed = 0;
    image->onLoadFailed = [&] { ++failed; };
    image->onLoaded = [] { ADD_FAILURE() << "nothing to load"; };
    image->setUrl(s_server->url("missing.png"));
    EXPECT_TRUE(image->loadingIndicator()->isVisible());
    // The atlas tries an answered failure five times more before it gives up.
    for (std::size_t attempt = 1; attempt <= 6; ++attempt) {
        ASSERT_TRUE(run([&] { return loadFailures() == attempt; })) << attempt;
        advance(renderer::AtlasManager::kRetryDelayMs);
    }
    ASSERT_TRUE(run([&] { return failed == 1; }));
    EXPECT_EQ(image->backgroundName(), "rect");
    EXPECT_EQ(image->backgroundSprite(), m_atlases->getImage("rect"));
    EXPECT_FALSE(image->loadingIndicator()->isVisible());
}

TEST_F(WebImageElementTest, UrlAttributeTextsAndDeferredLoading) {
    const std::string url = picture("flag.png");
    UIWebImage* twoParts = build("url=" + url + "|64;");
    EXPECT_EQ(twoParts->url(), url);
    EXPECT_EQ(twoParts->requestedWidth(), 0u);
    EXPECT_EQ(twoParts->requestedHeight(), 0u);
    EXPECT_TRUE(twoParts->setAttribute("url", ""));
    EXPECT_EQ(twoParts->getAttribute("url"), url) << "an empty text is ignored";
    UIWebImage* badSize = build("url=" + url + "|x|48;");
    EXPECT_EQ(badSize->requestedWidth(), 0u);
    EXPECT_EQ(badSize->requestedHeight(), 48u);

    const std::string later = picture("later.png");
    UIWebImage* deferred = build("w=20; h=20;");
    deferred->deferLoading();
    deferred->setUrl(later);
    EXPECT_EQ(deferred->backgroundSprite(), nullptr) << "nothing asked before it is drawn";
    renderer::api::TextureDescription desc;
    desc.width = 4;
    desc.height = 4;
    renderer::api::ITexture2D* texture = m_device.createTexture2D(desc);
    {
        renderer::Canvas canvas(&m_device, texture, 64, 64, 1.0f);
        canvas.beginFrame();
        deferred->drawContent(canvas);
        deferred->drawContent(canvas);
    }
    m_device.releaseTexture(texture);
    EXPECT_FALSE(deferred->loadsOnFirstDraw());
    EXPECT_NE(deferred->backgroundSprite(), nullptr);
    ASSERT_TRUE(run([&] { return !(deferred->backgroundSprite()->flags & renderer::Sprite::Loading); }));
    EXPECT_EQ(s_server->imageRequests("later.png"), 1u);
}

TEST_F(WebImageElementTest, AnImageDestroyedBeforeItsPictureArrivesIsNotTouched) {
    const std::string url = picture("late.png");
    UIWebImage* image = build("isPreloader=true;");
    bool called = false;
    image->onLoaded = [&] { called = true; };
    image->setUrl(url);
    image->deleteLater();
    UIElement::deletePending();
    UIWebImage* other = build("");
    bool otherLoaded = false;
    other->onLoaded = [&] { otherLoaded = true; };
    other->setUrl(url);
    ASSERT_TRUE(run([&] { return otherLoaded; }));
    EXPECT_FALSE(called);
}

TEST_F(WebImageElementTest, ACloneKeepsTheIndicatorButNotTheRequest) {
    UIWebImage* image = build("isPreloader=true; error_placeholder=rect; w=40; h=30;");
    image->setUrl(picture("clone.png"));
    bool loaded = false;
    image->onLoaded = [&loaded] { loaded = true; };
    std::unique_ptr<UIElement> copy(image->clone());
    auto* cloned = dynamic_cast<UIWebImage*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_TRUE(cloned->isPreloader());
    ASSERT_NE(cloned->loadingIndicator(), nullptr);
    EXPECT_NE(cloned->loadingIndicator(), image->loadingIndicator()) << "its own part";
    EXPECT_EQ(cloned->url(), "");
    EXPECT_EQ(cloned->errorPlaceholder(), "");
    EXPECT_FALSE(cloned->onLoaded);
    EXPECT_FLOAT_EQ(cloned->getWidth(), 40.0f);
    // The original's request ends before the test does, so no transfer outlives the request manager.
    EXPECT_TRUE(run([&loaded] { return loaded; }));
}

TEST(FitToCover, TheElementCoversTheBoxWithTheImagesAspectRatio) {
    const struct {
        float boxW, boxH, imageW, imageH, width, height;
    } cases[] = {
        {100, 100, 200, 100, 200, 100}, // wider: the height fits, the width overflows
        {100, 100, 100, 400, 100, 400}, // taller
        {100, 50, 300, 150, 100, 50},   // same ratio
    };
    for (const auto& c : cases) {
        UIElement element;
        element.setSize(1.0f, 1.0f);
        fitToCover(element, c.boxW, c.boxH, c.imageW, c.imageH);
        EXPECT_FLOAT_EQ(element.getWidth(), c.width);
        EXPECT_FLOAT_EQ(element.getHeight(), c.height);
    }
    UIElement untouched;
    untouched.setSize(5.0f, 6.0f);
    fitToCover(untouched, 100, 100, 0, 50);
    EXPECT_FLOAT_EQ(untouched.getWidth(), 5.0f);
}

} // namespace
} // namespace F2
