#include "services/commands/BusCommandTexts.h"

#include "engine/json/JsonText.h"
#include "services/commands/MVMessageData.h"
#include "services/wsapi/Envelope.h"
#include "services/wsapi/WireClock.h"

namespace F2 {

const std::string& defaultChannelName() {
    static const std::string name = "default";
    return name;
}

std::string subscriptionKey(const std::string& name, const std::string& microservice,
                            const std::string& version, const std::string& filtersText) {
    std::string key = "{\"name\":\"" + name;
    if (!microservice.empty())
        key += "\",\"microserviceName\":\"" + microservice;
    key += "\",\"version\":\"" + version + "\"";
    if (!filtersText.empty())
        key += ",\"params\":{\"routingFilters\":" + filtersText + "}";
    key += "}";
    return key;
}

std::string eventSubscriptionText(const std::string& eventName, const std::string& paramsText,
                                  bool nameForm) {
    if (nameForm)
        return "{ \"name\": \"" + eventName + "\", \"version\": \"1.0\" }";
    if (!paramsText.empty())
        return "{ \"event\": \"" + eventName + "\", \"params\":" + paramsText + " }";
    return eventName;
}

std::string messageEnvelopeText(const MVMessageData& record) {
    bool ok = false;
    std::string error; // plain text is expected here, not logged
    json::JsonValue msg = json::parseString(record.data, &ok, &error);
    if (!ok)
        msg = json::JsonValue(record.data);
    const services::wsapi::ByteArray bytes =
        services::wsapi::writeEnvelope({record.name, record.id, services::wsapi::steadyNowMs()}, msg);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace F2
