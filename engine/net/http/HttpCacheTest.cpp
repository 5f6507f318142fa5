#include "engine/net/http/HttpCache.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/io/FileSystem.h"
#include "engine/io/testing/TempDir.h"
#include "engine/net/http/Headers.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace F2::core::http;

struct HttpCacheTest : ::testing::Test {
    F2::test::TempDir dir;
    std::string folder() const { return dir.path().string() + "/"; }

    // Writes a body under the key and stores it with the headers.
    static std::string storeBody(HttpCache& cache, const std::string& key, const Headers& headers,
                                 std::string_view body = "body", const Headers& request = {}) {
        const std::string path = cache.cacheFilePath(key);
        EXPECT_TRUE(F2::saveFile(path, body));
        cache.store(key, path, headers, request);
        return path;
    }
};

Headers headersOf(std::initializer_list<std::pair<const char*, std::string>> list) {
    Headers headers;
    for (const auto& [name, value] : list)
        headers.append(name, value);
    return headers;
}

TEST_F(HttpCacheTest, FreshnessFromTheAnswerHeaders) {
    HttpCache cache(folder());
    const TimePoint now = currentTimePoint();
    const std::string tenDaysAgo = formatHttpDate(now - 10 * 86400 * kTicksPerSecond, 0);
    struct Case {
        Headers headers;
        bool storable;
        bool recorded;
        bool fresh;
    };
    const Case cases[] = {
        {headersOf({{"Cache-Control", "max-age=3600"}}), true, true, true},
        {headersOf({{"cache-control", "public, MAX-AGE=3600"}}), true, true, true},
        {headersOf({{"Cache-Control", "max-age=3600, no-cache"}}), true, true, false},
        {headersOf({{"Cache-Control", "max-age=3600, No-Store"}}), false, false, false},
        {headersOf(
             {{"CACHE-CONTROL", "no-store"}, {"Expires", formatHttpDate(now + 3600 * kTicksPerSecond)}}),
         false, false, false},
        {headersOf({{"Cache-Control", "max-age=3600"}, {"Cache-Control", "PRIVATE"}}), false, false, false},
        {headersOf({{"Cache-Control", "private=\"Set-Cookie\", max-age=60"}}), false, false, false},
        {headersOf({{"Expires", "Sun, 06 Nov 1994 08:49:37 GMT"}}), true, true, false},
        {headersOf({{"Expires", "never"}}), true, true, false},
        {headersOf({{"Expires", "Sun, 06 Nov 1994 08:49:37 GMT"}, {"Cache-Control", "max-age=60"}}), true,
         true, true},
        {headersOf({{"Cache-Control", "max-age=60"}, {"Expires", "Sun, 06 Nov 1994 08:49:37 GMT"}}), true,
         true, true},
        {headersOf({{"Content-Type", "text/plain"}}), true, false, false},
        {headersOf({{"Last-Modified", "yesterday"}}), true, false, false},
        {headersOf({{"Last-Modified", tenDaysAgo}}), true, true, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string key = "https://h/" + std::to_string(index++);
        const std::string path = storeBody(cache, key, c.headers);
        EXPECT_EQ(HttpCache::isStorable(c.headers), c.storable) << key;
        EXPECT_EQ(cache.contains(key, path), c.recorded) << key;
        EXPECT_EQ(cache.isFresh(key, path), c.fresh) << key;
    }
    // Heuristic freshness: a tenth of the document's age, one day for ten days.
    const auto entries = cache.entries();
    const auto heuristic = std::find_if(entries.begin(), entries.end(),
                                        [&](const HttpCache::Entry& e) { return e.url == "https://h/13"; });
    ASSERT_NE(heuristic, entries.end());
    EXPECT_NEAR(static_cast<double>(heuristic->expires - heuristic->lastAccess), 86400.0 * kTicksPerSecond,
                2.0 * kTicksPerSecond);
}

TEST_F(HttpCacheTest, ValidatorsFollowTheLastAnswer) {
    HttpCache cache(folder());
    const std::string key = "https://h/v";
    const Headers first = headersOf({{"Cache-Control", "max-age=0"},
                                     {"ETag", "\"v1\""},
                                     {"Last-Modified", "Sun, 06 Nov 1994 08:49:37 GMT"}});
    const std::string path = storeBody(cache, key, first);
    EXPECT_EQ(cache.etag(key, path), "\"v1\"");
    EXPECT_EQ(cache.lastModified(key, path), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_FALSE(cache.isFresh(key, path));

    storeBody(cache, key, headersOf({{"Cache-Control", "max-age=60"}}));
    EXPECT_EQ(cache.etag(key, path), "");
    EXPECT_EQ(cache.entries().size(), 1u);

    // A 304 touches the entry: the next If-Modified-Since carries the time of that answer.
    const TimePoint before = currentTimePoint() / kTicksPerSecond * kTicksPerSecond;
    cache.touch(key, path);
    EXPECT_GE(parseHttpDate(cache.lastModified(key, path)), before);
    EXPECT_EQ(cache.etag("https://h/other", path), "");
    EXPECT_EQ(cache.lastModified("https://h/other", path), "");

    // Content changed behind the cache's back, same size: no longer fresh.
    ASSERT_TRUE(F2::saveFile(path, std::string_view("BODY")));
    EXPECT_FALSE(cache.isFresh(key, path));
}

TEST_F(HttpCacheTest, AStoredVariantServesOnlyRequestsThatSelectIt) {
    const std::string key = "https://h/variant";
    const Headers answer = headersOf(
        {{"Cache-Control", "max-age=60"}, {"Vary", "X-Variant, accept-language"}, {"vary", " X-Other "}});
    const Headers fetchedWith = headersOf({{"x-variant", "a"}, {"X-Variant", "b"}, {"X-Other", ""}});
    std::string path;
    {
        HttpCache cache(folder());
        path = storeBody(cache, key, answer, "a, b", fetchedWith);
        EXPECT_TRUE(cache.isFresh(key, path, fetchedWith));
    }
    // The variant is kept in the index, so it holds after a restart too.
    HttpCache cache(folder());
    struct Case {
        Headers request;
        bool served;
    };
    const Case cases[] = {
        {fetchedWith, true},
        {headersOf({{"X-VARIANT", "a"}, {"x-variant", "b"}, {"X-Other", ""}, {"X-Unrelated", "1"}}), true},
        {headersOf({{"X-Variant", "a, b"}, {"X-Other", ""}}), true},
        {headersOf({{"X-Variant", "b"}, {"X-Variant", "a"}, {"X-Other", ""}}), false},
        {headersOf({{"X-Variant", "a"}, {"X-Variant", "b"}}), false}, // absent is not empty
        {headersOf({{"X-Variant", "a"}, {"X-Variant", "b"}, {"X-Other", ""}, {"Accept-Language", "de"}}),
         false},
        {Headers(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cache.contains(key, path, c.request), c.served);
        EXPECT_EQ(cache.isFresh(key, path, c.request), c.served);
    }

    // An answer that no request could be served, or that is not recorded, drops the copy it replaced.
    EXPECT_FALSE(HttpCache::isStorable(headersOf({{"Cache-Control", "max-age=60"}, {"Vary", "Origin, *"}})));
    storeBody(cache, key, headersOf({{"Cache-Control", "max-age=60"}, {"Vary", "*"}}), "any");
    EXPECT_TRUE(cache.entries().empty());
    storeBody(cache, key, headersOf({{"Cache-Control", "max-age=60"}}));
    EXPECT_TRUE(cache.isFresh(key, path));
    storeBody(cache, key, headersOf({{"Content-Type", "text/plain"}}));
    EXPECT_FALSE(cache.contains(key, path));
}

TEST_F(HttpCacheTest, AStartCleansTheFolderByTheIndex) {
    const std::string cacheFolder = folder() + "httpcache/";
    {
        HttpCache cache(folder());
        storeBody(cache, "https://h/kept", headersOf({{"Cache-Control", "max-age=60"}}));
        storeBody(cache, "https://h/resized", headersOf({{"Cache-Control", "max-age=60"}}));
        storeBody(cache, "https://h/missing", headersOf({{"Cache-Control", "max-age=60"}}));
        ASSERT_TRUE(F2::saveFile(cache.cacheFilePath("https://h/resized"), std::string_view("longer body")));
        ASSERT_TRUE(F2::removeFile(cache.cacheFilePath("https://h/missing")));
        ASSERT_TRUE(F2::saveFile(cacheFolder + "orphan", std::string_view("x")));
    }
    // An entry stale and untouched for more than a day, written as an older run left it.
    const std::string old = cacheFolder + "old";
    ASSERT_TRUE(F2::saveFile(old, std::string_view("body")));
    {
        std::vector<std::uint8_t> index = F2::loadFile(folder() + HttpCache::kIndexFileName);
        std::string text(index.begin(), index.end());
        text.insert(
            1,
            R"({"url":"https://h/old","file":")" + old +
                R"(","crc":"0","size":"4","etag":"","last_modified":"Sun, 06 Nov 1994 08:49:37 GMT",)"
                R"("expires":"Sun, 06 Nov 1994 08:49:37 GMT","last_access":"Sun, 06 Nov 1994 08:49:37 GMT"},)");
        ASSERT_TRUE(F2::saveFile(folder() + HttpCache::kIndexFileName, text));
    }
    HttpCache cache(folder());
    const auto entries = cache.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].url, "https://h/kept");
    EXPECT_TRUE(cache.isFresh("https://h/kept", cache.cacheFilePath("https://h/kept")));
    auto names = F2::listDirectory(cacheFolder);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{".", "..", F2::fileNameOf(cache.cacheFilePath("https://h/kept"))}));
}

TEST_F(HttpCacheTest, EmptyOrMissingIndexEmptiesTheFolder) {
    const std::string cacheFolder = folder() + "httpcache/";
    {
        HttpCache cache(folder());
        storeBody(cache, "https://h/a", headersOf({{"Cache-Control", "max-age=60"}}));
    }
    ASSERT_TRUE(F2::saveFile(folder() + HttpCache::kIndexFileName, std::string_view("[]")));
    { HttpCache cache(folder()); }
    EXPECT_EQ(F2::listDirectory(cacheFolder).size(), 2u);

    ASSERT_TRUE(F2::saveFile(cacheFolder + "stray", std::string_view("x")));
    ASSERT_TRUE(F2::removeFile(folder() + HttpCache::kIndexFileName));
    HttpCache cache(folder());
    EXPECT_TRUE(F2::directoryExists(cacheFolder));
    EXPECT_EQ(F2::listDirectory(cacheFolder).size(), 2u);
    EXPECT_TRUE(F2::fileExists(folder() + HttpCache::kIndexFileName));
}

TEST_F(HttpCacheTest, KeysAndFileNames) {
    const Uri uri("https://h/config?a=1");
    EXPECT_EQ(HttpCache::keyFor(uri), uri.toString());
    const std::string mine = HttpCache::keyFor(uri, "ssid=one");
    EXPECT_NE(mine, HttpCache::keyFor(uri, "ssid=two"));
    EXPECT_EQ(mine.find("one"), std::string::npos); // only a digest of the mark is kept
    HttpCache cache(folder());
    const std::string name = F2::fileNameOf(cache.cacheFilePath(mine));
    EXPECT_EQ(name.size(), 32u);
    EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'p'; }));
}

TEST_F(HttpCacheTest, AFolderOthersMayWriteIsNotUsed) {
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    F2::test::LogCapture log;
    HttpCache cache(folder());
    EXPECT_FALSE(cache.isUsable());
    EXPECT_TRUE(log.hasError("Not using the HTTP cache"));
    EXPECT_EQ(cache.cacheFilePath("https://h/"), "");
    ASSERT_TRUE(F2::saveFile(folder() + "body", std::string_view("x")));
    cache.store("https://h/", folder() + "body", headersOf({{"Cache-Control", "max-age=60"}}));
    EXPECT_TRUE(cache.entries().empty());
    EXPECT_FALSE(F2::fileExists(folder() + HttpCache::kIndexFileName));
}

} // namespace
