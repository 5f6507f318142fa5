#include "engine/io/FileSystem.h"

#include "engine/base/Logger.h"
#include "engine/io/FileDevice.h"
#include "engine/io/MVInputFileStream.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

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

bool directoryExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool createDirectory(const std::string& path) {
    if (directoryExists(path)) {
        return true;
    }
    if (::mkdir(path.c_str(), 0777) != 0 && !(errno == EEXIST && directoryExists(path))) {
        getLogger().error("Unable to create directory '{}': {}", path, errorText(errno));
        return false;
    }
    return true;
}

bool createDirectories(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    if (fileExists(path)) {
        return true;
    }
    std::string parent = path;
    while (parent.size() > 1 && parent.back() == '/') {
        parent.pop_back();
    }
    const auto slash = parent.rfind('/');
    if (slash != std::string::npos && slash > 0 && !createDirectories(parent.substr(0, slash))) {
        return false;
    }
    return createDirectory(path);
}

bool removeDirectory(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        getLogger().error("Can't remove dir '{}': {}", path,
                          errorText(path.empty() ? ENOENT
                                    : errno != 0 ? errno
                                                 : ENOTDIR));
        return false;
    }
    std::error_code error;
    std::filesystem::remove_all(path, error);
    if (error) {
        getLogger().error("Can't remove dir '{}': {}", path, error.message());
        return false;
    }
    return true;
}

bool removeFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) {
        getLogger().error("Unable to remove file '{}': {}", path, errorText(errno));
        return false;
    }
    return true;
}

std::int64_t fileSize(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        getLogger().error("Unable to get file size: '{}': {}", path, errorText(errno));
        return 0;
    }
    return info.st_size;
}

std::uint32_t fileCrc32(const std::string& path) {
    MVInputFileStream stream(path);
    uLong crc = crc32(0L, Z_NULL, 0);
    std::uint8_t block[4096];
    for (;;) {
        const std::int64_t got = stream.read(block, sizeof block);
        if (got <= 0) {
            break;
        }
        crc = crc32(crc, block, static_cast<uInt>(got));
    }
    return static_cast<std::uint32_t>(crc);
}

std::vector<std::string> listDirectory(const std::string& path) {
    std::vector<std::string> names;
    DIR* folder = ::opendir(path.c_str());
    if (folder == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(folder)) {
        names.emplace_back(entry->d_name);
    }
    ::closedir(folder);
    return names;
}

std::string fileNameOf(std::string_view path) {
    const auto first = path.find_first_not_of(" \t\r\n");
    path = first == std::string_view::npos ? std::string_view() : path.substr(first);
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string pathFileName(std::string_view path) {
    const auto first = path.find_first_not_of(" \t\r\n");
    path = first == std::string_view::npos ? std::string_view() : path.substr(first);
    const auto separator = path.find_last_of("/\\");
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

std::string digitsToLetters(std::string_view text) {
    // Letters after "f", so a hexadecimal text stays one-to-one.
    static constexpr char kLetters[] = "ghijklmnop";
    std::string result(text);
    for (char& c : result) {
        if (c >= '0' && c <= '9') {
            c = kLetters[c - '0'];
        }
    }
    return result;
}

bool ensurePrivateDirectory(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    std::error_code error;
    if (!std::filesystem::exists(path, error) && std::filesystem::create_directories(path, error)) {
        std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, error);
    }
    std::string real = path;
    while (real.size() > 1 && real.back() == '/') {
        real.pop_back();
    }
    struct stat info {};
    return ::lstat(real.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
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
    io::FileDevice file;
    if (const int error = file.openQuietly(path, io::IODevice::ReadOnly); error != 0)
        return error;
    bytes.resize(static_cast<std::size_t>(file.size()));
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            // The file may have grown since its size was taken.
            bytes.resize(bytes.size() + 65536);
        }
        const std::int64_t got = file.readAt(static_cast<std::int64_t>(filled), bytes.data() + filled,
                                             static_cast<std::int64_t>(bytes.size() - filled));
        if (got < 0) {
            const int error = errno;
            bytes.clear();
            return error;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return 0;
}

std::string normalizePath(std::string_view path) {
    return path.empty() ? std::string() : std::filesystem::path(path).lexically_normal().string();
}

std::string parentPath(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

bool copyFile(const std::string& source, const std::string& target, bool overwrite) {
    std::error_code error;
    const auto options =
        overwrite ? std::filesystem::copy_options::overwrite_existing : std::filesystem::copy_options::none;
    if (!std::filesystem::copy_file(source, target, options, error) && !error)
        error = std::make_error_code(std::errc::file_exists);
    if (!error)
        return true;
    getLogger().error("Unable to copy file '{}' to '{}': {}", source, target, error.message());
    return false;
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
