#include "engine/renderer/images/ThumbnailCacheBridge.h"

#include "engine/io/testing/TempDir.h"
#include "engine/net/thumbnails/ImageCache.h"
#include "engine/renderer/images/Image.h"
#include "engine/renderer/images/ImageLoader.h"
#include "engine/renderer/images/testing/ImageFixtures.h"
#include "engine/renderer/images/testing/ImageServer.h"

#include <gtest/gtest.h>

namespace F2::renderer {
namespace {

using testing::encodePng;
using testing::gradient;

// Image loading over the real thumbnail cache and resampler, in folders of the test's own.
class ThumbnailCacheBridgeTest : public testing::WebImageTest {
protected:
    void SetUp() override {
        WebImageTest::SetUp();
        ImageResizing::ImageCache::Options options;
        options.temporaryFolder = m_temporary.path().string() + "/";
        options.applicationVersion = "3529.10.7821.release";
        m_cache = std::make_unique<ImageResizing::ImageCache>(options);
        m_bridge = std::make_unique<ThumbnailCacheBridge>(
            [this]() -> ImageResizing::ImageCache& { return *m_cache; });
        ImageThumbnails::install(m_bridge.get());
    }
    void TearDown() override {
        ImageThumbnails::install(&m_thumbnails);
        WebImageTest::TearDown();
    }

    std::unique_ptr<Image> load(const std::string& name, std::int32_t width, std::int32_t height) {
        std::unique_ptr<Image> delivered;
        bool arrived = false;
        ImageLoader::loadImageAsync(
            name,
            [&](std::unique_ptr<Image> image, bool) {
                delivered = std::move(image);
                arrived = true;
            },
            width, height);
        EXPECT_TRUE(m_context.runTasksUntil([&] { return arrived; })) << name;
        return delivered;
    }

    test::TempDir m_temporary;
    std::unique_ptr<ImageResizing::ImageCache> m_cache;
    std::unique_ptr<ThumbnailCacheBridge> m_bridge;
};

TEST_F(ThumbnailCacheBridgeTest, AResizedImageIsKeptOnDiskAndServedFromThereNextTime) {
    const std::string big = m_dir.file("big.png");
    testing::writeFile(big, encodePng(gradient(128, 64, true), 128, 64));

    const std::unique_ptr<Image> resized = load(big, 32, 0);
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->width(), 32);
    EXPECT_EQ(resized->height(), 16);
    std::int32_t width = 0, height = 0;
    ASSERT_TRUE(m_cache->sourceSize(big, width, height));
    EXPECT_EQ(std::pair(width, height), std::pair(128, 64));

    // The copy on disk is the resized image; the next request decodes it instead of the original.
    const std::string copy = m_cache->cachedPath(big, 32, 0);
    ASSERT_EQ(copy, m_cache->thumbnailFolderFor(big) + "/32x0");
    EXPECT_EQ(Image(copy).pixels(), resized->pixels());
    testing::writeFile(copy, encodePng(std::vector<std::uint8_t>(32 * 16 * 4, 9), 32, 16));
    const std::unique_ptr<Image> again = load(big, 32, 0);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pixels(), std::vector<std::uint8_t>(32 * 16 * 4, 9));
    EXPECT_TRUE(m_thumbnails.stored().empty());
}

TEST_F(ThumbnailCacheBridgeTest, ResamplingUsesTheKernelsOfTheFilterKinds) {
    std::vector<std::uint8_t> source = {10, 20, 30, 30, 40, 50, 100, 0, 0, 200, 0, 255};
    std::vector<std::uint8_t> destination(6);
    EXPECT_TRUE(m_bridge->resample({source.data(), 4, 1, false}, {destination.data(), 2, 1, false}, 0));
    EXPECT_EQ(destination, (std::vector<std::uint8_t>{20, 30, 40, 150, 0, 127}));
    EXPECT_FALSE(m_bridge->resample({source.data(), 4, 1, false}, {destination.data(), 2, 1, false}, 5));
}

} // namespace
} // namespace F2::renderer
