#pragma once

#include "services/wsapi/Message.h"

#include <cstdint>
#include <functional>

namespace F2::services::wsapi {

class RequestSpec;

// One request sent over the websocket API, from the send until it ends answered, failed, timed out
// after its re-sends, or cancelled. Callbacks attached after the end of a completed request run at once
// (success or error as the answer says, finished always) and are not kept.
class IWSAPIResponse {
public:
    virtual ~IWSAPIResponse() = default;

    enum ResponseState : std::int32_t {
        Created = 0,
        Sent = 1,
        WaitingToResend = 2,
        Cancelled = 3,
        Completed = 4,
    };

    using MessageCallback = std::function<void(const Message&)>;
    using AttemptCallback = std::function<void(std::uint32_t)>;

    // Each returns an id for disconnect, or 0 when the callback was not kept.
    virtual int onSuccess(MessageCallback&& callback) = 0;
    virtual int onSuccess(const MessageCallback& callback) = 0;
    virtual int onError(MessageCallback&& callback) = 0;
    virtual int onError(const MessageCallback& callback) = 0;
    virtual int onFinished(MessageCallback&& callback) = 0;
    virtual int onFinished(const MessageCallback& callback) = 0;
    virtual int onTimedOut(AttemptCallback&& callback) = 0;
    virtual int onTimedOut(const AttemptCallback& callback) = 0;
    virtual int onResent(AttemptCallback&& callback) = 0;
    virtual int onResent(const AttemptCallback& callback) = 0;
    // An unknown id does nothing.
    virtual void disconnect(int id) = 0;

    virtual const RequestSpec& spec() const = 0;
    virtual std::uint32_t attempt() const = 0;
    virtual ResponseState state() const = 0;
    // The final message once the request has ended, else null.
    virtual const Message* answer() const = 0;
    virtual void cancel() = 0;
    // Steady-clock nanoseconds of the creation.
    virtual std::int64_t createdAt() const = 0;
};

} // namespace F2::services::wsapi
