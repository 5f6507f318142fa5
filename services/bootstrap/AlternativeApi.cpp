#include "services/bootstrap/AlternativeApi.h"

#include "engine/base/Logger.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonValue.h"
#include "engine/net/http/IResponse.h"
#include "engine/net/http/Uri.h"
#include "services/bootstrap/BootstrapRequests.h"
#include "services/bootstrap/CompanyInfo.h"
#include "services/bootstrap/ServerEndpoints.h"
#include "services/commands/MVMessageData.h"

#include <charconv>
#include <mbedtls/gcm.h>

namespace F2 {
namespace {

constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
constexpr std::size_t kKeySize = 32;

std::optional<std::vector<std::uint8_t>> keyBytes(const std::string& hex) {
    if (hex.size() != kKeySize * 2)
        return std::nullopt;
    std::vector<std::uint8_t> key(kKeySize);
    for (std::size_t i = 0; i < kKeySize; ++i) {
        const char* first = hex.data() + 2 * i;
        const auto [end, error] = std::from_chars(first, first + 2, key[i], 16);
        if (error != std::errc() || end != first + 2)
            return std::nullopt;
    }
    return key;
}

void onAlternativeApiResponse(const BootstrapRequests::Answer& answer, std::size_t index) {
    if (answer.error != 0) {
        getLogger().error("requestAlternativeAPI error: {}, {}", answer.status, answer.errorText);
        AlternativeApi::requestAlternativeApi(index + 1);
        return;
    }
    const std::optional<std::string> text =
        AlternativeApi::decipher(std::vector<std::uint8_t>(answer.body.begin(), answer.body.end()),
                                 ServerEndpoints::values().alternativeListKey);
    getLogger().trace("requestAlternativeAPI available hosts: {}", text.value_or(std::string()));
    std::vector<std::string> hosts =
        text ? AlternativeApi::addressesOf(*text, CompanyInfo::tokenHost()) : std::vector<std::string>{};
    if (hosts.empty())
        AlternativeApi::requestAlternativeApi(index + 1);
    else
        AlternativeApi::requestConfigurationFromHosts(std::move(hosts), 0);
}

void onAlternativeConfigurationAnswer(const std::string& body, const std::vector<std::string>& hosts,
                                      std::size_t index) {
    if (ServerEndpoints::isApiConfigurationApplied())
        return;
    const bool applied = ServerEndpoints::applyApiConfiguration(body);
    ServerEndpoints::setConfigurationApplied(applied);
    if (!applied) {
        AlternativeApi::requestConfigurationFromHosts(hosts, index + 1);
        return;
    }
    const core::http::Uri address(hosts[index]);
    std::string host = address.host();
    if (address.port() > 0)
        host += ":" + std::to_string(address.port());
    ServerEndpoints::update([&host](ServerEndpoints::Values& v) { v.authorizeHost = host; });
    ServerEndpoints::setApiScheme(address.scheme() + ":");
    BootstrapRequests::configurationArrived();
}

} // namespace

void AlternativeApi::requestAlternativeApi(std::size_t index) {
    const std::vector<std::string> locations = ServerEndpoints::values().alternativeListUrls;
    if (index >= locations.size()) {
        BootstrapRequests::onMainThread([] { BootstrapRequests::requestAppInit(); });
        return;
    }
    const auto message =
        makeHttpMessage(locations[index], {}, ServerEndpoints::apiBaseUrl() + "/", {})->withFormat("GET");
    BootstrapRequests::onAnswer(
        BootstrapRequests::postJsonRequest(*message),
        [index](const BootstrapRequests::Answer& answer) { onAlternativeApiResponse(answer, index); });
}

void AlternativeApi::requestConfigurationFromHosts(std::vector<std::string> hosts, std::size_t index) {
    if (index >= hosts.size()) {
        BootstrapRequests::requestAppInit();
        return;
    }
    std::string url = hosts[index];
    if (url.empty() || url.back() != '/')
        url += '/';
    url += "api/configuration";
    BootstrapRequests::get(url, 7000,
                           [hosts = std::move(hosts), index](const BootstrapRequests::Answer& answer) {
                               onAlternativeConfigurationAnswer(answer.body, hosts, index);
                           });
}

std::optional<std::string> AlternativeApi::decipher(const std::vector<std::uint8_t>& data,
                                                    const std::string& keyHex) {
    const std::optional<std::vector<std::uint8_t>> key = keyBytes(keyHex);
    if (!key || data.size() < kNonceSize + kTagSize)
        return std::nullopt;
    const std::size_t length = data.size() - kNonceSize - kTagSize;
    std::string plain(length, '\0');
    mbedtls_gcm_context context;
    mbedtls_gcm_init(&context);
    bool ok = mbedtls_gcm_setkey(&context, MBEDTLS_CIPHER_ID_AES, key->data(), kKeySize * 8) == 0 &&
              mbedtls_gcm_auth_decrypt(&context, length, data.data(), kNonceSize, nullptr, 0,
                                       data.data() + kNonceSize + length, kTagSize, data.data() + kNonceSize,
                                       reinterpret_cast<unsigned char*>(plain.data())) == 0;
    mbedtls_gcm_free(&context);
    if (!ok)
        return std::nullopt;
    return plain;
}

std::vector<std::string> AlternativeApi::addressesOf(const std::string& text, const std::string& tokenHost) {
    const json::JsonValue list = json::parseString(text);
    std::vector<std::string> hosts;
    if (!list.isObject())
        return hosts;
    const std::string preferred = core::http::Uri("https://" + tokenHost).host();
    for (const json::JsonValue& entry : list.get("addresses").asArray()) {
        if (!entry.isString())
            continue;
        const std::string address = entry.asString();
        if (!tokenHost.empty() && core::http::Uri(address).host() == preferred)
            hosts.insert(hosts.begin(), address);
        else
            hosts.push_back(address);
    }
    return hosts;
}

} // namespace F2
