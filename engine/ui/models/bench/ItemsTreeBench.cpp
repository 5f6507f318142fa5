// The tree model under a view of 100,000 rows of three columns whose indexes have all been handed out: one
// row inserted and removed again at the top, and the lookups a view's rebuild makes for every row.
#include "engine/ui/models/ModelItemsTree.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kTreeRows = 100000;

F2::ModelItemsTree& issuedTree() {
    static F2::ModelItemsTree* tree = [] {
        auto* made = new F2::ModelItemsTree();
        made->insertRows(0, kTreeRows);
        made->insertColumns(0, 3);
        for (int r = 0; r < kTreeRows; ++r)
            for (int c = 0; c < 3; ++c)
                benchmark::DoNotOptimize(made->index(r, c));
        return made;
    }();
    return *tree;
}

void BM_TreeInsertRemoveRow(benchmark::State& state) {
    F2::ModelItemsTree& tree = issuedTree();
    for (auto _ : state) {
        tree.insertRows(0, 1);
        benchmark::DoNotOptimize(tree.index(0, 0));
        tree.removeRows(0, 1);
    }
}
BENCHMARK(BM_TreeInsertRemoveRow)->Unit(benchmark::kMicrosecond);

// What a view's rebuild asks of every row: its index and whether it has children.
void BM_TreeIndexAndRowCount(benchmark::State& state) {
    F2::ModelItemsTree& tree = issuedTree();
    for (auto _ : state) {
        int children = 0;
        for (int r = 0; r < kTreeRows; ++r)
            children += tree.rowCount(tree.index(r, 0));
        benchmark::DoNotOptimize(children);
    }
}
BENCHMARK(BM_TreeIndexAndRowCount)->Unit(benchmark::kMillisecond);

} // namespace
