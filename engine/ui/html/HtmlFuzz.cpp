// libFuzzer entry for the HTML engine: the view's encoding repair, the parse, the document's build, the depth
// the later passes recurse over, the layout at two widths with the pointer over it, a click and a dragged
// selection, the media's tick, the drawing and its content items, and the selected text of the whole
// document; built by the ZR_FUZZ build (tools/fuzz.sh). Fonts come from the program's pack and the canvas
// records on the record engine's device (no pixels, no OpenGL).
#include "engine/base/Logger.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/api/ResourceDescriptions.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/d3d11/D3D11Device.h"
#include "engine/renderer/d3d11/D3D11SwapChain.h"
#include "engine/renderer/gpu/IGpuEngine.h"
#include "engine/renderer/gpu/RecordEngine.h"
#include "engine/renderer/text/testing/FontEnvironment.h"
#include "engine/ui/html/ContentItem.h"
#include "engine/ui/html/CssSelector.h"
#include "engine/ui/html/EncodingRepair.h"
#include "engine/ui/html/Events.h"
#include "engine/ui/html/Layout.h"
#include "engine/ui/html/LayoutRegistry.h"
#include "engine/ui/html/NestingLimit.h"
#include "engine/ui/html/Parser.h"
#include "engine/ui/html/Rendering.h"
#include "engine/ui/html/TagBase.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace F2;
using namespace F2::html;

namespace {

struct Environment {
    std::shared_ptr<renderer::gpu::RecordEngine> engine = std::make_shared<renderer::gpu::RecordEngine>();
    int windowToken = 0;
    std::unique_ptr<renderer::windows::D3D11SwapChain> swapChain;
    std::unique_ptr<renderer::testing::FontEnvironment> fonts;
    renderer::api::IDevice* device = nullptr;
    std::unique_ptr<renderer::Canvas> canvas;

    Environment() {
        renderer::gpu::installGpuEngine(engine);
        engine->setWindowSize(&windowToken, 640, 480);
        swapChain = std::make_unique<renderer::windows::D3D11SwapChain>(
            &windowToken, [] { return std::pair<std::int32_t, std::int32_t>(640, 480); });
        if (swapChain->init({}))
            device = swapChain->d3d11Device();
        fonts = std::make_unique<renderer::testing::FontEnvironment>();
        MVRenderer::setDeviceSource([this] { return device; });
        if (!device)
            return;
        renderer::api::TextureDescription white;
        white.width = 4;
        white.height = 4;
        const std::uint32_t texels[16] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                          0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                          0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                          0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
        white.initialData = texels;
        canvas = std::make_unique<renderer::Canvas>(device, device->createTexture2D(white), 640, 480, 1.0f);
    }
};

Environment* environment = nullptr;

[[noreturn]] void fail(const char* what, std::size_t depth) {
    std::fprintf(stderr, "%s: %zu levels below the root, more than %zu\n", what, depth, kMaxTagDepth);
    std::abort();
}

// The deepest level below the root, walked without recursion.
std::size_t recordDepth(const Parser::Tag& root) {
    std::size_t deepest = 0;
    std::vector<std::pair<const Parser::Tag*, std::size_t>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [tag, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (const auto& child : tag->children)
            pending.emplace_back(child.get(), depth + 1);
    }
    return deepest;
}

// The deepest tag (text runs and media included) below the root; words and text blocks do not count.
std::size_t tagDepth(const BlockBase& root) {
    std::size_t deepest = 0;
    std::vector<std::pair<const BlockBase*, std::size_t>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [block, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (const auto& child : block->children()) {
            if (asTag(child.get()))
                pending.emplace_back(child.get(), depth + 1);
        }
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every refused tag, style and source is logged; none of it helps here.
    F2::setLogLevel(spdlog::level::off);
    environment = new Environment();
    if (!environment->device) {
        std::fprintf(stderr, "the record engine made no device\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte chooses the parse's mode; the rest is the document's text, repaired as the view does.
    if (size == 0)
        return 0;
    const bool strict = (data[0] & 1) != 0;
    std::string html(reinterpret_cast<const char*>(data) + 1, size - 1);
    repairEncoding(html);

    Parser parser(html, strict);
    if (const std::size_t depth = recordDepth(*parser.root()); depth > kMaxTagDepth)
        fail("parsed tree", depth);

    CssSelector classes;
    LayoutParams params;
    params.parser = &parser;
    params.cssSelector = &classes;
    params.eventsPtr = std::make_shared<Events>();
    params.mediaSelectable = (data[0] & 2) != 0;
    std::shared_ptr<Layout> document = Layout::create(params);
    if (!document)
        return 0;
    if (const std::size_t depth = tagDepth(*document->root()); depth > kMaxTagDepth)
        fail("document", depth);

    // Wide, then as narrow as the first byte says (1 to 505 pixels), with the pointer over the document:
    // hover styles apply and lay it out once more.
    document->layout(600.0f, -14.0f);
    document->layout(1.0f + static_cast<float>(data[0] >> 2) * 8.0f, -14.0f);
    const float x = document->contentWidth() / 2.0f;
    const float y = document->contentHeight() / 2.0f;
    document->hover(x, y);
    // No selection (0), a word, a paragraph or everything, as the second byte says.
    document->click(x, y, size > 1 ? data[1] % 4 : 0);
    document->leave();
    document->press(0.0f, 0.0f);
    document->drag(x, y);
    document->tickMedia(0.25f);

    environment->canvas->beginFrame();
    renderDocument(document.get(), environment->canvas.get());
    std::vector<ContentItem> items;
    collectContentItems(*document->root(), items);

    document->setAllSelected(true);
    const std::string selected = document->selectedText();
    if (!isValidUtf8(selected)) {
        std::fprintf(stderr, "the selected text is not UTF-8\n");
        std::abort();
    }

    // The registry lets the document go, as it does once per frame; the engine's call log too.
    document.reset();
    LayoutRegistry::instance().update();
    if (!LayoutRegistry::instance().layouts().empty()) {
        std::fprintf(stderr, "a document outlived its last holder\n");
        std::abort();
    }
    environment->engine->clearLog();
    return 0;
}
