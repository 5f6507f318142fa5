#include "engine/renderer/images/Bc7CacheFile.h"

#include "engine/base/Logger.h"
#include "engine/base/ThreadPool.h"
#include "engine/io/FileSystem.h"
#include "engine/io/MVInputFileStream.h"
#include "engine/platform/Folders.h"
#include "engine/renderer/images/Bc7Compressor.h"
#include "engine/renderer/images/ImageLoader.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace F2::renderer {
namespace {

constexpr char kMagic[8] = {'b', 'c', '7', '_', 'd', 'a', 't', 'a'};

std::uint32_t read32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

std::string Bc7CacheFile::pathFor(const std::string& resourceName) {
    return appendPathComponent(platform::Folders::tempFolder(), resourceName + ".bc7");
}

const std::uint8_t* Bc7CacheFile::read(const std::string& path, const std::string& key, std::uint32_t& width,
                                       std::uint32_t& height) {
    if (key.size() != kKeyLength || !fileExists(path))
        return nullptr;
    MVInputFileStream file(path, 0, MVDataSource::kToEnd);
    m_buffer = file.readAllBytes();
    if (m_buffer.size() <= kHeaderSize || std::memcmp(m_buffer.data(), kMagic, sizeof kMagic) != 0)
        return nullptr;
    width = read32(m_buffer.data() + 8);
    height = read32(m_buffer.data() + 12);
    if (std::memcmp(m_buffer.data() + 16, key.data(), kKeyLength) != 0)
        return nullptr;
    if (m_buffer.size() != static_cast<std::uint64_t>(width) * height + kHeaderSize)
        return nullptr;
    return m_buffer.data() + kHeaderSize;
}

bool Bc7CacheFile::write(const std::string& path, const std::string& key, const std::uint8_t* blocks,
                         std::uint32_t width, std::uint32_t height) {
    if (key.size() != kKeyLength)
        return false;
    const std::size_t size = static_cast<std::size_t>(width) * height;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kHeaderSize + size);
    bytes.insert(bytes.end(), kMagic, kMagic + sizeof kMagic);
    put32(bytes, width);
    put32(bytes, height);
    bytes.insert(bytes.end(), key.begin(), key.end());
    bytes.insert(bytes.end(), blocks, blocks + size);
    // Written beside the old file and renamed over it: a reader never sees half a file, and a link planted in
    // the shared temporary folder is replaced rather than followed.
    const int error = replaceFile(path, bytes, false);
    if (error != 0) {
        getLogger().error("Can't open file '{}': {}", path, errorText(error));
        return false;
    }
    return true;
}

void Bc7CacheFile::compressJob(const std::string& path, const std::string& key, std::int32_t width,
                               std::int32_t height, const std::vector<std::uint8_t>& pixels,
                               const std::function<bool()>& keepGoing) {
    getLogger().trace("Compressing BC7 texture {}", path);
    if (width <= 0 || height <= 0 || width % 4 != 0 || height % 4 != 0)
        return;
    // Strips of block rows, whose blocks follow each other in the file as the whole image's do.
    constexpr std::int32_t kStripRows = 16;
    Bc7Compressor compressor;
    std::vector<std::uint8_t> blocks(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::int32_t y = 0; y < height; y += kStripRows) {
        if (keepGoing && !keepGoing())
            return;
        const std::int32_t rows = std::min(kStripRows, height - y);
        const std::size_t offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        const std::uint8_t* strip = compressor.compressImage(
            pixels.data() + offset * 4, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(rows));
        std::copy_n(strip, static_cast<std::size_t>(rows) * static_cast<std::size_t>(width),
                    blocks.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    // The program's temporary folder may not exist yet; made for this user only.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!folder.empty())
        ::mkdir(folder.c_str(), 0700);
    write(path, key, blocks.data(), static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
}

void Bc7CacheFile::submitCompression(std::string path, std::string key, std::int32_t width,
                                     std::int32_t height, std::vector<std::uint8_t> pixels) {
    (void)ImageLoader::workerPool().enqueue([path = std::move(path), key = std::move(key), width, height,
                                             pixels = std::move(pixels)] {
        compressJob(path, key, width, height, pixels, [] { return ImageLoader::workerPool().isRunning(); });
    });
}

} // namespace F2::renderer
