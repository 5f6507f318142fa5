// Frames of a tree view over 100,000 rows of four columns in a 1200 x 900 view: scrolled by 37 units a frame
// (the visible range moves, rows and cells come from the pools), and the whole row list rebuilt after a row
// is inserted. Counters: elements created per frame (0 in steady state) and rows bound per frame.
#include "engine/base/Logger.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/images/testing/HeadlessDevice.h"
#include "engine/renderer/text/testing/FontEnvironment.h"
#include "engine/ui/element/testing/TestUIEnvironment.h"
#include "engine/ui/models/ModelItemsTree.h"
#include "engine/ui/treeview/ViewItemsTree.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <memory>

namespace F2 {
namespace {

constexpr int kRows = 100'000;
constexpr int kColumns = 4;

struct Scene {
    renderer::testing::HeadlessDevice gpu;
    renderer::testing::FontEnvironment fonts;
    test::TestUIEnvironment environment;
    UIElement* root = nullptr;
    ViewItemsTree* tree = nullptr;
    std::shared_ptr<ModelItemsTree> model = std::make_shared<ModelItemsTree>();

    Scene() {
        setLogLevel(spdlog::level::warn);
        renderer::api::IDevice* device = gpu.device();
        if (!device)
            return;
        MVRenderer::setDeviceSource([device] { return device; });
        MVScreen::instance()->setSize(1600, 1000, 0, false);
        MVRenderer::instance()->setViewport(1600, 1000, true);
        model->insertRows(0, kRows);
        model->insertColumns(0, kColumns);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c)
                model->setData(model->index(r, c), ModelValue(fmt::format("{}.{}", r, c)), "display");
        }
        root = new UIElement();
        root->setSize(1600, 1000);
        tree = new ViewItemsTree();
        tree->setSize(1200, 900);
        tree->setAttribute("defaultRowHeight", "24");
        root->appendChild(tree);
        tree->setModel(model);
        // Every row measured once, as the first frames do 100 rows at a time.
        for (int i = 0; i < kRows / 100 + 2; ++i)
            frame();
    }
    ~Scene() {
        delete root;
        UIElement::deletePending();
        UIElement::deletePending();
        MVRenderer::releaseInstance();
        MVRenderer::setDeviceSource(nullptr);
    }
    void frame() {
        environment.advance(16);
        UIElement::updateTree(root);
        renderer::Canvas& canvas = *MVRenderer::instance()->canvas();
        canvas.beginFrame();
        root->render(canvas);
    }
};

Scene& scene() {
    static Scene* s = new Scene();
    return *s;
}

void BM_ScrollFrame(benchmark::State& state) {
    Scene& s = scene();
    if (!s.root) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    float top = 0.0f;
    int bound = 0;
    const std::uint64_t createdBefore = s.tree->defaultFactory()->createdCount();
    auto keep = s.tree->visibleRowsChanged.connect([&](int, int) { ++bound; });
    for (auto _ : state) {
        top += 37.0f;
        if (top > s.tree->contentSize().y)
            top = 0.0f;
        s.tree->setViewport({0.0f, top}, true);
        s.frame();
    }
    state.counters["created"] =
        benchmark::Counter(static_cast<double>(s.tree->defaultFactory()->createdCount() - createdBefore),
                           benchmark::Counter::kAvgIterations);
    state.counters["rangeChanges"] =
        benchmark::Counter(static_cast<double>(bound), benchmark::Counter::kAvgIterations);
    state.counters["rows"] = static_cast<double>(s.tree->rows().size());
}
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMicrosecond);

// A row inserted at the top: the next frame rebuilds the row list and binds the shown rows again.
void BM_RebuildAfterInsert(benchmark::State& state) {
    Scene& s = scene();
    if (!s.root) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    for (auto _ : state) {
        s.model->insertRows(0, 1);
        s.frame();
        state.PauseTiming();
        s.model->removeRows(0, 1);
        s.frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RebuildAfterInsert)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace F2
