#include "engine/ui/traderoom/TimerToOpenPlaceholder.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/ui/layout/ElementClassRegistry.h"
#include "engine/ui/traderoom/UITimer.h"
#include "engine/ui/traderoom/testing/InputsFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <typeindex>

namespace F2 {
namespace {

using TimerToOpenTest = test::InputsFixture;

TEST_F(TimerToOpenTest, TheTagBuildsACompletePlaceholderThatSaysSoAndEveryOneAnswersTheTag) {
    test::LogCapture log;
    auto* fromMarkup = buildAs<TimerToOpenPlaceholder>("timer_to_open_active_on_plot(opening) {}");
    ASSERT_NE(fromMarkup, nullptr);
    ASSERT_NE(fromMarkup->countdown(), nullptr) << "built from its template";
    EXPECT_NE(fromMarkup->countdown()->bText, nullptr);
    EXPECT_TRUE(log.hasWarning("placeholder"));

    std::unique_ptr<TimerToOpenPlaceholder> direct(new TimerToOpenPlaceholder());
    EXPECT_EQ(direct->typeName().view(), "timer_to_open_active_on_plot");
    UIElement plain;
    EXPECT_EQ(plain.typeName().view(), "panel");

    ElementClassRegistry& registry = ElementClassRegistry::instance();
    const ElementClassInfo* byTag = registry.find("timer_to_open_active_on_plot");
    ASSERT_NE(byTag, nullptr);
    EXPECT_EQ(byTag, registry.find(std::type_index(typeid(TimerToOpenPlaceholder))));
    const std::int32_t references = byTag->name.entry() ? byTag->name.entry()->count : -1;
    registerTimerToOpenClass("timer_to_open_active_on_plot");
    EXPECT_EQ(registry.find("timer_to_open_active_on_plot"), byTag);
    EXPECT_EQ(byTag->name.entry() ? byTag->name.entry()->count : -1, references);
}

} // namespace
} // namespace F2
