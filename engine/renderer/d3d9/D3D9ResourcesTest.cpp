#include "engine/renderer/api/IBuffer.h"
#include "engine/renderer/api/IFramebuffer.h"
#include "engine/renderer/api/IStreamSource.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/d3d9/D3D9Framebuffer.h"
#include "engine/renderer/d3d9/D3D9StateCache.h"
#include "engine/renderer/d3d9/D3D9Texture2D.h"
#include "engine/renderer/d3d9/D3D9VertexBufferObject.h"
#include "engine/renderer/d3d9/testing/RecordFixture.h"
#include "engine/renderer/gpu/IGpu9.h"

#include <cstring>
#include <functional>

namespace F2::renderer::d3d9test {
namespace {

using gpu::GpuStatus;

class D3D9ResourcesTest : public RecordFixture {
protected:
    void SetUp() override {
        RecordFixture::SetUp();
        m_device = initDevice();
        ASSERT_NE(m_device, nullptr);
    }

    api::ITexture2D* texture(std::uint32_t size, const void* data = nullptr,
                             api::ResourceUsage usage = api::ResourceUsage::Default,
                             api::PixelFormat format = api::PixelFormat::RGBA8) {
        api::TextureDescription desc;
        desc.width = size;
        desc.height = size;
        desc.format = format;
        desc.usage = usage;
        desc.initialData = data;
        return m_device->createTexture2D(desc);
    }
    // Level 0 of the texture as the device holds it.
    static std::vector<std::uint8_t> deviceBytes(api::ITexture2D* texture) {
        gpu::IGpu9Texture* native = static_cast<D3D9::D3D9Texture2D*>(texture)->nativeTexture();
        gpu::LockedRect9 locked;
        EXPECT_EQ(native->lockRect(0, &locked, nullptr, gpu::Lock9::READONLY), GpuStatus::ok);
        const auto* bytes = static_cast<const std::uint8_t*>(locked.bits);
        std::vector<std::uint8_t> result(bytes, bytes + std::size_t(locked.pitch) * texture->getHeight());
        native->unlockRect(0);
        return result;
    }

    D3D9::D3D9Device* m_device = nullptr;
};

TEST_F(D3D9ResourcesTest, TexturesHoldRedAndBlueExchangedAndCountWhileTheyHaveTheirDeviceObject) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 16; ++i)
        pixels.insert(pixels.end(), {1, 2, 3, 4});
    api::ITexture2D* plain = texture(4, pixels.data());
    std::vector<std::uint8_t> expected;
    for (int i = 0; i < 16; ++i)
        expected.insert(expected.end(), {3, 2, 1, 4});
    EXPECT_EQ(deviceBytes(plain), expected);
    EXPECT_EQ(m_device->readImagePixels(plain).pixels, pixels) << "read back in R, G, B, A order";

    api::ITexture2D* managed = texture(4, nullptr, api::ResourceUsage::Dynamic);
    EXPECT_EQ(calls("CreateTexture ").back(),
              "CreateTexture 4x4 levels=1 usage=0x0 format=21 pool=1 -> S_OK texture9#2");
    api::DeviceStatistics stats = m_device->statistics();
    EXPECT_EQ(stats.textureCount, 2u);
    EXPECT_EQ(stats.resourceBytes, 128u);
    EXPECT_EQ(stats.textureMemoryBytes, 64u);

    // A texture the device refuses exists without its device object, is not counted and ignores updates.
    api::ITexture2D* refused = texture(4, nullptr, api::ResourceUsage::Default, api::PixelFormat::ETC1);
    EXPECT_TRUE(m_log.hasError("Failed CreateTexture"));
    EXPECT_TRUE(refused->update(0, 0, 0, 4, 4, pixels.data(), 0));
    EXPECT_EQ(m_device->statistics().textureCount, 2u);

    m_device->releaseTexture(refused);
    m_device->releaseTexture(managed);
    m_device->releaseTexture(plain);
    stats = m_device->statistics();
    EXPECT_EQ(stats.textureCount, 0u);
    EXPECT_EQ(stats.resourceBytes, 0u);
    EXPECT_EQ(stats.textureMemoryBytes, 0u);
}

TEST_F(D3D9ResourcesTest, UpdatesWriteOnlyTheirRectangle) {
    api::ITexture2D* target = texture(4);
    // A 2 x 2 rectangle from a source whose rows are 4 pixels apart.
    std::vector<std::uint8_t> source(4 * 4 * 2, 0xAB);
    EXPECT_TRUE(target->update(0, 1, 1, 2, 2, source.data(), 16));
    const std::vector<std::uint8_t> bytes = deviceBytes(target);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            EXPECT_EQ(bytes[(y * 4 + x) * 4], inside ? 0xAB : 0) << x << "," << y;
        }
    }
    EXPECT_FALSE(target->update(0, 3, 0, 2, 1, source.data(), 0)) << "one pixel past the level";
    EXPECT_TRUE(target->update(0, 0, 0, 4, 4, nullptr, 0));
    api::TextureDescription desc;
    desc.width = desc.height = 2;
    desc.usage = api::ResourceUsage::Immutable;
    api::ITexture2D* immutable = m_device->createTexture2D(desc);
    EXPECT_FALSE(immutable->update(0, 0, 0, 1, 1, source.data(), 0));
    m_device->releaseTexture(immutable);
    m_device->releaseTexture(target);
}

TEST_F(D3D9ResourcesTest, BufferMapsFollowTheirKindAndAccess) {
    const std::uint16_t indices[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    api::BufferDescription desc;
    desc.size = sizeof indices;
    desc.type = api::BufferType::Index;
    desc.initialData = indices;
    api::IBuffer* index = m_device->createBuffer(desc);
    // Read back for the draws whatever the access; the data given at creation is there.
    const void* read = index->map(0, 16, api::MapMode::Read);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(0, std::memcmp(read, indices, 16));
    EXPECT_EQ(index->map(0, 16, api::MapMode::Write), nullptr) << "no write access";

    desc.type = api::BufferType::Vertex;
    desc.initialData = nullptr;
    desc.cpuAccess = api::CpuAccess::Write;
    api::IBuffer* vertex = m_device->createBuffer(desc);
    EXPECT_EQ(vertex->map(0, 16, api::MapMode::Read), nullptr);
    void* mapped = vertex->map(0, 16, api::MapMode::Write);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(vertex->map(0, 8, api::MapMode::Write), nullptr) << "mapped already";
    vertex->unmap(mapped);
    EXPECT_EQ(vertex->map(0, 0, api::MapMode::Write), nullptr);
    EXPECT_EQ(vertex->map(1, 16, api::MapMode::Write), nullptr);

    desc.type = api::BufferType::Constant;
    desc.size = 20;
    desc.cpuAccess = 0;
    api::IBuffer* constants = m_device->createBuffer(desc);
    EXPECT_EQ(static_cast<D3D9::D3D9VertexBufferObjectMapMemoryBuffer16*>(constants)->memory().size(), 32u);
    EXPECT_NE(constants->map(4, 16, api::MapMode::Write), nullptr);
    EXPECT_EQ(constants->map(8, 16, api::MapMode::Write), nullptr);

    const api::DeviceStatistics stats = m_device->statistics();
    EXPECT_EQ(stats.bufferCount, 2u) << "constant buffers live in memory only";
    EXPECT_EQ(stats.resourceBytes, 32u);
    for (api::IBuffer* buffer : {index, vertex, constants})
        m_device->releaseBuffer(buffer);
}

TEST_F(D3D9ResourcesTest, FramebuffersTakeColourAndDepthSurfacesOnly) {
    api::TextureDescription desc;
    desc.width = desc.height = 8;
    desc.kind = api::TextureKind::RenderTarget;
    std::vector<api::IImage*> targets;
    for (int i = 0; i < 5; ++i)
        targets.push_back(m_device->createTexture2D(desc));
    desc.kind = api::TextureKind::DepthStencil;
    desc.format = api::PixelFormat::Depth24Stencil8;
    api::IImage* depth = m_device->createTexture2D(desc);
    desc.kind = api::TextureKind::Texture;
    desc.format = api::PixelFormat::R8;
    api::IImage* alpha = m_device->createTexture2D(desc);

    api::IImage* odd[] = {targets[0], alpha};
    EXPECT_EQ(m_device->createFramebuffer({8, 8, odd, odd + 2}), nullptr);
    EXPECT_TRUE(m_log.hasError("Unsupported attachment format."));

    m_log.clear();
    std::vector<api::IImage*> many(targets.begin(), targets.end());
    many.push_back(depth);
    api::IFramebuffer* framebuffer =
        m_device->createFramebuffer({8, 8, many.data(), many.data() + many.size()});
    ASSERT_NE(framebuffer, nullptr) << "more colour surfaces than the device draws to is only logged";
    EXPECT_EQ(m_log.errors(), std::vector<std::string>{"Too much color attachments."});
    auto* d3d = static_cast<D3D9::D3D9Framebuffer*>(framebuffer);
    EXPECT_EQ(d3d->colors().size(), 5u);
    EXPECT_NE(d3d->depthStencilSurface(), nullptr);

    // Binding sets each colour surface, then the depth surface; the device takes four.
    m_engine->clearLog();
    m_device->stateCache()->setFramebuffer(d3d);
    EXPECT_EQ(calls("SetRenderTarget").size(), 5u);
    EXPECT_TRUE(m_log.hasError("Failed SetRenderTarget"));
    EXPECT_EQ(m_device->stateCache()->framebuffer(), nullptr) << "a failed bind is not remembered";

    m_device->releaseFramebuffer(framebuffer);
    for (api::IImage* image : targets)
        m_device->releaseImage(image);
    m_device->releaseImage(depth);
    m_device->releaseImage(alpha);
    // The window framebuffer of a swap chain without a depth buffer has no depth surface, silently.
    m_log.clear();
    ASSERT_NE(initDevice(), nullptr);
    EXPECT_EQ(static_cast<D3D9::D3D9Framebuffer*>(m_swapChain->framebuffer())->depthStencilSurface(),
              nullptr);
    EXPECT_TRUE(m_log.errors().empty());
}

TEST_F(D3D9ResourcesTest, StreamSourcesShareTheDeclarationOfTheFirst) {
    const api::VertexLayoutElement elements[] = {
        {"a_position", api::VertexComponentType::Float32, 2, 0, 8, 0, false, true},
        {"a_color", api::VertexComponentType::UInt8, 4, 0, 4, 1, true, true},
    };
    api::IVertexLayout* layout = m_device->createVertexLayout(elements, 2, nullptr);
    api::BufferDescription desc;
    desc.size = 64;
    api::IBuffer* positions = m_device->createBuffer(desc);
    api::IBuffer* colors = m_device->createBuffer(desc);
    api::IBuffer* first[] = {positions, nullptr};
    api::IBuffer* second[] = {positions, colors};
    m_engine->clearLog();
    api::IStreamSource* a = m_device->createStreamSource(layout, first, 2);
    api::IStreamSource* b = m_device->createStreamSource(layout, second, 2);
    EXPECT_NE(a, b);
    EXPECT_EQ(calls("CreateVertexDeclaration"),
              std::vector<std::string>{"CreateVertexDeclaration [0 0 1 0 0] -> S_OK declaration9#1"})
        << "the slot without a buffer is left out, for both";

    // An element type no declaration takes makes the device refuse it.
    const api::VertexLayoutElement odd[] = {
        {"a_position", api::VertexComponentType::Int16, 3, 0, 6, 0, false, true}};
    api::IStreamSource* c =
        m_device->createStreamSource(m_device->createVertexLayout(odd, 1, nullptr), &positions, 1);
    EXPECT_TRUE(m_log.hasError("Failed to CreateVertexDeclaration"));
    for (api::IStreamSource* source : {a, b, c})
        shared::asDeviceResource(source)->release();
    m_device->releaseBuffer(positions);
    m_device->releaseBuffer(colors);
}

TEST_F(D3D9ResourcesTest, FailedBindsAreNotRememberedSoTheNextRecordTriesAgain) {
    api::ITexture2D* image = texture(2);
    api::BufferDescription desc;
    desc.size = 12;
    desc.type = api::BufferType::Index;
    api::IBuffer* indices = m_device->createBuffer(desc);
    D3D9::D3D9StateCache* cache = m_device->stateCache();
    struct Case {
        const char* call;
        const char* message;
        std::function<void()> bind;
        std::function<bool()> bound;
    };
    const Case cases[] = {
        {"SetTexture", "Failed SetTexture",
         [&] { cache->setTexture(static_cast<D3D9::D3D9Texture2D*>(image), 1); },
         [&] { return cache->texture(1) != nullptr; }},
        {"SetIndices", "Failed SetIndices",
         [&] { cache->setIndexBuffer(static_cast<D3D9::D3D9Buffer*>(indices)); },
         [&] { return cache->indexBuffer() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        m_engine->failCall(c.call, GpuStatus::d3d9InvalidCall);
        c.bind();
        EXPECT_TRUE(m_log.hasError(c.message));
        EXPECT_FALSE(c.bound());
        c.bind();
        EXPECT_TRUE(c.bound());
    }
    // Destroyed objects are forgotten.
    m_device->releaseTexture(image);
    m_device->releaseBuffer(indices);
    EXPECT_EQ(cache->texture(1), nullptr);
    EXPECT_EQ(cache->indexBuffer(), nullptr);
}

} // namespace
} // namespace F2::renderer::d3d9test
