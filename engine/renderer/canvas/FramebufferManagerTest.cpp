#include "engine/renderer/canvas/FramebufferManager.h"

#include "engine/renderer/api/IFramebuffer.h"
#include "engine/renderer/d3d11/testing/RecordFixture.h"

#include <gtest/gtest.h>

namespace F2::renderer::canvastest {
namespace {

using canvas::FramebufferManager;
using canvas::PersistedRect;
using canvas::RenderTargetRect;

class FramebufferManagerTest : public d3d11test::RecordFixture {
protected:
    void SetUp() override {
        RecordFixture::SetUp();
        device = initDevice();
        ASSERT_NE(device, nullptr);
    }
    std::pair<std::uint32_t, std::uint32_t> sizeOf(const FramebufferManager& manager, std::uint8_t index) {
        const api::FramebufferSize* size = manager.framebufferAt(index)->getSize();
        return {size->width, size->height};
    }

    D3D11::D3D11Device* device = nullptr;
};

TEST_F(FramebufferManagerTest, TransientTargetsArePowersOfTwoWithinTheDeviceLimit) {
    EXPECT_EQ(FramebufferManager(device, 1920, 1080).targetWidth(), 2048u);
    EXPECT_EQ(FramebufferManager(device, 1920, 1080).targetHeight(), 2048u);
    m_swapChain.reset();
    m_engine->setMaxFeatureLevel(gpu::FeatureLevel::level_9_3); // textures up to 2048
    device = initDevice();
    ASSERT_NE(device, nullptr);
    FramebufferManager small(device, 3000, 1000);
    EXPECT_EQ(small.targetWidth(), 2048u);
    EXPECT_EQ(small.targetHeight(), 1024u);
}

TEST_F(FramebufferManagerTest, LevelsShareTargetsOnlyTwoApart) {
    FramebufferManager manager(device, 256, 256);
    const RenderTargetRect a = manager.allocateRect(1, 100, 50);
    EXPECT_EQ(a.width, 100);
    EXPECT_EQ(a.height, 50);
    EXPECT_EQ(a.targetIndex, 0);
    const RenderTargetRect b = manager.allocateRect(1, 100, 50);
    EXPECT_EQ(b.targetIndex, 0);
    EXPECT_EQ(b.x, 102) << "a 2-pixel margin right of the first";
    EXPECT_EQ(manager.allocateRect(2, 10, 10).targetIndex, 1);
    EXPECT_EQ(manager.allocateRect(3, 10, 10).targetIndex, 0);
    EXPECT_EQ(manager.framebufferCount(), 2u);
    EXPECT_NE(a.texture, nullptr);

    // The frame's rectangles come back at its end; the targets stay.
    manager.endFrame();
    const RenderTargetRect again = manager.allocateRect(2, 10, 10);
    EXPECT_EQ(again.targetIndex, 0);
    EXPECT_EQ(again.x, 0);
    EXPECT_EQ(manager.transientTargetCount(), 2u);
}

TEST_F(FramebufferManagerTest, OversizedRequestsAreLoggedAndShrunk) {
    FramebufferManager manager(device, 64, 64);
    const RenderTargetRect r = manager.allocateRect(1, 100, 10);
    EXPECT_TRUE(
        m_sink->contains(spdlog::level::critical,
                         "Trying to allocate a rect of size 100x10 which is larger than currently allocated "
                         "render target size 64x64 (and larger than display resolution)"));
    EXPECT_EQ(r.width, 1);
    EXPECT_EQ(r.height, 1);
    EXPECT_TRUE(r.valid());
}

TEST_F(FramebufferManagerTest, PersistedRectanglesLiveUntilReleasedAndFreeAtFrameEnd) {
    FramebufferManager manager(device, 64, 64);
    PersistedRect small = manager.allocatePersistedRect(10, 10);
    ASSERT_TRUE(small.valid());
    EXPECT_EQ(sizeOf(manager, small.rect().targetIndex), std::make_pair(1024u, 1024u));
    PersistedRect wide = manager.allocatePersistedRect(1500, 300);
    ASSERT_TRUE(wide.valid());
    EXPECT_EQ(sizeOf(manager, wide.rect().targetIndex), std::make_pair(2048u, 1024u));

    PersistedRect moved = std::move(small);
    EXPECT_FALSE(small.valid());
    EXPECT_EQ(small.rect().targetIndex, 255);
    EXPECT_EQ(moved.rect().x, 0);
    moved.release();
    EXPECT_EQ(moved.rect().targetIndex, 255);
    // Not reusable before the frame ends.
    EXPECT_EQ(manager.allocatePersistedRect(10, 10).rect().x, 16);
    manager.endFrame();
    EXPECT_EQ(manager.allocatePersistedRect(10, 10).rect().x, 0);
}

TEST_F(FramebufferManagerTest, ReleasingEverythingTellsTheHoldersAndEmptiesTheTable) {
    FramebufferManager manager(device, 64, 64);
    int before = 0;
    int after = 0;
    auto keepBefore = manager.beforeRelease.connect([&] { ++before; });
    auto keepAfter = manager.afterRelease.connect([&] { ++after; });
    PersistedRect held = manager.allocatePersistedRect(10, 10);
    manager.allocateRect(1, 10, 10);

    manager.ensureSize(32, 32); // smaller: nothing happens
    EXPECT_EQ(before, 0);
    manager.ensureSize(64, 100); // taller: both sides replaced, all released
    EXPECT_EQ(manager.targetWidth(), 64u);
    EXPECT_EQ(manager.targetHeight(), 128u);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(manager.framebufferCount(), 0u);
    EXPECT_FALSE(held.valid()) << "its target is gone";

    manager.allocateRect(1, 10, 10);
    manager.onDeviceLost(device);
    EXPECT_EQ(manager.framebufferCount(), 0u);
    EXPECT_EQ(before, 2);
}

TEST_F(FramebufferManagerTest, TheTableHoldsAtMost255Framebuffers) {
    FramebufferManager manager(device, 16, 16);
    std::vector<PersistedRect> held;
    for (int i = 0; i < 255; ++i)
        held.push_back(manager.allocatePersistedRect(1024, 1024));
    EXPECT_TRUE(held.back().valid());
    EXPECT_FALSE(manager.allocatePersistedRect(1024, 1024).valid());
    EXPECT_FALSE(manager.allocateRect(1, 4, 4).valid());
    EXPECT_TRUE(m_sink->contains(spdlog::level::critical, "Way too many framebuffers!"));
    EXPECT_EQ(manager.framebufferCount(), 255u);
}

} // namespace
} // namespace F2::renderer::canvastest
