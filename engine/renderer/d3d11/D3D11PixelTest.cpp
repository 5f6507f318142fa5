#include "engine/base/testing/LogCapture.h"
#include "engine/io/testing/PackContext.h"
#include "engine/renderer/api/IBuffer.h"
#include "engine/renderer/api/ICommandBufferBuilder.h"
#include "engine/renderer/api/IDeviceQueue.h"
#include "engine/renderer/api/IEffect.h"
#include "engine/renderer/api/IEffectTechnique.h"
#include "engine/renderer/api/IFramebuffer.h"
#include "engine/renderer/api/IStreamSource.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/d3d11/D3D11Device.h"
#include "engine/renderer/d3d11/D3D11EffectPass.h"
#include "engine/renderer/d3d11/D3D11SwapChain.h"
#include "engine/renderer/d3d11/testing/QuadPass.h"
#include "engine/renderer/gpu/GlEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace F2::renderer::d3d11test {
namespace {

constexpr int kSize = 64;

using Rgba = std::array<int, 4>;

Rgba unpack(std::uint32_t color) {
    return {int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF), int(color >> 24)};
}

// Drawing through the whole device stack on the GL engine, off-screen.
class D3D11PixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_engine = gpu::GlEngine::createHeadless();
        if (!m_engine)
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        gpu::installGpuEngine(m_engine);
        m_swapChain = std::make_unique<windows::D3D11SwapChain>(
            nullptr, [] { return std::pair<std::int32_t, std::int32_t>(kSize, kSize); });
        ASSERT_TRUE(m_swapChain->init({}));
        m_device = m_swapChain->d3d11Device();
        m_queue = m_device->createDeviceQueue();
        m_builder = m_device->createCommandBufferBuilder();
        m_pass = std::make_unique<QuadPass>(m_device);
        const std::uint32_t white = 0xFFFFFFFF;
        m_white = makeTexture(1, 1, &white);
        api::BufferDescription vb;
        vb.size = 6 * 16 * sizeof(QuadVertex);
        vb.usage = api::ResourceUsage::Dynamic;
        vb.cpuAccess = api::CpuAccess::Write;
        m_vertices = m_device->createBuffer(vb);
        m_layout = m_device->createVertexLayout(quadLayout(), kQuadLayoutCount, m_pass.get());
        m_stream = m_device->createStreamSource(m_layout, &m_vertices, 1);
    }
    void TearDown() override {
        if (!m_engine)
            return;
        if (m_device) {
            m_device->releaseStreamSource(m_stream);
            if (auto* resource = shared::asDeviceResource(m_stream))
                resource->release();
            m_device->releaseBuffer(m_vertices);
            m_device->releaseTexture(m_white);
            m_device->destroyCommandBufferBuilder(m_builder);
        }
        m_pass.reset();
        m_swapChain.reset();
        gpu::installGpuEngine(nullptr);
    }

    api::ITexture2D* makeTexture(std::uint32_t w, std::uint32_t h, const void* pixels) {
        api::TextureDescription desc;
        desc.width = w;
        desc.height = h;
        desc.initialData = pixels;
        return m_device->createTexture2D(desc);
    }

    // Clears the target, then draws the quads with the pass as it stands (the quad pass unless another
    // is given with a stream made for it, and the constant buffer of its slot 0).
    void drawQuads(api::IFramebuffer* target, std::uint32_t clear, const std::vector<QuadVertex>& vertices,
                   api::IImage* texture = nullptr, const std::array<int, 4>* scissor = nullptr,
                   api::IEffectPass* pass = nullptr, api::IStreamSource* stream = nullptr,
                   api::IBuffer* constants = nullptr) {
        if (!vertices.empty())
            ASSERT_TRUE(m_vertices->update(
                0, static_cast<std::uint32_t>(vertices.size() * sizeof(QuadVertex)), vertices.data()));
        ASSERT_TRUE(m_builder->begin(false));
        m_builder->setFramebuffer(target).setViewport(target).clearColor(clear);
        m_builder->setEffectPass(pass ? pass : m_pass.get()).setVertexStream(stream ? stream : m_stream);
        m_builder->setTexture(0, texture ? texture : m_white, nullptr);
        if (constants)
            m_builder->setConstantBuffer(0, constants);
        if (scissor)
            m_builder->setScissor((*scissor)[0], (*scissor)[1], (*scissor)[2], (*scissor)[3]);
        m_builder->setTopology(api::PrimitiveTopology::triangles);
        if (!vertices.empty())
            m_builder->draw(0, static_cast<unsigned>(vertices.size()));
        api::ICommandBuffer* buffer = m_builder->end(true);
        ASSERT_NE(buffer, nullptr);
        ASSERT_TRUE(m_queue->execute(&buffer, &buffer + 1));
    }

    static Rgba pixel(const api::PixelData& data, int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * data.width + x) * 4;
        return {data.pixels[at], data.pixels[at + 1], data.pixels[at + 2], data.pixels[at + 3]};
    }
    static void expectNear(const Rgba& actual, const Rgba& expected, int tolerance = 1) {
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual[c], expected[c], tolerance) << "channel " << c;
    }

    std::shared_ptr<gpu::GlEngine> m_engine;
    std::unique_ptr<windows::D3D11SwapChain> m_swapChain;
    D3D11::D3D11Device* m_device = nullptr;
    api::IDeviceQueue* m_queue = nullptr;
    api::ICommandBufferBuilder* m_builder = nullptr;
    std::unique_ptr<QuadPass> m_pass;
    api::ITexture2D* m_white = nullptr;
    api::IBuffer* m_vertices = nullptr;
    api::IVertexLayout* m_layout = nullptr;
    api::IStreamSource* m_stream = nullptr;
};

TEST_F(D3D11PixelTest, ClearFillsTheBackBuffer) {
    drawQuads(m_swapChain->acquireFramebuffer(0), 0xFF302010u, {});
    const api::PixelData data = m_device->readFramebufferPixels(m_swapChain->framebuffer());
    ASSERT_EQ(data.width, static_cast<std::uint32_t>(kSize));
    ASSERT_EQ(data.format, api::PixelFormat::RGBA8);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{63, 0}, std::pair{31, 40}, std::pair{63, 63}})
        expectNear(pixel(data, x, y), {0x10, 0x20, 0x30, 0xFF}, 0);
}

TEST_F(D3D11PixelTest, TexturedQuadSamplesTopDown) {
    // 2 x 2 texture: red, green on the top row; blue, white below.
    const std::uint32_t texels[] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};
    api::ITexture2D* texture = makeTexture(2, 2, texels);
    std::vector<QuadVertex> quad;
    appendQuad(quad, 0, 0, kSize, kSize, kSize, kSize, 0xFFFFFFFF);
    drawQuads(m_swapChain->acquireFramebuffer(0), 0, quad, texture);
    const api::PixelData data = m_device->readFramebufferPixels(m_swapChain->framebuffer());
    expectNear(pixel(data, 8, 8), {255, 0, 0, 255}, 0);
    expectNear(pixel(data, 56, 8), {0, 255, 0, 255}, 0);
    expectNear(pixel(data, 8, 56), {0, 0, 255, 255}, 0);
    expectNear(pixel(data, 56, 56), {255, 255, 255, 255}, 0);
    m_device->releaseTexture(texture);
}

TEST_F(D3D11PixelTest, BlendStatesFollowTheirEquations) {
    using api::BlendFunc;
    using api::BlendOp;
    const std::uint32_t dst = 0x80406080; // r 0x80, g 0x60, b 0x40, a 0x80
    const std::uint32_t src = 0x40C08020; // r 0x20, g 0x80, b 0xC0, a 0x40
    const Rgba d = unpack(dst);
    const Rgba s = unpack(src);
    auto eq = [](BlendFunc source, BlendFunc dest, BlendOp op = BlendOp::add) {
        return api::BlendEquation{source, dest, op};
    };
    auto clamp = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); };
    struct Case {
        const char* name;
        api::BlendDescription blend;
        std::function<int(int, int, int, int)> channel; // (src, dst, srcAlpha, dstAlpha) -> result
    };
    const double sa = s[3] / 255.0;
    const double da = d[3] / 255.0;
    const Case cases[] = {
        {"disabled", {}, [](int sv, int, int, int) { return sv; }},
        {"alpha",
         {eq(BlendFunc::src_alpha, BlendFunc::one_minus_src_alpha),
          eq(BlendFunc::src_alpha, BlendFunc::one_minus_src_alpha), api::ColorMask::all, true},
         [&](int sv, int dv, int, int) { return clamp(sv * sa + dv * (1 - sa)); }},
        {"additive",
         {eq(BlendFunc::one, BlendFunc::one), eq(BlendFunc::one, BlendFunc::one), api::ColorMask::all, true},
         [&](int sv, int dv, int, int) { return clamp(sv + dv); }},
        {"premultiplied",
         {eq(BlendFunc::one, BlendFunc::one_minus_src_alpha),
          eq(BlendFunc::one, BlendFunc::one_minus_src_alpha), api::ColorMask::all, true},
         [&](int sv, int dv, int, int) { return clamp(sv + dv * (1 - sa)); }},
        {"multiply",
         {eq(BlendFunc::dst_color, BlendFunc::zero), eq(BlendFunc::dst_alpha, BlendFunc::zero),
          api::ColorMask::all, true},
         [&](int sv, int dv, int, int) { return clamp(sv * dv / 255.0); }},
        {"subtract",
         {eq(BlendFunc::one, BlendFunc::one, BlendOp::subtract),
          eq(BlendFunc::one, BlendFunc::one, BlendOp::subtract), api::ColorMask::all, true},
         [&](int sv, int dv, int, int) { return clamp(sv - dv); }},
        {"reverse subtract",
         {eq(BlendFunc::one, BlendFunc::one, BlendOp::rev_subtract),
          eq(BlendFunc::one, BlendFunc::one, BlendOp::rev_subtract), api::ColorMask::all, true},
         [&](int sv, int dv, int, int) { return clamp(dv - sv); }},
        {"destination alpha",
         {eq(BlendFunc::dst_alpha, BlendFunc::one_minus_dst_alpha),
          eq(BlendFunc::dst_alpha, BlendFunc::one_minus_dst_alpha), api::ColorMask::all, true},
         [&](int sv, int dv, int, int) { return clamp(sv * da + dv * (1 - da)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pass->setBlend(c.blend);
        std::vector<QuadVertex> quad;
        appendQuad(quad, 0, 0, kSize, kSize, kSize, kSize, src);
        drawQuads(m_swapChain->acquireFramebuffer(0), dst, quad);
        const api::PixelData data = m_device->readFramebufferPixels(m_swapChain->framebuffer());
        Rgba expected;
        for (int ch = 0; ch < 4; ++ch)
            expected[ch] = c.channel(s[ch], d[ch], s[3], d[3]);
        expectNear(pixel(data, 32, 32), expected);
    }

    SCOPED_TRACE("red and alpha only");
    api::BlendDescription masked;
    masked.color_mask = api::ColorMask::red | api::ColorMask::alpha;
    m_pass->setBlend(masked);
    std::vector<QuadVertex> quad;
    appendQuad(quad, 0, 0, kSize, kSize, kSize, kSize, src);
    drawQuads(m_swapChain->acquireFramebuffer(0), dst, quad);
    expectNear(pixel(m_device->readFramebufferPixels(m_swapChain->framebuffer()), 5, 5),
               {s[0], d[1], d[2], s[3]}, 0);
}

TEST_F(D3D11PixelTest, ScissorCountsRowsFromTheViewportBottom) {
    api::RasterizerDescription scissored;
    scissored.flags |= api::scissors;
    m_pass->setRasterizer(scissored);
    std::vector<QuadVertex> quad;
    appendQuad(quad, 0, 0, kSize, kSize, kSize, kSize, 0xFF0000FF);
    // left 8, bottom 4, right 24, top 20 from the bottom: pixel rows 44..59 from the top.
    const std::array<int, 4> scissor{8, 4, 24, 20};
    drawQuads(m_swapChain->acquireFramebuffer(0), 0xFF000000, quad, nullptr, &scissor);
    const api::PixelData data = m_device->readFramebufferPixels(m_swapChain->framebuffer());
    expectNear(pixel(data, 8, 44), {255, 0, 0, 255}, 0);
    expectNear(pixel(data, 23, 59), {255, 0, 0, 255}, 0);
    expectNear(pixel(data, 7, 50), {0, 0, 0, 255}, 0);
    expectNear(pixel(data, 24, 50), {0, 0, 0, 255}, 0);
    expectNear(pixel(data, 10, 43), {0, 0, 0, 255}, 0);
    expectNear(pixel(data, 10, 60), {0, 0, 0, 255}, 0);
}

TEST_F(D3D11PixelTest, RenderTargetIsReadBackAndSampled) {
    api::TextureDescription desc;
    desc.width = 32;
    desc.height = 16;
    desc.kind = api::TextureKind::RenderTarget;
    api::ITexture2D* target = m_device->createTexture2D(desc);
    api::IImage* attachments[] = {target};
    api::IFramebuffer* framebuffer = m_device->createFramebuffer({32, 16, attachments, attachments + 1});
    ASSERT_NE(framebuffer, nullptr);
    std::vector<QuadVertex> quad;
    appendQuad(quad, 0, 0, 16, 16, 32, 16, 0xFF00FF00);
    drawQuads(framebuffer, 0xFFFF0000, quad);

    for (const api::PixelData& data :
         {m_device->readFramebufferPixels(framebuffer), m_device->readImagePixels(target)}) {
        ASSERT_EQ(data.width, 32u);
        ASSERT_EQ(data.height, 16u);
        expectNear(pixel(data, 4, 4), {0, 255, 0, 255}, 0);
        expectNear(pixel(data, 28, 12), {0, 0, 255, 255}, 0);
    }

    // The target then feeds a quad on the window: left half green, right half blue.
    std::vector<QuadVertex> window;
    appendQuad(window, 0, 0, kSize, kSize, kSize, kSize, 0xFFFFFFFF);
    drawQuads(m_swapChain->acquireFramebuffer(0), 0, window, target);
    const api::PixelData shown = m_device->readFramebufferPixels(m_swapChain->framebuffer());
    expectNear(pixel(shown, 10, 10), {0, 255, 0, 255}, 0);
    expectNear(pixel(shown, 50, 50), {0, 0, 255, 255}, 0);
    m_device->releaseFramebuffer(framebuffer);
    m_device->releaseTexture(target);
}

TEST_F(D3D11PixelTest, MultisampledTargetIsResolvedOnReadBack) {
    api::TextureDescription desc;
    desc.width = 16;
    desc.height = 16;
    desc.kind = api::TextureKind::MultisampledRenderTarget;
    api::ITexture2D* target = m_device->createTexture2D(desc, 4);
    api::IImage* attachments[] = {target};
    api::IFramebuffer* framebuffer = m_device->createFramebuffer({16, 16, attachments, attachments + 1});
    ASSERT_NE(framebuffer, nullptr);
    // One triangle over the upper-left half: pixels on the diagonal are partly covered.
    std::vector<QuadVertex> triangle = {
        {-1.0f, 1.0f, 0, 0, 0xFFFFFFFF}, {1.0f, 1.0f, 1, 0, 0xFFFFFFFF}, {-1.0f, -1.0f, 0, 1, 0xFFFFFFFF}};
    drawQuads(framebuffer, 0xFF000000, triangle);
    const api::PixelData data = m_device->readImagePixels(target);
    ASSERT_EQ(data.width, 16u);
    expectNear(pixel(data, 2, 2), {255, 255, 255, 255}, 0);
    expectNear(pixel(data, 13, 13), {0, 0, 0, 255}, 0);
    int partial = 0;
    for (int i = 0; i < 16; ++i) {
        const int v = pixel(data, 15 - i, i)[0];
        if (v > 0 && v < 255)
            ++partial;
    }
    EXPECT_GT(partial, 0) << "edge pixels show coverage between the two colours";
    m_device->releaseFramebuffer(framebuffer);
    m_device->releaseTexture(target);
}

// The shipped effect scripts run on the device, their passes load the packed shaders, and a pass found
// by name draws.
TEST_F(D3D11PixelTest, ShippedEffectsBuildAndTheirPassesDraw) {
    test::PackContext context;
    test::LogCapture log;
    api::IEffect* canvas = m_device->createEffect("canvas_effects.lua", {});
    api::IEffect* ui = m_device->createEffect("ui_effects.lua", {});
    ASSERT_NE(canvas, nullptr) << ::testing::PrintToString(log.errors());
    ASSERT_NE(ui, nullptr) << ::testing::PrintToString(log.errors());
    EXPECT_TRUE(log.errors().empty()) << ::testing::PrintToString(log.errors());
    EXPECT_EQ(m_device->createEffect("canvas_effects.lua", {}), canvas);
    m_device->releaseEffect(canvas);
    const auto restorable = m_device->restoreList();
    EXPECT_NE(std::find(restorable.begin(), restorable.end(), shared::asDeviceResource(canvas)),
              restorable.end());

    struct Named {
        api::IEffect* effect;
        const char* technique;
        const char* pass;
    };
    const Named everyPass[] = {
        {canvas, "sprites", "multiplicative"},
        {canvas, "sprites", "text"},
        {canvas, "dual_texturing", "mask"},
        {canvas, "tiled", "uvclip"},
        {canvas, "path", "stroke"},
        {canvas, "gauss", "horizontal.7"},
        {canvas, "gauss", "final"},
        {canvas, "video", "yuv"},
        {ui, "ui", "qr"},
        {ui, "hsv_palette", "hsv_palette"},
    };
    for (const auto& named : everyPass) {
        auto* technique = named.effect->techniqueByName(named.technique);
        ASSERT_NE(technique, nullptr) << named.technique;
        auto* pass = dynamic_cast<D3D11::D3D11EffectPass*>(technique->passByName(named.pass));
        ASSERT_NE(pass, nullptr) << named.technique << "/" << named.pass;
        EXPECT_NE(pass->vertexShader(), nullptr) << named.pass;
        EXPECT_NE(pass->pixelShader(), nullptr) << named.pass;
    }

    api::BufferDescription constants;
    constants.size = 16;
    constants.usage = api::ResourceUsage::Dynamic;
    constants.cpuAccess = api::CpuAccess::Write;
    constants.type = api::BufferType::Constant;
    api::IBuffer* resolution = m_device->createBuffer(constants);
    // Red and green on the top row of the texture; blue and white below.
    const std::uint32_t texels[] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};
    api::ITexture2D* texture = makeTexture(2, 2, texels);
    struct Draw {
        const char* technique;
        const char* pass;
        std::uint32_t color;
        Rgba topLeft, bottomRight;
    };
    const Draw draws[] = {
        // The texel times the vertex colour.
        {"sprites", "multiplicative", 0xFF808080, {128, 0, 0, 255}, {128, 128, 128, 255}},
        // The vertex colour alone.
        {"color", "fill", 0xFF20C040, {0x40, 0xC0, 0x20, 0xFF}, {0x40, 0xC0, 0x20, 0xFF}},
    };
    for (const auto& d : draws) {
        SCOPED_TRACE(d.pass);
        api::IEffectPass* pass = canvas->techniqueByName(d.technique)->passByName(d.pass);
        ASSERT_NE(pass, nullptr);
        api::IVertexLayout* layout = m_device->createVertexLayout(quadLayout(), kQuadLayoutCount, pass);
        api::IStreamSource* stream = m_device->createStreamSource(layout, &m_vertices, 1);
        std::vector<QuadVertex> quad;
        appendQuad(quad, 0, 0, kSize, kSize, kSize, kSize, d.color);
        // Canvas passes clip to the scissor rectangle.
        const std::array<int, 4> whole{0, 0, kSize, kSize};
        drawQuads(m_swapChain->acquireFramebuffer(0), 0xFF000000, quad, texture, &whole, pass, stream,
                  resolution);
        const api::PixelData data = m_device->readFramebufferPixels(m_swapChain->framebuffer());
        expectNear(pixel(data, 8, 8), d.topLeft);
        expectNear(pixel(data, 56, 56), d.bottomRight);
        if (auto* resource = shared::asDeviceResource(stream))
            resource->release();
    }
    EXPECT_TRUE(log.errors().empty()) << ::testing::PrintToString(log.errors());
    m_device->releaseTexture(texture);
    m_device->releaseBuffer(resolution);
    m_device->releaseEffect(canvas);
    m_device->releaseEffect(ui);
}

} // namespace
} // namespace F2::renderer::d3d11test
