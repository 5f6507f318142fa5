#include "engine/io/FileSystem.h"

#include "engine/base/Logger.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace F2 {
namespace {

std::mutex g_hookMutex;
std::function<void()> g_beforeRename;

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string temporaryPathFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

// Makes the rename itself durable.
void syncParentDirectory(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool fileExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

std::string appendPathComponent(std::string_view path, std::string_view component) {
    std::string result(path);
    if (!result.empty() && result.back() != '/') {
        result.push_back('/');
    }
    result.append(component);
    return result;
}

std::vector<std::uint8_t> loadFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    const int error = readWholeFile(path, bytes);
    if (error != 0) {
        getLogger().error("Unable to load file: '{}': {}", path, errorText(error));
        return {};
    }
    return bytes;
}

int readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    struct stat info {};
    int error = 0;
    if (::fstat(fd, &info) != 0) {
        error = errno;
    } else if (S_ISDIR(info.st_mode)) {
        error = EISDIR;
    } else {
        if (S_ISREG(info.st_mode) && info.st_size > 0) {
            bytes.reserve(static_cast<std::size_t>(info.st_size));
        }
        std::uint8_t block[65536];
        for (;;) {
            const ssize_t got = ::read(fd, block, sizeof block);
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                error = errno;
                break;
            }
            if (got == 0) {
                break;
            }
            bytes.insert(bytes.end(), block, block + got);
        }
    }
    ::close(fd);
    if (error != 0) {
        bytes.clear();
    }
    return error;
}

std::string moveAside(const std::string& path, std::string_view suffix) {
    for (int number = 1; number < 1000; ++number) {
        std::string target = path + std::string(suffix);
        if (number > 1) {
            target += "." + std::to_string(number);
        }
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            return target;
        }
        if (errno == EEXIST) {
            continue;
        }
        if (errno != EINVAL) {
            return {};
        }
        // A file system that cannot refuse to replace: look first.
        if (fileExists(target)) {
            continue;
        }
        return ::rename(path.c_str(), target.c_str()) == 0 ? target : std::string();
    }
    return {};
}

int replaceFile(const std::string& path, std::span<const std::uint8_t> bytes, bool flush) {
    if (path.empty()) {
        return ENOENT;
    }
    const std::string temporary = temporaryPathFor(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return errno;
    }
    // A replaced file keeps its permissions.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        ::fchmod(fd, existing.st_mode & 07777);
    }
    int error = 0;
    if (!writeAll(fd, bytes.data(), bytes.size()) || (flush && ::fsync(fd) != 0)) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0) {
        std::function<void()> hook;
        {
            std::lock_guard lock(g_hookMutex);
            hook = g_beforeRename;
        }
        if (hook) {
            hook();
        }
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            error = errno;
        }
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return error;
    }
    if (flush) {
        syncParentDirectory(path);
    }
    return 0;
}

bool saveFile(const std::string& path, std::span<const std::uint8_t> bytes, bool flush) {
    const int error = replaceFile(path, bytes, flush);
    if (error != 0) {
        getLogger().error("Unable to save file: '{}': {}", path, errorText(error));
        return false;
    }
    return true;
}

bool saveFile(const std::string& path, std::string_view bytes, bool flush) {
    return saveFile(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                    flush);
}

std::string errorText(int error) {
    return std::strerror(error);
}

void setBeforeRenameHookForTesting(std::function<void()> hook) {
    std::lock_guard lock(g_hookMutex);
    g_beforeRename = std::move(hook);
}

} // namespace F2
