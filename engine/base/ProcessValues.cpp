#include "engine/base/ProcessValues.h"

#include <mutex>

namespace F2 {

std::string& currentLanguage() {
    static std::string value = "en";
    return value;
}

std::string& currentLocaleName() {
    static std::string value = "en_US";
    return value;
}

std::string& extraTranslationGroups() {
    static std::string value;
    return value;
}

std::string& monthNameSetting() {
    static std::string value;
    return value;
}

namespace {

struct NetworkSettings {
    std::mutex mutex;
    std::string apiScheme = "https:";
    std::string apiHost;
    std::string webSocketUrl;
    std::string proxy;
    std::string caFile;
    std::string userAgent;
    std::string targetVersion;
};

NetworkSettings& networkSettings() {
    static NetworkSettings* settings = new NetworkSettings(); // read by workers until the process ends
    return *settings;
}

std::string read(std::string NetworkSettings::*field) {
    NetworkSettings& settings = networkSettings();
    std::lock_guard lock(settings.mutex);
    return settings.*field;
}

void write(std::string NetworkSettings::*field, std::string value) {
    NetworkSettings& settings = networkSettings();
    std::lock_guard lock(settings.mutex);
    settings.*field = std::move(value);
}

} // namespace

std::string apiScheme() {
    return read(&NetworkSettings::apiScheme);
}

void setApiScheme(std::string scheme) {
    write(&NetworkSettings::apiScheme, std::move(scheme));
}

std::string apiHost() {
    return read(&NetworkSettings::apiHost);
}

void setApiHost(std::string host) {
    write(&NetworkSettings::apiHost, std::move(host));
}

std::string targetWebSocketUrl() {
    return read(&NetworkSettings::webSocketUrl);
}

void setTargetWebSocketUrl(std::string url) {
    write(&NetworkSettings::webSocketUrl, std::move(url));
}

std::string proxySetting() {
    return read(&NetworkSettings::proxy);
}

void setProxySetting(std::string proxy) {
    {
        NetworkSettings& settings = networkSettings();
        std::lock_guard lock(settings.mutex);
        if (settings.proxy == proxy)
            return;
        settings.proxy = std::move(proxy);
    }
    proxyChanged().emit();
}

signal<void()>& proxyChanged() {
    static auto* changed = new signal<void()>(); // connected to until the process ends
    return *changed;
}

std::string caFilePath() {
    return read(&NetworkSettings::caFile);
}

void setCaFilePath(std::string path) {
    write(&NetworkSettings::caFile, std::move(path));
}

std::string applicationUserAgent() {
    return read(&NetworkSettings::userAgent);
}

void setApplicationUserAgent(std::string userAgent) {
    write(&NetworkSettings::userAgent, std::move(userAgent));
}

std::string targetVersion() {
    return read(&NetworkSettings::targetVersion);
}

void setTargetVersion(std::string version) {
    write(&NetworkSettings::targetVersion, std::move(version));
}

std::vector<std::string> splitTranslationGroups(std::string_view text) {
    static constexpr std::string_view separator = "&groups[]=";
    std::vector<std::string> groups;
    while (!text.empty()) {
        const auto at = text.find(separator);
        const std::string_view piece = text.substr(0, at);
        if (!piece.empty())
            groups.emplace_back(piece);
        if (at == std::string_view::npos)
            break;
        text.remove_prefix(at + separator.size());
    }
    return groups;
}

bool applyLocaleSwitch(std::string_view localeSwitch) {
    if (localeSwitch.size() <= 1)
        return false;
    currentLanguage() = std::string(localeSwitch.substr(0, 2));
    currentLocaleName() = std::string(localeSwitch);
    return true;
}

} // namespace F2
