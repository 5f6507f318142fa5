#include "services/wsapi/SubscriptionSpec.h"

#include "engine/json/JsonText.h"
#include "services/wsapi/WireClock.h"

namespace F2::services::wsapi {

SubscriptionSpec::SubscriptionSpec()
    : m_subscriptionId(nextSubscriptionId()) {}

SubscriptionSpec::SubscriptionSpec(std::string name)
    : SubscriptionSpec(std::move(name), std::string(), std::string()) {}

SubscriptionSpec::SubscriptionSpec(std::string name, std::string microservice, std::string version)
    : SubscriptionSpec() {
    this->name = std::move(name);
    this->microservice = std::move(microservice);
    this->version = std::move(version);
    names.insert(this->name);
}

SubscriptionSpec::SubscriptionSpec(const EventDescriptor& descriptor)
    : SubscriptionSpec(descriptor.name, descriptor.microservice, descriptor.version) {}

SubscriptionSpec::SubscriptionSpec(SubscriptionSpec&& other)
    : SubscriptionSpec() {
    takeFields(std::move(other));
}

SubscriptionSpec::SubscriptionSpec(const SubscriptionSpec& other)
    : name(other.name)
    , version(other.version)
    , microservice(other.microservice)
    , names(other.names)
    , params(other.params)
    , enabled(other.enabled)
    , m_subscriptionId(nextSubscriptionId())
    , m_routingFilters(other.m_routingFilters) {}

SubscriptionSpec& SubscriptionSpec::operator=(SubscriptionSpec&& other) noexcept {
    if (this != &other)
        takeFields(std::move(other));
    return *this;
}

SubscriptionSpec& SubscriptionSpec::operator=(const SubscriptionSpec& other) {
    if (this != &other) {
        name = other.name;
        version = other.version;
        microservice = other.microservice;
        names = other.names;
        params = other.params;
        enabled = other.enabled;
        m_routingFilters = other.m_routingFilters;
    }
    return *this;
}

void SubscriptionSpec::takeFields(SubscriptionSpec&& other) {
    name = std::move(other.name);
    version = std::move(other.version);
    microservice = std::move(other.microservice);
    names = std::move(other.names);
    params = std::move(other.params);
    enabled = other.enabled;
    m_routingFilters = std::move(other.m_routingFilters);
}

SubscriptionSpec SubscriptionSpec::withRoutingFilters(json::JsonValue&& filters) {
    m_routingFilters = std::move(filters);
    return std::move(*this);
}

SubscriptionSpec SubscriptionSpec::withRoutingFilters(const json::JsonValue& filters) {
    m_routingFilters = filters;
    return std::move(*this);
}

SubscriptionSpec SubscriptionSpec::withRoutingFiltersText(const std::string& text) {
    bool ok = false;
    m_routingFilters = text.empty() ? json::JsonValue() : json::parseString(text, &ok);
    if (!ok)
        m_routingFilters = json::JsonValue();
    return std::move(*this);
}

SubscriptionSpec SubscriptionSpec::withVersion(std::string value) {
    version = std::move(value);
    return std::move(*this);
}

const json::JsonValue& SubscriptionSpec::routingFilters() const {
    if (m_routingFilters.isNull() && params.isObject() && params.contains("routingFilters"))
        return params.get("routingFilters");
    return m_routingFilters;
}

std::string SubscriptionSpec::wireName() const {
    return wsapi::wireName(microservice, name);
}

ByteArray SubscriptionSpec::buildEnvelope(bool subscribe) const {
    if (!enabled || name.empty())
        return {};
    EnvelopeMessage message;
    message.microservice = microservice;
    message.name = name;
    message.version = version;
    message.valueKey = "params";
    message.value = &params;
    if (!m_routingFilters.isNull()) {
        message.replaceKey = "routingFilters";
        message.replacement = &m_routingFilters;
    }
    return writeEnvelope(
        {subscribe ? "subscribeMessage" : "unsubscribeMessage", m_subscriptionId, steadyNowMs()}, message);
}

ByteArray SubscriptionSpec::buildFramedEnvelope(bool subscribe) const {
    return frameSockJS(buildEnvelope(subscribe));
}

} // namespace F2::services::wsapi
