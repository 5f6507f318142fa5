#pragma once

#include "engine/net/http/HttpDate.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace F2::core::http {
class HttpCache;
}

namespace F2::ImageResizing {

// A record of the thumbnail cache: the full-size image of a URL, or one of its scaled copies.
struct ImageCacheItem {
    std::string path;
    // Source records of local images: the program version they were recorded by.
    std::string version;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Scaled copies by size key ("64x48", "64x0").
    std::unordered_map<std::string, ImageCacheItem> children;
    core::http::TimePoint lastActivation = 0;
};

// A scaled copy as it goes to disk: its size and its PNG bytes.
struct ScaledImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> png;
};

// Scaled copies of images kept on disk: a source record per image URL (the file of the full-size image and
// its size) and under it the copies by size, as PNG files in a folder of that URL's own inside
// "thumbnails", with the index "thumbnailscache.json" beside it in the product's temporary folder. A record
// counts only while it is current: a local image recorded by this program version, a remote one while the
// HTTP cache holds its file fresh. Records unused for 72 hours go when the cache is made. The folders are
// used only when this user alone owns and may write them; otherwise nothing is recorded or found.
//
// Every operation may be called from any thread; one mutex guards the records, and the index is rewritten
// whole, from a snapshot, after every change.
class ImageCache {
public:
    static constexpr const char* kIndexFileName = "thumbnailscache.json";
    static constexpr const char* kFolderName = "thumbnails";
    static constexpr core::http::TimePoint kMaxAge = 72LL * 3600 * core::http::kTicksPerSecond;

    struct Options {
        // Ends with "/"; empty: the product's temporary folder.
        std::string temporaryFolder;
        // The program's version text, which local records must carry.
        std::string applicationVersion;
        // Empty: the HTTP client's cache.
        std::function<core::http::HttpCache&()> httpCache;
        // Empty: the system clock.
        std::function<core::http::TimePoint()> clock;
    };

    // The process's cache, made on first use with the options given to configureInstance before.
    static ImageCache& instance();
    // For start-up, before the first instance(): what the process's cache is made with.
    static void configureInstance(Options options);

    // Loads the index and drops the records unused for 72 hours with their copies.
    explicit ImageCache(Options options);
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // The full-size width and height of a current source record; false leaves them unchanged.
    bool sourceSize(const std::string& url, std::int32_t& width, std::int32_t& height);
    // The file to decode for the URL at that size: the full-size file for 0 x 0 or the record's own size,
    // else the scaled copy of that size key; empty when there is none or its file is gone.
    std::string cachedPath(const std::string& url, std::int32_t width, std::int32_t height);
    // Whether the URL has a current source record of exactly this file.
    bool hasSource(const std::string& url, const std::string& path);
    // Records the full-size image of the URL, dropping an earlier record with its copies.
    bool addSource(const std::string& url, const std::string& path, std::int32_t width, std::int32_t height);
    // Records a scaled copy under the URL's source record (under width x 0 with keepAspect) and writes its
    // file; false when the URL has no record or the file cannot be written.
    bool addScaled(const std::string& url, const ScaledImage& scaled, bool keepAspect);

    // The folder of a URL's copies: named after a digest of the whole URL, so that two images of the same
    // file name never share one.
    std::string thumbnailFolderFor(const std::string& url) const;
    std::string indexFilePath() const;
    std::string folderPath() const;
    bool isUsable() const { return m_usable; }

    // "" for 0 x 0, else "<width>x<height>".
    static std::string sizeKey(std::uint32_t width, std::uint32_t height);
    // Neither "https://" nor "http://" anywhere in it.
    static bool isLocalUrl(const std::string& url);

private:
    using Records = std::unordered_map<std::string, ImageCacheItem>;

    bool isCurrent(const std::string& url, const ImageCacheItem& item);
    bool isFresh(const std::string& url, const std::string& path);
    core::http::TimePoint now() const;
    void loadIndex();
    void evictStale();
    // With the lock held.
    void saveIndex();
    void removeThumbnailFolder(const std::string& url);
    static bool writePng(const ScaledImage& image, const std::string& path);

    Options m_options;
    bool m_usable = false;
    std::mutex m_mutex;
    Records m_records;
};

} // namespace F2::ImageResizing
