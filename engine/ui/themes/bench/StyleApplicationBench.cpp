// Loading a style sheet of 2,000 rules and applying it to a tree of 5,000 elements, and restyling after one
// style-class change.
#include "engine/base/Logger.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/styles/CssValueParser.h"
#include "engine/ui/styles/RuleSet.h"
#include "engine/ui/styles/StyleSheet.h"
#include "engine/ui/styles/testing/BenchSheet.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <memory>
#include <vector>

using namespace F2;
using F2::ui::styles::StyleSheet;

namespace {

// The same shape as the selector benchmark's tree: groups of a panel with nine children carrying the
// sheet's classes and names, one of them disabled.
struct Tree {
    Tree() {
        root->setName("root");
        root->setStyleSheetPath("bench.css");
        made = 1;
        for (int group = 0; made < 5000; ++group) {
            auto* panel = new UIElement();
            panel->setClassesAttribute(fmt::format("panel_{} btn_{}", group * 8 + 2, group * 8));
            root->appendChild(panel);
            ++made;
            for (int i = 0; i < 9 && made < 5000; ++i, ++made) {
                auto* child = new UIElement();
                child->setNameString(fmt::format("name_{}", group * 8 + 6));
                child->setClassesAttribute(fmt::format("icon_{} composite_{}", group * 8 + 2, group * 8 + 4));
                if (i == 4)
                    child->setStyleStateFlag(StyleRecord::Disabled, true);
                panel->appendChild(child);
                elements.push_back(child);
            }
        }
    }
    ~Tree() {
        delete root;
        UIElement::deletePending();
    }
    UIElement* root = new UIElement();
    std::vector<UIElement*> elements;
    int made = 0;
};

void BM_LoadAndApplySheet(benchmark::State& state) {
    F2::setLogLevel(spdlog::level::off);
    ui::styles::installCssValueParser();
    Tree tree;
    for (auto _ : state) {
        StyleSheet store;
        store.loadFromData("bench.css", ui::styles::testing::benchSheetText());
        store.applyStyles(tree.root);
    }
    state.counters["elements"] = static_cast<double>(tree.made);
}
BENCHMARK(BM_LoadAndApplySheet)->Unit(benchmark::kMillisecond);

// One element's style classes change; the element is restyled (as its next drawing does), and the whole
// tree is restyled (as a view's restyle does).
void BM_RestyleAfterClassChange(benchmark::State& state) {
    F2::setLogLevel(spdlog::level::off);
    ui::styles::installCssValueParser();
    Tree tree;
    StyleSheet store;
    store.loadFromData("bench.css", ui::styles::testing::benchSheetText());
    store.applyStyles(tree.root);
    UIElement* changed = tree.elements[tree.elements.size() / 2];
    const bool wholeTree = state.range(0) != 0;
    bool on = false;
    for (auto _ : state) {
        on = !on;
        if (on)
            changed->addStyleClass("btn_8");
        else
            changed->removeStyleClass("btn_8");
        store.applyStyles(wholeTree ? tree.root : changed);
    }
    state.SetLabel(wholeTree ? "whole tree" : "changed element");
}
BENCHMARK(BM_RestyleAfterClassChange)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
