#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace F2 {

// A read-only byte source, shared by its users; one thread reads it at a time.
class MVDataSource {
public:
    // As a length: everything from the offset to the end.
    static constexpr std::int64_t kToEnd = std::numeric_limits<std::int64_t>::max();
    static constexpr std::int64_t kBlockSize = 4096;

    virtual ~MVDataSource();

    // Copies up to `count` bytes from the current position and advances it.
    // Returns the number of bytes read: fewer at the end, 0 at the end or when
    // the source has nothing behind it, -1 on a read error.
    virtual std::int64_t read(void* buffer, std::int64_t count) = 0;
    // False, with the position unchanged, when the offset lies outside [0, size].
    virtual bool setPosition(std::int64_t offset) = 0;
    // Moves the underlying device to the set position; false when there is none.
    virtual bool applyPosition() = 0;
    virtual void close() = 0;

    virtual std::int64_t size() const = 0;
    virtual std::int64_t position() const = 0;
    // The bytes when the whole source lies in memory (no copy), else empty.
    virtual std::span<const std::uint8_t> contiguousBytes() const { return {}; }

    // The rest of the source, read in blocks of kBlockSize; a failed read ends it.
    std::string readAll();
    std::vector<std::uint8_t> readAllBytes();
};

} // namespace F2
