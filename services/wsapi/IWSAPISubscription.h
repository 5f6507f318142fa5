#pragma once

#include <cstdint>

namespace F2::services::wsapi {

class SubscriptionSpec;

// One subscription to a server event on a channel; it keeps its status through reconnections and can be
// renewed or withdrawn.
class IWSAPISubscription {
public:
    virtual ~IWSAPISubscription() = default;

    enum SubscriptionStatus : std::int32_t {
        Unsubscribed = 0,
        Subscribing = 1,
        Subscribed = 2,
        Unsubscribing = 3,
        Resubscribing = 4,
        Inactive = 5,
    };

    // Subscribing or Subscribed.
    virtual bool isActive() const = 0;
    virtual SubscriptionStatus status() const = 0;
    virtual std::int64_t createdAt() const = 0;
    virtual void unsubscribe() = 0;
    virtual void resubscribe() = 0;
    virtual const SubscriptionSpec& spec() const = 0;
};

} // namespace F2::services::wsapi
