#pragma once

#include <map>
#include <string>
#include <string_view>

namespace F2::io {

// One message of the update-service link: a type name and named text parameters. On the wire it is the
// compact JSON {"type": ..., "parameters": [{name: value}, ...]} (parameters in key order), Base64-encoded
// between "{" and "}".
struct Message {
    std::string type;
    std::map<std::string, std::string> parameters;

    void setParameter(const std::string& key, const std::string& value) { parameters[key] = value; }

    std::string toJson() const;
    // The message of a JSON text; one with an empty type when the text is not such a message. Parameter
    // members that are not strings, and elements that are not objects, are skipped.
    static Message fromJson(std::string_view text);
    // "{", the Base64 text of toJson(), "}".
    std::string toFrame() const;

    bool operator==(const Message&) const = default;
};

// The message types of the link.
namespace messages {
inline constexpr std::string_view kHello = "hello";
inline constexpr std::string_view kAcceptNormalUpdate = "accept-normal-update";
inline constexpr std::string_view kAcceptForceUpdate = "accept-force-update";
inline constexpr std::string_view kUpdateFound = "update-found";
inline constexpr std::string_view kUpdateNotFound = "update-not-found";
inline constexpr std::string_view kUpdateForce = "update-force";
inline constexpr std::string_view kUpdateForceReady = "update-force-ready";
inline constexpr std::string_view kUpdateReady = "update-ready";
inline constexpr std::string_view kUpdateReinstall = "update-reinstall";
inline constexpr std::string_view kUpdateClose = "update-close";
inline constexpr std::string_view kUpdateFailed = "update-failed";
inline constexpr std::string_view kUpdateRestartAfterDisconnect = "update-restart-after-disconnect";
inline constexpr std::string_view kUpdateFinished = "update-finished";
inline constexpr std::string_view kRestartAfterUpdate = "restart-after-update";
inline constexpr std::string_view kBay = "bay";

// The message of a type without parameters, made once for the process.
const Message& constant(std::string_view type);
} // namespace messages

} // namespace F2::io
