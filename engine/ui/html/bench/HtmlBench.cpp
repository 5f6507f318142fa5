// Our HTML engine beside litehtml on the same texts, measured with the same faces: a 20 KB article
// (bench/article.html: headings, paragraphs, about 200 inline tags, lists) and 300 chat-sized fragments
// (bench/chat.html, one a line). Compare each Ours* line with the Peer* line of the same case in one run.
#include "engine/base/Logger.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/images/testing/HeadlessDevice.h"
#include "engine/renderer/text/testing/FontEnvironment.h"
#include "engine/ui/html/CssSelector.h"
#include "engine/ui/html/Events.h"
#include "engine/ui/html/Layout.h"
#include "engine/ui/html/Parser.h"
#include "engine/ui/html/bench/LitehtmlContainer.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace F2::html {
namespace {

constexpr float kFontSize = -14.0f;

struct Setup {
    renderer::testing::HeadlessDevice gpu;
    renderer::testing::FontEnvironment fonts;
    Setup() {
        setLogLevel(spdlog::level::warn);
        renderer::api::IDevice* device = gpu.device();
        MVRenderer::setDeviceSource([device] { return device; });
    }
};

// Null (and the case skipped) without an OpenGL context: the faces keep their glyphs in GPU atlases.
Setup* setup(benchmark::State& state) {
    static Setup* s = new Setup();
    if (!s->gpu.device()) {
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

// What an HTML view holds for its documents: the class table and the events.
struct View {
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

void setBytes(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

// --- Parse and build: the tree with every style resolved, nothing laid out.

void BM_OursArticleParseBuild(benchmark::State& state) {
    if (!setup(state))
        return;
    View view;
    for (auto _ : state) {
        std::shared_ptr<Layout> document = view.build(article());
        benchmark::DoNotOptimize(document.get());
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

BENCHMARK(BM_OursArticleParseBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerArticleParseBuild)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace F2::html
