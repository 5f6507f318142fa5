#include "engine/net/local/FileVersionInfo.h"

#include "engine/base/Logger.h"
#include "engine/io/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <string_view>
#include <unistd.h>

namespace F2 {
namespace {

constexpr std::size_t kMaxBlockSize = 64 * 1024;

class File {
public:
    explicit File(const std::string& path)
        : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~File() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    bool readAt(std::uint64_t offset, void* buffer, std::size_t size) const {
        auto* out = static_cast<char*>(buffer);
        while (size > 0) {
            const ssize_t got = ::pread(m_fd, out, size, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            out += got;
            offset += static_cast<std::uint64_t>(got);
            size -= static_cast<std::size_t>(got);
        }
        return true;
    }

private:
    int m_fd;
};

// Where the resource lies in the file, or why there is none.
struct Located {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::string problem;
};

Located locateResource(const File& file) {
    Elf64_Ehdr header{};
    if (!file.readAt(0, &header, sizeof(header)) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64)
        return {0, 0, "not a 64-bit ELF file"};
    if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0 ||
        header.e_shstrndx >= header.e_shnum)
        return {0, 0, "the file has no section table"};
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (!file.readAt(header.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr)))
        return {0, 0, "the section table cannot be read"};
    const Elf64_Shdr& names = sections[header.e_shstrndx];
    if (names.sh_size > kMaxBlockSize * 16)
        return {0, 0, "the section names cannot be read"};
    std::string nameTable(names.sh_size, '\0');
    if (!file.readAt(names.sh_offset, nameTable.data(), nameTable.size()))
        return {0, 0, "the section names cannot be read"};
    for (const Elf64_Shdr& section : sections) {
        if (section.sh_name >= nameTable.size() || section.sh_type == SHT_NOBITS)
            continue;
        if (std::strcmp(nameTable.c_str() + section.sh_name, FileVersionInfo::kSectionName) == 0) {
            if (section.sh_size == 0 || section.sh_size > kMaxBlockSize)
                return {0, 0, "the version resource has a wrong size"};
            return {section.sh_offset, section.sh_size, {}};
        }
    }
    return {0, 0, "the file has no version resource"};
}

std::string_view nextText(std::string_view& block) {
    const auto end = block.find('\0');
    const std::string_view text = block.substr(0, end);
    block.remove_prefix(end == std::string_view::npos ? block.size() : end + 1);
    return text;
}

} // namespace

FileVersionInfo::FileVersionInfo(std::string path)
    : m_path(std::move(path)) {
    const File file(m_path);
    if (!file.isOpen()) {
        getLogger().error("cannot determine version info size for '{}': {}", m_path, errorText(errno));
        return;
    }
    const Located located = locateResource(file);
    if (!located.problem.empty()) {
        getLogger().error("cannot determine version info size for '{}': {}", m_path, located.problem);
        return;
    }
    std::vector<char> block(located.size);
    if (!file.readAt(located.offset, block.data(), block.size())) {
        getLogger().error("cannot read file version for {}: {}", m_path, errorText(errno));
        return;
    }
    m_block = std::move(block);
}

std::string FileVersionInfo::query(const std::string& name) const {
    if (m_block.empty()) {
        getLogger().error("cannot query property from version info: {}", "empty query data");
        return {};
    }
    const std::string table = fmt::format("{:04x}{:04x}", kLanguage, kCodePage);
    std::string_view block(m_block.data(), m_block.size());
    while (!block.empty()) {
        const std::string_view tableName = nextText(block);
        for (;;) {
            const std::string_view key = nextText(block);
            if (key.empty())
                break;
            const std::string_view value = nextText(block);
            if (tableName == table && key == name)
                return std::string(value);
        }
    }
    getLogger().error("cannot query property from version info: {}",
                      fmt::format("no value \\StringFileInfo\\{}\\{}", table, name));
    return {};
}

std::string FileVersionInfo::filePath() const {
    return normalizePath(m_path);
}

std::string FileVersionInfo::directory() const {
    return parentPath(filePath());
}

std::string FileVersionInfo::fileName() const {
    return fileNameOf(filePath());
}

} // namespace F2
