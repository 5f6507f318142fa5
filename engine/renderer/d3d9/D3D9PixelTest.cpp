#include "engine/io/testing/PackContext.h"
#include "engine/renderer/api/IBuffer.h"
#include "engine/renderer/api/ICommandBufferBuilder.h"
#include "engine/renderer/api/IDeviceQueue.h"
#include "engine/renderer/api/IEffect.h"
#include "engine/renderer/api/IEffectTechnique.h"
#include "engine/renderer/api/IFramebuffer.h"
#include "engine/renderer/api/IStreamSource.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/d3d9/D3D9Device.h"
#include "engine/renderer/d3d9/D3D9SwapChain.h"
#include "engine/renderer/gpu/GlEngine.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace F2::renderer::d3d9test {
namespace {

constexpr int kSize = 64;

using Rgba = std::array<int, 4>;

// The canvas's sprite vertex: position in device coordinates, texture coordinate as normalised shorts,
// colour with red in the low byte.
struct Vertex {
    float x, y;
    std::int16_t u, v;
    std::uint32_t color;
};

const api::VertexLayoutElement kLayout[] = {
    {"a_position", api::VertexComponentType::Float32, 2, 0, sizeof(Vertex), 0, false, true},
    {"a_texCoord", api::VertexComponentType::Int16, 2, 8, sizeof(Vertex), 0, true, true},
    {"a_color", api::VertexComponentType::UInt8, 4, 12, sizeof(Vertex), 0, true, true},
};

// Two triangles over the pixel rectangle [left, right) x [top, bottom) of the target.
std::vector<Vertex> quad(float left, float top, float right, float bottom, std::uint32_t color) {
    const float x0 = 2.0f * left / kSize - 1.0f, x1 = 2.0f * right / kSize - 1.0f;
    const float y0 = 1.0f - 2.0f * top / kSize, y1 = 1.0f - 2.0f * bottom / kSize;
    const std::int16_t one = 32767;
    return {{x0, y0, 0, 0, color},   {x1, y0, one, 0, color},   {x0, y1, 0, one, color},
            {x1, y0, one, 0, color}, {x1, y1, one, one, color}, {x0, y1, 0, one, color}};
}

// Drawing through the whole Direct3D 9 stack on the GL engine, off-screen, with the canvas's effect passes.
class D3D9PixelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_engine = gpu::GlEngine::createHeadless(); }
    static void TearDownTestSuite() { s_engine.reset(); }

    void SetUp() override {
        if (!s_engine)
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        gpu::installGpuEngine(s_engine);
        m_swapChain = std::make_unique<windows::D3D9SwapChain>(
            nullptr, [] { return std::pair<std::int32_t, std::int32_t>(kSize, kSize); });
        ASSERT_TRUE(m_swapChain->init({}));
        m_device = m_swapChain->d3d9Device();
        m_queue = m_device->createDeviceQueue();
        m_builder = m_device->createCommandBufferBuilder();
        m_effect = m_device->createEffect("canvas_effects.lua", {});
        ASSERT_NE(m_effect, nullptr);
        api::BufferDescription vb;
        vb.size = 6 * sizeof(Vertex);
        vb.usage = api::ResourceUsage::Dynamic;
        vb.cpuAccess = api::CpuAccess::Write;
        m_vertices = m_device->createBuffer(vb);
        const float resolution[4] = {kSize, kSize, 1.0f / kSize, 1.0f / kSize};
        api::BufferDescription cb;
        cb.size = sizeof resolution;
        cb.type = api::BufferType::Constant;
        cb.initialData = resolution;
        m_resolution = m_device->createBuffer(cb);
        const std::uint32_t white = 0xFFFFFFFF;
        m_white = texture(1, 1, &white);
    }
    void TearDown() override {
        if (!s_engine)
            return;
        if (m_device) {
            for (api::IStreamSource* stream : m_streams)
                shared::asDeviceResource(stream)->release();
            m_device->releaseTexture(m_white);
            m_device->releaseBuffer(m_vertices);
            m_device->releaseBuffer(m_resolution);
            m_device->releaseEffect(m_effect);
            m_device->destroyCommandBufferBuilder(m_builder);
        }
        m_swapChain.reset();
        gpu::installGpuEngine(nullptr);
    }

    api::IEffectPass* pass(const char* technique, const char* name) {
        api::IEffectTechnique* t = m_effect->techniqueByName(technique);
        return t ? t->passByName(name) : nullptr;
    }
    api::ITexture2D* texture(std::uint32_t w, std::uint32_t h, const void* pixels) {
        api::TextureDescription desc;
        desc.width = w;
        desc.height = h;
        desc.initialData = pixels;
        return m_device->createTexture2D(desc);
    }

    // Clears the window's back buffer, then draws the vertices with the pass.
    void draw(std::uint32_t clear, api::IEffectPass* pass = nullptr, const std::vector<Vertex>& vertices = {},
              api::IImage* image = nullptr, const std::array<int, 4>* scissor = nullptr) {
        api::IFramebuffer* target = m_swapChain->acquireFramebuffer(0);
        ASSERT_TRUE(m_builder->begin(false));
        m_builder->setFramebuffer(target).setViewport(target).clearColor(clear);
        if (pass) {
            ASSERT_TRUE(m_vertices->update(0, static_cast<std::uint32_t>(vertices.size() * sizeof(Vertex)),
                                           vertices.data()));
            api::IVertexLayout* layout = m_device->createVertexLayout(kLayout, 3, pass);
            m_streams.push_back(m_device->createStreamSource(layout, &m_vertices, 1));
            m_builder->setEffectPass(pass)
                .setVertexStream(m_streams.back())
                .setConstantBuffer(0, m_resolution);
            m_builder->setTexture(0, image ? image : m_white, nullptr);
            if (scissor)
                m_builder->setScissor((*scissor)[0], (*scissor)[1], (*scissor)[2], (*scissor)[3]);
            m_builder->setTopology(api::PrimitiveTopology::triangles)
                .draw(0, static_cast<unsigned>(vertices.size()));
        }
        api::ICommandBuffer* buffer = m_builder->end(true);
        ASSERT_NE(buffer, nullptr);
        ASSERT_TRUE(m_queue->execute(&buffer, &buffer + 1));
    }
    Rgba pixel(int x, int y) {
        const api::PixelData data = m_device->readFramebufferPixels(m_swapChain->framebuffer());
        EXPECT_EQ(data.width, static_cast<std::uint32_t>(kSize));
        EXPECT_EQ(data.format, api::PixelFormat::RGBA8);
        const std::size_t at = (static_cast<std::size_t>(y) * data.width + x) * 4;
        if (data.pixels.size() < at + 4)
            return {-1, -1, -1, -1};
        return {data.pixels[at], data.pixels[at + 1], data.pixels[at + 2], data.pixels[at + 3]};
    }
    static void expectNear(const Rgba& actual, const Rgba& expected, int tolerance = 1) {
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual[c], expected[c], tolerance) << "channel " << c;
    }

    static inline std::shared_ptr<gpu::GlEngine> s_engine;
    test::PackContext m_context;
    std::unique_ptr<windows::D3D9SwapChain> m_swapChain;
    D3D9::D3D9Device* m_device = nullptr;
    api::IDeviceQueue* m_queue = nullptr;
    api::ICommandBufferBuilder* m_builder = nullptr;
    api::IEffect* m_effect = nullptr;
    api::IBuffer* m_vertices = nullptr;
    api::IBuffer* m_resolution = nullptr;
    api::ITexture2D* m_white = nullptr;
    std::vector<api::IStreamSource*> m_streams;
};

TEST_F(D3D9PixelTest, ClearFillsTheBackBuffer) {
    draw(0xFF302010u);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{63, 0}, std::pair{31, 40}, std::pair{63, 63}})
        expectNear(pixel(x, y), {0x10, 0x20, 0x30, 0xFF}, 0);
}

TEST_F(D3D9PixelTest, MultisampledBackBufferIsReadResolved) {
    windows::D3D9SwapChain swapChain(nullptr,
                                     [] { return std::pair<std::int32_t, std::int32_t>(kSize, kSize); });
    api::SwapChainSettings settings;
    settings.samples = 4;
    ASSERT_TRUE(swapChain.init(settings));
    ASSERT_STREQ(swapChain.renderType(), "D3D9 HAL HARDWARE_VERTEX MSAA");
    api::IDevice* device = swapChain.device();
    api::ICommandBufferBuilder* builder = device->createCommandBufferBuilder();
    api::IFramebuffer* target = swapChain.acquireFramebuffer(0);
    ASSERT_TRUE(builder->begin(false));
    builder->setFramebuffer(target).setViewport(target).clearColor(0xFF4080C0u);
    api::ICommandBuffer* buffer = builder->end(true);
    ASSERT_TRUE(device->createDeviceQueue()->execute(&buffer, &buffer + 1));
    const api::PixelData data = device->readFramebufferPixels(target);
    ASSERT_EQ(data.pixels.size(), std::size_t(kSize) * kSize * 4);
    EXPECT_EQ(data.format, api::PixelFormat::RGBA8);
    expectNear({data.pixels[0], data.pixels[1], data.pixels[2], data.pixels[3]}, {0xC0, 0x80, 0x40, 0xFF}, 0);
    device->destroyCommandBufferBuilder(builder);
}

TEST_F(D3D9PixelTest, TexturedQuadBlendsOverTheTarget) {
    // Top row: opaque red, half-transparent green; bottom row: opaque blue, transparent white.
    const std::uint32_t texels[] = {0xFF0000FF, 0x8000FF00, 0xFFFF0000, 0x00FFFFFF};
    api::ITexture2D* image = texture(2, 2, texels);
    api::IEffectPass* multiply = pass("sprites", "multiplicative");
    ASSERT_NE(multiply, nullptr);
    // The vertex colour multiplies the texel; the result blends by its alpha over a grey target.
    draw(0xFF808080u, multiply, quad(0, 0, kSize, kSize, 0xFFFFFFFF), image);
    expectNear(pixel(8, 8), {255, 0, 0, 255});
    expectNear(pixel(8, 56), {0, 0, 255, 255});
    // Green at alpha 128/255 over grey 128: colour s·a + d·(1 − a); alpha a + d·(1 − a).
    const double a = 128.0 / 255.0;
    const int green = static_cast<int>(std::lround(255 * a + 128 * (1 - a)));
    const int grey = static_cast<int>(std::lround(128 * (1 - a)));
    const int alpha = static_cast<int>(std::lround(128 + 255 * (1 - a)));
    expectNear(pixel(56, 8), {grey, green, grey, alpha}, 2);
    expectNear(pixel(56, 56), {128, 128, 128, 255});
    m_device->releaseTexture(image);
}

TEST_F(D3D9PixelTest, ScissorCountsRowsFromTheViewportBottom) {
    api::IEffectPass* fill = pass("color", "fill");
    ASSERT_NE(fill, nullptr);
    // left 8, bottom 4, right 24, top 20 from the bottom: pixel rows 44..59 from the top.
    const std::array<int, 4> scissor{8, 4, 24, 20};
    draw(0xFF000000u, fill, quad(0, 0, kSize, kSize, 0xFF0000FF), nullptr, &scissor);
    expectNear(pixel(8, 44), {255, 0, 0, 255}, 0);
    expectNear(pixel(23, 59), {255, 0, 0, 255}, 0);
    expectNear(pixel(7, 50), {0, 0, 0, 255}, 0);
    expectNear(pixel(24, 50), {0, 0, 0, 255}, 0);
    expectNear(pixel(10, 43), {0, 0, 0, 255}, 0);
    expectNear(pixel(10, 60), {0, 0, 0, 255}, 0);
}

} // namespace
} // namespace F2::renderer::d3d9test
