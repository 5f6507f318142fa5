#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace F2 {

// The record of one exchange that travels as data: an HTTP request a service prepares, a request for
// the websocket server, or a server message or answer handed to the model caches (by its routed name,
// "SOCKET <event>" or "ANSWER <path>", through the bus's data handlers). Made once by a factory and then
// shared read-only: a change makes a new record.
class MVMessageData {
public:
    using Arguments = std::vector<std::pair<std::string, std::string>>;
    using TextMap = std::map<std::string, std::string>;

    MVMessageData() = default;
    // The flat form's fields; numbers are read as far as they parse ("12ab" gives 12, "" gives 0). The
    // arguments and the payload are not in the map: both stay empty.
    explicit MVMessageData(TextMap map);

    // Every field but the arguments (written as "") and the payload as text.
    TextMap toTextMap() const;
    // A new record with another HTTP method; the arguments are kept, the payload is not.
    std::shared_ptr<const MVMessageData> withFormat(const std::string& format) const;

    std::string id;
    std::string name;
    std::string environment;
    std::string sender;
    std::string recipient;
    std::string from;
    std::string destination;
    std::int64_t creationTime = 0; // seconds since 1970-01-01 UTC
    std::int32_t responseTime = 0;
    std::string format;
    std::string data;
    std::string responseName;
    std::uint32_t responseCode = 0;
    Arguments arguments;
    std::shared_ptr<const void> payload;
};

// The current time in whole seconds, "_", and a pseudo-random number from 0 to 32767: unique in practice
// only, and nothing checks.
std::string makeMessageId();

// An HTTP request for `base` + `path`, method "POST" (a caller that GETs derives a copy with withFormat).
std::shared_ptr<const MVMessageData> makeHttpMessage(const std::string& path, const std::string& body,
                                                     const std::string& base,
                                                     const MVMessageData::Arguments& arguments);
// A message for the websocket server, carried as "json/SockJS".
std::shared_ptr<const MVMessageData> makeServerMessage(const std::string& name, const std::string& body,
                                                       const std::string& responseName,
                                                       std::int32_t responseTime);
// A received message or answer for the model caches, carried as "urlencode".
std::shared_ptr<const MVMessageData> makeCacheMessage(const std::string& id, const std::string& name,
                                                      const std::string& body, std::uint32_t responseCode,
                                                      const MVMessageData::Arguments& arguments,
                                                      std::shared_ptr<const void> payload);

// The names the command model's builders use for the same three factories.
inline std::shared_ptr<const MVMessageData> makeHttpPostRecord(const std::string& path,
                                                               const std::string& body,
                                                               const std::string& base,
                                                               const MVMessageData::Arguments& headers) {
    return makeHttpMessage(path, body, base, headers);
}
inline std::shared_ptr<const MVMessageData> makeSocketRecord(const std::string& name, const std::string& data,
                                                             const std::string& answerName,
                                                             std::int32_t responseTimeout) {
    return makeServerMessage(name, data, answerName, responseTimeout);
}
inline std::shared_ptr<const MVMessageData> makeAnswerRecord(const std::string& name, const std::string& data,
                                                             const std::string& sourceId,
                                                             std::uint32_t responseCode,
                                                             const MVMessageData::Arguments& headers,
                                                             std::shared_ptr<const void> attachment) {
    return makeCacheMessage(sourceId, name, data, responseCode, headers, std::move(attachment));
}

} // namespace F2
