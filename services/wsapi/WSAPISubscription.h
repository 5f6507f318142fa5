#pragma once

#include "engine/base/Signal.h"
#include "services/wsapi/IWSAPISubscription.h"
#include "services/wsapi/SubscriptionSpec.h"

#include <atomic>
#include <memory>
#include <string>

namespace F2::services::wsapi {

class WSAPIService;

// One subscription to a server event on a channel of the websocket API client. Its status follows the
// server's acknowledgements; it is renewed on request (after a reconnection, its owner's or the service's
// decision) and withdrawn when its last owner lets it go. The events themselves reach their listeners
// through the channel's event signals.
//
// Threads: acknowledgements are handed to the main thread by the client, so status changes and the status
// signal happen there; status() may be read anywhere.
class WSAPISubscription : public IWSAPISubscription, public std::enable_shared_from_this<WSAPISubscription> {
public:
    WSAPISubscription(WSAPIService* service, std::string channel, SubscriptionSpec spec);
    // An active, wanted subscription is withdrawn on the server, without waiting for its acknowledgement.
    ~WSAPISubscription() override;
    WSAPISubscription(const WSAPISubscription&) = delete;
    WSAPISubscription& operator=(const WSAPISubscription&) = delete;

    bool isActive() const override;
    SubscriptionStatus status() const override { return m_status.load(); }
    std::int64_t createdAt() const override { return m_createdAt; }
    void unsubscribe() override;
    void resubscribe() override;
    const SubscriptionSpec& spec() const override { return m_spec; }

    // The server's "result" for the last subscribe or unsubscribe frame.
    void onAcknowledged(bool success);
    // The frame could not be sent, the channel is missing or the socket closed: renewable later.
    void markInactive();
    // The service stopped: inactive, and never sent again.
    void stop();
    bool isWanted() const { return m_wanted.load(); }
    const std::string& channelName() const { return m_channel; }

    // Every change of the status, with the new one.
    F2::signal<void(SubscriptionStatus)> statusSignal;

private:
    void setStatus(SubscriptionStatus status);
    void send(bool subscribe);

    WSAPIService* m_service;
    SubscriptionSpec m_spec;
    const std::int64_t m_createdAt;
    const std::string m_channel;
    std::atomic<SubscriptionStatus> m_status{Subscribing};
    std::atomic<bool> m_wanted{true};
};

} // namespace F2::services::wsapi
