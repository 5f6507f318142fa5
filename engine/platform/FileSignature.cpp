#include "engine/platform/FileSignature.h"

#include "engine/base/Logger.h"
#include "engine/io/FileSystem.h"

#include <SDL.h>
#include <memory>
#include <mutex>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace F2::platform {
namespace {

constexpr std::size_t kEd25519SignatureSize = 64;

struct Settings {
    std::mutex mutex;
    std::string publicKey;
    FileSignature::WarningHandler warning;
};

Settings& settings() {
    static auto* value = new Settings(); // read until the process ends
    return *value;
}

void showErrorBox(const std::string& caption, const std::string& message) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), message.c_str(), nullptr);
}

using KeyPointer = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

KeyPointer readPublicKey(const std::string& pem) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())),
                                                  &BIO_free);
    KeyPointer key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    if (key && EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        key.reset();
    return key;
}

} // namespace

void FileSignature::setTrustedPublicKey(std::string pem) {
    std::lock_guard lock(settings().mutex);
    settings().publicKey = std::move(pem);
}

std::string FileSignature::trustedPublicKey() {
    std::lock_guard lock(settings().mutex);
    return settings().publicKey;
}

void FileSignature::setWarningHandler(WarningHandler handler) {
    std::lock_guard lock(settings().mutex);
    settings().warning = std::move(handler);
}

std::string FileSignature::verify(const std::string& path) {
    const std::string pem = trustedPublicKey();
    if (pem.empty())
        return "no trusted signing key is configured";
    const KeyPointer key = readPublicKey(pem);
    if (!key)
        return "the trusted signing key is not an Ed25519 public key";
    std::vector<std::uint8_t> signature;
    if (readWholeFile(path + kSignatureSuffix, signature) != 0)
        return "the file has no signature";
    if (signature.size() != kEd25519SignatureSize)
        return "the signature is malformed";
    std::vector<std::uint8_t> contents;
    if (const int error = readWholeFile(path, contents); error != 0)
        return errorText(error);

    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    const bool good = context &&
                      EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
                      EVP_DigestVerify(context.get(), signature.data(), signature.size(), contents.data(),
                                       contents.size()) == 1;
    return good ? std::string() : "the signature does not match the file";
}

bool checkFileSignature(const std::string& path, const std::string& caption) {
    if (!fileExists(path)) {
        getLogger().error("Cannot check signature, file '{}' not found", path);
        return true;
    }
    const std::string reason = FileSignature::verify(path);
    if (reason.empty())
        return true;
    getLogger().error("Signature error file '{}', {}", path, reason);
    if (!caption.empty()) {
        FileSignature::WarningHandler warning;
        {
            std::lock_guard lock(settings().mutex);
            warning = settings().warning;
        }
        const std::string message = "Signature error file '" + path + "', " + reason;
        if (warning)
            warning(caption, message);
        else
            showErrorBox(caption, message);
    }
    return false;
}

} // namespace F2::platform
