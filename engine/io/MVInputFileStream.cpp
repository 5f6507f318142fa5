#include "engine/io/MVInputFileStream.h"

#include "engine/base/Logger.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace F2 {

MVInputFileStream::MVInputFileStream(std::string path, std::int64_t offset, std::int64_t length)
    : m_path(std::move(path)) {
    m_fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        getLogger().error("Can't open file '{}': {}", m_path, std::strerror(errno));
        return;
    }
    struct stat info {};
    int error = 0;
    if (::fstat(m_fd, &info) != 0) {
        error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        // Directories, pipes and devices have no byte range to read positioned.
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    }
    if (error != 0) {
        getLogger().error("Can't open file '{}': {}", m_path, std::strerror(error));
        close();
        return;
    }
    const std::int64_t fileSize = info.st_size;
    m_start = std::clamp<std::int64_t>(offset, 0, fileSize);
    m_size = std::clamp<std::int64_t>(length, 0, fileSize - m_start);
}

MVInputFileStream::~MVInputFileStream() {
    close();
}

std::int64_t MVInputFileStream::read(void* buffer, std::int64_t count) {
    if (m_fd < 0 || count <= 0) {
        return 0;
    }
    std::int64_t wanted = std::min(count, m_size - m_position);
    std::int64_t done = 0;
    auto* out = static_cast<char*>(buffer);
    while (done < wanted) {
        const ssize_t got = ::pread(m_fd, out + done, static_cast<std::size_t>(wanted - done),
                                    static_cast<off_t>(m_start + m_position + done));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            getLogger().error("Failed to read file '{}': {}", m_path, std::strerror(errno));
            if (done == 0) {
                return -1;
            }
            break;
        }
        if (got == 0) {
            break; // the file shrank under us
        }
        done += got;
    }
    m_position += done;
    return done;
}

bool MVInputFileStream::setPosition(std::int64_t offset) {
    if (m_fd < 0 || offset < 0 || offset > m_size) {
        return false;
    }
    m_position = offset;
    return true;
}

// Reads are positioned (pread), so the device itself has nothing to move.
bool MVInputFileStream::applyPosition() {
    return m_fd >= 0;
}

void MVInputFileStream::close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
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
