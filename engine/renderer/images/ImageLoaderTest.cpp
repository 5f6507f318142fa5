#include "engine/renderer/images/ImageLoader.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/io/testing/TempDir.h"
#include "engine/net/http/UrlPlaceholders.h"
#include "engine/renderer/images/Image.h"
#include "engine/renderer/images/testing/FakeThumbnails.h"
#include "engine/renderer/images/testing/ImageFixtures.h"
#include "engine/renderer/images/testing/ImageServer.h"
#include "engine/text/Timer.h"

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

class ImageLoaderTest : public testing::WebImageTest {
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
        EXPECT_TRUE(m_thumbnails.recorded(file)); // the natural size went to the thumbnail cache
    }
    // A pack entry is available locally but is no file: delivered with available false.
    m_context.setPack({{"pack/icon.png", testing::encodePng(pixels, 12, 10)}});
    const Delivery fromPack = load("pack/icon.png");
    EXPECT_TRUE(fromPack.image->isUsable());
    EXPECT_FALSE(fromPack.available);
    EXPECT_TRUE(m_log.errors().empty());
}

// A context like the program's before its bus exists: no worker could hand an image back.
class BusLessContext : public AppContext {
public:
    BusLessContext() { AppContext::setCurrent(this); }
    ~BusLessContext() override { AppContext::clearCurrent(this); }

protected:
    ResourceManager* contextResources() override { return &m_resources; }
    MVMessageQueueImpl* contextMessageQueue() override { return nullptr; }

private:
    ResourceManager m_resources{nullptr};
};

TEST_F(ImageLoaderTest, WithoutAMessageQueueARequestFailsOnTheMainThreadAfterTheCall) {
    const std::string file = write("a.png", testing::encodePng(gradient(4, 4), 4, 4));
    BusLessContext busLess;
    Delivery delivery;
    ImageLoader::loadImageAsync(file, [&](std::unique_ptr<Image> image, bool available) {
        delivery.image = std::move(image);
        delivery.available = available;
        delivery.thread = std::this_thread::get_id();
        delivery.arrived = true;
    });
    EXPECT_FALSE(delivery.arrived) << "never inside the call";
    EXPECT_TRUE(m_log.hasError("Failed to load image async '" + file + "': no message queue"));
    Timer::tick(0);
    ASSERT_TRUE(delivery.arrived);
    EXPECT_EQ(delivery.image, nullptr);
    EXPECT_FALSE(delivery.available);
    EXPECT_EQ(delivery.thread, std::this_thread::get_id());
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

TEST_F(ImageLoaderTest, WebImagesAreDownloadedOnceAndThenReadFromTheHttpCache) {
    const auto pixels = gradient(6, 6);
    write("fresh.webp", testing::encodeWebPLossless(pixels, 6, 6));
    write("storage/public/icon.png", testing::encodePng(pixels, 6, 6));

    const std::string url = s_server->url("fresh.webp");
    const Delivery fresh = load(url);
    ASSERT_TRUE(fresh.image && fresh.image->isUsable());
    EXPECT_EQ(fresh.image->pixels(), pixels);
    EXPECT_TRUE(fresh.available);
    EXPECT_TRUE(m_thumbnails.recorded(url));
    EXPECT_EQ(s_server->imageRequests(), 1u);
    EXPECT_TRUE(ImageLoader::isAvailableLocally(url));

    const Delivery cached = load(url);
    EXPECT_TRUE(cached.image->isUsable());
    EXPECT_TRUE(cached.available); // the cache's file
    EXPECT_EQ(s_server->imageRequests(), 1u);

    // A storage path goes to the configured resources endpoint.
    core::http::setUrlPlaceholder("[resources_endpoint]", s_server->platform().url("/images"));
    const Delivery storage = load("/storage/public/icon.png");
    core::http::clearUrlPlaceholders();
    EXPECT_TRUE(storage.image->isUsable());
    EXPECT_EQ(s_server->imageRequests(), 2u);
    EXPECT_TRUE(m_log.errors().empty());
}

TEST_F(ImageLoaderTest, FailedDownloadsAreAvailableAgainUnlessTheServerSaidNo) {
    write("cut.png", testing::encodePng(gradient(4, 4), 4, 4));
    write("junk.png", std::vector<std::uint8_t>(64, 'j'));
    s_server->platform().setFaults(R"({"drop": true, "path_prefix": "/images/cut"})");
    struct Case {
        std::string file;
        bool available;
        std::string code; // in the log line
    };
    const Case cases[] = {
        {"missing.png", false, "code: 13)"}, {"cut.png", true, ""}, {"junk.png", true, "code: 0)"}};
    for (const Case& c : cases) {
        m_log.clear();
        const std::string url = s_server->url(c.file);
        const Delivery delivery = load(url);
        ASSERT_TRUE(delivery.image);
        EXPECT_FALSE(delivery.image->isUsable()) << c.file;
        EXPECT_EQ(delivery.available, c.available) << c.file;
        ASSERT_EQ(m_log.errors().size(), 1u) << c.file;
        const std::string line = m_log.errors()[0];
        EXPECT_EQ(line.rfind("Failed to load " + url + " (", 0), 0u) << line;
        EXPECT_NE(line.find(c.code), std::string::npos) << line;
        EXPECT_EQ(line.find("code: 13)") != std::string::npos, !c.available) << line;
    }
}

TEST_F(ImageLoaderTest, SizedRequestsUseAStoredCopyOrResizeTheNaturalImageOnce) {
    const std::string big = write("big.png", testing::encodePng(gradient(128, 64), 128, 64));
    const std::string copy = write("big-64.png", testing::encodePng(gradient(64, 64), 64, 64));
    m_thumbnails.setResizedCopy(big, 64, 64, copy);
    const Delivery fromCopy = load(big, 64, 64);
    EXPECT_EQ(fromCopy.image->width(), 64);
    EXPECT_EQ(fromCopy.image->height(), 64);
    EXPECT_TRUE(fromCopy.available);
    EXPECT_TRUE(m_thumbnails.stored().empty());

    const Delivery resized = load(big, 32, 0);
    EXPECT_EQ(resized.image->width(), 32);
    EXPECT_EQ(resized.image->height(), 16);
    EXPECT_EQ(m_thumbnails.stored(), (std::vector<std::tuple<std::string, int, int>>{{big, 32, 16}}));

    // Do not enlarge: the natural image passes unchanged.
    const Delivery kept = load(big, 256, 256, 1);
    EXPECT_EQ(kept.image->width(), 128);

    // A web image not downloaded yet is downloaded, then resized.
    write("remote.png", testing::encodePng(gradient(40, 40), 40, 40));
    const Delivery remote = load(s_server->url("remote.png"), 20, 20);
    EXPECT_EQ(remote.image->width(), 20);
}

} // namespace
} // namespace F2::renderer
