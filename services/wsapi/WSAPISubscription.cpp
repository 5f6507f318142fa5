#include "services/wsapi/WSAPISubscription.h"

#include "services/wsapi/WSAPIService.h"
#include "services/wsapi/WireClock.h"


namespace F2::services::wsapi {

namespace {} // namespace

WSAPISubscription::WSAPISubscription(WSAPIService* service, std::string channel, SubscriptionSpec spec)
    : m_service(service)
    , m_spec(std::move(spec))
    , m_createdAt(steadyNowNs())
    , m_channel(std::move(channel)) {}

WSAPISubscription::~WSAPISubscription() {
    if (isActive() && m_wanted.load()) {
        setStatus(Unsubscribing);
        if (m_service)
            m_service->sendSubscription(*this, m_channel, false, true);
    }
}

bool WSAPISubscription::isActive() const {
    const SubscriptionStatus status = m_status.load();
    return status == Subscribing || status == Subscribed;
}

void WSAPISubscription::setStatus(SubscriptionStatus status) {
    if (m_status.exchange(status) != status)
        statusSignal.emit(status);
}

void WSAPISubscription::send(bool subscribe) {
    if (m_service)
        m_service->sendSubscription(*this, m_channel, subscribe, false);
}

void WSAPISubscription::unsubscribe() {
    if (!isActive() || !m_wanted.load())
        return;
    setStatus(Unsubscribing);
    send(false);
}

void WSAPISubscription::resubscribe() {
    if (isActive()) {
        unsubscribe();
        setStatus(Resubscribing);
    } else if (!m_wanted.load()) {
        setStatus(Inactive);
    } else {
        setStatus(Subscribing);
        send(true);
    }
}

void WSAPISubscription::onAcknowledged(bool success) {
    if (!success) {
        setStatus(Inactive);
        return;
    }
    switch (m_status.load()) {
    case Subscribing:
        setStatus(Subscribed);
        break;
    case Unsubscribing:
        setStatus(Unsubscribed);
        break;
    case Resubscribing:
        if (m_wanted.load()) {
            setStatus(Subscribing);
            send(true);
        } else {
            setStatus(Inactive);
        }
        break;
    default:
        break;
    }
}

void WSAPISubscription::markInactive() {
    setStatus(Inactive);
}

void WSAPISubscription::stop() {
    m_wanted.store(false);
    setStatus(Inactive);
}

} // namespace F2::services::wsapi
