#include "engine/io/StandardIODevice.h"

#include <cerrno>
#include <unistd.h>

namespace F2::io {

StandardIODevice::~StandardIODevice() {
    close();
}

bool StandardIODevice::setHandle(int handle) {
    close();
    m_handle = handle;
    m_openMode = handle >= 0 ? ReadWrite : 0;
    return true;
}

std::int64_t StandardIODevice::readData(void* buffer, std::int64_t count) {
    if (buffer == nullptr || count <= 0)
        return 0;
    for (;;) {
        const ssize_t got = ::read(m_handle, buffer, static_cast<std::size_t>(count));
        if (got < 0 && errno == EINTR)
            continue;
        return got;
    }
}

std::int64_t StandardIODevice::writeData(const void* buffer, std::int64_t count) {
    if (buffer == nullptr || count <= 0)
        return 0;
    const auto* in = static_cast<const char*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        const ssize_t written = ::write(m_handle, in + done, static_cast<std::size_t>(count - done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        done += written;
    }
    return done == 0 ? -1 : done;
}

void StandardIODevice::closeImpl() {
    ::close(m_handle);
    m_handle = -1;
    m_openMode = 0;
}

} // namespace F2::io
