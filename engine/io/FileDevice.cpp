#include "engine/io/FileDevice.h"

#include "engine/base/Logger.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace F2::io {

FileDevice::~FileDevice() {
    close();
}

int FileDevice::openQuietly(const std::string& path, std::uint32_t mode) {
    close();
    m_name = path;
    int flags = O_CLOEXEC;
    const bool reads = (mode & ReadOnly) != 0;
    const bool writes = (mode & WriteOnly) != 0;
    flags |= reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
    if ((mode & CreateOrTruncate) != 0)
        flags |= O_CREAT | O_TRUNC;
    else if ((mode & OpenOrCreate) != 0)
        flags |= O_CREAT;
    if (path.empty())
        return ENOENT;
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0)
        return errno;
    struct stat info {};
    int error = 0;
    if (::fstat(fd, &info) != 0)
        error = errno;
    else if (!S_ISREG(info.st_mode))
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    if (error != 0) {
        ::close(fd);
        return error;
    }
    m_fd = fd;
    m_position = 0;
    m_openMode = mode;
    const auto slash = path.rfind('/');
    m_fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    return 0;
}

bool FileDevice::open(const std::string& path, std::uint32_t mode, bool) {
    const int error = openQuietly(path, mode);
    if (error != 0) {
        getLogger().error("Can't open file '{}': {}", path, std::strerror(error));
        return false;
    }
    return true;
}

std::int64_t FileDevice::size() const {
    struct stat info {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0)
        return 0;
    return info.st_size;
}

const std::string& FileDevice::name() const {
    return isOpen() ? m_fileName : m_name;
}

bool FileDevice::seek(std::int64_t position) {
    if (m_fd < 0 || position < 0)
        return false;
    m_position = position;
    return true;
}

std::int64_t FileDevice::pos() const {
    return m_position;
}

std::int64_t FileDevice::readAt(std::int64_t offset, void* buffer, std::int64_t count) {
    if (m_fd < 0 || buffer == nullptr || count <= 0 || offset < 0)
        return m_fd < 0 ? -1 : 0;
    auto* out = static_cast<char*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(m_fd, out + done, static_cast<std::size_t>(count - done),
                                    static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            getLogger().error("Failed to read file '{}': {}", m_name, std::strerror(error));
            errno = error;
            return done == 0 ? -1 : done;
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

std::int64_t FileDevice::readData(void* buffer, std::int64_t count) {
    const std::int64_t got = readAt(m_position, buffer, count);
    if (got > 0)
        m_position += got;
    return got;
}

std::int64_t FileDevice::peekData(void* buffer, std::int64_t count) {
    return readAt(m_position, buffer, count);
}

std::int64_t FileDevice::writeData(const void* buffer, std::int64_t count) {
    if (buffer == nullptr || count <= 0)
        return 0;
    const auto* in = static_cast<const char*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        const ssize_t written = ::pwrite(m_fd, in + done, static_cast<std::size_t>(count - done),
                                         static_cast<off_t>(m_position + done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            getLogger().error("Failed to write file '{}': {}", m_name, std::strerror(errno));
            break;
        }
        done += written;
    }
    m_position += done;
    return done == 0 && count > 0 ? -1 : done;
}

bool FileDevice::flush() {
    return m_fd >= 0 && ::fsync(m_fd) == 0;
}

void FileDevice::closeImpl() {
    ::close(m_fd);
    m_fd = -1;
    m_position = 0;
    m_openMode = 0;
}

} // namespace F2::io
