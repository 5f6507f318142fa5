#pragma once

#include <string>

namespace F2 {

class MVMessageData;

// The websocket channel of every request and subscription of the commands: "default".
const std::string& defaultChannelName();

// The text that tells event subscriptions apart: {"name":"N"[,"microserviceName":"M"],"version":"V"
// [,"params":{"routingFilters":F}]}. N, M and V go in unescaped; F is JSON text already.
std::string subscriptionKey(const std::string& name, const std::string& microservice,
                            const std::string& version, const std::string& filtersText);

// A legacy subscription's text: { "name": "E", "version": "1.0" } in name form, else
// { "event": "E", "params":P } when there are params, else E alone.
std::string eventSubscriptionText(const std::string& eventName, const std::string& paramsText, bool nameForm);

// The envelope of a raw socket message: {"name":..,"request_id":..,"local_time":..,"msg":X}, where X is
// the record's data as JSON when it reads as JSON, else the data as a JSON string.
std::string messageEnvelopeText(const MVMessageData& record);

} // namespace F2
