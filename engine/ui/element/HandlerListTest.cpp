#include "engine/ui/element/HandlerList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

class HandlerListTest : public ::testing::Test {
protected:
    F2::HandlerList::Handler recorder(std::string name, bool result = false) {
        return [this, name, result](F2::UIElement*, float, float) {
            m_calls.push_back(name);
            return result;
        };
    }
    bool invoke() { return m_list.invoke(nullptr, 1.0f, 2.0f); }

    F2::HandlerList m_list;
    std::vector<std::string> m_calls;
};

TEST_F(HandlerListTest, InvokeCallsEveryHandlerAndReportsWhetherAnyHandled) {
    EXPECT_FALSE(invoke());
    m_list.assign(1, recorder("a", false));
    m_list.assign(2, recorder("b", true));
    m_list.assign(3, recorder("c", false));
    EXPECT_TRUE(invoke());
    EXPECT_THAT(m_calls, ElementsAre("a", "b", "c"));
}

TEST_F(HandlerListTest, AssigningAnExistingKeyReplacesInPlaceAndAnEmptyHandlerRemoves) {
    m_list.assign(1, recorder("a"));
    m_list.assign(2, recorder("b"));
    m_list.set(recorder("default"));
    m_list.assign(1, recorder("a2"));
    m_list.assign(2, nullptr);
    m_list.remove(42);
    invoke();
    EXPECT_THAT(m_calls, ElementsAre("a2", "default"));
    EXPECT_TRUE(m_list.contains(F2::HandlerList::defaultKey));
}

TEST_F(HandlerListTest, ChangesDuringAnInvocationApplyFromTheNextOne) {
    m_list.assign(1, [this](F2::UIElement*, float, float) {
        m_calls.push_back("first");
        m_list.remove(2);
        m_list.assign(3, recorder("added"));
        m_list.assign(1, recorder("first replaced"));
        return false;
    });
    m_list.assign(2, recorder("removed"));
    invoke();
    EXPECT_THAT(m_calls, ElementsAre("first", "removed"));

    m_calls.clear();
    invoke();
    EXPECT_THAT(m_calls, ElementsAre("first replaced", "added"));
}

TEST_F(HandlerListTest, InvokeAllNeedsAHandlerAndEveryHandlerToAccept) {
    struct Case {
        std::vector<bool> results;
        bool all;
        bool any;
    };
    const Case cases[] = {
        {{}, false, false},           {{true}, true, true},           {{true, false}, false, true},
        {{false, true}, false, true}, {{false, false}, false, false},
    };
    for (const Case& c : cases) {
        F2::HandlerList list;
        for (std::size_t i = 0; i < c.results.size(); ++i) {
            const bool result = c.results[i];
            list.setKeyed(static_cast<int>(i), [result](F2::UIElement*, float, float) { return result; });
        }
        EXPECT_EQ(list.invokeAll(nullptr, 0.0f, 0.0f), c.all) << c.results.size();
        EXPECT_EQ(list.invokeAny(nullptr, 0.0f, 0.0f), c.any) << c.results.size();
    }
}

TEST_F(HandlerListTest, AHandlerRemovingItselfFinishesItsCallAndIsGoneAfterwards) {
    m_list.assign(F2::HandlerList::Entry(7, [this](F2::UIElement*, float, float) {
        m_list.remove(7);
        m_calls.push_back("once");
        return true;
    }));
    m_list.assign(8, recorder("stays"));
    EXPECT_TRUE(invoke());
    m_list = recorder("default");
    invoke();
    EXPECT_THAT(m_calls, ElementsAre("once", "stays", "stays", "default"));

    F2::HandlerList untouched;
    untouched.assign(3, nullptr);
    EXPECT_TRUE(untouched.empty());
}

TEST_F(HandlerListTest, PassesSenderAndPoint) {
    float seenX = 0, seenY = 0;
    m_list.set([&](F2::UIElement* sender, float x, float y) {
        seenX = x;
        seenY = y;
        return sender == nullptr;
    });
    EXPECT_TRUE(invoke());
    EXPECT_EQ(seenX, 1.0f);
    EXPECT_EQ(seenY, 2.0f);
}

} // namespace
