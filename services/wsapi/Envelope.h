#pragma once

#include "engine/json/JsonOutputStream.h"
#include "engine/json/JsonValue.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace F2::services::wsapi {

using ByteArray = json::ByteArray;

// "microservice.name", or the name alone when there is no microservice.
std::string wireName(std::string_view microservice, std::string_view name);

// The head every envelope of the websocket API starts with.
struct EnvelopeHead {
    std::string_view name;      // "sendMessage", "subscribeMessage", "authenticate" ...
    std::string_view requestId; // written as a JSON string
    std::int64_t localTime;     // steadyNowMs() when the envelope is built
};

// {"name":..,"request_id":..,"local_time":..,"msg":{"name":"<microservice>.<name>"[,"version":..][,"<valueKey>":..]}}
// The microservice and its dot are left out when it is empty, the version when it is empty and the value
// when it is null. `replaceKey` (when not empty) sets that member of an object value to `replacement`,
// where the value has it, else after its members; a null value becomes an object holding only that
// member, and a value of another kind is written without it. Nothing is copied: values are written in
// place.
struct EnvelopeMessage {
    std::string_view microservice;
    std::string_view name;
    std::string_view version;
    std::string_view valueKey;
    const json::JsonValue* value = nullptr;
    std::string_view replaceKey;
    const json::JsonValue* replacement = nullptr;
};

ByteArray writeEnvelope(const EnvelopeHead& head, const EnvelopeMessage& message);
// As above with any JSON value as "msg".
ByteArray writeEnvelope(const EnvelopeHead& head, const json::JsonValue& msg);

// The data of the socket login's "authenticate" message, without white space:
// {"ssid":..,"protocol":3,"session_id":..,"client_session_id":..}.
std::string authenticateBody(std::string_view ssid, std::string_view sessionId,
                             std::string_view clientSessionId);

// The SockJS form: "a" and a one-element JSON array holding the envelope text as a string. Empty in,
// empty out.
ByteArray frameSockJS(const ByteArray& envelope);

} // namespace F2::services::wsapi
