// The per-frame update of 1,000 countdowns as a list of deals shows them: one frame's update pass over the
// tree, the clock moving one second every 60 frames (a 60 Hz display). Three templates: day, hour, minute and
// second blocks with labels (13 elements a countdown), the ring with its text (3), the compact text alone
// (2). The drawing is not timed here.
#include "engine/base/Logger.h"
#include "engine/io/testing/PackContext.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/controls/BasicWidgetTags.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/TestUIEnvironment.h"
#include "engine/ui/styles/CssValueParser.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/traderoom/TradeRoomWidgetTags.h"
#include "engine/ui/traderoom/UITimer.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace F2 {
namespace {

constexpr int kTimers = 1000;
constexpr int kFramesPerSecond = 60;
constexpr std::int64_t kStart = 4102444800; // 2100-01-01
const char* const kTemplates[] = {"timer_center", "timer", "timer_text_only"};

void BM_CountdownFrameUpdate(benchmark::State& state) {
    setLogLevel(spdlog::level::warn);
    test::PackContext pack;
    AppContext::setCurrent(&pack);
    test::TestUIEnvironment env;
    ui::styles::installCssValueParser();
    registerBasicWidgets();
    registerTradeRoomWidgets();
    UIBuilder::instance()->loadAttributeBundlesFile();
    ThemeManager::instance()->setTheme("black");

    auto root = std::make_unique<UIElement>();
    root->setSize(800.0f, 600.0f);
    std::int64_t now = kStart;
    std::string markup;
    for (int i = 0; i < kTimers; ++i)
        markup += std::string("timer() template=") + kTemplates[state.range(0)] + "; {}\n";
    UIBuilder::instance()->parser().buildFromText(root.get(), markup);
    std::vector<UITimer*> timers;
    for (UIElement* child : root->childList()) {
        auto* timer = dynamic_cast<UITimer*>(child);
        if (!timer) {
            state.SkipWithError("the countdowns were not built");
            return;
        }
        timer->clock = [&now] { return now; };
        timer->startTime = kStart;
        timer->finishTime = kStart + 86400 + (std::int64_t(timers.size()) * 37) % 86400;
        timers.push_back(timer);
    }
    int frame = 0;
    for (auto _ : state) {
        if (++frame % kFramesPerSecond == 0)
            ++now;
        env.advance(16);
        UIElement::updateTree(root.get());
    }
    state.SetLabel(kTemplates[state.range(0)]);
    benchmark::DoNotOptimize(timers.front()->bSeconds);
    root.reset();
    UIElement::deletePending();
}
BENCHMARK(BM_CountdownFrameUpdate)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace F2
