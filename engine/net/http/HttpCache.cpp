#include "engine/net/http/HttpCache.h"

#include "engine/base/Logger.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Md5.h"
#include "engine/net/http/Headers.h"
#include "engine/platform/Folders.h"
#include "engine/text/StringUtils.h"

#include <algorithm>
#include <openssl/evp.h>
#include <optional>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace F2::core::http {
namespace {

constexpr TimePoint kDay = 864000000000;

std::string sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        return md5Hex(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return toHex(std::span<const std::uint8_t>(digest, length));
}

struct Directive {
    std::string name;
    std::string value;
};

// The directives of every cache-control header, names lower-cased.
std::vector<Directive> cacheDirectives(const Headers& headers) {
    std::vector<Directive> directives;
    for (const auto& [name, value] : headers) {
        if (!headerNameEquals(name, "cache-control"))
            continue;
        for (const std::string& token : splitString(toLowerCopy(value), ",")) {
            const auto equals = token.find('=');
            Directive d{trimWhitespace(std::string_view(token).substr(0, equals)), {}};
            if (equals != std::string::npos) {
                d.value = trimWhitespace(std::string_view(token).substr(equals + 1));
                if (d.value.size() >= 2 && d.value.front() == '"' && d.value.back() == '"')
                    d.value = d.value.substr(1, d.value.size() - 2);
            }
            if (!d.name.empty())
                directives.push_back(std::move(d));
        }
    }
    return directives;
}

bool hasDirective(const std::vector<Directive>& directives, std::string_view name) {
    return std::any_of(directives.begin(), directives.end(),
                       [&](const Directive& d) { return d.name == name; });
}

// The names every Vary header lists, lower-cased.
std::vector<std::string> varyNames(const Headers& answer) {
    std::vector<std::string> names;
    for (const auto& [name, value] : answer) {
        if (!headerNameEquals(name, "vary"))
            continue;
        for (const std::string& token : splitString(toLowerCopy(value), ",")) {
            std::string trimmed = trimWhitespace(token);
            if (!trimmed.empty())
                names.push_back(std::move(trimmed));
        }
    }
    return names;
}

// What a request carries of the named headers, as Entry::vary keeps it. Several lines of one name count
// as their values joined by ", ". Cookies are no part of it: the key holds them already. Nor are the
// headers the transfer adds to every request (the user agent, the accepted encodings, whose answers are
// stored decoded).
std::string selectingHeaders(const std::vector<std::string>& names, const Headers& request) {
    std::string text;
    for (const std::string& name : names) {
        std::optional<std::string> value;
        for (const auto& [header, given] : request) {
            if (headerNameEquals(header, name))
                value = value ? *value + ", " + given : given;
        }
        text += value ? name + ":" + *value + "\n" : name + "\n";
    }
    return text;
}

// The names of an Entry::vary text.
std::vector<std::string> selectingNames(std::string_view vary) {
    std::vector<std::string> names;
    for (const std::string& line : splitString(vary, "\n")) {
        if (!line.empty())
            names.push_back(line.substr(0, line.find(':')));
    }
    return names;
}

std::string member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject())
        return {};
    const auto found = object.FindMember(name);
    return found != object.MemberEnd() && found->value.IsString()
               ? std::string(found->value.GetString(), found->value.GetStringLength())
               : std::string();
}

} // namespace

HttpCache::HttpCache()
    : HttpCache(platform::Folders::tempFolder()) {}

HttpCache::HttpCache(std::string temporaryFolder)
    : m_temporaryFolder(std::move(temporaryFolder)) {
    std::lock_guard lock(m_mutex);
    // The index is trusted on load and names files to delete, so nobody else may write here.
    m_usable = ensurePrivateDirectory(m_temporaryFolder) && ensurePrivateDirectory(folderPath());
    if (!m_usable) {
        getLogger().error("Not using the HTTP cache in '{}': not a private folder", folderPath());
        return;
    }
    load();
    cleanUp();
    save();
}

std::string HttpCache::keyFor(const Uri& uri, std::string_view userMark) {
    if (userMark.empty())
        return uri.toString();
    // A blank never occurs in a URI, so no URI text equals a key with a mark.
    return uri.toString() + " " + sha256Hex(userMark);
}

std::string HttpCache::indexFilePath() const {
    return m_temporaryFolder + kIndexFileName;
}

std::string HttpCache::folderPath() const {
    return appendPathComponent(m_temporaryFolder, kFolderName);
}

std::string HttpCache::cacheFilePath(const std::string& key) const {
    if (!m_usable)
        return {};
    return appendPathComponent(
        folderPath(),
        digitsToLetters(md5Hex(std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size()))));
}

bool HttpCache::isStorable(const Headers& headers) {
    const auto directives = cacheDirectives(headers);
    const auto vary = varyNames(headers);
    return !hasDirective(directives, "no-store") && !hasDirective(directives, "private") &&
           std::find(vary.begin(), vary.end(), "*") == vary.end();
}

HttpCache::Entry* HttpCache::find(const std::string& key, const std::string& file) {
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry& e) { return e.url == key && e.file == file; });
    return found == m_entries.end() ? nullptr : &*found;
}

HttpCache::Entry* HttpCache::findVariant(const std::string& key, const std::string& file,
                                         const Headers& request) {
    Entry* entry = find(key, file);
    return entry && selectingHeaders(selectingNames(entry->vary), request) == entry->vary ? entry : nullptr;
}

void HttpCache::store(const std::string& key, const std::string& path, const Headers& headers,
                      const Headers& request) {
    if (!m_usable || !fileExists(path))
        return;
    // What the entry said of the file no longer holds: a declined answer leaves no entry behind.
    const auto decline = [&] {
        std::lock_guard lock(m_mutex);
        const auto before = m_entries.size();
        std::erase_if(m_entries, [&](const Entry& e) { return e.url == key && e.file == path; });
        if (m_entries.size() != before)
            save();
    };
    if (!isStorable(headers)) {
        decline();
        return;
    }
    const TimePoint now = currentTimePoint();
    TimePoint expires = now;
    TimePoint lastModified = now;
    std::string etag;
    bool explicitFreshness = false;
    for (const auto& [name, value] : headers) {
        if (headerNameEquals(name, "cache-control")) {
            Headers one;
            one.append(name, value);
            const auto directives = cacheDirectives(one);
            if (hasDirective(directives, "no-cache")) {
                expires = now - kTicksPerSecond;
                explicitFreshness = true;
            } else {
                for (const Directive& d : directives) {
                    if (d.name != "max-age" || d.value.empty() ||
                        d.value.find_first_not_of("0123456789") != std::string::npos)
                        continue;
                    const std::uint64_t seconds = stringToUInt64(d.value.c_str());
                    const auto limit = static_cast<std::uint64_t>((kNoTime - now) / kTicksPerSecond) - 1;
                    expires = now + static_cast<TimePoint>(std::min(seconds, limit)) * kTicksPerSecond;
                    explicitFreshness = true;
                    break;
                }
            }
        } else if (headerNameEquals(name, "expires")) {
            if (!explicitFreshness) {
                bool ok = false;
                const TimePoint parsed = parseHttpDate(value, &ok);
                expires = ok ? parsed : now;
                explicitFreshness = true;
            }
        } else if (headerNameEquals(name, "etag")) {
            etag = value;
        } else if (headerNameEquals(name, "last-modified")) {
            lastModified = parseHttpDate(value);
        }
    }
    if (!explicitFreshness) {
        if (lastModified == now || lastModified == kNoTime) {
            decline();
            return;
        }
        expires = now + (now - lastModified) / 10;
    }
    const std::int64_t size = fileSize(path);
    const std::uint32_t crc = fileCrc32(path);

    std::lock_guard lock(m_mutex);
    Entry* entry = find(key, path);
    if (!entry) {
        m_entries.emplace_back();
        entry = &m_entries.back();
    }
    entry->url = key;
    entry->file = path;
    entry->crc = crc;
    entry->size = size > 0 ? static_cast<std::uint32_t>(size) : 0;
    entry->etag = etag;
    entry->lastModified = lastModified;
    entry->expires = expires;
    entry->lastAccess = currentTimePoint();
    entry->vary = selectingHeaders(varyNames(headers), request);
    save();
}

bool HttpCache::contains(const std::string& key, const std::string& file, const Headers& request) {
    std::lock_guard lock(m_mutex);
    return findVariant(key, file, request) != nullptr;
}

bool HttpCache::isFresh(const std::string& key, const std::string& file, const Headers& request) {
    std::lock_guard lock(m_mutex);
    const Entry* entry = findVariant(key, file, request);
    return entry && entry->expires > currentTimePoint() && fileCrc32(file) == entry->crc;
}

std::string HttpCache::etag(const std::string& key, const std::string& file) {
    std::lock_guard lock(m_mutex);
    const Entry* entry = find(key, file);
    return entry ? entry->etag : std::string();
}

std::string HttpCache::lastModified(const std::string& key, const std::string& file) {
    std::lock_guard lock(m_mutex);
    const Entry* entry = find(key, file);
    return entry ? formatHttpDate(entry->lastModified, 0) : std::string();
}

void HttpCache::touch(const std::string& key, const std::string& file) {
    std::lock_guard lock(m_mutex);
    const TimePoint now = currentTimePoint();
    for (Entry& entry : m_entries) {
        if (entry.url == key && entry.file == file)
            entry.lastModified = now;
    }
}

std::vector<HttpCache::Entry> HttpCache::entries() {
    std::lock_guard lock(m_mutex);
    return m_entries;
}

void HttpCache::wipeFolder() {
    if (removeDirectory(folderPath()))
        ensurePrivateDirectory(folderPath());
}

void HttpCache::load() {
    const std::string indexPath = indexFilePath();
    if (!fileExists(indexPath)) {
        wipeFolder();
        return;
    }
    m_entries.clear();
    const std::vector<std::uint8_t> bytes = loadFile(indexPath);
    if (bytes.empty()) {
        wipeFolder();
        return;
    }
    rapidjson::Document document;
    document.Parse<rapidjson::kParseDefaultFlags>(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A UTF-8 byte-order mark in front is allowed.
    if (document.HasParseError() && bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB &&
        bytes[2] == 0xBF)
        document.Parse(reinterpret_cast<const char*>(bytes.data()) + 3, bytes.size() - 3);
    if (document.HasParseError() || !document.IsArray()) {
        wipeFolder();
        return;
    }
    for (const rapidjson::Value& item : document.GetArray()) {
        Entry entry;
        entry.url = member(item, "url");
        entry.file = member(item, "file");
        entry.crc = static_cast<std::uint32_t>(stringToUInt64(member(item, "crc").c_str()));
        entry.size = static_cast<std::uint32_t>(stringToInt64(member(item, "size").c_str()));
        entry.etag = member(item, "etag");
        entry.lastModified = parseHttpDate(member(item, "last_modified"));
        entry.expires = parseHttpDate(member(item, "expires"));
        entry.lastAccess = parseHttpDate(member(item, "last_access"));
        entry.vary = member(item, "vary");
        m_entries.push_back(std::move(entry));
    }
}

void HttpCache::cleanUp() {
    const TimePoint now = currentTimePoint();
    for (const Entry& entry : m_entries) {
        if (entry.expires < now && entry.lastAccess < now - kDay && !entry.file.empty() &&
            fileExists(entry.file))
            removeFile(entry.file);
    }
    std::erase_if(m_entries, [](const Entry& entry) {
        return !fileExists(entry.file) || static_cast<std::uint32_t>(fileSize(entry.file)) != entry.size;
    });
    std::vector<std::string> names = listDirectory(folderPath());
    for (const Entry& entry : m_entries) {
        const auto named = std::find(names.begin(), names.end(), fileNameOf(entry.file));
        if (named != names.end())
            names.erase(named);
    }
    for (const std::string& name : names) {
        if (name != "." && name != "..")
            removeFile(appendPathComponent(folderPath(), name));
    }
}

void HttpCache::save() {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const Entry& entry : m_entries) {
        const auto field = [&writer](const char* name, const std::string& value) {
            writer.Key(name);
            writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
        };
        writer.StartObject();
        field("url", entry.url);
        field("file", entry.file);
        field("crc", std::to_string(entry.crc));
        field("size", std::to_string(entry.size));
        field("etag", entry.etag);
        field("last_modified", formatHttpDate(entry.lastModified, 0));
        field("expires", formatHttpDate(entry.expires, 0));
        field("last_access", formatHttpDate(entry.lastAccess, 0));
        if (!entry.vary.empty())
            field("vary", entry.vary);
        writer.EndObject();
    }
    writer.EndArray();
    saveFile(indexFilePath(), std::string_view(buffer.GetString(), buffer.GetSize()));
}

} // namespace F2::core::http
