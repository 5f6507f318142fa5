#pragma once

#include "engine/io/FileSystem.h"

#include <cstring>
#include <elf.h>
#include <string>
#include <utility>
#include <vector>

namespace F2::testing {

// A version resource of string tables: {table, {{name, value}, ...}} in order.
inline std::string versionBlock(
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>& tables) {
    std::string block;
    for (const auto& [table, entries] : tables) {
        block += table + '\0';
        for (const auto& [name, value] : entries)
            block += name + '\0' + value + '\0';
        block += '\0';
    }
    return block;
}

// Writes a minimal 64-bit ELF file whose only sections are the section names and, when `block` is not
// empty, the version resource.
inline bool writeVersionedElf(const std::string& path, const std::string& block) {
    const std::string names = std::string("\0.shstrtab\0.zr_version\0", 23);
    Elf64_Ehdr header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = ELFCLASS64;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_EXEC;
    header.e_machine = EM_X86_64;
    header.e_version = EV_CURRENT;
    header.e_ehsize = sizeof(Elf64_Ehdr);
    header.e_shentsize = sizeof(Elf64_Shdr);
    header.e_shnum = block.empty() ? 2 : 3;
    header.e_shstrndx = 1;
    const std::size_t namesOffset = sizeof(Elf64_Ehdr);
    const std::size_t blockOffset = namesOffset + names.size();
    header.e_shoff = blockOffset + block.size();

    std::vector<Elf64_Shdr> sections(header.e_shnum);
    sections[1].sh_name = 1;
    sections[1].sh_type = SHT_STRTAB;
    sections[1].sh_offset = namesOffset;
    sections[1].sh_size = names.size();
    if (!block.empty()) {
        sections[2].sh_name = 11;
        sections[2].sh_type = SHT_PROGBITS;
        sections[2].sh_offset = blockOffset;
        sections[2].sh_size = block.size();
    }
    std::string file(reinterpret_cast<const char*>(&header), sizeof(header));
    file += names + block;
    file.append(reinterpret_cast<const char*>(sections.data()), sections.size() * sizeof(Elf64_Shdr));
    return saveFile(path, file);
}

} // namespace F2::testing
