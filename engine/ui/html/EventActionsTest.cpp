#include "engine/base/AppContext.h"
#include "engine/base/CommandOpenLink.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/ui/html/Event.h"
#include "engine/ui/html/Events.h"
#include "engine/ui/html/TagBase.h"
#include "engine/ui/html/TagText.h"
#include "engine/ui/html/testing/DocumentFixture.h"
#include "engine/ui/html/testing/LinkCases.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace F2::html {
namespace {

using Posted = std::vector<std::pair<std::string, bool>>;

// The process's core as the engine reaches it: a bus with an open-link handler that records what it gets.
class BusContext : public AppContext {
public:
    BusContext() {
        m_handler = bus.subscribe<CommandOpenLink>(
            [this](const std::string& link, bool newWindow) { posted.emplace_back(link, newWindow); });
        AppContext::setCurrent(this);
    }
    ~BusContext() override { AppContext::clearCurrent(this); }

    MVMessageQueueImpl bus;
    Posted posted;

protected:
    ResourceManager* contextResources() override { return nullptr; }
    MVMessageQueueImpl* contextMessageQueue() override { return &bus; }

private:
    std::shared_ptr<MVMessageHandlerImpl<CommandOpenLink>> m_handler;
};

class EventActionsTest : public testing::DocumentFixture {
protected:
    // What the default action of a click on a tag of the type with that link and base link posts.
    Posted clickOn(std::int32_t tagType, std::string_view link, std::string_view base = {}) {
        auto tag = std::make_shared<TagBase>(tagType);
        tag->setLink(std::string(link));
        tag->setTypeString(std::string(base));
        m_context.posted.clear();
        Event(Event::Type::Click, 1.0f, 2.0f, tag).performDefaultAction();
        return m_context.posted;
    }

    BusContext m_context;
};

TEST_F(EventActionsTest, AClickOnALinkPostsOnlyAllowedLinksInANewWindow) {
    for (const auto& c : testing::kLinkCases) {
        const Posted expected = c.opened.empty() ? Posted{} : Posted{{std::string(c.opened), true}};
        EXPECT_EQ(clickOn(TagType::A, c.text), expected) << '"' << std::string(c.text) << '"';
    }
}

TEST_F(EventActionsTest, ARelativeLinkIsJoinedWithASupportedBaseLink) {
    const struct {
        std::string_view link;
        std::string_view base;
        std::string_view opened;
    } cases[] = {
        {"news/1", "https://example.com", "https://example.com/news/1"},
        {"/news/1", "https://example.com/", "https://example.com//news/1"},
        {"", "https://example.com/help", "https://example.com/help"},
        {"deeplink:path", "zurered://app", "zurered://app/deeplink:path"},
        {"mailto:a@example.com", "https://example.com", "https://example.com/mailto:a@example.com"},
        {"deeplink:path", "", ""},
        {"ftp://example.com/f", "", ""},
        {"ftp://example.com/f", "ftp://example.com", ""},
        {"news", "xhttp://example.com", ""},
        // The relative part comes from the text: the joined link is checked as a whole.
        {"news\n1", "https://example.com", ""},
    };
    for (const auto& c : cases) {
        const Posted expected = c.opened.empty() ? Posted{} : Posted{{std::string(c.opened), true}};
        EXPECT_EQ(clickOn(TagType::A, c.link, c.base), expected)
            << '"' << std::string(c.link) << "\" on \"" << std::string(c.base) << '"';
    }
}

TEST_F(EventActionsTest, MailLinksWithAQueryHaveTheirBlanksEscaped) {
    EXPECT_EQ(clickOn(TagType::A, "mailto:a@example.com?subject=Hello there&body=a b"),
              (Posted{{"mailto:a@example.com?subject=Hello%20there&body=a%20b", true}}));
    EXPECT_EQ(clickOn(TagType::A, "mailto:a b@example.com"), (Posted{{"mailto:a b@example.com", true}}));
}

TEST_F(EventActionsTest, OnlyLinksOfLiveATagsArePostedAndOnlyToABus) {
    EXPECT_TRUE(clickOn(TagType::Span, "https://example.com").empty());
    EXPECT_TRUE(clickOn(TagType::Img, "https://example.com").empty());

    auto tag = std::make_shared<TagBase>(TagType::A);
    tag->setLink("https://example.com");
    tag->setTypeString("https://base.example.com");
    const Event event(Event::Type::Click, 0.0f, 0.0f, tag);
    EXPECT_TRUE(event.isOpenableLink());
    tag.reset();
    EXPECT_EQ(event.tag(), nullptr);
    EXPECT_EQ(event.tagType(), 0);
    EXPECT_EQ(event.link(), "");
    EXPECT_EQ(event.baseLink(), "");
    EXPECT_FALSE(event.isOpenableLink());
    event.performDefaultAction();
    EXPECT_TRUE(m_context.posted.empty());

    AppContext::clearCurrent(&m_context);
    EXPECT_TRUE(clickOn(TagType::A, "https://example.com").empty()) << "without a bus nothing happens";
}

TEST_F(EventActionsTest, AClickOnLinkTextRaisesClickInnermostFirstAndTheLinksHandlerOpensIt) {
    m_params.baseLinks[TagType::A] = "https://base.example.com";
    const auto document = build("<p>Go <a href=\"https://example.com/x?a=b\">there</a></p>");
    ASSERT_TRUE(document);
    TagBase* link = find(*document->root(), TagType::A);
    ASSERT_TRUE(link);
    TagBase* text = tags(*link).at(0);
    ASSERT_EQ(text->tagType(), TagType::Text);

    std::vector<std::int32_t> clicked;
    const auto connection = m_events->signal().connect([&clicked](Event* event) {
        EXPECT_EQ(event->type(), Event::Type::Click);
        EXPECT_EQ(event->x(), 12.0f);
        EXPECT_EQ(event->y(), 5.0f);
        clicked.push_back(event->tagType());
        event->performDefaultAction();
    });
    document->setHovered(text);
    EXPECT_TRUE(document->click(12.0f, 5.0f, 0));
    EXPECT_EQ(clicked, (std::vector<std::int32_t>{TagType::Text, TagType::A, TagType::P, TagType::Root}));
    EXPECT_EQ(m_context.posted, (Posted{{"https://example.com/x?a=b", true}}))
        << "an openable link is posted unchanged";

    clicked.clear();
    document->setHovered(nullptr);
    EXPECT_FALSE(document->click(12.0f, 5.0f, 0));
    EXPECT_TRUE(clicked.empty()) << "a press with no hovered tag raises nothing";
}

} // namespace
} // namespace F2::html
