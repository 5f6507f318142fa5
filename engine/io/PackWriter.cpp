#include "engine/io/PackWriter.h"

#include "engine/io/PackFormat.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <openssl/evp.h>
#include <system_error>

namespace F2::pack {
namespace {

namespace fs = std::filesystem;
using namespace F2::io::pack;

void putU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void putU64(std::vector<std::uint8_t>& out, std::uint64_t value) {
    putU32(out, static_cast<std::uint32_t>(value));
    putU32(out, static_cast<std::uint32_t>(value >> 32));
}

std::uint64_t aligned(std::uint64_t offset) {
    return (offset + kDataAlignment - 1) / kDataAlignment * kDataAlignment;
}

bool readWholeFile(const fs::path& file, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

bool PackWriter::fail(std::string message) const {
    m_error = std::move(message);
    return false;
}

bool PackWriter::addBytes(const std::string& name, std::vector<std::uint8_t> bytes) {
    if (name.empty() || name.find('\0') != std::string::npos) {
        return fail("invalid entry name '" + name + "'");
    }
    if (!m_entries.emplace(name, std::move(bytes)).second) {
        return fail("duplicate entry '" + name + "'");
    }
    return true;
}

bool PackWriter::addFile(const std::string& name, const fs::path& file) {
    std::vector<std::uint8_t> bytes;
    if (!readWholeFile(file, bytes)) {
        return fail("cannot read '" + file.string() + "'");
    }
    return addBytes(name, std::move(bytes));
}

bool PackWriter::addDirectory(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        return fail("not a directory: '" + folder.string() + "'");
    }
    fs::recursive_directory_iterator it(folder, fs::directory_options::follow_directory_symlink, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const std::string leaf = it->path().filename().string();
        if (!leaf.empty() && leaf.front() == '.') {
            if (it->is_directory(error)) {
                it.disable_recursion_pending();
            }
            continue;
        }
        if (!it->is_regular_file(error)) {
            continue;
        }
        const std::string name = it->path().lexically_relative(folder).generic_string();
        if (!addFile(name, it->path())) {
            return false;
        }
    }
    if (error) {
        return fail("cannot list '" + folder.string() + "': " + error.message());
    }
    return true;
}

std::size_t PackWriter::removeEntries(const std::string& prefix) {
    return std::erase_if(m_entries, [&](const auto& entry) { return entry.first.starts_with(prefix); });
}

std::vector<std::uint8_t> PackWriter::build() const {
    std::uint64_t directorySize = 0;
    for (const auto& [name, bytes] : m_entries) {
        directorySize += kEntryFixedSize + name.size() + 1;
    }
    std::vector<std::uint8_t> out;
    for (const char c : kMagic) {
        out.push_back(static_cast<std::uint8_t>(c));
    }
    putU32(out, kVersion);
    putU32(out, static_cast<std::uint32_t>(m_entries.size()));
    putU32(out, static_cast<std::uint32_t>(directorySize));

    std::uint64_t offset = aligned(kHeaderSize + directorySize);
    std::vector<std::uint64_t> offsets;
    for (const auto& [name, bytes] : m_entries) {
        offsets.push_back(offset);
        putU64(out, bytes.size());
        putU64(out, offset);
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
        out.insert(out.end(), digest, digest + 16);
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(0);
        offset = aligned(offset + bytes.size());
    }
    std::size_t index = 0;
    for (const auto& [name, bytes] : m_entries) {
        out.resize(offsets[index++], 0);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

bool PackWriter::write(const fs::path& out) const {
    std::uint64_t directorySize = 0;
    for (const auto& [name, bytes] : m_entries) {
        directorySize += kEntryFixedSize + name.size() + 1;
    }
    if (m_entries.size() > std::numeric_limits<std::uint32_t>::max() ||
        directorySize > std::numeric_limits<std::uint32_t>::max()) {
        return fail("too many entries for one pack");
    }
    const std::vector<std::uint8_t> bytes = build();
    fs::path temporary = out;
    temporary += ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return fail("cannot write '" + temporary.string() + "'");
        }
    }
    std::error_code error;
    fs::rename(temporary, out, error);
    if (error) {
        fs::remove(temporary, error);
        return fail("cannot replace '" + out.string() + "'");
    }
    return true;
}

} // namespace F2::pack
