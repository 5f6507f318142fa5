#include "engine/ui/html/Events.h"

#include "engine/ui/html/Event.h"
#include "engine/ui/html/TagBase.h"
#include "engine/ui/html/TagMedia.h"

#include <gtest/gtest.h>

namespace F2::html {
namespace {

TEST(Events, DeliversThePendingEventsInOrderWithThePointerTheyWereRaisedAt) {
    Events events;
    auto link = std::make_shared<TagBase>(TagType::A);
    link->setLink("https://example.org");
    link->setTypeString("https://base");
    std::vector<std::string> seen;
    const auto keep = events.signal().connect([&seen](Event* event) {
        seen.push_back(std::to_string(event->type()) + "@" + std::to_string(static_cast<int>(event->x())) +
                       ":" + event->link() + "|" + event->baseLink());
    });
    events.setPointer(3.0f, 4.0f);
    events.push(Event::Type::HoverIn, link);
    events.setPointer(5.0f, 6.0f);
    events.push(Event::Type::Click, link);
    EXPECT_TRUE(seen.empty()) << "nothing is delivered before dispatch";
    events.dispatch();
    EXPECT_EQ(seen, (std::vector<std::string>{"0@3:https://example.org|https://base",
                                              "2@5:https://example.org|https://base"}));
    EXPECT_TRUE(events.pending().empty());

    events.push(Event::Type::HoverOut, link);
    events.clear();
    events.dispatch();
    EXPECT_EQ(seen.size(), 2u) << "cleared events are never delivered";
}

TEST(Events, HandlersMayReplaceTheDocumentAndFindItsTagsGone) {
    Events events;
    auto tag = std::make_shared<TagBase>(TagType::A);
    std::vector<std::int32_t> types;
    const auto keep = events.signal().connect([&](Event* event) {
        types.push_back(event->tagType());
        tag.reset();
        events.clear();
    });
    events.push(Event::Type::Click, tag);
    events.push(Event::Type::Click, tag);
    events.dispatch();
    EXPECT_EQ(types, (std::vector<std::int32_t>{TagType::A, 0}))
        << "the second event still comes, without its tag";
}

TEST(Events, AMediaTagsLinkIsItsSource) {
    auto media = std::make_shared<TagMedia>(TagType::Img);
    media->setLink("ignored");
    const Event event(Event::Type::Click, 0.0f, 0.0f, media);
    EXPECT_EQ(event.link(), "");
    EXPECT_EQ(event.tagType(), TagType::Img);
}

} // namespace
} // namespace F2::html
