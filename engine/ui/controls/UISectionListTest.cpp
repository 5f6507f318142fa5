#include "engine/ui/controls/UISectionList.h"

#include "engine/ui/controls/UIDraggable.h"
#include "engine/ui/controls/testing/ScrollFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

// Three sections of 400 in a 300-high list, each with a 30-high header anchored at its top.
class UISectionListTest : public test::ScrollFixture {
protected:
    void SetUp() override {
        ScrollFixture::SetUp();
        list = new UISectionList();
        list->setSize(200.0f, 300.0f);
        list->setAttribute("scroll", "vertical");
        root->appendChild(list);
        for (int key = 0; key < 3; ++key) {
            auto* area = new UIElement();
            area->setWidthMode(SizeFill);
            area->setHeight(400.0f);
            auto* anchor = new UIElement();
            anchor->setWidthMode(SizeFill);
            area->appendChild(anchor);
            auto* header = new test::Swatch();
            header->setSize(200.0f, 30.0f);
            headers.push_back(header);
            list->addSection(key, area, header, anchor);
        }
        list->onSectionShown.assign(1, [this](UISectionList*, std::int32_t key, UIElement*) {
            return events.push_back("shown " + std::to_string(key)), true;
        });
        list->onSectionHidden.assign(1, [this](UISectionList*, std::int32_t key, UIElement*) {
            return events.push_back("hidden " + std::to_string(key)), true;
        });
        list->onHeaderPushed.assign(1, [this](UISectionList*, std::int32_t key, UIElement*, float overlap) {
            pushed.push_back({key, overlap});
            return true;
        });
        steps(3);
    }
    float top(int key) const { return headers[static_cast<std::size_t>(key)]->y(); }

    UISectionList* list = nullptr;
    std::vector<UIElement*> headers;
    std::vector<std::string> events;
    struct Push {
        std::int32_t key;
        float overlap;
    };
    std::vector<Push> pushed;
};

TEST_F(UISectionListTest, HeadersStickToTheTopAndArePushedUpByTheNext) {
    EXPECT_EQ(list->pagePlaceholder()->height(), 1200.0f) << "three sections; the last one fills the view";
    EXPECT_EQ(list->scrollableSize().y, 1200.0f);
    EXPECT_EQ(top(0), 0.0f);
    EXPECT_EQ(top(1), 400.0f);
    EXPECT_EQ(top(2), 800.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"shown 0"}));

    list->scrollTo({0.0f, 100.0f});
    EXPECT_EQ(top(0), 100.0f) << "scrolled past: at the top of the visible content";
    EXPECT_EQ(top(1), 400.0f);

    list->scrollTo({0.0f, 380.0f});
    EXPECT_EQ(events.back(), "shown 1");
    EXPECT_EQ(top(1), 400.0f);
    EXPECT_EQ(top(0), 370.0f) << "pushed up by the arriving header";
    ASSERT_FALSE(pushed.empty());
    EXPECT_EQ(pushed.back().key, 0);
    EXPECT_EQ(pushed.back().overlap, -10.0f);

    list->scrollTo({0.0f, 450.0f});
    EXPECT_EQ(top(1), 450.0f);
    EXPECT_EQ(events.back(), "hidden 0");
    list->scrollTo({0.0f, 460.0f});
    list->scrollTo({0.0f, 100.0f});
    EXPECT_EQ(events, (std::vector<std::string>{"shown 0", "shown 1", "hidden 0", "shown 0", "hidden 1"}))
        << "each change of visibility once";
    EXPECT_EQ(top(0), 100.0f);
}

TEST_F(UISectionListTest, ClearingKeepsTheStackUnderTheHeadersAndAnEmptyListFillsTheView) {
    list->clearContent();
    EXPECT_TRUE(list->sections().empty());
    UIDraggable* content = list->scrollable();
    ASSERT_EQ(content->childCount(), 3u);
    EXPECT_EQ(content->childAt(0), list->pagePlaceholder());
    EXPECT_EQ(content->childAt(1), list->stack());
    EXPECT_EQ(content->childAt(2), list->headerLayout());
    EXPECT_EQ(list->stack()->childCount(), 0u);
    EXPECT_EQ(list->headerLayout()->childCount(), 0u);
    list->requestLayout(true, true);
    steps(2);
    EXPECT_EQ(list->pagePlaceholder()->width(), 200.0f);
    EXPECT_EQ(list->pagePlaceholder()->height(), 300.0f);
    pushed.clear();
    events.clear();
    list->scrollTo({0.0f, 10.0f});
    EXPECT_TRUE(pushed.empty());
    EXPECT_TRUE(events.empty());
}

} // namespace
} // namespace F2
