#pragma once

#include "engine/net/http/Headers.h"
#include "engine/net/http/HttpDate.h"
#include "engine/net/http/Uri.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace F2::core::http {

// Downloaded answer bodies on disk, one file per cache key in the folder "httpcache" of the product's
// temporary folder, with the index "HTTPCacheControl.json" beside it. A key is the URI's text, plus a
// digest of what makes the answer the user's own (cookies, credentials) when the request carried any.
// The folders are used only when this user alone owns and may write them; otherwise the cache stays
// empty and stores nothing.
class HttpCache {
public:
    struct Entry {
        std::string url; // the cache key
        std::string file;
        std::uint32_t crc = 0;
        std::uint32_t size = 0;
        std::string etag;
        TimePoint lastModified = kNoTime;
        TimePoint expires = kNoTime;
        TimePoint lastAccess = kNoTime;
        // The request headers the answer's Vary names, as the request that fetched it carried them: one
        // "name:value" line each (the bare name when it carried none), names lower-cased. The copy serves
        // only requests that carry the same.
        std::string vary;
    };

    static constexpr const char* kIndexFileName = "HTTPCacheControl.json";
    static constexpr const char* kFolderName = "httpcache";

    // In the product's temporary folder (platform::Folders::tempFolder).
    HttpCache();
    // In the given folder, which ends with "/".
    explicit HttpCache(std::string temporaryFolder);
    HttpCache(const HttpCache&) = delete;
    HttpCache& operator=(const HttpCache&) = delete;

    // The key of a URI; `userMark` is what the request carried that makes its answer the user's own
    // (empty: nothing). Only a digest of the mark is kept.
    static std::string keyFor(const Uri& uri, std::string_view userMark = {});

    // Records a completely downloaded answer whose body is at `path`, fetched by a request with the
    // headers `request`, and writes the index. An answer it does not record replaces the entry of that
    // file all the same, whose body is gone.
    void store(const std::string& key, const std::string& path, const Headers& headers,
               const Headers& request = {});
    // An entry of the key and file whose variant is the one a request with the headers `request` asks for
    // (no headers: a request that carries none of its own).
    bool contains(const std::string& key, const std::string& file, const Headers& request = {});
    // Contained, not expired, and the file is still what was stored (CRC-32 checked now).
    bool isFresh(const std::string& key, const std::string& file, const Headers& request = {});
    std::string etag(const std::string& key, const std::string& file);
    // RFC 1123 text, or "" without an entry.
    std::string lastModified(const std::string& key, const std::string& file);
    // Sets lastModified of the entry to now; the index is written with the next store.
    void touch(const std::string& key, const std::string& file);
    // False when a cache-control header has a "no-store" or "private" directive, in any letter case, or a
    // Vary header lists "*" (no request could be served the copy).
    static bool isStorable(const Headers& headers);

    // Empty when the cache is not usable.
    std::string cacheFilePath(const std::string& key) const;
    std::string indexFilePath() const;
    std::string folderPath() const;
    bool isUsable() const { return m_usable; }
    std::vector<Entry> entries();

private:
    void load();
    void cleanUp();
    void save();
    void wipeFolder();
    Entry* find(const std::string& key, const std::string& file);
    Entry* findVariant(const std::string& key, const std::string& file, const Headers& request);

    std::string m_temporaryFolder;
    bool m_usable = false;
    std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

} // namespace F2::core::http
