#include "services/commands/MVMessageData.h"

#include "engine/text/StringUtils.h"

#include <chrono>
#include <cstdlib>

namespace F2 {

namespace {

std::int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

MVMessageData stamped(const std::string& name, const std::string& body) {
    MVMessageData record;
    record.name = name;
    record.sender = "me";
    record.from = "local";
    record.creationTime = nowSeconds();
    record.data = body;
    return record;
}

} // namespace

MVMessageData::MVMessageData(TextMap map)
    : id(std::move(map["id"]))
    , name(std::move(map["name"]))
    , environment(std::move(map["environment"]))
    , sender(std::move(map["sender"]))
    , recipient(std::move(map["recipient"]))
    , from(std::move(map["from"]))
    , destination(std::move(map["destination"]))
    , creationTime(stringToInt64(map["creationTime"].c_str()))
    , responseTime(stringToInt(map["responseTime"].c_str()))
    , format(std::move(map["format"]))
    , data(std::move(map["data"]))
    , responseName(std::move(map["responseName"]))
    , responseCode(stringToUInt(map["responseCode"].c_str())) {}

MVMessageData::TextMap MVMessageData::toTextMap() const {
    return TextMap{
        {"id", id},
        {"name", name},
        {"environment", environment},
        {"sender", sender},
        {"recipient", recipient},
        {"from", from},
        {"destination", destination},
        {"creationTime", std::to_string(creationTime)},
        {"responseTime", std::to_string(responseTime)},
        {"format", format},
        {"data", data},
        {"responseName", responseName},
        {"responseCode", std::to_string(responseCode)},
        {"arguments", std::string()},
    };
}

std::shared_ptr<const MVMessageData> MVMessageData::withFormat(const std::string& newFormat) const {
    TextMap map = toTextMap();
    map["format"] = newFormat;
    auto copy = std::make_shared<MVMessageData>(std::move(map));
    copy->arguments = arguments;
    return copy;
}

std::string makeMessageId() {
    return std::to_string(nowSeconds()) + "_" + std::to_string(std::rand() % 32768);
}

std::shared_ptr<const MVMessageData> makeHttpMessage(const std::string& path, const std::string& body,
                                                     const std::string& base,
                                                     const MVMessageData::Arguments& arguments) {
    MVMessageData record = stamped(path, body);
    record.id = makeMessageId();
    record.recipient = base + path;
    record.destination = base;
    record.format = "POST";
    record.arguments = arguments;
    return std::make_shared<const MVMessageData>(std::move(record));
}

std::shared_ptr<const MVMessageData> makeServerMessage(const std::string& name, const std::string& body,
                                                       const std::string& responseName,
                                                       std::int32_t responseTime) {
    MVMessageData record = stamped(name, body);
    record.id = makeMessageId();
    record.recipient = "server";
    record.destination = "socket server";
    record.responseTime = responseTime;
    record.format = "json/SockJS";
    record.responseName = responseName;
    return std::make_shared<const MVMessageData>(std::move(record));
}

std::shared_ptr<const MVMessageData> makeCacheMessage(const std::string& id, const std::string& name,
                                                      const std::string& body, std::uint32_t responseCode,
                                                      const MVMessageData::Arguments& arguments,
                                                      std::shared_ptr<const void> payload) {
    MVMessageData record = stamped(name, body);
    record.id = id;
    record.recipient = "cache";
    record.destination = "local cache";
    record.format = "urlencode";
    record.responseCode = responseCode;
    record.arguments = arguments;
    record.payload = std::move(payload);
    return std::make_shared<const MVMessageData>(std::move(record));
}

} // namespace F2
