#include "engine/platform/ProtectedData.h"

#include "engine/base/Logger.h"
#include "engine/io/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/platform/SystemInfo.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <mbedtls/gcm.h>
#include <sys/stat.h>
#include <unistd.h>

namespace F2::platform {
namespace {

constexpr std::size_t kKeySize = 32;
// Binds sealed data to this use, so that it cannot pass for data sealed under the same key elsewhere.
constexpr std::string_view kAssociatedData = "Zurered protected data v1";

using Key = std::array<std::uint8_t, kKeySize>;

// Reads the key when the file is this user's own and private to them.
bool readKey(int fd, Key& key) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 077) != 0 || info.st_size != static_cast<off_t>(kKeySize))
        return false;
    std::size_t done = 0;
    while (done < kKeySize) {
        const ssize_t got = ::read(fd, key.data() + done, kKeySize - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool openExistingKey(const std::string& path, Key& key) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = readKey(fd, key);
    ::close(fd);
    if (!ok)
        getLogger().error("Not using the key file '{}': not a private key of this user", path);
    return ok;
}

// A new key is written beside the final name and linked into place, so that a program starting at the same
// moment either finds no key or a whole one; the loser of a race uses the winner's key.
bool createKey(const std::string& path, Key& key) {
    if (!SystemInfo::fillRandom(key.data(), key.size()))
        return false;
    const std::string temporary = path + ".new" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written =
        ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    const bool linked = written && ::link(temporary.c_str(), path.c_str()) == 0;
    ::unlink(temporary.c_str());
    if (linked)
        return true;
    return openExistingKey(path, key);
}

std::optional<Key> userKey() {
    const std::optional<std::string> folder = Folders::ensureDataFolder();
    if (!folder)
        return std::nullopt;
    const std::string path = ProtectedData::keyFilePath();
    Key key{};
    if (fileExists(path))
        return openExistingKey(path, key) ? std::optional<Key>(key) : std::nullopt;
    if (createKey(path, key))
        return key;
    getLogger().error("Cannot make the protection key '{}': {}", path, errorText(errno));
    return std::nullopt;
}

class Gcm {
public:
    explicit Gcm(const Key& key) {
        mbedtls_gcm_init(&m_context);
        m_ready = mbedtls_gcm_setkey(&m_context, MBEDTLS_CIPHER_ID_AES, key.data(), kKeySize * 8) == 0;
    }
    ~Gcm() { mbedtls_gcm_free(&m_context); }
    Gcm(const Gcm&) = delete;
    Gcm& operator=(const Gcm&) = delete;

    bool ready() const { return m_ready; }
    mbedtls_gcm_context* get() { return &m_context; }

private:
    mbedtls_gcm_context m_context;
    bool m_ready = false;
};

const unsigned char* associatedData() {
    return reinterpret_cast<const unsigned char*>(kAssociatedData.data());
}

} // namespace

std::string ProtectedData::keyFilePath() {
    return Folders::dataFolder() + kKeyFileName;
}

std::optional<std::vector<std::uint8_t>> ProtectedData::protect(const std::string& plain) {
    return protect(std::span(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()));
}

std::optional<std::vector<std::uint8_t>> ProtectedData::protect(std::span<const std::uint8_t> plain) {
    const std::optional<Key> key = userKey();
    if (!key)
        return std::nullopt;
    Gcm gcm(*key);
    std::vector<std::uint8_t> sealed(kNonceSize + plain.size() + kTagSize);
    std::uint8_t* nonce = sealed.data();
    std::uint8_t* text = nonce + kNonceSize;
    std::uint8_t* tag = text + plain.size();
    if (!gcm.ready() || !SystemInfo::fillRandom(nonce, kNonceSize) ||
        mbedtls_gcm_crypt_and_tag(gcm.get(), MBEDTLS_GCM_ENCRYPT, plain.size(), nonce, kNonceSize,
                                  associatedData(), kAssociatedData.size(), plain.data(), text, kTagSize,
                                  tag) != 0) {
        getLogger().error("Cannot protect data");
        return std::nullopt;
    }
    return sealed;
}

std::optional<std::vector<std::uint8_t>> ProtectedData::unprotect(std::span<const std::uint8_t> sealed) {
    if (sealed.size() < kNonceSize + kTagSize) {
        getLogger().error("Cannot unprotect data: it is too short");
        return std::nullopt;
    }
    const std::optional<Key> key = userKey();
    if (!key)
        return std::nullopt;
    Gcm gcm(*key);
    const std::size_t length = sealed.size() - kNonceSize - kTagSize;
    const std::uint8_t* nonce = sealed.data();
    const std::uint8_t* text = nonce + kNonceSize;
    const std::uint8_t* tag = text + length;
    std::vector<std::uint8_t> plain(length);
    if (!gcm.ready() ||
        mbedtls_gcm_auth_decrypt(gcm.get(), length, nonce, kNonceSize, associatedData(),
                                 kAssociatedData.size(), tag, kTagSize, text, plain.data()) != 0) {
        getLogger().error("Cannot unprotect data: it was not sealed for this user or was changed");
        return std::nullopt;
    }
    return plain;
}

} // namespace F2::platform
