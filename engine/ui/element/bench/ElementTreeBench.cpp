// One frame's layout and draw pass of a 5,050-element tree (50 panels of 20 rows of 4 text cells, arranged by
// stacks and flowing rows), once with one property changed before the frame and once with nothing changed.
// The frame decides as the frame renderer does whether to draw at all; BM_FrameRedrawnInFull draws the
// unchanged tree all the same, which is what an unchanged frame costs wherever the last one cannot be shown
// again.
#include "engine/base/Logger.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/images/testing/HeadlessDevice.h"
#include "engine/renderer/text/testing/FontEnvironment.h"
#include "engine/text/UString.h"
#include "engine/ui/element/RedrawTracker.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/TestUIEnvironment.h"
#include "engine/ui/element/testing/TextCell.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <memory>

namespace F2 {
namespace {

using test::TextCell;

struct Scene {
    renderer::testing::HeadlessDevice gpu;
    renderer::testing::FontEnvironment fonts;
    test::TestUIEnvironment environment;
    UIElement* root = nullptr;
    std::vector<UIElement*> cells;
    std::size_t elements = 0;
    RedrawTracker redraw;
    std::uint64_t drawn = 0;

    Scene() {
        setLogLevel(spdlog::level::warn);
        renderer::api::IDevice* device = gpu.device();
        if (!device)
            return;
        MVRenderer::setDeviceSource([device] { return device; });
        MVScreen::instance()->setSize(1600, 1000, 0, false);
        MVRenderer::instance()->setViewport(1600, 1000, true);
        UIElement::registerTrackedDrawing<TextCell>();
        root = new UIElement();
        root->setSize(1600, 1000);
        root->setContentAlign(ContentFloatLeft);
        ++elements;
        for (int p = 0; p < 50; ++p) {
            auto* panel = new UIElement();
            panel->setWidth(300);
            panel->setHeightMode(SizeAuto);
            panel->setContentAlign(ContentStackVertical);
            panel->setMargin(4);
            root->appendChild(panel);
            ++elements;
            for (int r = 0; r < 20; ++r) {
                auto* row = new UIElement();
                row->setWidthMode(SizeFill);
                row->setHeight(18);
                row->setContentAlign(ContentStackHorizontal);
                panel->appendChild(row);
                ++elements;
                for (int c = 0; c < 4; ++c) {
                    auto* cell = new TextCell();
                    cell->setWidthMode(SizeText);
                    cell->setHeight(18);
                    cell->setMarginRight(6);
                    cell->setFontScale(-12.0f);
                    cell->setText(UString::fromUtf8(fmt::format("{}.{:02}", p * 80 + r * 4 + c, c * 7)));
                    row->appendChild(cell);
                    cells.push_back(cell);
                    ++elements;
                }
            }
        }
    }
    ~Scene() {
        delete root;
        UIElement::deletePending();
        MVRenderer::releaseInstance();
        MVRenderer::setDeviceSource(nullptr);
    }

    void frame(bool full = false) {
        if (full)
            redraw.invalidate();
        if (!redraw.needsRedraw())
            return;
        renderer::Canvas& canvas = *MVRenderer::instance()->canvas();
        redraw.beginDraw();
        canvas.beginFrame();
        root->render(canvas);
        redraw.endDraw(canvas);
        ++drawn;
    }
};

Scene& scene() {
    static Scene* s = new Scene();
    return *s;
}

// Lays out what is dirty, where drawing would find it.
void layOutDirty(UIElement* element) {
    if (element->layoutDirty()) {
        element->updateLayout();
        return;
    }
    for (UIElement* child : element->childList())
        layOutDirty(child);
}

// A price cell's text changes, as quotes do; its stacks and the flowing root are laid out again.
void changeOneCell(Scene& s, std::size_t i) {
    UIElement* cell = s.cells[(i * 977) % s.cells.size()];
    cell->setText(UString::fromUtf8(fmt::format("{}.{:02}", 1000 + (i / 100) % 9000, i % 100)));
}

enum class Pass { Frame, FullFrame, Layout };

template <bool Change, Pass P> void runFrames(benchmark::State& state) {
    Scene& s = scene();
    if (!s.root) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    s.frame(true);
    // Runs and repetitions go on counting, so that no text is set twice in a row.
    static std::size_t i = 0;
    std::uint64_t passes = 0;
    const std::uint64_t drawnBefore = s.drawn;
    for (auto _ : state) {
        if (Change)
            changeOneCell(s, i++);
        UIElement::layoutPassCounter() = 0;
        if (P == Pass::Layout)
            layOutDirty(s.root);
        else
            s.frame(P == Pass::FullFrame);
        passes += UIElement::layoutPassCounter();
    }
    state.counters["elements"] = static_cast<double>(s.elements);
    state.counters["layoutPasses"] =
        benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kAvgIterations);
    if (P != Pass::Layout)
        state.counters["drawn"] = benchmark::Counter(static_cast<double>(s.drawn - drawnBefore),
                                                     benchmark::Counter::kAvgIterations);
}

// The frame's pass: the tree drawn on the canvas, laid out on the way where it is dirty.
void BM_FrameWithOneChange(benchmark::State& state) {
    runFrames<true, Pass::Frame>(state);
}
BENCHMARK(BM_FrameWithOneChange)->Unit(benchmark::kMicrosecond);

void BM_FrameWithNothingChanged(benchmark::State& state) {
    runFrames<false, Pass::Frame>(state);
}
BENCHMARK(BM_FrameWithNothingChanged)->Unit(benchmark::kMicrosecond);

void BM_FrameRedrawnInFull(benchmark::State& state) {
    runFrames<false, Pass::FullFrame>(state);
}
BENCHMARK(BM_FrameRedrawnInFull)->Unit(benchmark::kMicrosecond);

// The layout share of the same frames.
void BM_LayoutWithOneChange(benchmark::State& state) {
    runFrames<true, Pass::Layout>(state);
}
BENCHMARK(BM_LayoutWithOneChange)->Unit(benchmark::kMicrosecond);

void BM_LayoutWithNothingChanged(benchmark::State& state) {
    runFrames<false, Pass::Layout>(state);
}
BENCHMARK(BM_LayoutWithNothingChanged)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace F2
