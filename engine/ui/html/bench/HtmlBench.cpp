// Our HTML engine beside litehtml on the same texts, measured with the same faces: a 20 KB article
// (bench/article.html: headings, paragraphs, about 200 inline tags, lists) and 300 chat-sized fragments
// (bench/chat.html, one a line), ours each in an HTML view. Documents are let go through the layout registry,
// inside the timing as the peer's are. Compare each Ours* line with the Peer* line of the same case in one
// run.
#include "engine/base/Logger.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/testing/HeadlessRenderer.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/TestUIEnvironment.h"
#include "engine/ui/html/CssSelector.h"
#include "engine/ui/html/Events.h"
#include "engine/ui/html/Layout.h"
#include "engine/ui/html/LayoutRegistry.h"
#include "engine/ui/html/Parser.h"
#include "engine/ui/html/Rendering.h"
#include "engine/ui/html/UIHtmlView.h"
#include "engine/ui/html/bench/LitehtmlContainer.h"

#include <benchmark/benchmark.h>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace F2::html {
namespace {

constexpr float kFontSize = -14.0f;
constexpr float kArticleWidth = 600.0f;
constexpr float kNarrowWidth = 400.0f;
constexpr float kChatWidth = 320.0f;
constexpr int kViewportHeight = 800;

struct Setup {
    renderer::testing::HeadlessRenderer renderer;
    Setup() {
        setLogLevel(spdlog::level::warn);
        if (!renderer.available())
            return;
        MVScreen::instance()->setSize(1600, 1000, 0, false);
        MVRenderer::instance()->setViewport(1600, 1000, true);
    }
};

// The documents nothing holds any more are let go, as the registry does once per frame.
void releaseDropped() {
    LayoutRegistry::instance().update();
}

// Null (and the case skipped) without an OpenGL context: the faces keep their glyphs in GPU atlases.
Setup* setup(benchmark::State& state) {
    static Setup* s = new Setup();
    if (!s->renderer.available()) {
        state.SkipWithError("no OpenGL 3.3 context here");
        return nullptr;
    }
    return s;
}

std::string readFixture(const char* name) {
    std::ifstream file(std::string(ZR_HTML_BENCH_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

const std::string& article() {
    static const std::string text = readFixture("article.html");
    return text;
}

const std::vector<std::string>& chatFragments() {
    static const std::vector<std::string> fragments = [] {
        std::vector<std::string> lines;
        std::istringstream in(readFixture("chat.html"));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty())
                lines.push_back(line);
        }
        return lines;
    }();
    return fragments;
}

// What an HTML view builds its documents with: the class table and the events.
struct Builder {
    CssSelector classes;
    std::shared_ptr<Events> events = std::make_shared<Events>();

    std::shared_ptr<Layout> build(const std::string& html) {
        Parser parser(html, true);
        LayoutParams params;
        params.parser = &parser;
        params.cssSelector = &classes;
        params.eventsPtr = events;
        return Layout::create(params);
    }
};

litehtml::document::ptr peerDocument(bench::LitehtmlContainer& container, const std::string& html) {
    return litehtml::document::createFromString(html.c_str(), &container, &container.context());
}

// The bytes the C heap has handed out and not taken back (0 under AddressSanitizer, whose allocator it does
// not see).
std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

void setBytes(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

// --- Parse and build: the tree with every style resolved, nothing laid out.

void BM_OursArticleParseBuild(benchmark::State& state) {
    if (!setup(state))
        return;
    Builder builder;
    for (auto _ : state) {
        std::shared_ptr<Layout> document = builder.build(article());
        benchmark::DoNotOptimize(document.get());
        document.reset();
        releaseDropped();
    }
    setBytes(state, article().size());
}

void BM_PeerArticleParseBuild(benchmark::State& state) {
    if (!setup(state))
        return;
    bench::LitehtmlContainer container;
    for (auto _ : state) {
        litehtml::document::ptr document = peerDocument(container, article());
        benchmark::DoNotOptimize(document.get());
    }
    setBytes(state, article().size());
}

// --- The article from its text to its lines at 600 px: what a view does when it is given the text. heap_kb:
// what one such document holds.

void BM_OursArticle600(benchmark::State& state) {
    if (!setup(state))
        return;
    Builder builder;
    float height = 0.0f;
    for (auto _ : state) {
        std::shared_ptr<Layout> document = builder.build(article());
        document->layout(kArticleWidth, kFontSize);
        height = document->contentHeight();
        document.reset();
        releaseDropped();
    }
    state.counters["height"] = height;
    setBytes(state, article().size());
    const std::size_t before = heapInUse();
    std::shared_ptr<Layout> kept = builder.build(article());
    kept->layout(kArticleWidth, kFontSize);
    state.counters["heap_kb"] = static_cast<double>(heapInUse() - before) / 1024.0;
    kept.reset();
    releaseDropped();
}

void BM_PeerArticle600(benchmark::State& state) {
    if (!setup(state))
        return;
    bench::LitehtmlContainer container;
    container.setViewport(static_cast<int>(kArticleWidth), kViewportHeight);
    int height = 0;
    for (auto _ : state) {
        litehtml::document::ptr document = peerDocument(container, article());
        document->render(static_cast<int>(kArticleWidth));
        height = document->height();
    }
    state.counters["height"] = height;
    setBytes(state, article().size());
    const std::size_t before = heapInUse();
    litehtml::document::ptr kept = peerDocument(container, article());
    kept->render(static_cast<int>(kArticleWidth));
    state.counters["heap_kb"] = static_cast<double>(heapInUse() - before) / 1024.0;
}

// --- The article, laid out at 600 px, laid out again at 400 px (a view made narrower). Only the second
// layout is timed.

void BM_OursRelayout400(benchmark::State& state) {
    if (!setup(state))
        return;
    Builder builder;
    std::shared_ptr<Layout> document = builder.build(article());
    for (auto _ : state) {
        state.PauseTiming();
        document->layout(kArticleWidth, kFontSize);
        state.ResumeTiming();
        document->layout(kNarrowWidth, kFontSize);
    }
    state.counters["height"] = document->contentHeight();
}

void BM_PeerRelayout400(benchmark::State& state) {
    if (!setup(state))
        return;
    bench::LitehtmlContainer container;
    container.setViewport(static_cast<int>(kNarrowWidth), kViewportHeight);
    litehtml::document::ptr document = peerDocument(container, article());
    for (auto _ : state) {
        state.PauseTiming();
        document->render(static_cast<int>(kArticleWidth));
        state.ResumeTiming();
        document->render(static_cast<int>(kNarrowWidth));
    }
    state.counters["height"] = document->height();
}

// --- The article laid out at 600 px drawn whole on the frame's canvas: the commands recorded, as a frame
// records them before the device runs them. Ours alone: the peer's container draws nothing.

void BM_OursArticleDraw600(benchmark::State& state) {
    if (!setup(state))
        return;
    Builder builder;
    std::shared_ptr<Layout> document = builder.build(article());
    document->layout(kArticleWidth, kFontSize);
    renderer::Canvas& canvas = *MVRenderer::instance()->canvas();
    for (auto _ : state) {
        canvas.beginFrame();
        renderDocument(document.get(), &canvas);
    }
}

// --- 300 chat messages shown at once in a chat panel's width: ours each in an HTML view given its text and
// sized to it by one frame's update, litehtml's each a document rendered at that width; all are kept until
// the last is done, then let go. heap_kb: what the 300 hold.

float oursChat(UIElement& panel) {
    for (const std::string& fragment : chatFragments()) {
        auto* view = new UIHtmlView();
        view->setWidth(kChatWidth);
        view->setHeightMode(SizeText);
        view->setFontScale(kFontSize);
        panel.appendChild(view);
        view->setHtml(fragment);
    }
    UIElement::updateTree(&panel);
    float height = 0.0f;
    for (UIElement* view : panel.children())
        height += view->getHeight();
    return height;
}

void dropChat(UIElement& panel) {
    panel.removeAllChildren();
    UIElement::deletePending();
    releaseDropped();
}

int peerChat(bench::LitehtmlContainer& container, std::vector<litehtml::document::ptr>& documents) {
    int height = 0;
    for (const std::string& fragment : chatFragments()) {
        documents.push_back(peerDocument(container, fragment));
        documents.back()->render(static_cast<int>(kChatWidth));
        height += documents.back()->height();
    }
    return height;
}

void BM_OursChat300(benchmark::State& state) {
    if (!setup(state))
        return;
    test::TestUIEnvironment environment;
    auto* panel = new UIElement();
    panel->setSize(kChatWidth, static_cast<float>(kViewportHeight));
    for (auto _ : state) {
        oursChat(*panel);
        dropChat(*panel);
    }
    const std::size_t before = heapInUse();
    state.counters["height"] = oursChat(*panel);
    state.counters["heap_kb"] = static_cast<double>(heapInUse() - before) / 1024.0;
    dropChat(*panel);
    delete panel;
}

void BM_PeerChat300(benchmark::State& state) {
    if (!setup(state))
        return;
    bench::LitehtmlContainer container;
    container.setViewport(static_cast<int>(kChatWidth), kViewportHeight);
    std::vector<litehtml::document::ptr> documents;
    for (auto _ : state) {
        peerChat(container, documents);
        documents.clear();
    }
    const std::size_t before = heapInUse();
    state.counters["height"] = peerChat(container, documents);
    state.counters["heap_kb"] = static_cast<double>(heapInUse() - before) / 1024.0;
}

BENCHMARK(BM_OursArticleParseBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerArticleParseBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursArticle600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerArticle600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursRelayout400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerRelayout400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursArticleDraw600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursChat300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerChat300)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace F2::html
