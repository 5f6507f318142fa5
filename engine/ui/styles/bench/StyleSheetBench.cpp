// Parsing and loading a style sheet of 2,000 rules, and matching it against a tree of 5,000 elements.
#include "engine/base/Logger.h"
#include "engine/ui/styles/KatanaParser.h"
#include "engine/ui/styles/RuleSet.h"
#include "engine/ui/styles/StyleSheet.h"
#include "engine/ui/styles/testing/BenchSheet.h"
#include "engine/ui/styles/testing/TestStyleElement.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <string>

using namespace F2::ui::styles;
using F2::ui::styles::testing::TestStyleElement;

namespace {

void BM_ParseSheet(benchmark::State& state) {
    const std::string& text = F2::ui::styles::testing::benchSheetText();
    for (auto _ : state) {
        katana_output* output = katana_parse_text(text.data(), text.size(), KatanaParserModeStylesheet);
        benchmark::DoNotOptimize(output);
        katana_release_output(output);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseSheet)->Unit(benchmark::kMillisecond);

// Parse, compile every selector and value, index the rules.
void BM_LoadSheet(benchmark::State& state) {
    F2::setLogLevel(spdlog::level::off);
    const std::string& text = F2::ui::styles::testing::benchSheetText();
    std::size_t rules = 0;
    for (auto _ : state) {
        StyleSheet store;
        RuleSet* sheet = store.loadFromData("bench.css", text);
        rules = sheet ? sheet->rules().size() : 0;
        benchmark::DoNotOptimize(sheet);
    }
    state.counters["rules"] = static_cast<double>(rules);
}
BENCHMARK(BM_LoadSheet)->Unit(benchmark::kMillisecond);

// Gathering every element's declarations from the loaded sheet over 5,000 elements (no element class yet,
// so nothing is applied).
void BM_MatchTree(benchmark::State& state) {
    F2::setLogLevel(spdlog::level::off);
    StyleSheet store;
    RuleSet* sheet = store.loadFromData("bench.css", F2::ui::styles::testing::benchSheetText());
    TestStyleElement root("panel", "root");
    int made = 1;
    for (int group = 0; made < 5000; ++group) {
        auto& panel = root.add("panel", "", fmt::format("panel_{} btn_{}", group * 8 + 2, group * 8));
        ++made;
        for (int i = 0; i < 9 && made < 5000; ++i, ++made) {
            auto& child = panel.add(i % 3 ? "button" : "panel", fmt::format("name_{}", group * 8 + 6),
                                    fmt::format("icon_{} composite_{}", group * 8 + 2, group * 8 + 4));
            if (i == 4)
                child.withState(F2::ui::styles::IStyleElement::Disabled);
        }
    }
    std::vector<TestStyleElement*> elements;
    root.collect(elements);
    for (auto _ : state) {
        StyleContext context;
        context.pushScope(sheet);
        std::size_t pairs = 0;
        for (TestStyleElement* element : elements) {
            DeclarationList list;
            context.matchElement(*element, list);
            pairs += list.pairs().size();
        }
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["elements"] = static_cast<double>(elements.size());
}
BENCHMARK(BM_MatchTree)->Unit(benchmark::kMillisecond);

} // namespace
