// Frames of the trade room's widgets on the GL engine (llvmpipe under Xvfb): a list of 1,000 rows, each a
// countdown ring and a web image, scrolled by 37 units a frame; a block layout of 40 blocks with sizes at
// the 8 compactness levels (8 groups lying across a vertical root, 5 blocks each), fitted again on every
// frame of a resize that sweeps the height; and both on one screen. A frame is the update of the tree, its
// recording on the canvas and the GPU's drawing of it (waited for). Counters: the update's and the drawing's
// share in milliseconds, the levels applied.
#include "engine/base/AppContext.h"
#include "engine/base/Logger.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/io/EmbeddedPack.h"
#include "engine/io/ResourceManager.h"
#include "engine/io/testing/TempDir.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/api/ICommandBufferBuilder.h"
#include "engine/renderer/api/IDeviceQueue.h"
#include "engine/renderer/api/IFramebuffer.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/d3d11/D3D11Device.h"
#include "engine/renderer/d3d11/D3D11SwapChain.h"
#include "engine/renderer/gpu/GlEngine.h"
#include "engine/renderer/images/AtlasManager.h"
#include "engine/renderer/images/testing/ImageFixtures.h"
#include "engine/renderer/text/testing/FontEnvironment.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/controls/BasicWidgetTags.h"
#include "engine/ui/element/testing/TestUIEnvironment.h"
#include "engine/ui/styles/CssValueParser.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/traderoom/TradeRoomWidgetTags.h"
#include "engine/ui/traderoom/UIBoxRoot.h"
#include "engine/ui/traderoom/UITimer.h"
#include "engine/ui/traderoom/UIWebImage.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fmt/format.h>
#include <memory>
#include <string>

namespace F2 {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 900;
constexpr int kRows = 1000;
constexpr float kRowHeight = 40.0f;
constexpr int kGroups = 8;
constexpr int kBlocksPerGroup = 5;

// The program's pack with a bus whose tasks each frame runs, as the application core offers them.
class BenchContext final : public AppContext {
public:
    MVMessageQueueImpl bus{"bench"};

protected:
    ResourceManager* contextResources() override { return &m_resources; }
    MVMessageQueueImpl* contextMessageQueue() override { return &bus; }

private:
    ResourceManager m_resources{&io::embeddedResourcePack()};
};

std::string listMarkup(const std::string& image) {
    std::string rows;
    rows.reserve(kRows * 200);
    for (int i = 0; i < kRows; ++i)
        rows += fmt::format(
            "panel() w=fill; h=40; clipChildren=true; contentalign=stack|horizontal; {{"
            "timer() template=timer; w=36; h=36; margin=4,2,0,0; finishTime={}; startTime={}; {{}}"
            "webimage() w=52; h=36; margin=8,2,0,0; url={}; {{}}"
            "button() w=text; h=text; y=center; margin=8,0,0,0; fontScale=0.2; text=Row {}; "
            "class=labelSolid; {{}}}}",
            UITimer::serverSeconds() + 60 + i * 37, UITimer::serverSeconds() - 60, image, i);
    return "panel(list) x=0; y=0; w=420; h=" + std::to_string(kHeight) +
           "; clipChildren=true; {panel(listContent) x=0; y=0; w=fill; h=auto; contentalign=stack|vertical; "
           "{" +
           rows + "}}";
}

std::string blocksMarkup() {
    std::string groups;
    for (int g = 0; g < kGroups; ++g) {
        std::string blocks;
        for (int b = 0; b < kBlocksPerGroup; ++b) {
            std::string sizes;
            for (int level = 0; level < 8; ++level)
                sizes += fmt::format("{}{}:{}", level ? "|" : "", level, 20 + 8 * level + 2 * b);
            blocks += fmt::format("box_block() h=fill; sizes={}; margins=0:2; bg=white; class=accent; {{"
                                  "button() x=center; y=center; w=text; h=text; fontScale=0.16; text=B{}.{}; "
                                  "class=label; {{}}}}",
                                  sizes, g, b);
        }
        std::string heights;
        for (int level = 0; level < 8; ++level)
            heights += fmt::format("{}{}:{}", level ? "|" : "", level, 16 + 10 * level);
        groups += fmt::format("box_group() w=fill; contentalign=stack|horizontal; sizes={}; {{{}}}", heights,
                              blocks);
    }
    return "box_root(blocks) x=440; y=0; w=800; contentalign=stack|vertical; {" + groups + "}";
}

struct Scene {
    std::shared_ptr<renderer::gpu::GlEngine> engine;
    std::unique_ptr<renderer::windows::D3D11SwapChain> swapChain;
    renderer::api::IDevice* device = nullptr;
    renderer::api::IDeviceQueue* queue = nullptr;
    renderer::api::ICommandBufferBuilder* builder = nullptr;
    renderer::testing::FontEnvironment fonts;
    BenchContext context;
    test::TestUIEnvironment environment;
    test::TempDir images;
    UIElement* root = nullptr;
    UIElement* list = nullptr;
    UIElement* listContent = nullptr;
    UIBoxRoot* blocks = nullptr;
    double updateMs = 0.0;
    double drawMs = 0.0;

    Scene() {
        setLogLevel(spdlog::level::warn);
        engine = renderer::gpu::GlEngine::createHeadless();
        if (!engine)
            return;
        renderer::gpu::installGpuEngine(engine);
        swapChain = std::make_unique<renderer::windows::D3D11SwapChain>(
            nullptr, [] { return std::pair<std::int32_t, std::int32_t>(kWidth, kHeight); });
        if (!swapChain->init({}))
            return;
        device = swapChain->d3d11Device();
        queue = device->createDeviceQueue();
        builder = device->createCommandBufferBuilder();
        AppContext::setCurrent(&context);
        MVRenderer::setDeviceSource([d = device] { return d; });
        MVScreen::instance()->setSize(kWidth, kHeight, 0, false);
        MVRenderer::instance()->setViewport(kWidth, kHeight, true);
        ui::styles::installCssValueParser();
        registerBasicWidgets();
        registerTradeRoomWidgets();
        UIBuilder::instance()->loadAttributeBundlesFile();
        ThemeManager::instance()->setTheme("black");

        const std::string picture = images.file("row.png");
        renderer::testing::writeFile(
            picture, renderer::testing::encodePng(renderer::testing::gradient(52, 36), 52, 36));
        root = new UIElement();
        root->setSize(kWidth, kHeight);
        UIBuilder::instance()->parser().buildFromText(root, listMarkup(picture));
        UIBuilder::instance()->parser().buildFromText(root, blocksMarkup());
        list = root->findChild("list");
        listContent = root->findChild("listContent");
        blocks = dynamic_cast<UIBoxRoot*>(root->findChild("blocks"));
        ThemeManager::instance()->applyStyle(root);
        blocks->measure();
        blocks->fit(800, kHeight);
        // Until the shared picture has arrived.
        for (int i = 0; i < 200; ++i)
            frame();
    }
    ~Scene() {
        delete root;
        UIElement::deletePending();
        UIElement::deletePending();
        MVRenderer::releaseInstance();
        MVRenderer::setDeviceSource(nullptr);
        if (device && builder)
            device->destroyCommandBufferBuilder(builder);
        swapChain.reset();
        if (engine)
            renderer::gpu::installGpuEngine(nullptr);
        AppContext::clearCurrent(&context);
    }
    bool ready() const {
        if (!root || !list || !listContent || !blocks || !queue || !builder)
            return false;
        // The rows show the picture, not its loading stand-in.
        auto* image = dynamic_cast<UIWebImage*>(listContent->firstChild()->childAt(1));
        return image && image->backgroundSprite() &&
               !(image->backgroundSprite()->flags & renderer::Sprite::Loading);
    }
    // The last frame as a PNG file, to look at what is measured.
    void writePng(const std::string& path) {
        const renderer::api::PixelData data = device->readFramebufferPixels(swapChain->framebuffer());
        renderer::testing::writeFile(
            path, renderer::testing::encodePng(data.pixels, int(data.width), int(data.height)));
    }

    void frame() {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        environment.advance(16);
        context.bus.processTasks();
        UIElement::deletePending();
        UIElement::updateTree(root);
        const auto updated = Clock::now();
        renderer::Canvas& canvas = *MVRenderer::instance()->canvas();
        canvas.beginFrame();
        root->render(canvas);
        renderer::api::IFramebuffer* target = swapChain->acquireFramebuffer(0);
        builder->begin(false);
        builder->setFramebuffer(target).setViewport(target).clearColor(0xFF1A120Du);
        canvas.render(builder, target);
        if (renderer::api::ICommandBuffer* buffer = builder->end(true))
            queue->execute(&buffer, &buffer + 1);
        engine->makeCurrent().Finish();
        const auto drawn = Clock::now();
        updateMs += std::chrono::duration<double, std::milli>(updated - start).count();
        drawMs += std::chrono::duration<double, std::milli>(drawn - updated).count();
    }
    void scroll() {
        float y = listContent->getY() - 37.0f;
        if (-y > listContent->getHeight() - kHeight)
            y = 0.0f;
        listContent->setY(y);
    }
    // One step of a resize sweeping the blocks' height between 200 and the screen's.
    void resize(int& height, int& step) {
        height += step;
        if (height > kHeight || height < 200)
            step = -step;
        blocks->fit(800, height);
    }
};

Scene& scene() {
    static Scene* s = new Scene();
    return *s;
}

void report(benchmark::State& state, Scene& s, int levels) {
    state.counters["updateMs"] = benchmark::Counter(s.updateMs, benchmark::Counter::kAvgIterations);
    state.counters["drawMs"] = benchmark::Counter(s.drawMs, benchmark::Counter::kAvgIterations);
    state.counters["levelChanges"] = benchmark::Counter(levels, benchmark::Counter::kAvgIterations);
}

template <bool kScroll, bool kResize> void frames(benchmark::State& state, const char* name) {
    Scene& s = scene();
    if (!s.ready()) {
        state.SkipWithError("no OpenGL 3.3 context or the scene did not build");
        return;
    }
    s.list->setVisible(kScroll);
    s.blocks->setVisible(kResize);
    s.frame();
    s.updateMs = s.drawMs = 0.0;
    int height = kHeight;
    int step = -13;
    int levels = 0;
    int last = s.blocks->lastLevel();
    for (auto _ : state) {
        if (kScroll)
            s.scroll();
        if (kResize) {
            s.resize(height, step);
            levels += s.blocks->lastLevel() != last;
            last = s.blocks->lastLevel();
        }
        s.frame();
    }
    report(state, s, levels);
    if (const char* folder = std::getenv("ZR_TRADEROOM_PNG_DIR"))
        s.writePng(std::string(folder) + "/" + name + ".png");
}

void BM_ListScrollFrame(benchmark::State& state) {
    frames<true, false>(state, "list");
}
void BM_BlocksResizeFrame(benchmark::State& state) {
    frames<false, true>(state, "blocks");
}
void BM_ListAndBlocksFrame(benchmark::State& state) {
    frames<true, true>(state, "both");
}
BENCHMARK(BM_ListScrollFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlocksResizeFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListAndBlocksFrame)->Unit(benchmark::kMillisecond);

// The block layout alone: measured once, then fitted to a sweeping height (no drawing).
void BM_BlocksFitOnly(benchmark::State& state) {
    Scene& s = scene();
    if (!s.ready()) {
        state.SkipWithError("no OpenGL 3.3 context or the scene did not build");
        return;
    }
    int height = kHeight;
    int step = -13;
    for (auto _ : state)
        s.resize(height, step);
}
BENCHMARK(BM_BlocksFitOnly)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace F2
