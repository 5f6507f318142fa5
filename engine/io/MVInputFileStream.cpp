#include "engine/io/MVInputFileStream.h"

#include "engine/base/Logger.h"

#include <algorithm>
#include <cstring>

namespace F2 {

MVInputFileStream::MVInputFileStream(std::string path, std::int64_t offset, std::int64_t length)
    : m_path(std::move(path)) {
    if (const int error = m_file.openQuietly(m_path, io::IODevice::ReadOnly); error != 0) {
        getLogger().error("Can't open file '{}': {}", m_path, std::strerror(error));
        return;
    }
    const std::int64_t fileSize = m_file.size();
    m_start = std::clamp<std::int64_t>(offset, 0, fileSize);
    m_size = std::clamp<std::int64_t>(length, 0, fileSize - m_start);
}

MVInputFileStream::~MVInputFileStream() {
    close();
}

std::int64_t MVInputFileStream::read(void* buffer, std::int64_t count) {
    if (!m_file.isOpen() || count <= 0) {
        return 0;
    }
    const std::int64_t got =
        m_file.readAt(m_start + m_position, buffer, std::min(count, m_size - m_position));
    if (got > 0) {
        m_position += got;
    }
    return got;
}

bool MVInputFileStream::setPosition(std::int64_t offset) {
    if (!m_file.isOpen() || offset < 0 || offset > m_size) {
        return false;
    }
    m_position = offset;
    return true;
}

// Reads are positioned, so the device itself has nothing to move.
bool MVInputFileStream::applyPosition() {
    return m_file.isOpen();
}

void MVInputFileStream::close() {
    m_file.close();
    m_position = 0;
    m_size = 0;
}

std::int64_t MVInputFileStream::size() const {
    return m_size;
}

std::int64_t MVInputFileStream::position() const {
    return m_position;
}

} // namespace F2
