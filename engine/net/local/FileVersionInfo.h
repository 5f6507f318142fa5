#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Puts a version resource into the program that uses it once: a table for language 0x0409 and code page
// 1200 ("040904b0") holding the entry "ProductVersion".
#define ZR_VERSION_RESOURCE(productVersion)                                                                  \
    extern "C" __attribute__((section(".zr_version"), used)) const char zrVersionResource[] =                \
        "040904b0\0ProductVersion\0" productVersion "\0"

namespace F2 {

// The version resource of an executable: the ELF section ".zr_version", a sequence of string tables, each
// its eight-digit language and code page and NUL-terminated, then name and value pairs (each NUL-terminated)
// up to an empty name. Only the table "040904b0" is asked; values of other tables are not found.
class FileVersionInfo {
public:
    static constexpr const char* kSectionName = ".zr_version";
    static constexpr std::uint16_t kLanguage = 0x0409;
    static constexpr std::uint16_t kCodePage = 0x04B0;

    // Reads the resource at once; a file without one logs "cannot determine version info size for '{}': {}".
    explicit FileVersionInfo(std::string path);

    // The value of the entry, empty (after "cannot query property from version info: {}") when absent.
    std::string query(const std::string& name) const;
    std::string productVersion() const { return query("ProductVersion"); }

    // The normalized path, its folder (up to and including the last "/") and its file name.
    std::string filePath() const;
    std::string directory() const;
    std::string fileName() const;

private:
    std::string m_path;
    std::vector<char> m_block;
};

} // namespace F2
