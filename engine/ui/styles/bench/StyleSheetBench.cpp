// Parsing and loading a style sheet of 2,000 rules, and matching it against a tree of 5,000 elements.
#include "engine/base/Logger.h"
#include "engine/ui/styles/KatanaParser.h"
#include "engine/ui/styles/RuleSet.h"
#include "engine/ui/styles/StyleSheet.h"
#include "engine/ui/styles/testing/TestStyleElement.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <string>

using namespace F2::ui::styles;
using F2::ui::styles::testing::TestStyleElement;

namespace {

constexpr int ruleCount = 2000;

// A sheet shaped like the pack's: variables, class rules with state variants, descendant and child chains,
// included rules, functions and a media block, 2,000 rules in all.
const std::string& sheetText() {
    static const std::string text = [] {
        std::string sheet = ":root {";
        for (int i = 0; i < 100; ++i)
            sheet += fmt::format(" surface_{}_default: #{:06x};", i, i * 2654435 % 0xffffff);
        sheet += " }\n";
        int rules = 1;
        for (int i = 0; rules < ruleCount; ++i) {
            switch (i % 8) {
            case 0:
                sheet += fmt::format(".btn_{} {{ bg: 'btn_hollow 9patch:16,16,16,16 scale:2x'; alpha: 1.0; "
                                     "color: var(surface_{}_default); margin: 3,0,3,0; }}\n",
                                     i, i % 100);
                break;
            case 1:
                sheet += fmt::format(".btn_{}:hover {{ alpha: 0.7; cursor: pointer; }}\n", i - 1);
                break;
            case 2:
                sheet += fmt::format(".panel_{} button:disabled + panel > .icon_{} {{ alpha: 0.5; "
                                     "transition: alpha 20ms, angle 50ms; }}\n",
                                     i, i);
                break;
            case 3:
                sheet += fmt::format("ViewItemsTree > view_tree_row:nth-child(2n+1).row_{} {{ "
                                     "bg: linear-gradient(to bottom, #ff0000ff, #000000ff); }}\n",
                                     i);
                break;
            case 4:
                sheet += fmt::format(".composite_{} {{ includeRule: '.btn_{}'; fontScale: -13; "
                                     "expanded: cat(var(surface_{}_default), '0C'); }}\n",
                                     i, i - 4, i % 100);
                break;
            case 5:
                sheet += fmt::format("@media (theme: white) {{ .btn_{} {{ alpha: 0.9; }} }}\n", i - 5);
                break;
            case 6:
                sheet += fmt::format("#name_{}:focus, .alias_{} {{ w: fill; h: 64; x: center; }}\n", i, i);
                ++rules;
                break;
            case 7:
                sheet += fmt::format(
                    "panel.tagged_{} {{ selected_outline: pen(rgba(255, 255, 255, 0.5), 2px); }}\n", i);
                break;
            }
            ++rules;
        }
        return sheet;
    }();
    return text;
}

void BM_ParseSheet(benchmark::State& state) {
    const std::string& text = sheetText();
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
    const std::string& text = sheetText();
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
    RuleSet* sheet = store.loadFromData("bench.css", sheetText());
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
