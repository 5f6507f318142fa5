#include "engine/renderer/images/AtlasManager.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/io/FileSystem.h"
#include "engine/io/testing/TempDir.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/images/Bc7CacheFile.h"
#include "engine/renderer/images/Image.h"
#include "engine/renderer/images/testing/Bc7Reference.h"
#include "engine/renderer/images/testing/FakeThumbnails.h"
#include "engine/renderer/images/testing/HeadlessDevice.h"
#include "engine/renderer/images/testing/ImageFixtures.h"
#include "engine/renderer/images/testing/ImageServer.h"
#include "engine/renderer/images/testing/TextureDrawer.h"
#include "engine/renderer/shared/testing/FakeDevice.h"
#include "engine/text/Timer.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace F2::renderer {
namespace {

using testing::encodePng;
using testing::gradient;

std::atomic<std::int64_t> g_ticks{0};

// A device without pixels whose largest texture side the test chooses; it has no BC7.
class SizedDevice : public shared::testing::FakeDevice {
public:
    explicit SizedDevice(std::int32_t largest) { m_capabilities.maxTextureSize = largest; }
};

std::string atlasJson() {
    return R"({"atlas_test": [{"name": "LOOKUP", "x": 0, "y": 0, "w": 3, "h": 11},
                               {"name": "spinner", "x": 16, "y": 8, "w": 32, "h": 16},
                               {"name": "ani_buy/1", "x": 64, "y": 0, "w": 64, "h": 64}]})";
}

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

class AtlasManagerTest : public testing::WebImageTest {
protected:
    void SetUp() override {
        WebImageTest::SetUp();
        ::setenv("TMPDIR", m_dir.path().c_str(), 1);
        Timer::setClock([] { return g_ticks.load(); });
        m_context.setPack({{"atlasses.json", bytesOf(atlasJson())},
                           {"atlas_test.png", encodePng(gradient(128, 64, true), 128, 64)},
                           {"attribute_alias.json", bytesOf(R"({"patch10": "9patch:10 scale:2x"})")}});
    }
    void TearDown() override {
        m_manager.reset();
        Timer::setClock(nullptr);
        ::unsetenv("TMPDIR");
        WebImageTest::TearDown();
    }

    AtlasManager& manager(api::IDevice* device) {
        m_manager = std::make_unique<AtlasManager>(device);
        return *m_manager;
    }
    std::string write(const std::string& name, int w, int h) {
        const std::string path = m_dir.file(name);
        testing::writeFile(path, encodePng(gradient(w, h), w, h));
        return path;
    }
    bool run(const std::function<bool()>& done) { return m_context.runTasksUntil(done); }
    // Moves the timers' clock on and fires what became due.
    void advance(std::int64_t ms) {
        g_ticks += ms * 10000;
        Timer::tick(0);
    }
    std::size_t loadFailures() const {
        std::size_t count = 0;
        for (const std::string& line : m_log.errors())
            count += line.rfind("Failed to load image async", 0) == 0 ? 1 : 0;
        return count;
    }

    SizedDevice m_device{8192};
    std::unique_ptr<AtlasManager> m_manager;
};

TEST_F(AtlasManagerTest, AtlasItemsBuiltInsAndDescribedVariants) {
    AtlasManager& atlases = manager(&m_device);
    Sprite* transparent = atlases.getImage("transparent");
    ASSERT_NE(transparent, nullptr);
    EXPECT_EQ(transparent->flags, Sprite::Transparent);
    EXPECT_EQ(transparent->vBottom, 2);
    EXPECT_EQ(atlases.getImage("black")->vTop, 8);
    // Too far from its 2 x 2 and no file of that name: nothing.
    EXPECT_EQ(atlases.getImage("transparent", "", false, 32, 32), nullptr);

    Sprite* spinner = atlases.getImage("spinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->texture, atlases.lastAtlasTexture());
    EXPECT_EQ(spinner->flags, 0x1C0u);
    EXPECT_EQ(spinner->uLeft, 16 * 32768 / 128);
    EXPECT_EQ(spinner->vTop, 8 * 32768 / 64);
    EXPECT_EQ(spinner->uRight, 16 * 32768 / 128 + 32 * 32768 / 128);
    EXPECT_EQ(spinner->vBottom, 8 * 32768 / 64 + 16 * 32768 / 64);
    // It reaches the atlas's right and bottom edges: the far coordinates stay positive.
    Sprite* corner = atlases.getImage("ani_buy/1");
    EXPECT_EQ(corner->width, 64);
    EXPECT_EQ(corner->uRight, 32767);
    EXPECT_EQ(corner->vBottom, 32767);
    EXPECT_NE(atlases.getImage("ani_buy:1"), nullptr);
    EXPECT_FALSE(atlases.hasImage("LOOKUP"));

    Sprite* patched = atlases.getImage("spinner patch10");
    ASSERT_NE(patched, nullptr);
    EXPECT_NE(patched, spinner);
    EXPECT_EQ(patched->margins[2], 10);
    EXPECT_EQ(patched->scale, 0.5f);
    EXPECT_EQ(patched->flags, 0x1C0u | Sprite::NinePatch);
    EXPECT_EQ(atlases.getImage("spinner patch10"), patched);

    std::vector<bool> answers;
    EXPECT_EQ(atlases.requestImage("spinner", "", [&](bool ok) { answers.push_back(ok); }), spinner);
    EXPECT_EQ(atlases.requestImage("nowhere", "", [&](bool ok) { answers.push_back(ok); }), nullptr);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_TRUE(m_log.errors().empty());
}

TEST_F(AtlasManagerTest, DamagedDescriptionsAreLogged) {
    m_context.setPack(
        {{"atlasses.json", bytesOf(R"({"atlas_none": [{"name": "x", "x": 0, "y": 0, "w": 1, "h": 1}]})")}});
    AtlasManager& none = manager(&m_device);
    EXPECT_TRUE(m_log.hasError("Failed to load atlas item: 'atlas_none'"));
    EXPECT_FALSE(none.hasImage("x"));
    m_context.setPack({{"atlasses.json", bytesOf("{broken")}, {"attribute_alias.json", bytesOf("[1,")}});
    AtlasManager& broken = manager(&m_device);
    EXPECT_TRUE(m_log.hasError("Failed to parse 'atlasses.json'"));
    EXPECT_TRUE(broken.attributeAliases().empty());
}

TEST_F(AtlasManagerTest, FilesLoadIntoAPageAndFillTheSpriteTheCallerHolds) {
    AtlasManager& atlases = manager(&m_device);
    const std::string path = write("picture.png", 100, 100);
    const std::string withoutExtension = path.substr(0, path.size() - 4);
    int readyCalls = 0;
    Sprite* sprite = atlases.requestImage(withoutExtension, "", [&](bool ok) { readyCalls += ok ? 1 : 100; });
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->flags, Sprite::Transparent | Sprite::Loading);
    EXPECT_TRUE(atlases.hasImage(path)); // the load runs under the name with ".png"
    ASSERT_TRUE(run([&] { return !(sprite->flags & Sprite::Loading); }));
    EXPECT_EQ(readyCalls, 1);
    EXPECT_EQ(sprite->flags, Sprite::OwnPixels | Sprite::Colour);
    EXPECT_EQ(sprite->width, 100);
    ASSERT_EQ(atlases.dynamicPages().size(), 1u);
    api::ITexture2D* page = atlases.dynamicPages().front()->texture();
    EXPECT_EQ(sprite->texture, page);
    EXPECT_EQ(page->getWidth(), 2048u);
    EXPECT_EQ(sprite->uRight - sprite->uLeft, 100 * 32767 / 2048);

    // Sizes near the natural one are served by it; others load a resized copy.
    EXPECT_EQ(atlases.getImage(path, "", false, 60, 60), sprite);
    EXPECT_EQ(atlases.getImage(path, "", false, 200, 200, 1), sprite); // do not enlarge
    Sprite* small = atlases.getImage(path, "", false, 40, 40);
    ASSERT_NE(small, sprite);
    ASSERT_TRUE(run([&] { return !(small->flags & Sprite::Loading); }));
    EXPECT_EQ(small->width, 40);
    EXPECT_EQ(small->requestedWidth, 40);
    EXPECT_TRUE(m_log.errors().empty());
}

TEST_F(AtlasManagerTest, AWebImageShowsItsPlaceholderInTheSameSpriteUntilItArrives) {
    AtlasManager& atlases = manager(&m_device);
    write("avatar.png", 24, 24);
    const std::string url = s_server->url("avatar.png");
    Sprite* sprite = atlases.getImage(url + " placeholder:spinner");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture, atlases.lastAtlasTexture());
    EXPECT_EQ(sprite->flags, 0x1C0u | Sprite::Loading);
    EXPECT_EQ(atlases.getImage(url + " placeholder:spinner"), sprite);
    ASSERT_TRUE(run([&] { return !(sprite->flags & Sprite::Loading); }));
    EXPECT_EQ(sprite->width, 24);
    EXPECT_EQ(sprite->texture, atlases.dynamicPages().front()->texture());
    EXPECT_EQ(s_server->imageRequests(), 1u);

    // A described variant of a loading image is filled together with it.
    write("flag.png", 30, 20);
    Sprite* tiled = atlases.getImage(s_server->url("flag.png") + " tile:x");
    ASSERT_TRUE(tiled->flags & Sprite::Loading);
    ASSERT_TRUE(run([&] { return !(tiled->flags & Sprite::Loading); }));
    EXPECT_EQ(tiled->width, 30);
    EXPECT_TRUE(tiled->flags & Sprite::TileX);

    // A file that exists nowhere shows its placeholder.
    EXPECT_EQ(atlases.getImage(m_dir.file("missing.png") + " placeholder:spinner"),
              atlases.getImage("spinner"));
}

TEST_F(AtlasManagerTest, FailedLoadsRetryFiveTimesThenFailOrParkUntilTheNetworkIsBack) {
    AtlasManager& atlases = manager(&m_device);
    write("later.png", 8, 8);
    // The server cuts every request for "later.png": no answer is no refusal, so it is parked.
    s_server->platform().setFaults(R"({"drop": true, "path_prefix": "/images/later"})");
    std::vector<bool> answers;
    Sprite* missing =
        atlases.requestImage(s_server->url("missing.png"), "", [&](bool ok) { answers.push_back(ok); });
    Sprite* later =
        atlases.requestImage(s_server->url("later.png"), "", [&](bool ok) { answers.push_back(ok); });
    for (std::size_t attempt = 1; attempt <= 6; ++attempt) {
        ASSERT_TRUE(run([&] { return loadFailures() == 2 * attempt; })) << attempt;
        advance(AtlasManager::kRetryDelayMs);
    }
    EXPECT_EQ(s_server->imageRequests("missing.png"), 6u); // the first try and five more
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_EQ(missing->flags & (Sprite::Loading | Sprite::Failed), Sprite::Failed);
    EXPECT_EQ(later->flags & (Sprite::Loading | Sprite::Failed), Sprite::Failed);
    // The HTTP error is final; the cut connection waits for the network.
    EXPECT_EQ(atlases.parkedCount(), 1u);
    EXPECT_TRUE(atlases.retryTimerRunning());

    // While the server refuses connections the check fails and the timer starts again.
    s_server->platform().setFaults(R"({"refuse": true})");
    advance(AtlasManager::kParkedRetryMs);
    ASSERT_TRUE(run([&] { return atlases.connectivityAnswersForTesting() == 1; }));
    EXPECT_EQ(atlases.parkedCount(), 1u);
    EXPECT_TRUE(atlases.retryTimerRunning());

    s_server->platform().setFaults(R"({"refuse": false, "drop": false})");
    advance(AtlasManager::kParkedRetryMs);
    ASSERT_TRUE(run([&] { return atlases.parkedCount() == 0; }));
    EXPECT_FALSE(atlases.retryTimerRunning());
    EXPECT_TRUE(later->flags & Sprite::Loading);
    ASSERT_TRUE(run([&] { return !(later->flags & Sprite::Loading); }));
    EXPECT_EQ(later->width, 8);
    EXPECT_EQ(later->flags & Sprite::Failed, 0u);
}

TEST_F(AtlasManagerTest, KeptImagesAreCountedAndTheirRegionsGoBackAtZero) {
    AtlasManager& atlases = manager(&m_device);
    const std::string early = write("early.png", 16, 16);
    Sprite* released = atlases.getImage(early, "", true);
    EXPECT_EQ(atlases.getImage(early, "", true), released);
    EXPECT_EQ(atlases.keptCount(released), 2);
    EXPECT_TRUE(atlases.releaseImage(released));
    EXPECT_TRUE(atlases.releaseImage(released)); // still loading: the entry stays until it is placed
    EXPECT_TRUE(atlases.hasImage(early));
    ASSERT_TRUE(run([&] { return !atlases.hasImage(early); }));
    EXPECT_TRUE(atlases.dynamicPages().empty()); // its region went back and the empty page with it

    const std::string kept = write("kept.png", 16, 16);
    const std::string shared = write("shared.png", 16, 16);
    Sprite* keptSprite = atlases.getImage(kept, "", true);
    Sprite* sharedSprite = atlases.getImage(shared);
    ASSERT_TRUE(run(
        [&] { return !(keptSprite->flags & Sprite::Loading) && !(sharedSprite->flags & Sprite::Loading); }));
    ASSERT_EQ(atlases.dynamicPages().size(), 2u); // kept and permanent images never share a page
    EXPECT_NE(keptSprite->texture, sharedSprite->texture);
    EXPECT_FALSE(atlases.releaseImage(sharedSprite)); // not kept
    EXPECT_TRUE(atlases.releaseImage(keptSprite));
    EXPECT_FALSE(atlases.hasImage(kept));

    // Grey and RGBA regions go to pages of their own formats.
    const TextureAtlas::Region grey = atlases.allocateRegion(Image::Grey, 10, 10, false);
    const TextureAtlas::Region colour = atlases.allocateRegion(Image::Rgba, 10, 10, false);
    EXPECT_NE(grey.texture, colour.texture);
    EXPECT_EQ(grey.texture->getFormat(), api::PixelFormat::R8);
}

TEST_F(AtlasManagerTest, LargeImagesGetAPageOfTheirOwnWithinTheDeviceLimit) {
    struct Case {
        std::int32_t largest;
        std::uint32_t pageWidth; // 0: refused
    };
    for (const Case c : {Case{4096, 4096}, Case{2048, 0}}) {
        SizedDevice device(c.largest);
        AtlasManager atlases(&device);
        const TextureAtlas::Region region = atlases.allocateRegion(Image::Rgba, 3000, 10, false);
        if (c.pageWidth == 0) {
            EXPECT_EQ(region.texture, nullptr);
            EXPECT_EQ(region.x, -1);
        } else {
            ASSERT_NE(region.texture, nullptr);
            EXPECT_EQ(region.texture->getWidth(), c.pageWidth);
            EXPECT_EQ(region.texture->getHeight(), 2048u);
        }
    }
}

// On the GL engine: what loads is written into the page, and a device loss is repaired from the sources.
TEST_F(AtlasManagerTest, DeviceLossRefillsLoadedRegionsAndAtlasTextures) {
    testing::HeadlessDevice gpu;
    if (!gpu.device())
        GTEST_SKIP() << "no OpenGL 3.3 context here";
    // 30 x 30 is no multiple of 4: nothing is compressed in the background.
    m_context.setPack(
        {{"atlasses.json", bytesOf(R"({"atlas_odd": [{"name": "dot", "x": 2, "y": 2, "w": 4, "h": 4}]})")},
         {"atlas_odd.png", encodePng(gradient(30, 30, true), 30, 30)}});
    {
        AtlasManager atlases(gpu.device());
        const auto pixels = gradient(20, 10);
        const std::string path = m_dir.file("restored.png");
        testing::writeFile(path, encodePng(pixels, 20, 10));
        Sprite* sprite = atlases.getImage(path);
        ASSERT_TRUE(run([&] { return !(sprite->flags & Sprite::Loading); }));
        api::ITexture2D* page = sprite->texture;
        const auto regionAt = [&](const api::PixelData& data, std::uint32_t x, std::uint32_t y) {
            std::vector<std::uint8_t> region;
            for (std::uint32_t row = y; row < y + 10; ++row) {
                const auto start = data.pixels.begin() + (row * data.width + x) * 4;
                region.insert(region.end(), start, start + 20 * 4);
            }
            return region;
        };
        // The region's texel position, back from its 32767-based coordinates.
        const std::uint32_t x = (sprite->uLeft * page->getWidth() + 32766) / 32767;
        const std::uint32_t y = (sprite->vTop * page->getHeight() + 32766) / 32767;
        ASSERT_EQ(regionAt(gpu.read(page), x, y), pixels);

        auto* device = dynamic_cast<shared::DeviceBase*>(gpu.device());
        ASSERT_NE(device, nullptr);
        device->notifyDeviceLost();
        device->notifyDeviceRestored();
        EXPECT_NE(regionAt(gpu.read(page), x, y), pixels);
        ASSERT_TRUE(run([&] { return regionAt(gpu.read(page), x, y) == pixels; }));
        const api::PixelData atlas = gpu.read(atlases.lastAtlasTexture());
        EXPECT_EQ(atlas.pixels, gradient(30, 30, true));
    }
    EXPECT_TRUE(m_log.errors().empty());
}

// The next start takes the atlas from the cache file the first one wrote; a stale or damaged file is never
// used and is written again.
TEST_F(AtlasManagerTest, Bc7CacheServesTheNextStartAndStaleFilesAreRewritten) {
    testing::HeadlessDevice gpu;
    if (!gpu.device())
        GTEST_SKIP() << "no OpenGL 3.3 context here";
    if (!gpu.device()->isFormatSupported(api::PixelFormat::BC7))
        GTEST_SKIP() << "no BC7 on this GL";
    const auto source = testing::interfaceImage(64, 32);
    m_context.setPack(
        {{"atlasses.json", bytesOf(R"({"atlas_ui": [{"name": "panel", "x": 0, "y": 0, "w": 64, "h": 32}]})")},
         {"atlas_ui.png", encodePng(source, 64, 32)}});
    const std::string cachePath = Bc7CacheFile::pathFor("atlas_ui.png");
    const std::string key = m_context.packMd5("atlas_ui.png");
    ASSERT_EQ(key.size(), 32u);
    const auto cacheValid = [&] {
        Bc7CacheFile reader;
        std::uint32_t w = 0, h = 0;
        return reader.read(cachePath, key, w, h) != nullptr;
    };
    // Waits for the worker that writes the file (each write is a rename: a file seen is whole).
    const auto waitForCache = [&] {
        for (int i = 0; i < 3000 && !cacheValid(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return cacheValid();
    };
    const auto atlasFormat = [&] {
        AtlasManager atlases(gpu.device());
        return atlases.lastAtlasTexture()->getFormat();
    };

    EXPECT_EQ(atlasFormat(), api::PixelFormat::RGBA8);
    ASSERT_TRUE(waitForCache());
    {
        AtlasManager atlases(gpu.device());
        api::ITexture2D* texture = atlases.lastAtlasTexture();
        ASSERT_EQ(texture->getFormat(), api::PixelFormat::BC7);
        testing::TextureDrawer drawer(gpu.device());
        const auto drawn = drawer.draw(texture);
        ASSERT_EQ(drawn.size(), source.size());
        EXPECT_GE(testing::psnr(source, drawn, 4), 38.0);
        // A device loss does not leave it empty.
        auto* device = dynamic_cast<shared::DeviceBase*>(gpu.device());
        device->notifyDeviceLost();
        device->notifyDeviceRestored();
        EXPECT_EQ(drawer.draw(texture), drawn);
    }

    auto bytes = loadFile(cachePath);
    bytes[20] = bytes[20] == 'a' ? 'b' : 'a'; // one character of the key
    testing::writeFile(cachePath, bytes);
    EXPECT_EQ(atlasFormat(), api::PixelFormat::RGBA8);
    ASSERT_TRUE(waitForCache());

    bytes = loadFile(cachePath);
    bytes.pop_back();
    testing::writeFile(cachePath, bytes);
    EXPECT_EQ(atlasFormat(), api::PixelFormat::RGBA8);
    ASSERT_TRUE(waitForCache());

    // A device without BC7 neither reads the file nor relies on it.
    EXPECT_EQ(atlasFormat(), api::PixelFormat::BC7);
    AtlasManager withoutBc7(&m_device);
    EXPECT_EQ(withoutBc7.lastAtlasTexture()->getFormat(), api::PixelFormat::RGBA8);
}

} // namespace
} // namespace F2::renderer
