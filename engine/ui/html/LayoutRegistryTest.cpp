#include "engine/ui/html/LayoutRegistry.h"

#include "engine/base/AppContext.h"
#include "engine/base/FrameCallback.h"
#include "engine/ui/html/BlockRect.h"
#include "engine/ui/html/ContentMedia.h"
#include "engine/ui/html/ContentMediaCache.h"
#include "engine/ui/html/TagMedia.h"
#include "engine/ui/html/testing/MediaFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace F2::html {
namespace {

bool registered(const std::shared_ptr<Layout>& document) {
    const auto& layouts = LayoutRegistry::instance().layouts();
    return std::find(layouts.begin(), layouts.end(), document) != layouts.end();
}

// A core as the registry sees it: it takes frame callbacks and runs them when the test says a frame passed.
class FrameContext final : public AppContext {
public:
    void frame() {
        for (const auto& callback : callbacks)
            callback->run();
    }
    std::vector<std::unique_ptr<FrameCallback>> callbacks;

protected:
    ResourceManager* contextResources() override { return nullptr; }
    MVMessageQueueImpl* contextMessageQueue() override { return nullptr; }
    bool contextAddFrameCallback(std::unique_ptr<FrameCallback>& callback) override {
        callbacks.push_back(std::move(callback));
        return true;
    }
};

class LayoutRegistryTest : public testing::MediaFixture {};

TEST_F(LayoutRegistryTest, TheFirstDocumentOfACoreHooksTheUpdateIntoItsFrames) {
    FrameContext core;
    AppContext::setCurrent(&core);
    auto first = build("<p>one</p>");
    build("<p>two</p>");
    ASSERT_EQ(core.callbacks.size(), 1u) << "one callback per core";
    const std::weak_ptr<Layout> dropped = first;
    first.reset();
    m_documents.erase(m_documents.begin());
    EXPECT_FALSE(dropped.expired()) << "the registry holds it until the next frame";
    core.frame();
    EXPECT_TRUE(dropped.expired());

    // The core went with its callbacks; the next one gets a callback of its own.
    core.callbacks.clear();
    FrameContext later;
    AppContext::setCurrent(&later);
    build("<p>three</p>");
    EXPECT_EQ(later.callbacks.size(), 1u);
    AppContext::setCurrent(&m_context);
}

TEST_F(LayoutRegistryTest, UnreferencedDocumentsAndTheirContentsGoAtTheNextUpdate) {
    auto document = build("<img src=\"wide\"><img src=\"icon\">");
    ASSERT_EQ(ContentMediaCache::instance().size(), 2u);
    LayoutRegistry::instance().update();
    EXPECT_TRUE(registered(document)) << "the view still holds it";
    EXPECT_EQ(ContentMediaCache::instance().size(), 2u);

    const std::weak_ptr<Layout> dropped = document;
    document.reset();
    m_documents.clear();
    EXPECT_EQ(ContentMediaCache::instance().size(), 2u) << "kept until the frame's update";
    LayoutRegistry::instance().update();
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(ContentMediaCache::instance().size(), 0u);
}

TEST_F(LayoutRegistryTest, ADocumentWhoseVideoArrivedIsLaidOutAgainAtTheNextUpdate) {
    const std::string source = "https://media.example.com/clip.webm";
    m_players.open(source);
    const auto document = build("<p>x</p><video src=\"" + source + "\" autoplay></video>");
    document->layout(600.0f, -14.0f);
    TagMedia& video = firstMedia(*document);
    const float before = video.rect()->height();
    ASSERT_TRUE(runUntil([&] {
        const ContentMedia* content = video.currentContent();
        return content && content->state() == ContentState::Loaded;
    }));
    ASSERT_FALSE(ContentMediaCache::instance().changed().empty()) << "the content reported its change";
    EXPECT_FLOAT_EQ(video.rect()->height(), before) << "not laid out before the frame's update";

    LayoutRegistry::instance().update();
    EXPECT_FLOAT_EQ(video.rect()->height(), 180.0f) << "laid out again at the video's size";
    EXPECT_TRUE(ContentMediaCache::instance().changed().empty());
}

} // namespace
} // namespace F2::html
