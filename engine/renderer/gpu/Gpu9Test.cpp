#include "engine/renderer/gpu/GlEngine.h"
#include "engine/renderer/gpu/GpuLibrary.h"
#include "engine/renderer/gpu/IGpu9.h"
#include "engine/renderer/gpu/RecordEngine.h"
#include "engine/renderer/gpu/ShaderContainer.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace F2::renderer::gpu;

namespace {

GpuRef<IGpu9> direct3D() {
    GpuLibrary* library = GpuLibrary::load(kDevice9LibraryName);
    if (!library)
        return nullptr;
    auto create = reinterpret_cast<Create9Function>(library->procAddress(kCreate9EntryPoint));
    GpuLibrary::unload(library);
    return GpuRef<IGpu9>::adopt(create ? create(kSdkVersion9) : nullptr);
}

PresentParameters9 parameters(std::uint32_t width, std::uint32_t height) {
    PresentParameters9 p;
    p.backBufferWidth = width;
    p.backBufferHeight = height;
    p.backBufferFormat = Format9::A8R8G8B8;
    p.backBufferCount = 1;
    return p;
}

class Gpu9RecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        installGpuEngine(m_engine);
        m_d3d = direct3D();
        ASSERT_TRUE(m_d3d);
        PresentParameters9 p = parameters(32, 16);
        ASSERT_EQ(GpuStatus::ok, m_d3d->createDevice(0, DeviceType9::HAL, &m_window,
                                                     Create9::HARDWARE_VERTEXPROCESSING, &p, m_device.put()));
    }
    void TearDown() override {
        m_device.reset();
        m_d3d.reset();
        installGpuEngine(nullptr);
        EXPECT_EQ(0, m_engine->liveObjects());
    }

    std::shared_ptr<RecordEngine> m_engine = std::make_shared<RecordEngine>();
    int m_window = 0;
    GpuRef<IGpu9> m_d3d;
    GpuRef<IGpu9Device> m_device;
};

TEST_F(Gpu9RecordTest, ResetWaitsForTheDefaultPoolAndKeepsManagedContent) {
    GpuRef<IGpu9Texture> managed;
    ASSERT_EQ(GpuStatus::ok,
              m_device->createTexture(2, 2, 1, 0, Format9::A8R8G8B8, Pool9::MANAGED, managed.put()));
    LockedRect9 locked;
    ASSERT_EQ(GpuStatus::ok, managed->lockRect(0, &locked, nullptr, 0));
    std::memset(locked.bits, 0x5A, 16);
    ASSERT_EQ(GpuStatus::ok, managed->unlockRect(0));
    GpuRef<IGpu9Texture> dynamic;
    ASSERT_EQ(GpuStatus::ok, m_device->createTexture(2, 2, 1, Usage9::DYNAMIC, Format9::A8R8G8B8,
                                                     Pool9::DEFAULT, dynamic.put()));
    GpuRef<IGpu9Surface> backBuffer;
    ASSERT_EQ(GpuStatus::ok, m_device->getRenderTarget(0, backBuffer.put()));

    // A lost device stays lost until it is reset.
    m_engine->queueCallResults("Present", {GpuStatus::deviceLost});
    EXPECT_EQ(GpuStatus::deviceLost, m_device->present(nullptr));
    EXPECT_EQ(GpuStatus::deviceLost, m_device->present(nullptr));
    m_engine->queueCallResults("TestCooperativeLevel", {GpuStatus::deviceLost});
    EXPECT_EQ(GpuStatus::deviceLost, m_device->testCooperativeLevel());
    EXPECT_EQ(GpuStatus::deviceNotReset, m_device->testCooperativeLevel());

    PresentParameters9 p = parameters(64, 48);
    EXPECT_EQ(GpuStatus::d3d9InvalidCall, m_device->reset(&p));
    dynamic.reset();
    EXPECT_EQ(GpuStatus::d3d9InvalidCall, m_device->reset(&p)) << "the back buffer is still held";
    backBuffer.reset();
    EXPECT_EQ(GpuStatus::ok, m_device->reset(&p));
    EXPECT_EQ(GpuStatus::ok, m_device->testCooperativeLevel());
    EXPECT_EQ(GpuStatus::ok, m_device->present(nullptr));

    ASSERT_EQ(GpuStatus::ok, m_device->getRenderTarget(0, backBuffer.put()));
    SurfaceDesc9 desc;
    ASSERT_EQ(GpuStatus::ok, backBuffer->getDesc(&desc));
    EXPECT_EQ(64u, desc.width);
    EXPECT_EQ(48u, desc.height);
    ASSERT_EQ(GpuStatus::ok, managed->lockRect(0, &locked, nullptr, Lock9::READONLY));
    EXPECT_EQ(0x5A, static_cast<const std::uint8_t*>(locked.bits)[15]);
    managed->unlockRect(0);
    const auto resets = m_engine->linesStartingWith("Reset ");
    ASSERT_EQ(3u, resets.size());
    EXPECT_EQ("Reset 64x48 -> S_OK", resets[2]);
}

TEST_F(Gpu9RecordTest, DrawsNeedAScene) {
    EXPECT_EQ(GpuStatus::d3d9InvalidCall, m_device->drawPrimitive(PrimitiveType9::TRIANGLELIST, 0, 1));
    EXPECT_EQ(GpuStatus::ok, m_device->beginScene());
    EXPECT_EQ(GpuStatus::d3d9InvalidCall, m_device->beginScene());
    EXPECT_EQ(GpuStatus::ok, m_device->drawPrimitive(PrimitiveType9::TRIANGLELIST, 0, 1));
    EXPECT_EQ(GpuStatus::d3d9InvalidCall, m_device->drawPrimitive(PrimitiveType9::TRIANGLEFAN, 0, 1));
    EXPECT_EQ(GpuStatus::ok, m_device->endScene());
    EXPECT_EQ(1u, m_engine->countStartingWith("draw 3 0"));
}

// The register files, the platform's sampling of alpha textures and clears limited to the viewport, drawn
// by the GL engine.
class Gpu9PixelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_engine = GlEngine::createHeadless(); }
    static void TearDownTestSuite() { s_engine.reset(); }
    void SetUp() override {
        if (!s_engine)
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        installGpuEngine(s_engine);
        m_d3d = direct3D();
        PresentParameters9 p = parameters(16, 16);
        ASSERT_EQ(GpuStatus::ok, m_d3d->createDevice(0, DeviceType9::HAL, nullptr,
                                                     Create9::HARDWARE_VERTEXPROCESSING, &p, m_device.put()));
    }
    void TearDown() override {
        m_device.reset();
        m_d3d.reset();
        installGpuEngine(nullptr);
    }

    // The back buffer's pixel at (x, y) as B, G, R, A bytes.
    std::array<int, 4> pixel(int x, int y) {
        GpuRef<IGpu9Surface> target, copy;
        EXPECT_EQ(GpuStatus::ok, m_device->getRenderTarget(0, target.put()));
        EXPECT_EQ(GpuStatus::ok, m_device->createOffscreenPlainSurface(16, 16, Format9::A8R8G8B8,
                                                                       Pool9::SYSTEMMEM, copy.put()));
        EXPECT_EQ(GpuStatus::ok, m_device->getRenderTargetData(target.get(), copy.get()));
        LockedRect9 locked;
        EXPECT_EQ(GpuStatus::ok, copy->lockRect(&locked, nullptr, Lock9::READONLY));
        const auto* p = static_cast<const std::uint8_t*>(locked.bits) + y * locked.pitch + x * 4;
        std::array<int, 4> result{p[0], p[1], p[2], p[3]};
        copy->unlockRect();
        return result;
    }

    static std::shared_ptr<GlEngine> s_engine;
    GpuRef<IGpu9> m_d3d;
    GpuRef<IGpu9Device> m_device;
};

std::shared_ptr<GlEngine> Gpu9PixelTest::s_engine;

TEST_F(Gpu9PixelTest, ConstantsComeFromTheRegisterFilesAndAlphaTexturesSampleAsAlpha) {
    ShaderContainer vs;
    vs.stage = ShaderStage::vertex;
    vs.bindings = {{ShaderBindingKind::attribute, "POSITION", 0, 0},
                   {ShaderBindingKind::uniformBlock, "zr_vs_registers", 0, 0}};
    vs.glsl = "#version 330 core\n"
              "layout(std140) uniform zr_vs_registers { vec4 vc[256]; };\n"
              "layout(location = 0) in vec2 a_position;\n"
              "out vec2 v_uv;\n"
              "void main() { gl_Position = vec4(a_position * vc[3].x, 0.0, 1.0); v_uv = a_position * 0.5 + "
              "0.5; }\n";
    ShaderContainer ps;
    ps.stage = ShaderStage::pixel;
    ps.bindings = {{ShaderBindingKind::uniformBlock, "zr_ps_registers", 0, 0},
                   {ShaderBindingKind::sampler, "s_texture", 0, 0}};
    ps.glsl = "#version 330 core\n"
              "layout(std140) uniform zr_ps_registers { vec4 pc[224]; };\n"
              "uniform sampler2D s_texture;\n"
              "in vec2 v_uv;\nout vec4 o_color;\n"
              "void main() { vec4 t = texture(s_texture, v_uv); o_color = vec4(pc[2].rgb + t.rgb, t.a); }\n";
    const auto vsBytes = vs.serialize();
    const auto psBytes = ps.serialize();
    GpuRef<IGpu9VertexShader> vertexShader;
    GpuRef<IGpu9PixelShader> pixelShader;
    ASSERT_EQ(GpuStatus::ok,
              m_device->createVertexShader(vsBytes.data(), vsBytes.size(), vertexShader.put()));
    ASSERT_EQ(GpuStatus::ok, m_device->createPixelShader(psBytes.data(), psBytes.size(), pixelShader.put()));
    const VertexElement9 elements[] = {{0, 0, DeclType9::FLOAT2, 0, DeclUsage9::POSITION, 0}, kDeclEnd9};
    GpuRef<IGpu9VertexDeclaration> declaration;
    ASSERT_EQ(GpuStatus::ok, m_device->createVertexDeclaration(elements, declaration.put()));
    const float quad[] = {-1, 1, 1, 1, -1, -1, 1, -1};
    GpuRef<IGpu9VertexBuffer> vertices;
    ASSERT_EQ(GpuStatus::ok, m_device->createVertexBuffer(sizeof quad, 0, 0, Pool9::DEFAULT, vertices.put()));
    void* data = nullptr;
    ASSERT_EQ(GpuStatus::ok, vertices->lock(0, 0, &data, 0));
    std::memcpy(data, quad, sizeof quad);
    ASSERT_EQ(GpuStatus::ok, vertices->unlock());
    GpuRef<IGpu9Texture> alpha;
    ASSERT_EQ(GpuStatus::ok, m_device->createTexture(1, 1, 1, 0, Format9::A8, Pool9::MANAGED, alpha.put()));
    LockedRect9 locked;
    ASSERT_EQ(GpuStatus::ok, alpha->lockRect(0, &locked, nullptr, 0));
    *static_cast<std::uint8_t*>(locked.bits) = 0x80;
    ASSERT_EQ(GpuStatus::ok, alpha->unlockRect(0));

    const float scale[4] = {1, 0, 0, 0};
    const float color[4] = {1.0f, 0.5f, 0.25f, 0.0f};
    ASSERT_EQ(GpuStatus::ok, m_device->setVertexShaderConstantF(3, scale, 1));
    ASSERT_EQ(GpuStatus::ok, m_device->setPixelShaderConstantF(2, color, 1));
    EXPECT_EQ(GpuStatus::d3d9InvalidCall, m_device->setPixelShaderConstantF(224, color, 1));
    m_device->setVertexShader(vertexShader.get());
    m_device->setPixelShader(pixelShader.get());
    m_device->setVertexDeclaration(declaration.get());
    m_device->setStreamSource(0, vertices.get(), 0, 8);
    m_device->setTexture(0, alpha.get());
    m_device->setRenderState(RenderState9::CULLMODE, static_cast<std::uint32_t>(Cull9::NONE));
    ASSERT_EQ(GpuStatus::ok, m_device->clear(0, nullptr, Clear9::TARGET, 0xFF000000, 0, 0));
    ASSERT_EQ(GpuStatus::ok, m_device->beginScene());
    ASSERT_EQ(GpuStatus::ok, m_device->drawPrimitive(PrimitiveType9::TRIANGLESTRIP, 0, 2));
    m_device->endScene();
    // B, G, R, A: red 1.0 + 0, green 0.5, blue 0.25, alpha from the texture.
    EXPECT_EQ((std::array<int, 4>{64, 128, 255, 128}), pixel(8, 8));
}

TEST_F(Gpu9PixelTest, ClearsStayInsideTheViewportAndTheScissorRectangle) {
    ASSERT_EQ(GpuStatus::ok, m_device->clear(0, nullptr, Clear9::TARGET, 0xFF0000FF, 0, 0));
    const Viewport9 viewport{4, 4, 8, 8, 0.0f, 1.0f};
    ASSERT_EQ(GpuStatus::ok, m_device->setViewport(&viewport));
    ASSERT_EQ(GpuStatus::ok, m_device->clear(0, nullptr, Clear9::TARGET, 0xFF00FF00, 0, 0));
    const Rect scissor{0, 0, 6, 6};
    m_device->setScissorRect(&scissor);
    m_device->setRenderState(RenderState9::SCISSORTESTENABLE, 1);
    ASSERT_EQ(GpuStatus::ok, m_device->clear(0, nullptr, Clear9::TARGET, 0xFFFF0000, 0, 0));
    EXPECT_EQ(GpuStatus::d3d9InvalidCall, m_device->clear(0, nullptr, Clear9::ZBUFFER, 0, 1, 0))
        << "no depth buffer";
    EXPECT_EQ((std::array<int, 4>{255, 0, 0, 255}), pixel(2, 2));
    EXPECT_EQ((std::array<int, 4>{0, 0, 255, 255}), pixel(5, 5));
    EXPECT_EQ((std::array<int, 4>{0, 255, 0, 255}), pixel(10, 10));
    EXPECT_EQ((std::array<int, 4>{255, 0, 0, 255}), pixel(13, 13));
}

} // namespace
