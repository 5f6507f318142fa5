#include "engine/io/IODevice.h"

#include "engine/base/Logger.h"
#include "engine/io/FileSystem.h"

#include <cerrno>

namespace F2::io {

IODevice::~IODevice() = default;

bool IODevice::open(const std::string&, std::uint32_t, bool) {
    return false;
}

void IODevice::close() {
    if (isOpen())
        closeImpl();
}

std::int64_t IODevice::write(const void* buffer, std::int64_t count) {
    return isOpen() ? writeData(buffer, count) : -1;
}

std::int64_t IODevice::write(const std::vector<std::uint8_t>& bytes) {
    return write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

std::vector<std::uint8_t> IODevice::readAllBytes() {
    std::vector<std::uint8_t> result;
    std::uint8_t block[kBlockSize];
    for (;;) {
        const std::int64_t got = read(block, kBlockSize);
        if (got <= 0)
            break;
        result.insert(result.end(), block, block + got);
    }
    return result;
}

std::int64_t IODevice::read(void* buffer, std::int64_t count) {
    return isOpen() ? readData(buffer, count) : -1;
}

std::vector<std::uint8_t> IODevice::read(std::int64_t count) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count > 0 ? count : 0));
    const std::int64_t got = bytes.empty() ? 0 : read(bytes.data(), count);
    bytes.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return bytes;
}

std::vector<std::uint8_t> IODevice::peek(std::int64_t count) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count > 0 ? count : 0));
    const std::int64_t got = bytes.empty() ? 0 : peek(bytes.data(), count);
    bytes.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return bytes;
}

std::int64_t IODevice::peek(void* buffer, std::int64_t count) {
    return isOpen() ? peekData(buffer, count) : -1;
}

std::vector<std::uint8_t> IODevice::peekAll() {
    const std::int64_t known = size();
    if (known >= 0)
        return peek(known);
    // Unknown size: grow the window until a peek comes back short.
    std::int64_t window = kBlockSize;
    for (;;) {
        std::vector<std::uint8_t> bytes = peek(window);
        if (static_cast<std::int64_t>(bytes.size()) < window)
            return bytes;
        window *= 2;
    }
}

bool reportIoError(const std::string& message) {
    const int error = errno;
    getLogger().error("IO error: {}: {}", message, errorText(error));
    return false;
}

} // namespace F2::io
