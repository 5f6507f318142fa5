#include "engine/platform/Folders.h"

#include "engine/base/Logger.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace F2::platform {

namespace {

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string withSeparator(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder.push_back('/');
    return folder;
}

} // namespace

std::string Folders::dataFolder() {
    // Relative values are invalid by the base-directory rules and are ignored.
    const std::string xdg = environmentValue("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/')
        return withSeparator(xdg) + kProductFolder + "/";
    const std::string home = environmentValue("HOME");
    if (!home.empty())
        return withSeparator(home) + ".local/share/" + kProductFolder + "/";
    return kFallbackDataFolder;
}

std::optional<std::string> Folders::ensureDataFolder() {
    const std::string folder = dataFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        getLogger().error("Cannot create the data folder '{}': {}", folder, error.message());
        return std::nullopt;
    }
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        getLogger().error("Cannot write to the data folder '{}': {}", folder, std::strerror(errno));
        return std::nullopt;
    }
    return folder;
}

std::string Folders::tempFolder() {
    std::string base = environmentValue("TMPDIR");
    if (base.empty())
        base = "/tmp";
    return withSeparator(base) + kProductFolder + "/";
}

std::string Folders::runtimeFolder() {
    std::string base = environmentValue("XDG_RUNTIME_DIR");
    if (base.empty() || base.front() != '/')
        base = "/tmp";
    return withSeparator(base) + kProductFolder + "/";
}

std::string Folders::executablePath() {
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        getLogger().error("Cannot find the program's file: {}", error.message());
        return {};
    }
    return path.string();
}

std::string Folders::programFolder() {
    const std::string path = executablePath();
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace F2::platform
