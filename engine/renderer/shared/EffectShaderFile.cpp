#include "engine/renderer/shared/EffectShaderFile.h"

#include <algorithm>
#include <openssl/evp.h>

namespace F2::renderer::shared {

namespace {

void mergeInto(api::EffectDefinitions& target, const api::EffectDefinitions& source) {
    for (const auto& pair : source) {
        auto found = std::find_if(target.begin(), target.end(),
                                  [&](const auto& existing) { return existing.first == pair.first; });
        if (found != target.end()) {
            found->second = pair.second;
        } else {
            target.push_back(pair);
        }
    }
}

std::string sha1Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha1(), nullptr) != 1) {
        return {};
    }
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kDigits[digest[i] >> 4]);
        hex.push_back(kDigits[digest[i] & 0x0f]);
    }
    return hex;
}

} // namespace

api::EffectDefinitions mergeDefinitions(const api::EffectDefinitions& effect,
                                        const api::EffectDefinitions& pass,
                                        const api::EffectDefinitions& shader) {
    api::EffectDefinitions merged = effect;
    mergeInto(merged, pass);
    mergeInto(merged, shader);
    return merged;
}

bool sameDefinitions(const api::EffectDefinitions& a, const api::EffectDefinitions& b) {
    if (a.size() != b.size()) {
        return false;
    }
    return a == b || std::is_permutation(a.begin(), a.end(), b.begin());
}

std::string definitionsText(const api::EffectDefinitions& definitions) {
    std::string text;
    for (const auto& [name, value] : definitions) {
        if (!text.empty()) {
            text += ';';
        }
        text += name;
        if (!value.empty()) {
            text += '=';
            text += value;
        }
    }
    return text;
}

std::string shaderVariantPath(const std::string& path, const api::EffectDefinitions& definitions) {
    if (definitions.empty()) {
        return path;
    }
    const auto slash = path.rfind('/');
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const auto dot = path.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : path.substr(dot);
    return folder + sha1Hex(fileName + ";" + definitionsText(definitions)) + extension;
}

} // namespace F2::renderer::shared
