#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace F2::renderer {

// A cache file of one BC7-compressed atlas texture: "bc7_data", width and height (little-endian 32-bit), the
// 32 hexadecimal characters of the source's MD5 as the key, then width x height bytes of blocks. A file whose
// key or size does not match is never used; the next compression of the atlas writes over it.
class Bc7CacheFile {
public:
    static constexpr std::size_t kHeaderSize = 48;
    static constexpr std::size_t kKeyLength = 32;

    // The file for an atlas resource ("atlas_generic1.webp"): that name + ".bc7" in the program's temporary
    // folder.
    static std::string pathFor(const std::string& resourceName);

    // Reads the file; the blocks when it begins with the magic, carries `key` and is exactly as long as its
    // size says, else null. Width and height are written once the magic matched, also when a later test
    // fails. The blocks stay valid while this object lives and reads nothing else.
    const std::uint8_t* read(const std::string& path, const std::string& key, std::uint32_t& width,
                             std::uint32_t& height);

    // Writes the file in place of any earlier one; false (nothing written) for a key that is not 32
    // characters, or after "Can't open file '{}': {}" when it cannot be written.
    static bool write(const std::string& path, const std::string& key, const std::uint8_t* blocks,
                      std::uint32_t width, std::uint32_t height);

    // The compression job of a worker thread: compresses the RGBA pixels and writes the file; nothing is
    // written when a side is not a multiple of 4, or when `keepGoing`, asked between strips of rows, turns
    // false.
    static void compressJob(const std::string& path, const std::string& key, std::int32_t width,
                            std::int32_t height, const std::vector<std::uint8_t>& pixels,
                            const std::function<bool()>& keepGoing = {});
    // Hands a copy of the pixels to the image worker pool for compressJob; a job still running when the pool
    // stops gives up, so that a program that ends does not wait for it.
    static void submitCompression(std::string path, std::string key, std::int32_t width, std::int32_t height,
                                  std::vector<std::uint8_t> pixels);

private:
    std::vector<std::uint8_t> m_buffer;
};

} // namespace F2::renderer
