#include "engine/net/thumbnails/ImageCache.h"

#include "engine/base/Logger.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Md5.h"
#include "engine/net/http/HttpCache.h"
#include "engine/net/http/IRequestManager.h"
#include "engine/net/local/MVNetwork.h"
#include "engine/platform/Folders.h"

#include <memory>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace F2::ImageResizing {
namespace {

using core::http::TimePoint;

std::mutex g_saveMutex;

struct ProcessOptions {
    std::mutex mutex;
    ImageCache::Options options;
    bool used = false;
};

ProcessOptions& processOptions() {
    static ProcessOptions value;
    return value;
}

std::string stringMember(const rapidjson::Value& object, const char* name) {
    const auto found = object.FindMember(name);
    return found != object.MemberEnd() && found->value.IsString()
               ? std::string(found->value.GetString(), found->value.GetStringLength())
               : std::string();
}

// Decimal digits up to the first other character; none give 0.
std::int32_t leadingNumber(const std::string& text) {
    std::uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t intMember(const rapidjson::Value& object, const char* name) {
    const auto found = object.FindMember(name);
    return found != object.MemberEnd() && found->value.IsInt() ? found->value.GetInt() : 0;
}

// A source record of the index; nothing when it names no URL.
std::optional<std::pair<std::string, ImageCacheItem>> readEntry(const rapidjson::Value& object) {
    if (!object.IsObject())
        return std::nullopt;
    std::string url = stringMember(object, "URL");
    if (url.empty())
        return std::nullopt;
    ImageCacheItem item;
    item.version = stringMember(object, "Version");
    item.path = stringMember(object, "path");
    item.width = leadingNumber(stringMember(object, "width"));
    item.height = leadingNumber(stringMember(object, "height"));
    item.lastActivation = core::http::parseHttpDate(stringMember(object, "lastActivation"));
    const auto children = object.FindMember("children");
    if (children != object.MemberEnd() && children->value.IsArray()) {
        for (const rapidjson::Value& child : children->value.GetArray()) {
            if (!child.IsObject())
                continue;
            ImageCacheItem copy;
            copy.path = stringMember(child, "path");
            copy.width = intMember(child, "width");
            copy.height = intMember(child, "height");
            item.children.emplace(stringMember(child, "hash"), std::move(copy));
        }
    }
    return std::pair{std::move(url), std::move(item)};
}

template <typename Writer> void writeString(Writer& writer, const char* name, const std::string& value) {
    writer.Key(name);
    writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

template <typename Writer>
void writeEntry(Writer& writer, const std::string& url, const ImageCacheItem& item) {
    writer.StartObject();
    writeString(writer, "URL", url);
    writeString(writer, "Version", item.version);
    writeString(writer, "path", item.path);
    writeString(writer, "width", std::to_string(item.width));
    writeString(writer, "height", std::to_string(item.height));
    writeString(writer, "lastActivation", core::http::formatHttpDate(item.lastActivation, 0));
    writer.Key("children");
    writer.StartArray();
    for (const auto& [key, child] : item.children) {
        writer.StartObject();
        writeString(writer, "hash", key);
        writeString(writer, "path", child.path);
        writer.Key("width");
        writer.Uint(static_cast<unsigned>(child.width));
        writer.Key("height");
        writer.Uint(static_cast<unsigned>(child.height));
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
}

} // namespace

ImageCache& ImageCache::instance() {
    static ImageCache* cache = [] {
        ProcessOptions& process = processOptions();
        std::lock_guard lock(process.mutex);
        process.used = true;
        return new ImageCache(process.options); // used until the process ends
    }();
    return *cache;
}

void ImageCache::configureInstance(Options options) {
    ProcessOptions& process = processOptions();
    std::lock_guard lock(process.mutex);
    if (process.used) {
        getLogger().error("The thumbnail cache is made already; its options stay");
        return;
    }
    process.options = std::move(options);
}

ImageCache::ImageCache(Options options)
    : m_options(std::move(options)) {
    if (m_options.temporaryFolder.empty())
        m_options.temporaryFolder = platform::Folders::tempFolder();
    // The index names the files the program decodes and deletes: nobody else may write here.
    m_usable = ensurePrivateDirectory(m_options.temporaryFolder) && ensurePrivateDirectory(folderPath());
    if (!m_usable) {
        getLogger().error("Not using the thumbnail cache in '{}': not a private folder", folderPath());
        return;
    }
    loadIndex();
    evictStale();
}

std::string ImageCache::sizeKey(std::uint32_t width, std::uint32_t height) {
    if (width == 0 && height == 0)
        return {};
    return std::to_string(width) + "x" + std::to_string(height);
}

bool ImageCache::isLocalUrl(const std::string& url) {
    return url.find("https://") == std::string::npos && url.find("http://") == std::string::npos;
}

std::string ImageCache::indexFilePath() const {
    return m_options.temporaryFolder + kIndexFileName;
}

std::string ImageCache::folderPath() const {
    return appendPathComponent(m_options.temporaryFolder, kFolderName);
}

std::string ImageCache::thumbnailFolderFor(const std::string& url) const {
    return appendPathComponent(
        folderPath(), md5Hex(std::span(reinterpret_cast<const std::uint8_t*>(url.data()), url.size())));
}

TimePoint ImageCache::now() const {
    return m_options.clock ? m_options.clock() : core::http::currentTimePoint();
}

bool ImageCache::isFresh(const std::string& url, const std::string& path) {
    core::http::HttpCache& cache =
        m_options.httpCache ? m_options.httpCache() : MVNetwork::instance().requestManager().httpCache();
    return cache.isFresh(core::http::HttpCache::keyFor(core::http::Uri(url)), path);
}

bool ImageCache::isCurrent(const std::string& url, const ImageCacheItem& item) {
    return isLocalUrl(url) ? item.version == m_options.applicationVersion : isFresh(url, item.path);
}

void ImageCache::loadIndex() {
    const std::string path = indexFilePath();
    if (!fileExists(path))
        return;
    const std::vector<std::uint8_t> bytes = loadFile(path);
    if (bytes.empty())
        return;
    rapidjson::Document document;
    document.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (document.HasParseError() || !document.IsArray())
        return;
    std::lock_guard lock(m_mutex);
    m_records.clear();
    for (const rapidjson::Value& element : document.GetArray()) {
        if (auto entry = readEntry(element))
            m_records.emplace(std::move(entry->first), std::move(entry->second));
    }
}

void ImageCache::evictStale() {
    Records snapshot;
    {
        std::lock_guard lock(m_mutex);
        snapshot = m_records;
    }
    const TimePoint current = now();
    const auto stale = [current](const ImageCacheItem& item) {
        return item.lastActivation != core::http::kNoTime && current - item.lastActivation > kMaxAge;
    };
    bool changed = false;
    for (const auto& [url, item] : snapshot) {
        if (!stale(item))
            continue;
        bool erased = false;
        {
            std::lock_guard lock(m_mutex);
            const auto live = m_records.find(url);
            if (live != m_records.end() && stale(live->second)) {
                m_records.erase(live);
                erased = changed = true;
            }
        }
        if (erased)
            removeThumbnailFolder(url);
    }
    if (changed) {
        std::lock_guard lock(m_mutex);
        saveIndex();
    }
}

void ImageCache::saveIndex() {
    const Records snapshot = m_records;
    std::lock_guard save(g_saveMutex);
    createDirectories(m_options.temporaryFolder);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const auto& [url, item] : snapshot)
        writeEntry(writer, url, item);
    writer.EndArray();
    saveFile(indexFilePath(), std::string_view(buffer.GetString(), buffer.GetSize()), true);
}

void ImageCache::removeThumbnailFolder(const std::string& url) {
    const std::string folder = thumbnailFolderFor(url);
    if (directoryExists(folder))
        removeDirectory(folder);
}

bool ImageCache::sourceSize(const std::string& url, std::int32_t& width, std::int32_t& height) {
    std::lock_guard lock(m_mutex);
    const auto found = m_records.find(url);
    if (found == m_records.end())
        return false;
    found->second.lastActivation = now();
    if (!isCurrent(url, found->second))
        return false;
    width = found->second.width;
    height = found->second.height;
    return true;
}

std::string ImageCache::cachedPath(const std::string& url, std::int32_t width, std::int32_t height) {
    std::lock_guard lock(m_mutex);
    const auto found = m_records.find(url);
    if (found == m_records.end())
        return {};
    ImageCacheItem& item = found->second;
    item.lastActivation = now();
    if (!isCurrent(url, item))
        return {};
    if ((width == 0 && height == 0) ||
        (width != 0 && height != 0 && width == item.width && height == item.height))
        return fileExists(item.path) ? item.path : std::string();
    const auto child =
        item.children.find(sizeKey(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)));
    if (child == item.children.end())
        return {};
    if (!fileExists(child->second.path)) {
        getLogger().trace("The element has not found {}", child->second.path);
        return {};
    }
    return child->second.path;
}

bool ImageCache::hasSource(const std::string& url, const std::string& path) {
    const bool local = isLocalUrl(url);
    if (!local && !isFresh(url, path))
        return false;
    std::lock_guard lock(m_mutex);
    const auto found = m_records.find(url);
    if (found == m_records.end())
        return false;
    if (local && found->second.version != m_options.applicationVersion)
        return false;
    found->second.lastActivation = now();
    return found->second.path == path;
}

bool ImageCache::addSource(const std::string& url, const std::string& path, std::int32_t width,
                           std::int32_t height) {
    if (!m_usable)
        return false;
    std::lock_guard lock(m_mutex);
    if (m_records.erase(url) > 0)
        removeThumbnailFolder(url);
    ImageCacheItem item;
    item.path = path;
    item.version = isLocalUrl(url) ? m_options.applicationVersion : std::string();
    item.width = width;
    item.height = height;
    item.lastActivation = now();
    m_records.emplace(url, std::move(item));
    saveIndex();
    return true;
}

bool ImageCache::addScaled(const std::string& url, const ScaledImage& scaled, bool keepAspect) {
    std::string path;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_records.find(url);
        if (found == m_records.end())
            return false;
        found->second.lastActivation = now();
        const std::string key = sizeKey(static_cast<std::uint32_t>(scaled.width),
                                        keepAspect ? 0u : static_cast<std::uint32_t>(scaled.height));
        ImageCacheItem child;
        child.width = scaled.width;
        child.height = scaled.height;
        child.path = appendPathComponent(thumbnailFolderFor(url), key);
        path = child.path;
        found->second.children[key] = std::move(child);
        saveIndex();
    }
    return writePng(scaled, path);
}

bool ImageCache::writePng(const ScaledImage& image, const std::string& path) {
    if (!fileExists(path)) {
        const std::string folder = parentPath(path);
        if (!directoryExists(folder))
            createDirectory(folder);
    }
    if (image.png.empty() && image.width != 0 && image.height != 0) {
        getLogger().warn("Encode a non empty image as empty one {}", path);
        return false;
    }
    return saveFile(path, image.png);
}

} // namespace F2::ImageResizing
