// One frame's layout and draw pass of a 5,050-element tree (50 panels of 20 rows of 4 text cells, arranged by
// stacks and flowing rows), once with one property changed before the frame and once with nothing changed.
#include "engine/base/Logger.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/TextLayout.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/images/testing/HeadlessDevice.h"
#include "engine/renderer/text/testing/FontEnvironment.h"
#include "engine/text/UString.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/TestUIEnvironment.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <memory>

namespace F2 {
namespace {

// A panel that draws its text, as labels do.
class TextCell final : public UIElement {
public:
    void drawContent(renderer::Canvas& canvas) override {
        UIElement::drawContent(canvas);
        if (TextLayout* layout = textLayoutIfAny())
            canvas.drawTextLayout(*layout);
    }
};

struct Scene {
    renderer::testing::HeadlessDevice gpu;
    renderer::testing::FontEnvironment fonts;
    test::TestUIEnvironment environment;
    UIElement* root = nullptr;
    std::vector<UIElement*> cells;
    std::size_t elements = 0;

    Scene() {
        setLogLevel(spdlog::level::warn);
        renderer::api::IDevice* device = gpu.device();
        if (!device)
            return;
        MVRenderer::setDeviceSource([device] { return device; });
        MVScreen::instance()->setSize(1600, 1000, 0, false);
        MVRenderer::instance()->setViewport(1600, 1000, true);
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

    void frame() {
        renderer::Canvas& canvas = *MVRenderer::instance()->canvas();
        canvas.beginFrame();
        root->render(canvas);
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

template <bool Change, bool Draw> void runFrames(benchmark::State& state) {
    Scene& s = scene();
    if (!s.root) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    s.frame();
    // Runs and repetitions go on counting, so that no text is set twice in a row.
    static std::size_t i = 0;
    std::uint64_t passes = 0;
    for (auto _ : state) {
        if (Change)
            changeOneCell(s, i++);
        UIElement::layoutPassCounter() = 0;
        if (Draw)
            s.frame();
        else
            layOutDirty(s.root);
        passes += UIElement::layoutPassCounter();
    }
    state.counters["elements"] = static_cast<double>(s.elements);
    state.counters["layoutPasses"] =
        benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kAvgIterations);
}

// The frame's pass: the tree drawn on the canvas, laid out on the way where it is dirty.
void BM_FrameWithOneChange(benchmark::State& state) {
    runFrames<true, true>(state);
}
BENCHMARK(BM_FrameWithOneChange)->Unit(benchmark::kMicrosecond);

void BM_FrameWithNothingChanged(benchmark::State& state) {
    runFrames<false, true>(state);
}
BENCHMARK(BM_FrameWithNothingChanged)->Unit(benchmark::kMicrosecond);

// The layout share of the same frames.
void BM_LayoutWithOneChange(benchmark::State& state) {
    runFrames<true, false>(state);
}
BENCHMARK(BM_LayoutWithOneChange)->Unit(benchmark::kMicrosecond);

void BM_LayoutWithNothingChanged(benchmark::State& state) {
    runFrames<false, false>(state);
}
BENCHMARK(BM_LayoutWithNothingChanged)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace F2
