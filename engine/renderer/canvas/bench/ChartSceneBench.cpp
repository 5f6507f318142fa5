// A chart-like frame (grid lines, 2,000 candles, a 10,000-point line, 300 labels) and a frame of one long
// line at 1920 x 1080, drawn through the canvas on the Direct3D 11 device over the GL engine (llvmpipe here)
// and through Cairo's image surface, in the same run. The canvas's labels are glyph quads of the test font's
// atlas through its text path; Cairo draws each glyph's ink box as a rectangle. With ZR_CHART_PNG_DIR set,
// both frames are also written there as PNG files.
#include "engine/io/testing/PackContext.h"
#include "engine/renderer/api/ICommandBufferBuilder.h"
#include "engine/renderer/api/IDeviceQueue.h"
#include "engine/renderer/api/IFramebuffer.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/bench/ChartScene.h"
#include "engine/renderer/canvas/testing/TestFont.h"
#include "engine/renderer/d3d11/D3D11Device.h"
#include "engine/renderer/d3d11/D3D11SwapChain.h"
#include "engine/renderer/gpu/GlEngine.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace F2;
using namespace F2::renderer;
using namespace F2::renderer::canvas;
using namespace F2::renderer::canvas::bench;

const ChartScene& scene() {
    static const ChartScene s = makeChartScene();
    return s;
}

const char* pngDirectory() {
    return std::getenv("ZR_CHART_PNG_DIR");
}

// --- The canvas --------------------------------------------------------------------------------------------

void drawChart(Canvas& c, const ChartScene& s) {
    c.beginPath();
    c.state().brush.kind = Brush::NoFill;
    c.setPen(Pen(kGridColour, 1.0f, Pen::Solid, Pen::ButtCap, Pen::BevelJoin));
    for (const Line& l : s.grid)
        c.drawLine({l.x0, l.y0}, {l.x1, l.y1});
    c.setPen(Pen(kWickColour, 1.0f, Pen::Solid, Pen::ButtCap, Pen::BevelJoin));
    for (const Candle& k : s.candles)
        c.drawLine({k.x, k.high}, {k.x, k.low});
    c.setPen(Pen::defaultPen(Pen::NoStroke));
    for (const Candle& k : s.candles) {
        c.setBrush(Brush::solid(k.close < k.open ? kUpColour : kDownColour));
        const float top = std::min(k.open, k.close);
        const float bottom = std::max(std::max(k.open, k.close), top + 1.0f);
        c.drawRect({k.x - k.width / 2, top, k.x + k.width / 2, bottom});
    }
    c.state().brush.kind = Brush::NoFill;
    c.setPen(Pen(kLineColour, kLineWidth, Pen::Solid, Pen::ButtCap, Pen::BevelJoin));
    c.moveTo({s.line[0], s.line[1]});
    for (std::size_t i = 2; i < s.line.size(); i += 2)
        c.lineTo({s.line[i], s.line[i + 1]});
    c.endPath();
    c.setBrush(Brush::solid(kTextColour));
    for (const Label& label : s.labels)
        c.drawText(label.text, {label.x, label.y}, kGlyphSize, "chart");
}

struct CanvasRig {
    test::PackContext pack;
    std::shared_ptr<gpu::GlEngine> engine;
    std::unique_ptr<windows::D3D11SwapChain> swapChain;
    D3D11::D3D11Device* device = nullptr;
    api::IDeviceQueue* queue = nullptr;
    api::ICommandBufferBuilder* builder = nullptr;
    api::ITexture2D* white = nullptr;
    std::shared_ptr<canvastest::TestFont> font;
    canvastest::TestFontManager fonts;
    std::unique_ptr<Canvas> canvas;
    std::uint32_t batches = 0;

    bool start() {
        engine = gpu::GlEngine::createHeadless();
        if (!engine)
            return false;
        gpu::installGpuEngine(engine);
        swapChain = std::make_unique<windows::D3D11SwapChain>(
            nullptr, [] { return std::pair<std::int32_t, std::int32_t>(kWidth, kHeight); });
        if (!swapChain->init({}))
            return false;
        device = swapChain->d3d11Device();
        queue = device->createDeviceQueue();
        builder = device->createCommandBufferBuilder();
        const std::uint32_t texel = 0xFFFFFFFFu;
        api::TextureDescription desc;
        desc.width = desc.height = 1;
        desc.initialData = &texel;
        white = device->createTexture2D(desc);
        font = std::make_shared<canvastest::TestFont>(device);
        fonts.add("chart", font);
        canvas = std::make_unique<Canvas>(device, white, kWidth, kHeight, 1.0f);
        canvas->setFontManager(&fonts);
        return queue && builder && !canvas->passTable().empty();
    }
    // Starts the rig, or marks the benchmark skipped.
    bool start(benchmark::State& state) {
        if (start())
            return true;
        state.SkipWithError("no OpenGL context or no canvas effect");
        return false;
    }
    void record() {
        canvas->beginFrame();
        drawChart(*canvas, scene());
    }
    void frame() {
        record();
        render();
    }
    void render() {
        api::IFramebuffer* target = swapChain->acquireFramebuffer(0);
        builder->begin(false);
        builder->setFramebuffer(target).setViewport(target).clearColor(kBackground);
        batches = canvas->render(builder, target);
        api::ICommandBuffer* buffer = builder->end(true);
        if (buffer)
            queue->execute(&buffer, &buffer + 1);
        engine->makeCurrent().Finish();
    }
    void writePng(const std::string& path) {
        const api::PixelData data = device->readFramebufferPixels(swapChain->framebuffer());
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(data.width), int(data.height));
        auto* out = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
        const int stride = cairo_image_surface_get_stride(surface) / 4;
        for (std::uint32_t y = 0; y < data.height; ++y)
            for (std::uint32_t x = 0; x < data.width; ++x) {
                const std::uint8_t* p = &data.pixels[(y * data.width + x) * 4];
                out[y * stride + x] =
                    0xFF000000u | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
            }
        cairo_surface_mark_dirty(surface);
        cairo_surface_write_to_png(surface, path.c_str());
        cairo_surface_destroy(surface);
    }
    ~CanvasRig() {
        canvas.reset();
        fonts.add("chart", nullptr);
        font.reset();
        if (device) {
            if (white)
                device->releaseTexture(white);
            if (builder)
                device->destroyCommandBufferBuilder(builder);
        }
        swapChain.reset();
        if (engine)
            gpu::installGpuEngine(nullptr);
    }
};

void BM_CanvasChartFrame(benchmark::State& state) {
    CanvasRig rig;
    if (!rig.start(state))
        return;
    rig.frame();
    for (auto _ : state)
        rig.frame();
    state.SetLabel(rig.engine->rendererName());
    state.counters["batches"] = rig.batches;
    if (const char* dir = pngDirectory())
        rig.writePng(std::string(dir) + "/chart-canvas.png");
}

// The recording alone: the drawing calls, without render or the GPU.
void BM_CanvasChartRecord(benchmark::State& state) {
    CanvasRig rig;
    if (!rig.start(state))
        return;
    for (auto _ : state)
        rig.record();
    rig.canvas->beginFrame();
}

// A chart line of `count` points over the whole width, each point at least a pixel from the one before it
// (the canvas thins closer ones out): a slow wave with a step of 6 pixels up or down at every point.
std::vector<float> longLine(int count) {
    std::vector<float> line;
    line.reserve(2 * std::size_t(count));
    for (int i = 0; i < count; ++i) {
        line.push_back(8.0f + (kWidth - 16.0f) * float(i) / float(count - 1));
        line.push_back(kHeight * 0.5f + 300.0f * std::sin(float(i) * 0.0005f) + (i % 2 ? 3.0f : -3.0f));
    }
    return line;
}

void addLongLine(Canvas& c, const std::vector<float>& line) {
    c.moveTo({line[0], line[1]});
    for (std::size_t i = 2; i < line.size(); i += 2)
        c.lineTo({line[i], line[i + 1]});
}

// What the frame's arena holds, whole blocks of it.
void arenaCounter(benchmark::State& state, Canvas& c) {
    state.counters["arena MiB"] = double(c.arena().blockCount() * Arena::blockSize) / 1048576.0;
}

// Building the path of a long line point by point, without turning it into geometry.
void BM_CanvasLongLineBuild(benchmark::State& state) {
    CanvasRig rig;
    if (!rig.start(state))
        return;
    const std::vector<float> line = longLine(int(state.range(0)));
    for (auto _ : state) {
        rig.canvas->beginFrame();
        rig.canvas->beginPath();
        addLongLine(*rig.canvas, line);
    }
    arenaCounter(state, *rig.canvas);
    rig.canvas->beginFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A frame of one long line stroked 1.5 pixels wide: building, stroking, batching and drawing.
void BM_CanvasLongLineFrame(benchmark::State& state) {
    CanvasRig rig;
    if (!rig.start(state))
        return;
    const std::vector<float> line = longLine(int(state.range(0)));
    auto frame = [&] {
        Canvas& c = *rig.canvas;
        c.beginFrame();
        c.beginPath();
        c.state().brush.kind = Brush::NoFill;
        c.setPen(Pen(kLineColour, kLineWidth, Pen::Solid, Pen::ButtCap, Pen::BevelJoin));
        addLongLine(c, line);
        c.endPath();
        rig.render();
    };
    frame();
    for (auto _ : state)
        frame();
    state.counters["batches"] = rig.batches;
    arenaCounter(state, *rig.canvas);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    if (const char* dir = pngDirectory())
        rig.writePng(std::string(dir) + "/long-line-canvas-" + std::to_string(state.range(0)) + ".png");
}

// --- Cairo -------------------------------------------------------------------------------------------------

void source(cairo_t* cr, std::uint32_t c) {
    cairo_set_source_rgba(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0,
                          (c >> 24) / 255.0);
}

void drawChartCairo(cairo_t* cr, const ChartScene& s) {
    source(cr, kBackground);
    cairo_paint(cr);
    cairo_set_line_width(cr, 1.0);
    source(cr, kGridColour);
    for (const Line& l : s.grid) {
        cairo_move_to(cr, l.x0, l.y0);
        cairo_line_to(cr, l.x1, l.y1);
    }
    cairo_stroke(cr);
    source(cr, kWickColour);
    for (const Candle& k : s.candles) {
        cairo_move_to(cr, k.x, k.high);
        cairo_line_to(cr, k.x, k.low);
    }
    cairo_stroke(cr);
    for (bool up : {true, false}) {
        source(cr, up ? kUpColour : kDownColour);
        for (const Candle& k : s.candles) {
            if ((k.close < k.open) != up)
                continue;
            const float top = std::min(k.open, k.close);
            const float bottom = std::max(std::max(k.open, k.close), top + 1.0f);
            cairo_rectangle(cr, k.x - k.width / 2, top, k.width, bottom - top);
        }
        cairo_fill(cr);
    }
    source(cr, kLineColour);
    cairo_set_line_width(cr, kLineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
    cairo_move_to(cr, s.line[0], s.line[1]);
    for (std::size_t i = 2; i < s.line.size(); i += 2)
        cairo_line_to(cr, s.line[i], s.line[i + 1]);
    cairo_stroke(cr);
    // Each glyph's ink box, as the test font places it.
    source(cr, kTextColour);
    const float k = -kGlyphSize / 8.0f;
    for (const Label& label : s.labels) {
        float x = label.x;
        const float baseline = label.y + 7.0f * k;
        for (char ch : label.text) {
            if (canvastest::TestFont::cellOf(static_cast<unsigned char>(ch)) >= 0)
                cairo_rectangle(cr, x + k, baseline - 7.0f * k, 5.0f * k, 7.0f * k);
            x += 6.0f * k;
        }
    }
    cairo_fill(cr);
}

void BM_CairoLongLineFrame(benchmark::State& state) {
    const std::vector<float> line = longLine(int(state.range(0)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        source(cr, kBackground);
        cairo_paint(cr);
        source(cr, kLineColour);
        cairo_set_line_width(cr, kLineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
        cairo_move_to(cr, line[0], line[1]);
        for (std::size_t i = 2; i < line.size(); i += 2)
            cairo_line_to(cr, line[i], line[i + 1]);
        cairo_stroke(cr);
        cairo_surface_flush(surface);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    if (const char* dir = pngDirectory())
        cairo_surface_write_to_png(
            surface,
            (std::string(dir) + "/long-line-cairo-" + std::to_string(state.range(0)) + ".png").c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void BM_CairoChartFrame(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        drawChartCairo(cr, scene());
        cairo_surface_flush(surface);
    }
    state.SetLabel(std::string("cairo ") + cairo_version_string() + " image surface");
    if (const char* dir = pngDirectory())
        cairo_surface_write_to_png(surface, (std::string(dir) + "/chart-cairo.png").c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

} // namespace

BENCHMARK(BM_CanvasChartFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CanvasChartRecord)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CairoChartFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CanvasLongLineBuild)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CanvasLongLineFrame)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CairoLongLineFrame)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
