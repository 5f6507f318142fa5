#include "engine/renderer/gpu/GlEngine.h"

#include "engine/renderer/gpu/GpuLibrary.h"
#include "engine/renderer/gpu/IGpuDevice.h"
#include "engine/renderer/gpu/IGpuDeviceContext.h"
#include "engine/renderer/gpu/IGpuSwapChain.h"
#include "engine/renderer/gpu/ShaderContainer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

using namespace F2::renderer::gpu;

namespace {

constexpr std::uint32_t kSize = 32;

struct Vertex {
    float x, y, z;
    float u, v;
    std::uint8_t rgba[4];
};

using Pixel = std::array<std::uint8_t, 4>;

const char* kVertexGlsl = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_texcoord;
layout(location = 2) in vec4 a_color;
out vec2 v_texcoord;
out vec4 v_color;
void main()
{
    gl_Position = vec4(a_position, 1.0);
    v_texcoord = a_texcoord;
    v_color = a_color;
}
)";

const char* kColorGlsl = R"(#version 330 core
layout(std140) uniform Tint { vec4 u_tint; };
in vec2 v_texcoord;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color * u_tint; }
)";

const char* kTexturedGlsl = R"(#version 330 core
uniform sampler2D u_texture;
in vec2 v_texcoord;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = texture(u_texture, v_texcoord) * v_color; }
)";

std::vector<std::uint8_t> container(ShaderStage stage, const char* glsl,
                                    std::vector<ShaderBinding> bindings) {
    ShaderContainer c;
    c.stage = stage;
    c.glsl = glsl;
    c.bindings = std::move(bindings);
    return c.serialize();
}

// A rectangle in pixels of the target (top-down), as two triangles.
std::array<Vertex, 6> quad(float left, float top, float right, float bottom, Pixel color, float z = 0.5f,
                           std::uint32_t size = kSize) {
    const auto nx = [&](float px) { return 2.0f * px / size - 1.0f; };
    const auto ny = [&](float py) { return 1.0f - 2.0f * py / size; };
    const Vertex tl{nx(left), ny(top), z, 0, 0, {color[0], color[1], color[2], color[3]}};
    const Vertex tr{nx(right), ny(top), z, 1, 0, {color[0], color[1], color[2], color[3]}};
    const Vertex bl{nx(left), ny(bottom), z, 0, 1, {color[0], color[1], color[2], color[3]}};
    const Vertex br{nx(right), ny(bottom), z, 1, 1, {color[0], color[1], color[2], color[3]}};
    // Clockwise on screen: the front face by default.
    return {tl, tr, bl, tr, br, bl};
}

class GlEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_engine = GlEngine::createHeadless(); }
    static void TearDownTestSuite() { s_engine.reset(); }

    void SetUp() override {
        if (!s_engine)
            GTEST_SKIP() << "no OpenGL 3.3 context: neither EGL surfaceless nor an SDL window";
        installGpuEngine(s_engine);
        GpuLibrary* library = GpuLibrary::load(kDeviceLibraryName);
        ASSERT_NE(nullptr, library);
        auto create = reinterpret_cast<CreateDeviceFunction>(library->procAddress(kCreateDeviceEntryPoint));
        GpuLibrary::unload(library);
        ASSERT_NE(nullptr, create);
        const FeatureLevel levels[] = {FeatureLevel::level_11_1, FeatureLevel::level_11_0};
        FeatureLevel level{};
        ASSERT_EQ(GpuStatus::ok, create(nullptr, DriverType::hardware, nullptr, 0, levels, 2, kSdkVersion,
                                        m_device.put(), &level, m_context.put()));
        EXPECT_EQ(FeatureLevel::level_11_0, level);

        const auto vs = container(ShaderStage::vertex, kVertexGlsl,
                                  {{ShaderBindingKind::attribute, "POSITION", 0, 0},
                                   {ShaderBindingKind::attribute, "TEXCOORD", 0, 1},
                                   {ShaderBindingKind::attribute, "COLOR", 0, 2}});
        ASSERT_EQ(GpuStatus::ok, m_device->createVertexShader(vs.data(), vs.size(), m_vs.put()));
        const auto color =
            container(ShaderStage::pixel, kColorGlsl, {{ShaderBindingKind::uniformBlock, "Tint", 0, 0}});
        ASSERT_EQ(GpuStatus::ok, m_device->createPixelShader(color.data(), color.size(), m_colorPs.put()));
        const auto textured =
            container(ShaderStage::pixel, kTexturedGlsl, {{ShaderBindingKind::sampler, "u_texture", 0, 0}});
        ASSERT_EQ(GpuStatus::ok,
                  m_device->createPixelShader(textured.data(), textured.size(), m_texturedPs.put()));
        const InputElementDesc elements[] = {
            {"POSITION", 0, Format::R32G32B32_FLOAT, 0, 0},
            {"TEXCOORD", 0, Format::R32G32_FLOAT, 0, 12},
            {"COLOR", 0, Format::R8G8B8A8_UNORM, 0, 20},
        };
        ASSERT_EQ(GpuStatus::ok,
                  m_device->createInputLayout(elements, 3, vs.data(), vs.size(), m_layout.put()));

        BufferDesc vb{sizeof(Vertex) * 64, Usage::DYNAMIC, BindFlag::VERTEX_BUFFER, CpuAccess::WRITE};
        ASSERT_EQ(GpuStatus::ok, m_device->createBuffer(&vb, nullptr, m_vertices.put()));
        BufferDesc cb{16, Usage::DYNAMIC, BindFlag::CONSTANT_BUFFER, CpuAccess::WRITE};
        ASSERT_EQ(GpuStatus::ok, m_device->createBuffer(&cb, nullptr, m_tint.put()));
        setTint(1, 1, 1, 1);

        makeTarget(kSize, 1, m_target, m_rtv);
        bindTarget(m_rtv.get(), kSize);
        m_context->iaSetInputLayout(m_layout.get());
        const std::uint32_t stride = sizeof(Vertex), offset = 0;
        IGpuBuffer* vbs[] = {m_vertices.get()};
        m_context->iaSetVertexBuffers(0, 1, vbs, &stride, &offset);
        m_context->iaSetPrimitiveTopology(PrimitiveTopology::TRIANGLELIST);
        m_context->vsSetShader(m_vs.get());
        m_context->psSetShader(m_colorPs.get());
        IGpuBuffer* cbs[] = {m_tint.get()};
        m_context->psSetConstantBuffers(0, 1, cbs);
    }

    void TearDown() override { installGpuEngine(nullptr); }

    void makeTarget(std::uint32_t size, std::uint32_t samples, GpuRef<IGpuTexture2D>& texture,
                    GpuRef<IGpuRenderTargetView>& view, Format format = Format::R8G8B8A8_UNORM) {
        Texture2DDesc desc{size,
                           size,
                           1,
                           1,
                           format,
                           {samples, 0},
                           Usage::DEFAULT,
                           BindFlag::RENDER_TARGET | (samples > 1 ? 0 : BindFlag::SHADER_RESOURCE)};
        ASSERT_EQ(GpuStatus::ok, m_device->createTexture2D(&desc, nullptr, texture.put()));
        ASSERT_EQ(GpuStatus::ok, m_device->createRenderTargetView(texture.get(), nullptr, view.put()));
    }

    void bindTarget(IGpuRenderTargetView* view, std::uint32_t size) {
        m_context->omSetRenderTargets(1, &view, nullptr);
        const Viewport viewport{0, 0, float(size), float(size), 0, 1};
        m_context->rsSetViewports(1, &viewport);
    }

    void setTint(float r, float g, float b, float a) {
        MappedSubresource mapped;
        ASSERT_EQ(GpuStatus::ok, m_context->map(m_tint.get(), 0, MapType::WRITE_DISCARD, 0, &mapped));
        const float tint[4] = {r, g, b, a};
        std::memcpy(mapped.data, tint, sizeof tint);
        m_context->unmap(m_tint.get(), 0);
    }

    template <std::size_t N> void drawVertices(const std::array<Vertex, N>& vertices) {
        MappedSubresource mapped;
        ASSERT_EQ(GpuStatus::ok, m_context->map(m_vertices.get(), 0, MapType::WRITE_DISCARD, 0, &mapped));
        std::memcpy(mapped.data, vertices.data(), sizeof(Vertex) * N);
        m_context->unmap(m_vertices.get(), 0);
        m_context->draw(N, 0);
    }

    void clear(IGpuRenderTargetView* view, Pixel c) {
        const float rgba[4] = {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
        m_context->clearRenderTargetView(view, rgba);
    }

    // Reads a single-sample colour texture back through a staging copy.
    std::vector<Pixel> readBack(IGpuTexture2D* texture) {
        Texture2DDesc desc;
        texture->getDesc(&desc);
        desc.usage = Usage::STAGING;
        desc.bindFlags = 0;
        desc.cpuAccessFlags = CpuAccess::READ;
        GpuRef<IGpuTexture2D> staging;
        EXPECT_EQ(GpuStatus::ok, m_device->createTexture2D(&desc, nullptr, staging.put()));
        m_context->copyResource(staging.get(), texture);
        MappedSubresource mapped;
        EXPECT_EQ(GpuStatus::ok, m_context->map(staging.get(), 0, MapType::READ, 0, &mapped));
        std::vector<Pixel> pixels(std::size_t(desc.width) * desc.height);
        for (std::uint32_t y = 0; y < desc.height; ++y)
            std::memcpy(&pixels[std::size_t(y) * desc.width],
                        static_cast<std::uint8_t*>(mapped.data) + std::size_t(y) * mapped.rowPitch,
                        desc.width * 4);
        m_context->unmap(staging.get(), 0);
        return pixels;
    }

    static Pixel at(const std::vector<Pixel>& pixels, std::uint32_t x, std::uint32_t y,
                    std::uint32_t size = kSize) {
        return pixels[std::size_t(y) * size + x];
    }

    static inline std::shared_ptr<GlEngine> s_engine;
    GpuRef<IGpuDevice> m_device;
    GpuRef<IGpuDeviceContext> m_context;
    GpuRef<IGpuVertexShader> m_vs;
    GpuRef<IGpuPixelShader> m_colorPs;
    GpuRef<IGpuPixelShader> m_texturedPs;
    GpuRef<IGpuInputLayout> m_layout;
    GpuRef<IGpuBuffer> m_vertices;
    GpuRef<IGpuBuffer> m_tint;
    GpuRef<IGpuTexture2D> m_target;
    GpuRef<IGpuRenderTargetView> m_rtv;
};

MATCHER_P2(NearPixel, expected, tolerance, "") {
    for (int i = 0; i < 4; ++i)
        if (std::abs(int(arg[i]) - int(expected[i])) > tolerance) {
            *result_listener << "got " << int(arg[0]) << "," << int(arg[1]) << "," << int(arg[2]) << ","
                             << int(arg[3]);
            return false;
        }
    return true;
}

TEST_F(GlEngineTest, ClearFillsTheWholeTargetAndReadsBack) {
    clear(m_rtv.get(), {64, 128, 191, 255});
    const auto pixels = readBack(m_target.get());
    for (auto [x, y] : {std::pair{0u, 0u}, {kSize - 1, 0}, {0, kSize - 1}, {kSize - 1, kSize - 1}})
        EXPECT_THAT(at(pixels, x, y), NearPixel(Pixel{64, 128, 191, 255}, 0)) << x << "," << y;
}

TEST_F(GlEngineTest, TexturedQuadIsDrawnTopDownWithTopDownTexels) {
    // 2x2 texture: red, green on the first row; blue, white on the second.
    const std::uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    Texture2DDesc desc{2, 2, 1, 1, Format::R8G8B8A8_UNORM, {}, Usage::IMMUTABLE, BindFlag::SHADER_RESOURCE};
    const SubresourceData data{texels, 8};
    GpuRef<IGpuTexture2D> texture;
    GpuRef<IGpuShaderResourceView> view;
    ASSERT_EQ(GpuStatus::ok, m_device->createTexture2D(&desc, &data, texture.put()));
    ASSERT_EQ(GpuStatus::ok, m_device->createShaderResourceView(texture.get(), nullptr, view.put()));
    SamplerDesc point;
    point.filter = Filter::MIN_MAG_MIP_POINT;
    GpuRef<IGpuSamplerState> sampler;
    ASSERT_EQ(GpuStatus::ok, m_device->createSamplerState(&point, sampler.put()));

    clear(m_rtv.get(), {0, 0, 0, 0});
    m_context->psSetShader(m_texturedPs.get());
    IGpuShaderResourceView* views[] = {view.get()};
    IGpuSamplerState* samplers[] = {sampler.get()};
    m_context->psSetShaderResources(0, 1, views);
    m_context->psSetSamplers(0, 1, samplers);

    // Indexed this time: the quad's four corners and six indices.
    const auto six = quad(0, 0, 16, 16, {255, 255, 255, 255});
    const std::uint16_t indices[] = {0, 1, 2, 1, 4, 2};
    BufferDesc ib{sizeof indices, Usage::IMMUTABLE, BindFlag::INDEX_BUFFER};
    const SubresourceData indexData{indices};
    GpuRef<IGpuBuffer> indexBuffer;
    ASSERT_EQ(GpuStatus::ok, m_device->createBuffer(&ib, &indexData, indexBuffer.put()));
    MappedSubresource mapped;
    ASSERT_EQ(GpuStatus::ok, m_context->map(m_vertices.get(), 0, MapType::WRITE_DISCARD, 0, &mapped));
    std::memcpy(mapped.data, six.data(), sizeof six);
    m_context->unmap(m_vertices.get(), 0);
    m_context->iaSetIndexBuffer(indexBuffer.get(), Format::R16_UINT, 0);
    m_context->drawIndexed(6, 0, 0);

    const auto pixels = readBack(m_target.get());
    EXPECT_THAT(at(pixels, 2, 2), NearPixel(Pixel{255, 0, 0, 255}, 0));
    EXPECT_THAT(at(pixels, 13, 2), NearPixel(Pixel{0, 255, 0, 255}, 0));
    EXPECT_THAT(at(pixels, 2, 13), NearPixel(Pixel{0, 0, 255, 255}, 0));
    EXPECT_THAT(at(pixels, 13, 13), NearPixel(Pixel{255, 255, 255, 255}, 0));
    EXPECT_THAT(at(pixels, 20, 2), NearPixel(Pixel{0, 0, 0, 0}, 0));
    EXPECT_THAT(at(pixels, 2, 20), NearPixel(Pixel{0, 0, 0, 0}, 0));
}

// The fixed-function blend, worked out on [0, 1] values.
float factor(Blend f, const float* src, const float* dst, const float* constant, int channel) {
    const int a = 3;
    switch (f) {
    case Blend::ZERO:
        return 0;
    case Blend::ONE:
        return 1;
    case Blend::SRC_COLOR:
        return src[channel];
    case Blend::INV_SRC_COLOR:
        return 1 - src[channel];
    case Blend::SRC_ALPHA:
        return src[a];
    case Blend::INV_SRC_ALPHA:
        return 1 - src[a];
    case Blend::DEST_ALPHA:
        return dst[a];
    case Blend::INV_DEST_ALPHA:
        return 1 - dst[a];
    case Blend::DEST_COLOR:
        return dst[channel];
    case Blend::INV_DEST_COLOR:
        return 1 - dst[channel];
    case Blend::SRC_ALPHA_SAT:
        return channel == a ? 1 : std::min(src[a], 1 - dst[a]);
    case Blend::BLEND_FACTOR:
        return constant[channel];
    case Blend::INV_BLEND_FACTOR:
        return 1 - constant[channel];
    }
    return 0;
}

float combine(BlendOp op, float s, float d) {
    switch (op) {
    case BlendOp::ADD:
        return s + d;
    case BlendOp::SUBTRACT:
        return s - d;
    case BlendOp::REV_SUBTRACT:
        return d - s;
    case BlendOp::MIN:
        return std::min(s, d);
    case BlendOp::MAX:
        return std::max(s, d);
    }
    return 0;
}

Pixel blendExpected(const RenderTargetBlendDesc& b, Pixel srcPixel, Pixel dstPixel, const float* constant) {
    float src[4], dst[4];
    for (int i = 0; i < 4; ++i)
        src[i] = srcPixel[i] / 255.0f, dst[i] = dstPixel[i] / 255.0f;
    Pixel out;
    for (int c = 0; c < 4; ++c) {
        float v = src[c];
        if (b.blendEnable) {
            const bool alpha = c == 3;
            const float sf = factor(alpha ? b.srcBlendAlpha : b.srcBlend, src, dst, constant, c);
            const float df = factor(alpha ? b.destBlendAlpha : b.destBlend, src, dst, constant, c);
            const BlendOp op = alpha ? b.blendOpAlpha : b.blendOp;
            v = op == BlendOp::MIN || op == BlendOp::MAX ? combine(op, src[c], dst[c])
                                                         : combine(op, src[c] * sf, dst[c] * df);
        }
        if (!(b.renderTargetWriteMask & (1 << c)))
            v = dst[c];
        out[c] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
    return out;
}

TEST_F(GlEngineTest, EachBlendStateFollowsItsEquation) {
    struct Case {
        const char* name;
        RenderTargetBlendDesc blend;
    };
    using B = Blend;
    using O = BlendOp;
    const Case cases[] = {
        {"disabled", {false}},
        {"alpha", {true, B::SRC_ALPHA, B::INV_SRC_ALPHA, O::ADD, B::ONE, B::INV_SRC_ALPHA, O::ADD}},
        {"premultiplied", {true, B::ONE, B::INV_SRC_ALPHA, O::ADD, B::ONE, B::INV_SRC_ALPHA, O::ADD}},
        {"additive", {true, B::ONE, B::ONE, O::ADD, B::ONE, B::ONE, O::ADD}},
        {"multiply", {true, B::DEST_COLOR, B::ZERO, O::ADD, B::DEST_ALPHA, B::ZERO, O::ADD}},
        {"screen", {true, B::ONE, B::INV_SRC_COLOR, O::ADD, B::ONE, B::INV_SRC_ALPHA, O::ADD}},
        {"subtract", {true, B::ONE, B::ONE, O::SUBTRACT, B::ONE, B::ZERO, O::ADD}},
        {"reverse subtract", {true, B::ONE, B::ONE, O::REV_SUBTRACT, B::ZERO, B::ONE, O::ADD}},
        {"min max", {true, B::ONE, B::ONE, O::MIN, B::ONE, B::ONE, O::MAX}},
        {"inverse destination",
         {true, B::INV_DEST_COLOR, B::INV_DEST_ALPHA, O::ADD, B::ONE, B::ZERO, O::ADD}},
        {"blend factor", {true, B::BLEND_FACTOR, B::INV_BLEND_FACTOR, O::ADD, B::ONE, B::ZERO, O::ADD}},
        {"red and alpha only", {true, B::SRC_ALPHA, B::INV_SRC_ALPHA, O::ADD, B::ONE, B::ZERO, O::ADD, 9}},
    };
    const Pixel src{200, 100, 40, 128};
    const Pixel dst{30, 160, 220, 200};
    const float constant[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (const Case& c : cases) {
        BlendDesc desc;
        desc.renderTarget[0] = c.blend;
        GpuRef<IGpuBlendState> state;
        ASSERT_EQ(GpuStatus::ok, m_device->createBlendState(&desc, state.put()));
        m_context->omSetBlendState(state.get(), constant, ~0u);
        clear(m_rtv.get(), dst);
        drawVertices(quad(0, 0, kSize, kSize, src));
        const auto pixels = readBack(m_target.get());
        EXPECT_THAT(at(pixels, 5, 7), NearPixel(blendExpected(c.blend, src, dst, constant), 2)) << c.name;
    }
}

TEST_F(GlEngineTest, ScissorKeepsDrawingInsideItsRectangle) {
    RasterizerDesc desc;
    desc.scissorEnable = true;
    desc.cullMode = CullMode::NONE;
    GpuRef<IGpuRasterizerState> state;
    ASSERT_EQ(GpuStatus::ok, m_device->createRasterizerState(&desc, state.put()));
    m_context->rsSetState(state.get());
    const Rect scissor{8, 4, 24, 12};
    m_context->rsSetScissorRects(1, &scissor);
    clear(m_rtv.get(), {0, 0, 0, 255});
    drawVertices(quad(0, 0, kSize, kSize, {255, 255, 255, 255}));
    const auto pixels = readBack(m_target.get());
    struct Probe {
        std::uint32_t x, y;
        bool inside;
    };
    for (const Probe& p :
         {Probe{8, 4, true}, {23, 11, true}, {7, 4, false}, {8, 3, false}, {24, 11, false}, {23, 12, false}})
        EXPECT_EQ(p.inside ? 255 : 0, at(pixels, p.x, p.y)[0]) << p.x << "," << p.y;
    // Clears ignore the scissor.
    clear(m_rtv.get(), {9, 9, 9, 9});
    EXPECT_THAT(at(readBack(m_target.get()), 0, 0), NearPixel(Pixel{9, 9, 9, 9}, 0));
}

TEST_F(GlEngineTest, RenderTargetDrawnIntoIsSampledTheRightWayUp) {
    clear(m_rtv.get(), {0, 0, 0, 255});
    drawVertices(quad(0, 0, kSize / 2, kSize / 2, {255, 0, 0, 255})); // top-left quarter

    GpuRef<IGpuTexture2D> second;
    GpuRef<IGpuRenderTargetView> secondView;
    makeTarget(kSize, 1, second, secondView);
    GpuRef<IGpuShaderResourceView> source;
    ASSERT_EQ(GpuStatus::ok, m_device->createShaderResourceView(m_target.get(), nullptr, source.put()));
    bindTarget(secondView.get(), kSize);
    clear(secondView.get(), {0, 0, 255, 255});
    m_context->psSetShader(m_texturedPs.get());
    IGpuShaderResourceView* views[] = {source.get()};
    m_context->psSetShaderResources(0, 1, views);
    drawVertices(quad(0, 0, kSize, kSize, {255, 255, 255, 255}));

    const auto pixels = readBack(second.get());
    EXPECT_THAT(at(pixels, 3, 3), NearPixel(Pixel{255, 0, 0, 255}, 0));
    EXPECT_THAT(at(pixels, kSize - 3, kSize - 3), NearPixel(Pixel{0, 0, 0, 255}, 0));
}

TEST_F(GlEngineTest, MultisampledTargetResolvesEdgesToCoverage) {
    std::uint32_t levels = 0;
    ASSERT_EQ(GpuStatus::ok, m_device->checkMultisampleQualityLevels(Format::R8G8B8A8_UNORM, 4, &levels));
    ASSERT_GT(levels, 0u);
    GpuRef<IGpuTexture2D> msaa;
    GpuRef<IGpuRenderTargetView> msaaView;
    makeTarget(kSize, 4, msaa, msaaView);
    bindTarget(msaaView.get(), kSize);
    clear(msaaView.get(), {0, 0, 0, 255});
    // A triangle whose long edge runs diagonally through pixel centres' neighbourhoods.
    const auto q = quad(0, 0, kSize, kSize, {255, 255, 255, 255});
    drawVertices(std::array<Vertex, 3>{q[0], q[1], q[2]});

    GpuRef<IGpuTexture2D> resolved;
    GpuRef<IGpuRenderTargetView> resolvedView;
    makeTarget(kSize, 1, resolved, resolvedView);
    m_context->resolveSubresource(resolved.get(), 0, msaa.get(), 0, Format::R8G8B8A8_UNORM);
    const auto pixels = readBack(resolved.get());
    EXPECT_EQ(255, at(pixels, 2, 2)[0]);               // inside
    EXPECT_EQ(0, at(pixels, kSize - 2, kSize - 2)[0]); // outside
    int partial = 0;
    for (std::uint32_t x = 0; x < kSize; ++x) {
        const int v = at(pixels, x, kSize - 1 - x)[0];
        partial += v > 0 && v < 255;
    }
    EXPECT_GT(partial, int(kSize) / 2) << "the diagonal should be partly covered";
}

TEST_F(GlEngineTest, DepthRunsFromZeroToOne) {
    Texture2DDesc desc{
        kSize, kSize, 1, 1, Format::D24_UNORM_S8_UINT, {}, Usage::DEFAULT, BindFlag::DEPTH_STENCIL};
    GpuRef<IGpuTexture2D> depth;
    GpuRef<IGpuDepthStencilView> dsv;
    ASSERT_EQ(GpuStatus::ok, m_device->createTexture2D(&desc, nullptr, depth.put()));
    ASSERT_EQ(GpuStatus::ok, m_device->createDepthStencilView(depth.get(), nullptr, dsv.put()));
    IGpuRenderTargetView* rtv = m_rtv.get();
    m_context->omSetRenderTargets(1, &rtv, dsv.get());
    DepthStencilDesc less; // depth on, LESS, writes
    GpuRef<IGpuDepthStencilState> state;
    ASSERT_EQ(GpuStatus::ok, m_device->createDepthStencilState(&less, state.put()));
    m_context->omSetDepthStencilState(state.get(), 0);
    clear(m_rtv.get(), {0, 0, 0, 255});
    m_context->clearDepthStencilView(dsv.get(), ClearFlag::DEPTH | ClearFlag::STENCIL, 0.6f, 0);

    drawVertices(quad(0, 0, 16, kSize, {255, 0, 0, 255}, 0.5f));     // nearer than 0.6: drawn
    drawVertices(quad(16, 0, kSize, kSize, {0, 255, 0, 255}, 0.7f)); // farther: hidden
    drawVertices(quad(0, 0, 8, kSize, {0, 0, 255, 255}, -0.1f));     // in front of the near plane: clipped
    const auto pixels = readBack(m_target.get());
    EXPECT_THAT(at(pixels, 12, 5), NearPixel(Pixel{255, 0, 0, 255}, 0));
    EXPECT_THAT(at(pixels, 20, 5), NearPixel(Pixel{0, 0, 0, 255}, 0));
    EXPECT_THAT(at(pixels, 4, 5), NearPixel(Pixel{255, 0, 0, 255}, 0));
}

TEST_F(GlEngineTest, OffscreenSwapChainPresentsAndResizesOnlyWhenItsBufferIsFree) {
    GpuRef<IGpuDxgiDevice> dxgi;
    GpuRef<IGpuAdapter> adapter;
    GpuRef<IGpuFactory> factory;
    ASSERT_EQ(GpuStatus::ok, m_device->queryDxgiDevice(dxgi.put()));
    ASSERT_EQ(GpuStatus::ok, dxgi->getAdapter(adapter.put()));
    ASSERT_EQ(GpuStatus::ok, adapter->getParent(factory.put()));
    SwapChainDesc desc;
    desc.bufferDesc = {kSize, kSize, {60, 1}, Format::R8G8B8A8_UNORM};
    desc.bufferUsage = kUsageRenderTargetOutput;
    desc.bufferCount = 2;
    GpuRef<IGpuSwapChain> chain;
    ASSERT_EQ(GpuStatus::ok, factory->createSwapChain(m_device.get(), &desc, chain.put()));

    GpuRef<IGpuTexture2D> backBuffer;
    ASSERT_EQ(GpuStatus::ok, chain->getBuffer(0, backBuffer.put()));
    GpuRef<IGpuRenderTargetView> view;
    ASSERT_EQ(GpuStatus::ok, m_device->createRenderTargetView(backBuffer.get(), nullptr, view.put()));
    bindTarget(view.get(), kSize);
    clear(view.get(), {10, 20, 30, 255});
    drawVertices(quad(0, 0, 4, 4, {255, 255, 255, 255}));
    EXPECT_EQ(GpuStatus::ok, chain->present(1, 0));
    const auto pixels = readBack(backBuffer.get());
    EXPECT_THAT(at(pixels, 1, 1), NearPixel(Pixel{255, 255, 255, 255}, 0));
    EXPECT_THAT(at(pixels, 9, 9), NearPixel(Pixel{10, 20, 30, 255}, 0));

    EXPECT_EQ(GpuStatus::invalidCall, chain->resizeBuffers(0, 48, 40, Format::UNKNOWN, 0));
    m_context->omSetRenderTargets(0, nullptr, nullptr);
    view.reset();
    backBuffer.reset();
    ASSERT_EQ(GpuStatus::ok, chain->resizeBuffers(0, 48, 40, Format::UNKNOWN, 0));
    ASSERT_EQ(GpuStatus::ok, chain->getBuffer(0, backBuffer.put()));
    Texture2DDesc t;
    backBuffer->getDesc(&t);
    EXPECT_EQ(48u, t.width);
    EXPECT_EQ(40u, t.height);
}

TEST_F(GlEngineTest, MappedWritesReachTexturesAndAppendedVertices) {
    // A dynamic texture filled through map: one opaque yellow texel.
    Texture2DDesc desc{
        1, 1, 1, 1, Format::R8G8B8A8_UNORM, {}, Usage::DYNAMIC, BindFlag::SHADER_RESOURCE, CpuAccess::WRITE};
    GpuRef<IGpuTexture2D> texture;
    GpuRef<IGpuShaderResourceView> view;
    ASSERT_EQ(GpuStatus::ok, m_device->createTexture2D(&desc, nullptr, texture.put()));
    ASSERT_EQ(GpuStatus::ok, m_device->createShaderResourceView(texture.get(), nullptr, view.put()));
    MappedSubresource mapped;
    ASSERT_EQ(GpuStatus::ok, m_context->map(texture.get(), 0, MapType::WRITE_DISCARD, 0, &mapped));
    const std::uint8_t yellow[4] = {255, 255, 0, 255};
    std::memcpy(mapped.data, yellow, 4);
    m_context->unmap(texture.get(), 0);
    m_context->psSetShader(m_texturedPs.get());
    IGpuShaderResourceView* views[] = {view.get()};
    m_context->psSetShaderResources(0, 1, views);
    clear(m_rtv.get(), {0, 0, 0, 255});

    // The first quad, then a second one appended without overwriting the first.
    const auto left = quad(0, 0, 8, 8, {255, 255, 255, 255});
    const auto right = quad(16, 0, 24, 8, {255, 255, 255, 255});
    ASSERT_EQ(GpuStatus::ok, m_context->map(m_vertices.get(), 0, MapType::WRITE_DISCARD, 0, &mapped));
    std::memcpy(mapped.data, left.data(), sizeof left);
    m_context->unmap(m_vertices.get(), 0);
    m_context->draw(6, 0);
    ASSERT_EQ(GpuStatus::ok, m_context->map(m_vertices.get(), 0, MapType::WRITE_NO_OVERWRITE, 0, &mapped));
    std::memcpy(static_cast<Vertex*>(mapped.data) + 6, right.data(), sizeof right);
    m_context->unmap(m_vertices.get(), 0);
    m_context->draw(6, 6);
    m_context->draw(6, 0); // the first quad's vertices are still there

    const auto pixels = readBack(m_target.get());
    EXPECT_THAT(at(pixels, 4, 4), NearPixel(Pixel{255, 255, 0, 255}, 0));
    EXPECT_THAT(at(pixels, 20, 4), NearPixel(Pixel{255, 255, 0, 255}, 0));
    EXPECT_THAT(at(pixels, 12, 4), NearPixel(Pixel{0, 0, 0, 255}, 0));
}

TEST_F(GlEngineTest, RefusesWhatTheDeviceCannotMake) {
    const auto pixelBytes = container(ShaderStage::pixel, kColorGlsl, {});
    GpuRef<IGpuVertexShader> vs;
    EXPECT_EQ(GpuStatus::invalidArg,
              m_device->createVertexShader(pixelBytes.data(), pixelBytes.size(), vs.put()));
    const auto broken = container(ShaderStage::pixel, "#version 330 core\nvoid main() { nonsense; }\n", {});
    GpuRef<IGpuPixelShader> ps;
    EXPECT_EQ(GpuStatus::invalidArg, m_device->createPixelShader(broken.data(), broken.size(), ps.put()));

    // A layout that leaves an input of the shader unfed.
    const auto vsBytes = container(
        ShaderStage::vertex, kVertexGlsl,
        {{ShaderBindingKind::attribute, "POSITION", 0, 0}, {ShaderBindingKind::attribute, "COLOR", 0, 2}});
    const InputElementDesc onlyPosition[] = {{"POSITION", 0, Format::R32G32B32_FLOAT, 0, 0}};
    GpuRef<IGpuInputLayout> layout;
    EXPECT_EQ(GpuStatus::invalidArg,
              m_device->createInputLayout(onlyPosition, 1, vsBytes.data(), vsBytes.size(), layout.put()));

    struct Case {
        const char* what;
        Texture2DDesc desc;
    };
    const Case cases[] = {
        {"zero size", {0, 4, 1, 1, Format::R8G8B8A8_UNORM, {}, Usage::DEFAULT, BindFlag::SHADER_RESOURCE}},
        {"unknown format", {4, 4, 1, 1, Format::UNKNOWN, {}, Usage::DEFAULT, BindFlag::SHADER_RESOURCE}},
        {"immutable without data",
         {4, 4, 1, 1, Format::R8G8B8A8_UNORM, {}, Usage::IMMUTABLE, BindFlag::SHADER_RESOURCE}},
        {"depth as colour target",
         {4, 4, 1, 1, Format::D16_UNORM, {}, Usage::DEFAULT, BindFlag::RENDER_TARGET}},
        {"multisampled mips",
         {4, 4, 2, 1, Format::R8G8B8A8_UNORM, {4, 0}, Usage::DEFAULT, BindFlag::RENDER_TARGET}},
        {"staging with bind flags",
         {4,
          4,
          1,
          1,
          Format::R8G8B8A8_UNORM,
          {},
          Usage::STAGING,
          BindFlag::SHADER_RESOURCE,
          CpuAccess::READ}},
    };
    for (const Case& c : cases) {
        GpuRef<IGpuTexture2D> texture;
        EXPECT_EQ(GpuStatus::invalidArg, m_device->createTexture2D(&c.desc, nullptr, texture.put()))
            << c.what;
        EXPECT_FALSE(texture) << c.what;
    }
}

} // namespace

namespace {

TEST(GlEngineThreadTest, EngineHandedToAnotherThreadDrawsThere) {
    auto engine = GlEngine::createHeadless();
    if (!engine)
        GTEST_SKIP() << "no OpenGL 3.3 context";
    engine->releaseFromThisThread();
    Pixel cleared{};
    std::thread renderThread([&] {
        GpuRef<IGpuDevice> device;
        GpuRef<IGpuDeviceContext> context;
        const FeatureLevel level = FeatureLevel::level_10_0;
        ASSERT_EQ(GpuStatus::ok, engine->createDevice(nullptr, DriverType::warp, 0, &level, 1, device.put(),
                                                      nullptr, context.put()));
        Texture2DDesc desc{4, 4, 1, 1, Format::R8G8B8A8_UNORM, {}, Usage::DEFAULT, BindFlag::RENDER_TARGET};
        GpuRef<IGpuTexture2D> target, staging;
        GpuRef<IGpuRenderTargetView> view;
        ASSERT_EQ(GpuStatus::ok, device->createTexture2D(&desc, nullptr, target.put()));
        ASSERT_EQ(GpuStatus::ok, device->createRenderTargetView(target.get(), nullptr, view.put()));
        const float rgba[4] = {1, 0, 1, 1};
        context->clearRenderTargetView(view.get(), rgba);
        desc.usage = Usage::STAGING;
        desc.bindFlags = 0;
        desc.cpuAccessFlags = CpuAccess::READ;
        ASSERT_EQ(GpuStatus::ok, device->createTexture2D(&desc, nullptr, staging.put()));
        context->copyResource(staging.get(), target.get());
        MappedSubresource mapped;
        ASSERT_EQ(GpuStatus::ok, context->map(staging.get(), 0, MapType::READ, 0, &mapped));
        std::memcpy(cleared.data(), mapped.data, 4);
        context->unmap(staging.get(), 0);
        view.reset();
        target.reset();
        staging.reset();
        context.reset();
        device.reset();
        engine->releaseFromThisThread();
    });
    renderThread.join();
    EXPECT_EQ((Pixel{255, 0, 255, 255}), cleared);
}

} // namespace
