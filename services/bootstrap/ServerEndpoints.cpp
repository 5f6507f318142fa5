#include "services/bootstrap/ServerEndpoints.h"

#include "engine/base/Logger.h"
#include "engine/base/ProcessValues.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonValue.h"
#include "engine/net/http/Uri.h"
#include "engine/net/http/UrlPlaceholders.h"
#include "services/registry/ServiceRegistry.h"
#include "services/wsapi/IWSAPIService.h"

#include <atomic>
#include <mutex>

namespace F2 {
namespace {

std::mutex& endpointsMutex() {
    static std::mutex mutex;
    return mutex;
}

ServerEndpoints::Values& storedValues() {
    static ServerEndpoints::Values values;
    return values;
}

std::atomic<bool> configurationApplied{false};

// The value's text form: a string as it is, a number formatted, null empty.
std::string textOf(const json::JsonValue& value) {
    return value.isNull() ? std::string() : value.asString();
}

bool hasMembers(const json::JsonValue& value, std::initializer_list<const char*> names) {
    if (!value.isObject())
        return false;
    for (const char* name : names) {
        if (!value.contains(name))
            return false;
    }
    return true;
}

void reconnectWebSocket(const ServerEndpoints::Values& values) {
    auto* client = services::getService<services::IWSAPIService>();
    if (!client || !(client->isConnected("default") || client->isConnecting("default")))
        return;
    getLogger().trace("Reconnect to new trading_cluster_websocket");
    client->reconnect("default", core::http::Uri(values.wsScheme + "://" + values.wsHost + ":" +
                                                 values.wsPort + values.wsPath));
}

} // namespace

std::string ServerEndpoints::apiScheme() {
    const std::string scheme = F2::apiScheme();
    return scheme.empty() ? std::string("https:") : scheme;
}

void ServerEndpoints::setApiScheme(const std::string& scheme) {
    F2::setApiScheme(scheme);
}

std::string ServerEndpoints::apiHost() {
    return F2::apiHost();
}

void ServerEndpoints::setApiHost(const std::string& host) {
    F2::setApiHost(host);
}

std::string ServerEndpoints::apiBaseUrl() {
    return apiScheme() + "//" + apiHost();
}

std::string ServerEndpoints::authUrl() {
    {
        std::lock_guard lock(endpointsMutex());
        if (!storedValues().authUrl.empty())
            return storedValues().authUrl;
    }
    return apiBaseUrl() + "/";
}

void ServerEndpoints::setAuthUrl(const std::string& url) {
    std::lock_guard lock(endpointsMutex());
    storedValues().authUrl = url.empty() || url.back() == '/' ? url : url + "/";
}

bool ServerEndpoints::isApiConfigurationApplied() {
    return configurationApplied.load();
}

void ServerEndpoints::setConfigurationApplied(bool applied) {
    configurationApplied.store(applied);
}

ServerEndpoints::Values ServerEndpoints::stored() {
    std::lock_guard lock(endpointsMutex());
    return storedValues();
}

void ServerEndpoints::store(Values values) {
    std::lock_guard lock(endpointsMutex());
    storedValues() = std::move(values);
}

void ServerEndpoints::update(const std::function<void(Values&)>& change) {
    std::lock_guard lock(endpointsMutex());
    change(storedValues());
}

ServerEndpoints::Values ServerEndpoints::values() {
    Values copy = stored();
    const std::string host = apiHost();
    for (std::string* field : {&copy.authorizeHost, &copy.wsHost, &copy.translationsHost}) {
        if (field->empty())
            *field = host;
    }
    if (copy.authUrl.empty())
        copy.authUrl = apiBaseUrl() + "/";
    return copy;
}

void ServerEndpoints::reset() {
    store(Values{});
    configurationApplied.store(false);
}

std::string ServerEndpoints::webSocketUrl() {
    const std::string target = targetWebSocketUrl();
    if (!target.empty())
        return target;
    const Values v = values();
    return v.wsScheme + "://" + v.wsHost + ":" + v.wsPort + v.wsPath;
}

signal<void()>& ServerEndpoints::endpointsChanged() {
    static signal<void()> changed;
    return changed;
}

bool ServerEndpoints::applyApiConfiguration(const std::string& text) {
    const json::JsonValue answer = json::parseString(text);
    if (answer.isNull() || !answer.contains("result"))
        return false;
    const json::JsonValue result = answer.get("result");
    const bool wsOverridden = !targetWebSocketUrl().empty();
    // Hosts left empty follow the API host; those the answer names are stored.
    Values v = stored();

    bool webSocketMoved = false;
    const json::JsonValue& ws = result.get("trading_cluster_websocket");
    if (hasMembers(ws, {"host", "protocol", "port"}) && !wsOverridden) {
        const Values old = values();
        const std::string before = old.wsScheme + old.wsHost + old.wsPort;
        v.wsHost = textOf(ws.get("host"));
        v.wsScheme = textOf(ws.get("protocol"));
        v.wsPort = textOf(ws.get("port"));
        webSocketMoved = before != v.wsScheme + v.wsHost + v.wsPort;
    }

    bool apiChanged = false;
    std::string scheme = apiScheme();
    std::string host = apiHost();
    const json::JsonValue& api = result.get("trading_cluster_api");
    if (hasMembers(api, {"host", "port"})) {
        const std::string newHost = textOf(api.get("host")) + ":" + textOf(api.get("port"));
        apiChanged = newHost != host;
        host = newHost;
        if (api.contains("protocol")) {
            const std::string newScheme = textOf(api.get("protocol")) + ":";
            apiChanged = apiChanged || newScheme != scheme;
            scheme = newScheme;
        }
        v.translationsHost = host;
    }

    const std::pair<const char*, std::string Values::*> urls[] = {
        {"event_api", &Values::eventApiUrl},       {"chat_api", &Values::chatApiUrl},
        {"gateway_api", &Values::gatewayApiUrl},   {"billing_api", &Values::billingApiUrl},
        {"gl_update_api", &Values::updateApiUrl},  {"terms_endpoint", &Values::termsUrl},
        {"privacy_endpoint", &Values::privacyUrl},
    };
    for (const auto& [key, field] : urls) {
        if (!result.get(key).isNull())
            v.*field = textOf(result.get(key));
    }
    if (result.contains("auth_api")) {
        const std::string auth = textOf(result.get("auth_api"));
        v.authUrl = auth + "/";
    } else {
        v.authUrl.clear();
    }
    const std::string notification = textOf(result.get("gl_notification_api"));
    if (!notification.empty() && !wsOverridden)
        v.notificationApiUrl = notification;
    for (const char* key : {"web_endpoint", "web_static_endpoint", "resources_endpoint",
                            "video_education_endpoint", "fsms_endpoint"}) {
        if (result.contains(key))
            core::http::setUrlPlaceholder(std::string("[") + key + "]", textOf(result.get(key)));
    }

    store(v);
    if (apiChanged) {
        F2::setApiScheme(scheme);
        F2::setApiHost(host);
    }
    if (webSocketMoved)
        reconnectWebSocket(values());
    if (apiChanged)
        endpointsChanged().emit();
    return true;
}

} // namespace F2
