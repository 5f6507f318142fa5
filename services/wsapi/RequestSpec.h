#pragma once

#include "engine/json/JsonValue.h"
#include "services/wsapi/Envelope.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace F2::services::wsapi {

// A platform call from the start-up tables: "get-underlying-list" answered by "underlying-list".
struct RequestDescriptor {
    std::string name;
    std::string answerName;
    std::string microservice;
    std::string version;
};

// One request that expects an answer. Every construction draws a new request id first; moves carry the
// id along, so a chain of builder calls keeps the id of the spec it started from.
class RequestSpec {
public:
    static constexpr std::int64_t kDefaultTimeoutMs = 2000;

    RequestSpec();
    RequestSpec(std::string name, const std::string& answerName, std::string microservice,
                std::string version);
    RequestSpec(std::string name, const std::string& answerName, std::string version);
    explicit RequestSpec(const RequestDescriptor& descriptor);

    RequestSpec(RequestSpec&&) noexcept = default;
    RequestSpec& operator=(RequestSpec&&) noexcept = default;
    RequestSpec(const RequestSpec&) = default;
    RequestSpec& operator=(const RequestSpec&) = default;

    // Builders: each sets its field and returns a spec moved from this one, which is left moved-from.
    RequestSpec withParams(json::JsonValue&& params);
    RequestSpec withParams(const json::JsonValue& params);
    // "body" is written as an empty object.
    RequestSpec withEmptyParams();
    // Text that does not parse (an empty text included) disables the spec: it then writes no envelope.
    RequestSpec withParamsText(const std::string& text);
    RequestSpec withRetries(std::int32_t retries);
    RequestSpec withTimeout(std::int64_t timeoutMs);
    RequestSpec withVersion(std::string version);
    RequestSpec withRetryDelays(const std::vector<std::int64_t>& delaysMs);
    RequestSpec withExponentialBackoff();

    void setParams(json::JsonValue&& params) { this->params = std::move(params); }
    void setMicroservice(std::string value) { microservice = std::move(value); }
    void setRetries(std::int32_t retries) { retryLimit = static_cast<std::uint32_t>(retries); }
    void setTimeout(std::int64_t ms) { timeoutMs = ms; }
    void setVersion(std::string value) { version = std::move(value); }

    const std::string& requestId() const { return m_requestId; }
    std::int64_t timeout() const { return timeoutMs; }
    // The wait before the re-send that follows `attempt` re-sends already made: the exponential rule when
    // exponentialBackoff is set, else retryDelays (the last entry past its end) plus 0 to 500 ms.
    std::int64_t retryDelay(std::uint32_t attempt) const;
    // "microservice.name", or the name alone.
    std::string wireName() const;

    // The "sendMessage" envelope, stamped with the local time now; empty when the spec is disabled or has
    // no name.
    ByteArray buildEnvelope() const;
    ByteArray buildFramedEnvelope() const;

    std::string name;
    std::string version;
    std::string microservice;
    std::unordered_set<std::string> answerNames;
    json::JsonValue params;
    std::uint32_t retryLimit = 0;
    std::vector<std::int64_t> retryDelays{0, 1000, 1000, 2000, 3000, 5000, 8000};
    bool exponentialBackoff = false;
    std::int64_t timeoutMs = kDefaultTimeoutMs;
    bool enabled = true;

private:
    std::string m_requestId;
};

} // namespace F2::services::wsapi
