#include "engine/renderer/api/IBuffer.h"
#include "engine/renderer/api/IFramebuffer.h"
#include "engine/renderer/api/IResourceStateListener.h"
#include "engine/renderer/d3d11/D3D11Device.h"
#include "engine/renderer/d3d11/D3D11Framebuffer.h"
#include "engine/renderer/d3d11/D3D11Texture2D.h"
#include "engine/renderer/d3d11/D3D11VertexBufferObject.h"
#include "engine/renderer/d3d11/testing/RecordFixture.h"

#include <gmock/gmock.h>
#include <numeric>

namespace F2::renderer::d3d11test {
namespace {

using gpu::GpuStatus;
using spdlog::level::err;

class D3D11ResourcesTest : public RecordFixture {
protected:
    void SetUp() override {
        RecordFixture::SetUp();
        m_device = initDevice();
        ASSERT_NE(m_device, nullptr);
    }

    api::TextureDescription texture(std::uint32_t width, std::uint32_t height, api::ResourceUsage usage,
                                    api::TextureKind kind = api::TextureKind::Texture,
                                    api::PixelFormat format = api::PixelFormat::RGBA8) {
        api::TextureDescription desc;
        desc.width = width;
        desc.height = height;
        desc.usage = usage;
        desc.kind = kind;
        desc.format = format;
        desc.cpuAccess = usage == api::ResourceUsage::Default ? 0 : api::CpuAccess::Write;
        return desc;
    }

    D3D11::D3D11Device* m_device = nullptr;
};

TEST_F(D3D11ResourcesTest, DefaultTextureWaitsForItsFirstFullUpdate) {
    auto* tex = static_cast<D3D11::D3D11Texture2D*>(
        m_device->createTexture2D(texture(8, 4, api::ResourceUsage::Default)));
    EXPECT_EQ(tex->nativeTexture(), nullptr);
    EXPECT_EQ(m_device->statistics().textureCount, 0u);

    std::vector<std::uint8_t> pixels(8 * 4 * 4, 0x7F);
    EXPECT_FALSE(tex->update(0, 1, 0, 7, 4, pixels.data(), 0));
    EXPECT_TRUE(tex->update(0, 0, 0, 8, 4, pixels.data(), 0));
    EXPECT_NE(tex->nativeTexture(), nullptr);
    EXPECT_EQ(m_device->statistics().textureCount, 1u);
    EXPECT_EQ(m_device->statistics().resourceBytes, 128u);
    EXPECT_FALSE(tex->update(0, 0, 0, 8, 4, pixels.data(), 0));
    m_device->releaseTexture(tex);
    EXPECT_EQ(m_device->statistics().textureCount, 0u);
    EXPECT_EQ(m_device->statistics().resourceBytes, 0u);
}

TEST_F(D3D11ResourcesTest, DynamicTextureShadowTakesPartialUpdatesUntilSync) {
    auto* tex = static_cast<D3D11::D3D11Texture2D*>(
        m_device->createTexture2D(texture(64, 64, api::ResourceUsage::Dynamic)));
    ASSERT_EQ(tex->shadow().size(), 16384u);
    EXPECT_EQ(m_device->statistics().textureMemoryBytes, 16384u);
    std::vector<std::uint8_t> patch(4 * 4 * 4);
    std::iota(patch.begin(), patch.end(), 1);
    EXPECT_TRUE(tex->update(0, 10, 10, 4, 4, patch.data(), 0));
    EXPECT_TRUE(tex->needsSync());
    const std::size_t start = 10 * 256 + 40;
    EXPECT_EQ(tex->shadow()[start], 1);
    EXPECT_EQ(tex->shadow()[start + 15], 16);
    EXPECT_EQ(tex->shadow()[start + 256], 17);
    EXPECT_EQ(tex->shadow()[start + 16], 0);
    EXPECT_FALSE(tex->update(0, 62, 0, 4, 4, patch.data(), 0));

    m_engine->clearLog();
    tex->sync();
    EXPECT_FALSE(tex->needsSync());
    EXPECT_EQ(m_engine->countStartingWith("map "), 1u);
    EXPECT_NE(m_engine->linesStartingWith("map ")[0].find("type=4"), std::string::npos)
        << m_engine->linesStartingWith("map ")[0];
    m_device->releaseTexture(tex);
    EXPECT_EQ(m_device->statistics().textureMemoryBytes, 0u);
}

// Source rows are rowPitch apart but only the rectangle's own bytes of each are copied, down to the
// level's last row; a rectangle past the level is refused however its ends are computed.
TEST_F(D3D11ResourcesTest, PartialUpdateWritesExactlyItsRectangle) {
    auto* tex = static_cast<D3D11::D3D11Texture2D*>(
        m_device->createTexture2D(texture(8, 4, api::ResourceUsage::Dynamic)));
    ASSERT_EQ(tex->shadow().size(), 128u);
    // Two source rows of 16 pixels; the rectangle is the first 3 pixels of each, the rest is filler.
    std::vector<std::uint8_t> source(2 * 64, 0xEE);
    for (std::size_t row = 0; row < 2; ++row)
        std::iota(source.begin() + row * 64, source.begin() + row * 64 + 12,
                  static_cast<std::uint8_t>(1 + row * 12));
    ASSERT_TRUE(tex->update(0, 5, 2, 3, 2, source.data(), 64));
    std::vector<std::uint8_t> expected(128, 0);
    std::iota(expected.begin() + 2 * 32 + 20, expected.begin() + 2 * 32 + 32, 1);
    std::iota(expected.begin() + 3 * 32 + 20, expected.begin() + 3 * 32 + 32, 13);
    EXPECT_EQ(tex->shadow(), expected);

    constexpr std::uint32_t kMax = 0xFFFFFFFFu;
    struct Rect {
        std::uint32_t x, y, width, height;
        bool accepted;
    };
    const Rect rects[] = {
        {6, 2, 2, 2, true},     {7, 0, 2, 1, false},        {0, 3, 1, 2, false},    {kMax, 0, 2, 1, false},
        {0, kMax, 1, 2, false}, {4, 0, kMax - 2, 1, false}, {0, 2, 1, kMax, false},
    };
    for (const auto& r : rects) {
        EXPECT_EQ(tex->update(0, r.x, r.y, r.width, r.height, source.data(), 64), r.accepted)
            << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
    m_device->releaseTexture(tex);
}

TEST_F(D3D11ResourcesTest, PartialUpdatesOnlyReachTheLevelZeroShadow) {
    auto* tex = m_device->createTexture2D(texture(64, 64, api::ResourceUsage::Dynamic));
    std::vector<std::uint8_t> patch(64);
    EXPECT_FALSE(tex->update(1, 0, 0, 2, 2, patch.data(), 0));
    EXPECT_TRUE(tex->update(0, 0, 0, 2, 2, nullptr, 0));
    m_device->releaseTexture(tex);

    auto* immutable = m_device->createTexture2D(texture(4, 4, api::ResourceUsage::Immutable));
    EXPECT_FALSE(immutable->update(0, 0, 0, 2, 2, patch.data(), 0));
    m_device->releaseTexture(immutable);
}

TEST_F(D3D11ResourcesTest, FailedTextureCreationIsLoggedAndNotCounted) {
    m_engine->failCall("createTexture2D", GpuStatus::outOfMemory);
    auto* tex = m_device->createTexture2D(
        texture(100, 20, api::ResourceUsage::Default, api::TextureKind::RenderTarget));
    EXPECT_TRUE(m_sink->contains(err, "Failed CreateTexture2D (100x20-2)"));
    EXPECT_EQ(m_device->statistics().textureCount, 0u);
    m_device->releaseTexture(tex);
}

TEST_F(D3D11ResourcesTest, BufferSizeStagingAndMapRules) {
    api::BufferDescription small;
    small.size = 4;
    small.usage = api::ResourceUsage::Dynamic;
    auto* dynamic = static_cast<D3D11::D3D11VertexBufferObject*>(m_device->createBuffer(small));
    EXPECT_EQ(dynamic->getDescription().size, 16u);
    EXPECT_EQ(m_device->statistics().bufferCount, 1u);
    EXPECT_EQ(dynamic->map(0, 0, api::MapMode::WriteDiscard), nullptr);
    EXPECT_EQ(dynamic->map(1, 16, api::MapMode::WriteDiscard), nullptr);
    EXPECT_EQ(dynamic->map(0, 4, api::MapMode::Write), nullptr);
    void* mapped = dynamic->map(4, 4, api::MapMode::WriteDiscard);
    ASSERT_NE(mapped, nullptr);
    EXPECT_TRUE(dynamic->needsSync());
    EXPECT_EQ(dynamic->map(0, 4, api::MapMode::WriteDiscard), nullptr);
    dynamic->unmap(mapped);
    EXPECT_FALSE(dynamic->needsSync());

    api::BufferDescription index;
    index.size = 12;
    index.type = api::BufferType::Index;
    auto* indices = static_cast<D3D11::D3D11VertexBufferObject*>(m_device->createBuffer(index));
    EXPECT_FALSE(indices->isCreated());
    auto* staging = static_cast<std::uint8_t*>(indices->map(0, 16, api::MapMode::WriteDiscard));
    ASSERT_NE(staging, nullptr);
    EXPECT_EQ(std::count(staging, staging + 16, 0), 16);
    EXPECT_EQ(indices->map(0, 16, api::MapMode::WriteDiscard), nullptr);
    indices->unmap(staging);
    EXPECT_TRUE(indices->isCreated());
    EXPECT_EQ(m_device->statistics().bufferCount, 2u);
    EXPECT_EQ(m_device->statistics().resourceBytes, 32u);
    // A default buffer cannot be mapped for writing once it exists.
    EXPECT_EQ(indices->map(0, 4, api::MapMode::WriteDiscard), nullptr);
    EXPECT_TRUE(m_sink->contains(err, "Failed map buffer (type: 1)"));

    m_engine->failCall("createBuffer", GpuStatus::outOfMemory);
    api::BufferDescription constants;
    constants.size = 64;
    constants.usage = api::ResourceUsage::Dynamic;
    constants.type = api::BufferType::Constant;
    auto* failed = m_device->createBuffer(constants);
    EXPECT_TRUE(m_sink->contains(err, "Failed create buffer (type: 4)"));
    EXPECT_EQ(m_device->statistics().bufferCount, 2u);

    m_device->releaseBuffer(failed);
    m_device->releaseBuffer(indices);
    m_device->releaseBuffer(dynamic);
    EXPECT_EQ(m_device->statistics().bufferCount, 0u);
    EXPECT_EQ(m_device->statistics().resourceBytes, 0u);
}

TEST_F(D3D11ResourcesTest, FramebufferValidationAndAttachmentReferences) {
    auto* color = static_cast<D3D11::D3D11Texture2D*>(m_device->createTexture2D(
        texture(32, 32, api::ResourceUsage::Default, api::TextureKind::RenderTarget)));
    auto* depth = static_cast<D3D11::D3D11Texture2D*>(m_device->createTexture2D(
        texture(32, 32, api::ResourceUsage::Default, api::TextureKind::MultisampledDepthStencil,
                api::PixelFormat::Depth16),
        4));
    api::IImage* attachments[] = {color, depth};
    api::FramebufferDescription desc{32, 32, attachments, attachments + 2};
    auto* framebuffer = static_cast<D3D11::D3D11Framebuffer*>(m_device->createFramebuffer(desc));
    ASSERT_NE(framebuffer, nullptr);
    EXPECT_EQ(framebuffer->renderTargetViews().size(), 1u);
    EXPECT_NE(framebuffer->depthStencilView(), nullptr);
    const auto dsv = m_engine->linesStartingWith("createDepthStencilView");
    ASSERT_EQ(dsv.size(), 1u);
    EXPECT_NE(dsv[0].find("dimension=6"), std::string::npos) << dsv[0];
    EXPECT_EQ(color->refCount(), 2u);

    auto* r8 = m_device->createTexture2D(
        texture(32, 32, api::ResourceUsage::Default, api::TextureKind::RenderTarget, api::PixelFormat::R8));
    api::IImage* bad[] = {color, r8};
    EXPECT_EQ(m_device->createFramebuffer({32, 32, bad, bad + 2}), nullptr);
    EXPECT_TRUE(m_sink->contains(err, "Unsupported attachment format."));
    EXPECT_EQ(color->refCount(), 2u);

    m_device->releaseFramebuffer(framebuffer);
    EXPECT_EQ(color->refCount(), 1u);
    m_device->releaseTexture(r8);
    m_device->releaseTexture(depth);
    m_device->releaseTexture(color);
    EXPECT_EQ(m_device->resources().size(), 0u);
}

// Which resources come back from a device loss with their content, unaided.
TEST_F(D3D11ResourcesTest, FramebuffersKeepTheirContentBuffersAndTexturesDoNot) {
    auto* color =
        m_device->createTexture2D(texture(8, 8, api::ResourceUsage::Default, api::TextureKind::RenderTarget));
    api::IImage* attachments[] = {color};
    auto* framebuffer = static_cast<D3D11::D3D11Framebuffer*>(
        m_device->createFramebuffer({8, 8, attachments, attachments + 1}));
    ASSERT_NE(framebuffer, nullptr);
    auto* window = static_cast<D3D11::D3D11Framebuffer*>(m_swapChain->framebuffer());
    api::BufferDescription desc;
    desc.size = 16;
    auto* buffer = m_device->createBuffer(desc);
    EXPECT_TRUE(framebuffer->keepsContent());
    EXPECT_TRUE(window->keepsContent());
    EXPECT_FALSE(color->keepsContent());
    EXPECT_FALSE(buffer->keepsContent());
    m_device->releaseBuffer(buffer);
    m_device->releaseFramebuffer(framebuffer);
    m_device->releaseTexture(color);
}

TEST_F(D3D11ResourcesTest, TooManyColourAttachmentsIsOnlyLogged) {
    m_engine->setMaxFeatureLevel(gpu::FeatureLevel::level_9_3);
    m_device = initDevice();
    ASSERT_NE(m_device, nullptr);
    auto* a =
        m_device->createTexture2D(texture(8, 8, api::ResourceUsage::Default, api::TextureKind::RenderTarget));
    auto* b =
        m_device->createTexture2D(texture(8, 8, api::ResourceUsage::Default, api::TextureKind::RenderTarget));
    api::IImage* attachments[] = {a, b};
    api::IFramebuffer* framebuffer = m_device->createFramebuffer({8, 8, attachments, attachments + 2});
    EXPECT_NE(framebuffer, nullptr);
    EXPECT_TRUE(m_sink->contains(err, "Too much color attachments."));
    m_device->releaseFramebuffer(framebuffer);
    m_device->releaseTexture(a);
    m_device->releaseTexture(b);
}

TEST_F(D3D11ResourcesTest, FormatTableFollowsTextureSupport) {
    m_engine->setFormatSupport(gpu::Format::BC7_UNORM, 0);
    m_device = initDevice();
    ASSERT_NE(m_device, nullptr);
    EXPECT_TRUE(m_device->isFormatSupported(api::PixelFormat::RGBA8));
    EXPECT_TRUE(m_device->isFormatSupported(api::PixelFormat::BC1));
    EXPECT_FALSE(m_device->isFormatSupported(api::PixelFormat::BC7));
    // Formats the back-end cannot create ask for UNKNOWN and are refused.
    EXPECT_FALSE(m_device->isFormatSupported(api::PixelFormat::ETC1));
    EXPECT_FALSE(m_device->isFormatSupported(api::PixelFormat::None));
    EXPECT_TRUE(m_sink->containsPrefix(spdlog::level::trace, "SupportedTextureFormats: RGB8 RGBA8 R8"));
}

} // namespace
} // namespace F2::renderer::d3d11test
