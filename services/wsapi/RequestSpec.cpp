#include "services/wsapi/RequestSpec.h"

#include "engine/json/JsonText.h"
#include "services/wsapi/WireClock.h"

namespace F2::services::wsapi {

RequestSpec::RequestSpec()
    : m_requestId(nextRequestId()) {}

RequestSpec::RequestSpec(std::string name, const std::string& answerName, std::string microservice,
                         std::string version)
    : RequestSpec() {
    this->name = std::move(name);
    this->microservice = std::move(microservice);
    this->version = std::move(version);
    if (!answerName.empty())
        answerNames.insert(answerName);
}

RequestSpec::RequestSpec(std::string name, const std::string& answerName, std::string version)
    : RequestSpec(std::move(name), answerName, std::string(), std::move(version)) {}

RequestSpec::RequestSpec(const RequestDescriptor& descriptor)
    : RequestSpec(descriptor.name, descriptor.answerName, descriptor.microservice, descriptor.version) {}

RequestSpec RequestSpec::withParams(json::JsonValue&& value) {
    params = std::move(value);
    return std::move(*this);
}

RequestSpec RequestSpec::withParams(const json::JsonValue& value) {
    params = value;
    return std::move(*this);
}

RequestSpec RequestSpec::withEmptyParams() {
    params = json::JsonValue::emptyObject();
    return std::move(*this);
}

RequestSpec RequestSpec::withParamsText(const std::string& text) {
    bool ok = false;
    params = json::parseString(text, &ok);
    enabled = enabled && ok;
    return std::move(*this);
}

RequestSpec RequestSpec::withRetries(std::int32_t retries) {
    setRetries(retries);
    return std::move(*this);
}

RequestSpec RequestSpec::withTimeout(std::int64_t ms) {
    timeoutMs = ms;
    return std::move(*this);
}

RequestSpec RequestSpec::withVersion(std::string value) {
    version = std::move(value);
    return std::move(*this);
}

RequestSpec RequestSpec::withRetryDelays(const std::vector<std::int64_t>& delaysMs) {
    retryDelays = delaysMs;
    return std::move(*this);
}

RequestSpec RequestSpec::withExponentialBackoff() {
    exponentialBackoff = true;
    return std::move(*this);
}

std::int64_t RequestSpec::retryDelay(std::uint32_t attempt) const {
    if (exponentialBackoff)
        return backoffDelay(attempt);
    const std::int64_t jitter = randomInRange(0, 500);
    if (retryDelays.empty())
        return jitter;
    const std::int64_t base = attempt < retryDelays.size() ? retryDelays[attempt] : retryDelays.back();
    return base + jitter;
}

std::string RequestSpec::wireName() const {
    return wsapi::wireName(microservice, name);
}

ByteArray RequestSpec::buildEnvelope() const {
    if (!enabled || name.empty())
        return {};
    EnvelopeMessage message;
    message.microservice = microservice;
    message.name = name;
    message.version = version;
    message.valueKey = "body";
    message.value = &params;
    return writeEnvelope({"sendMessage", m_requestId, steadyNowMs()}, message);
}

ByteArray RequestSpec::buildFramedEnvelope() const {
    return frameSockJS(buildEnvelope());
}

} // namespace F2::services::wsapi
