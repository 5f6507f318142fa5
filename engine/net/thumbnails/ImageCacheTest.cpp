#include "engine/net/thumbnails/ImageCache.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/io/FileSystem.h"
#include "engine/io/testing/TempDir.h"
#include "engine/net/http/Headers.h"
#include "engine/net/http/HttpCache.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

namespace F2::ImageResizing {
namespace {

using core::http::TimePoint;

constexpr const char* kVersion = "3529.10.7821.release";
constexpr TimePoint kStart = 17'000'000'000LL * core::http::kTicksPerSecond; // a whole second

ScaledImage png(std::int32_t width, std::int32_t height) {
    return {width, height, {0x89, 'P', 'N', 'G', static_cast<std::uint8_t>(width)}};
}

class ImageCacheTest : public ::testing::Test {
protected:
    ImageCacheTest() {
        m_folder = m_dir.path().string() + "/Zurered/";
        m_httpCache = std::make_unique<core::http::HttpCache>(m_dir.path().string() + "/http/");
        saveFile(m_dir.file("a.png"), std::string_view("full-size a"));
    }

    std::unique_ptr<ImageCache> make(const std::string& version = kVersion) {
        ImageCache::Options options;
        options.temporaryFolder = m_folder;
        options.applicationVersion = version;
        options.httpCache = [this]() -> core::http::HttpCache& { return *m_httpCache; };
        options.clock = [this] { return m_now; };
        return std::make_unique<ImageCache>(options);
    }

    rapidjson::Document index() const {
        const auto bytes = loadFile(m_folder + ImageCache::kIndexFileName);
        rapidjson::Document document;
        document.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return document;
    }

    // Puts a downloaded body into the HTTP cache with the given Cache-Control; its file.
    std::string download(const std::string& url, const std::string& cacheControl) {
        const std::string key = core::http::HttpCache::keyFor(core::http::Uri(url));
        const std::string file = m_httpCache->cacheFilePath(key);
        saveFile(file, std::string_view("downloaded"));
        core::http::Headers headers;
        headers.add("Cache-Control", cacheControl);
        m_httpCache->store(key, file, headers);
        return file;
    }

    test::TempDir m_dir;
    std::string m_folder;
    std::unique_ptr<core::http::HttpCache> m_httpCache;
    TimePoint m_now = kStart;
};

TEST_F(ImageCacheTest, ScaledCopiesAreFoundBySizeAndWrittenAsPng) {
    auto cache = make();
    const std::string url = "/storage/a.png";
    const std::string full = m_dir.file("a.png");
    ASSERT_TRUE(cache->addSource(url, full, 64, 48));
    EXPECT_TRUE(cache->hasSource(url, full));
    EXPECT_FALSE(cache->hasSource(url, m_dir.file("other.png")));
    std::int32_t width = 0, height = 0;
    ASSERT_TRUE(cache->sourceSize(url, width, height));
    EXPECT_EQ(std::pair(width, height), std::pair(64, 48));

    EXPECT_TRUE(cache->addScaled(url, png(32, 24), false));
    EXPECT_TRUE(cache->addScaled(url, png(16, 13), true));
    const std::string folder = cache->thumbnailFolderFor(url);
    const struct {
        std::int32_t width, height;
        std::string path;
    } lookups[] = {
        {0, 0, full}, {64, 48, full}, {32, 24, folder + "/32x24"}, {16, 0, folder + "/16x0"},
        {16, 13, ""}, {64, 0, ""},
    };
    for (const auto& lookup : lookups)
        EXPECT_EQ(cache->cachedPath(url, lookup.width, lookup.height), lookup.path)
            << lookup.width << "x" << lookup.height;
    EXPECT_EQ(loadFile(folder + "/32x24"), png(32, 24).png);

    const rapidjson::Document document = index();
    ASSERT_TRUE(document.IsArray());
    ASSERT_EQ(document.Size(), 1u);
    const rapidjson::Value& record = document[0];
    const char* members[] = {"URL", "Version", "path", "width", "height", "lastActivation", "children"};
    std::size_t at = 0;
    for (const auto& member : record.GetObject())
        EXPECT_STREQ(member.name.GetString(), members[at++]);
    EXPECT_STREQ(record["Version"].GetString(), kVersion);
    EXPECT_STREQ(record["width"].GetString(), "64");
    EXPECT_STREQ(record["lastActivation"].GetString(), core::http::formatHttpDate(kStart).c_str());
    ASSERT_EQ(record["children"].Size(), 2u);
    for (const auto& child : record["children"].GetArray()) {
        EXPECT_TRUE(child["width"].IsUint());
        EXPECT_EQ(child.MemberCount(), 4u);
    }
}

TEST_F(ImageCacheTest, TheNextRunReusesTheCopiesOfImagesWithTheSameFileName) {
    const std::string urls[] = {"/storage/a/logo.png", "/storage/b/logo.png", "https://cdn.one/x/logo.png",
                                "https://cdn.two/y/logo.png"};
    {
        auto cache = make();
        for (const std::string& url : urls) {
            const std::string file =
                ImageCache::isLocalUrl(url) ? m_dir.file("a.png") : download(url, "max-age=3600");
            ASSERT_TRUE(cache->addSource(url, file, 100, 100));
            ASSERT_TRUE(cache->addScaled(url, png(10, 10), false));
        }
    }
    auto next = make();
    std::vector<std::string> paths;
    for (const std::string& url : urls) {
        const std::string path = next->cachedPath(url, 10, 10);
        ASSERT_NE(path, "") << url;
        paths.push_back(path);
    }
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(std::unique(paths.begin(), paths.end()), paths.end());
}

TEST_F(ImageCacheTest, OnlyCurrentRecordsCount) {
    const std::string local = "/storage/a.png";
    const std::string fresh = "https://cdn.one/fresh.png";
    const std::string stale = "https://cdn.one/stale.png";
    const std::string inPath = "image-of-https://cdn.one/z.png";
    {
        auto old = make("3528.1.1.release");
        ASSERT_TRUE(old->addSource(local, m_dir.file("a.png"), 8, 8));
        ASSERT_TRUE(old->addSource(fresh, download(fresh, "max-age=3600"), 8, 8));
        ASSERT_TRUE(old->addSource(stale, download(stale, "no-cache"), 8, 8));
        ASSERT_TRUE(old->addSource(inPath, m_dir.file("a.png"), 8, 8));
    }
    auto cache = make();
    std::int32_t width = 0, height = 0;
    for (const std::string& url : {local, stale, inPath}) {
        EXPECT_FALSE(cache->sourceSize(url, width, height)) << url;
        EXPECT_EQ(cache->cachedPath(url, 0, 0), "") << url;
    }
    EXPECT_FALSE(cache->addScaled("/nowhere", png(1, 1), false));
    EXPECT_FALSE(cache->hasSource(local, m_dir.file("a.png")));
    EXPECT_TRUE(cache->sourceSize(fresh, width, height));
    EXPECT_TRUE(cache->hasSource(fresh, m_httpCache->cacheFilePath(fresh)));
    EXPECT_FALSE(cache->hasSource("/nowhere", m_dir.file("a.png")));
}

TEST_F(ImageCacheTest, ANewSourceDropsTheCopiesOfTheOldOne) {
    auto cache = make();
    const std::string url = "/storage/a.png";
    ASSERT_TRUE(cache->addSource(url, m_dir.file("a.png"), 64, 48));
    ASSERT_TRUE(cache->addScaled(url, png(32, 24), false));
    const std::string folder = cache->thumbnailFolderFor(url);
    ASSERT_TRUE(directoryExists(folder));

    ASSERT_TRUE(cache->addSource(url, m_dir.file("a.png"), 128, 96));
    EXPECT_FALSE(directoryExists(folder));
    EXPECT_EQ(cache->cachedPath(url, 32, 24), "");
    const rapidjson::Document document = index();
    ASSERT_EQ(document.Size(), 1u);
    EXPECT_STREQ(document[0]["width"].GetString(), "128");
    EXPECT_EQ(document[0]["children"].Size(), 0u);
}

TEST_F(ImageCacheTest, RecordsUnusedForSeventyTwoHoursGoWithTheirFolders) {
    const std::string kept = "/storage/kept.png";
    const std::string old = "/storage/old.png";
    {
        auto cache = make();
        ASSERT_TRUE(cache->addSource(kept, m_dir.file("a.png"), 8, 8));
        m_now = kStart - 1;
        ASSERT_TRUE(cache->addSource(old, m_dir.file("a.png"), 8, 8));
        ASSERT_TRUE(cache->addScaled(old, png(4, 4), false));
    }
    // Dates are stored to the second: "old" reads back as one second older than "kept".
    m_now = kStart + ImageCache::kMaxAge;
    auto cache = make();
    EXPECT_NE(cache->cachedPath(kept, 0, 0), "");
    EXPECT_EQ(cache->cachedPath(old, 4, 4), "");
    EXPECT_FALSE(directoryExists(cache->thumbnailFolderFor(old)));
    EXPECT_EQ(index().Size(), 1u);
}

TEST_F(ImageCacheTest, TheIndexIsReadLeniently) {
    createDirectories(m_folder);
    const std::string date = core::http::formatHttpDate(kStart);
    const std::string a = m_dir.file("a.png");
    saveFile(m_folder + ImageCache::kIndexFileName,
             R"([{"URL":"/one","Version":")" + std::string(kVersion) + R"(","path":")" + a +
                 R"(","width":"12abc","height":"x","lastActivation":")" + date +
                 R"(","children":[{"hash":"4x4","path":")" + a +
                 R"(","width":4,"height":4},{"hash":"4x4","path":"/second","width":4,"height":4}]},)"
                 R"({"URL":"/one","Version":"","path":"/later","width":"1","height":"1","lastActivation":")" +
                 date + R"("},"not an object",{"Version":"no URL"}])");
    auto cache = make();
    std::int32_t width = -1, height = -1;
    ASSERT_TRUE(cache->sourceSize("/one", width, height));
    EXPECT_EQ(std::pair(width, height), std::pair(12, 0));
    EXPECT_EQ(cache->cachedPath("/one", 4, 4), a);

    saveFile(m_folder + ImageCache::kIndexFileName, std::string_view("not json"));
    EXPECT_FALSE(make()->sourceSize("/one", width, height));
}

TEST_F(ImageCacheTest, MissingFilesAndEmptyEncodingsAreReported) {
    auto cache = make();
    const std::string url = "/storage/a.png";
    ASSERT_TRUE(cache->addSource(url, m_dir.file("a.png"), 64, 48));
    ASSERT_TRUE(cache->addScaled(url, png(32, 24), false));
    std::filesystem::remove(cache->thumbnailFolderFor(url) + "/32x24");
    EXPECT_EQ(cache->cachedPath(url, 32, 24), "");
    ASSERT_TRUE(cache->addScaled(url, png(32, 24), false));
    EXPECT_NE(cache->cachedPath(url, 32, 24), "");

    test::LogCapture log;
    EXPECT_FALSE(cache->addScaled(url, ScaledImage{8, 8, {}}, false));
    EXPECT_TRUE(
        log.hasWarning("Encode a non empty image as empty one " + cache->thumbnailFolderFor(url) + "/8x8"));
}

TEST_F(ImageCacheTest, AFolderOthersMayWriteIsNotUsed) {
    createDirectories(m_folder);
    std::filesystem::permissions(m_folder, std::filesystem::perms::all);
    test::LogCapture log;
    auto cache = make();
    EXPECT_FALSE(cache->isUsable());
    EXPECT_FALSE(cache->addSource("/storage/a.png", m_dir.file("a.png"), 1, 1));
    EXPECT_TRUE(log.hasError("Not using the thumbnail cache"));
}

} // namespace
} // namespace F2::ImageResizing
