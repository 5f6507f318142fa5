#include "engine/renderer/images/ImageLoader.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/io/testing/TempDir.h"
#include "engine/renderer/images/Image.h"
#include "engine/renderer/images/testing/FakeImageNetwork.h"
#include "engine/renderer/images/testing/ImageFixtures.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace F2::renderer {
namespace {

using testing::gradient;

struct Delivery {
    std::unique_ptr<Image> image;
    bool available = false;
    std::thread::id thread;
    bool arrived = false;
};

class ImageLoaderTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = m_dir.file(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        testing::writeFile(path, bytes);
        return path;
    }

    // Asks through the public entry and runs the bus on this thread until the answer arrives.
    Delivery load(const std::string& name, std::int32_t w = 0, std::int32_t h = 0, std::int32_t flags = 0) {
        auto delivery = std::make_shared<Delivery>();
        auto calls = std::make_shared<int>(0);
        ImageLoader::loadImageAsync(
            name,
            [delivery, calls](std::unique_ptr<Image> image, bool available) {
                ++*calls;
                delivery->image = std::move(image);
                delivery->available = available;
                delivery->thread = std::this_thread::get_id();
                delivery->arrived = true;
            },
            w, h, flags);
        // Never inside the call.
        EXPECT_FALSE(delivery->arrived);
        EXPECT_TRUE(m_context.runTasksUntil([&] { return delivery->arrived; })) << name;
        m_context.bus().processTasks();
        EXPECT_EQ(*calls, 1) << name;
        EXPECT_EQ(delivery->thread, std::this_thread::get_id());
        return std::move(*delivery);
    }

    test::TempDir m_dir;
    testing::MainThreadContext m_context;
    testing::FakeImageNetwork m_network{m_dir.path().string()};
    test::LogCapture m_log;
};

TEST_F(ImageLoaderTest, FilesOfEveryFormatDecodeOnWorkersAndArriveOnTheMainThread) {
    const auto pixels = gradient(12, 10, true);
    const std::string files[] = {write("a.png", testing::encodePng(pixels, 12, 10)),
                                 write("b.jpg", testing::encodeJpeg(pixels, 12, 10)),
                                 write("c.webp", testing::encodeWebPLossless(pixels, 12, 10))};
    for (const std::string& file : files) {
        const Delivery delivery = load(file);
        ASSERT_TRUE(delivery.image && delivery.image->isUsable()) << file;
        EXPECT_EQ(delivery.image->width(), 12);
        EXPECT_TRUE(delivery.available);
        EXPECT_TRUE(m_network.recorded(file)); // the natural size went to the thumbnail cache
    }
    // A pack entry is available locally but is no file: delivered with available false.
    m_context.setPack({{"pack/icon.png", testing::encodePng(pixels, 12, 10)}});
    const Delivery fromPack = load("pack/icon.png");
    EXPECT_TRUE(fromPack.image->isUsable());
    EXPECT_FALSE(fromPack.available);
    EXPECT_TRUE(m_log.errors().empty());
}

TEST_F(ImageLoaderTest, DamagedAndMissingFilesArriveEmpty) {
    const auto png = testing::encodePng(gradient(8, 8), 8, 8);
    const std::string cut = write("cut.png", {png.begin(), png.begin() + 50});
    const Delivery damaged = load(cut);
    ASSERT_TRUE(damaged.image);
    EXPECT_FALSE(damaged.image->isUsable());
    EXPECT_TRUE(damaged.available); // the file is there; another try could find it whole
    EXPECT_TRUE(m_log.hasError("Failed to decode " + cut + ": "));

    const Delivery missing = load(m_dir.file("nowhere.png"));
    ASSERT_TRUE(missing.image);
    EXPECT_FALSE(missing.image->isUsable());
    EXPECT_FALSE(missing.available);
}

TEST_F(ImageLoaderTest, WebImagesComeFromTheHttpCacheOrADownload) {
    const auto pixels = gradient(6, 6);
    write("cached.png", testing::encodePng(pixels, 6, 6));
    write("fresh.webp", testing::encodeWebPLossless(pixels, 6, 6));
    write("storage/public/icon.png", testing::encodePng(pixels, 6, 6));
    const std::string host = testing::FakeImageNetwork::kHost;

    m_network.setCached(host + "cached.png");
    const Delivery cached = load(host + "cached.png");
    EXPECT_TRUE(cached.image->isUsable());
    EXPECT_TRUE(m_network.downloads().empty());

    const Delivery fresh = load(host + "fresh.webp");
    EXPECT_TRUE(fresh.image->isUsable());
    EXPECT_TRUE(fresh.available);
    EXPECT_EQ(m_network.downloads(), std::vector<std::string>{host + "fresh.webp"});
    EXPECT_TRUE(m_network.recorded(host + "fresh.webp"));

    // A pack-relative storage path goes to the resources endpoint.
    const Delivery storage = load("/storage/public/icon.png");
    EXPECT_TRUE(storage.image->isUsable());
    EXPECT_EQ(m_network.downloads().back(), host + "storage/public/icon.png");
    EXPECT_TRUE(m_log.errors().empty());
}

TEST_F(ImageLoaderTest, FailedDownloadsAreAvailableAgainUnlessTheServerSaidNo) {
    const std::string host = testing::FakeImageNetwork::kHost;
    write("slow.png", testing::encodePng(gradient(4, 4), 4, 4));
    m_network.failWith(host + "slow.png", ImageNetwork::Timeout);
    write("junk.png", std::vector<std::uint8_t>(64, 'j'));
    struct Case {
        std::string url;
        bool available;
        std::string logged;
    };
    const Case cases[] = {
        {host + "missing.png", false, "Failed to load " + host + "missing.png (HTTP 404, code: 13)"},
        {host + "slow.png", true, "Failed to load " + host + "slow.png (Timeout, code: 6)"},
        {host + "junk.png", true, "Failed to load " + host + "junk.png (, code: 0)"},
    };
    for (const Case& c : cases) {
        m_log.clear();
        const Delivery delivery = load(c.url);
        ASSERT_TRUE(delivery.image);
        EXPECT_FALSE(delivery.image->isUsable()) << c.url;
        EXPECT_EQ(delivery.available, c.available) << c.url;
        EXPECT_TRUE(m_log.hasError(c.logged)) << c.url;
    }
}

TEST_F(ImageLoaderTest, SizedRequestsUseAStoredCopyOrResizeTheNaturalImageOnce) {
    const std::string big = write("big.png", testing::encodePng(gradient(128, 64), 128, 64));
    const std::string copy = write("big-64.png", testing::encodePng(gradient(64, 64), 64, 64));
    m_network.setResizedCopy(big, 64, 64, copy);
    const Delivery fromCopy = load(big, 64, 64);
    EXPECT_EQ(fromCopy.image->width(), 64);
    EXPECT_EQ(fromCopy.image->height(), 64);
    EXPECT_TRUE(fromCopy.available);
    EXPECT_TRUE(m_network.stored().empty());

    const Delivery resized = load(big, 32, 0);
    EXPECT_EQ(resized.image->width(), 32);
    EXPECT_EQ(resized.image->height(), 16);
    EXPECT_EQ(m_network.stored(), (std::vector<std::tuple<std::string, int, int>>{{big, 32, 16}}));

    // Do not enlarge: the natural image passes unchanged.
    const Delivery kept = load(big, 256, 256, 1);
    EXPECT_EQ(kept.image->width(), 128);

    // A web image not downloaded yet is downloaded, then resized.
    write("remote.png", testing::encodePng(gradient(40, 40), 40, 40));
    const Delivery remote = load(std::string(testing::FakeImageNetwork::kHost) + "remote.png", 20, 20);
    EXPECT_EQ(remote.image->width(), 20);
}

} // namespace
} // namespace F2::renderer
