#pragma once

#include "services/wsapi/IWSAPIService.h"
#include "services/wsapi/ListenerRecordPool.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace F2 {
class MVMessageQueueImpl;
}

namespace F2::services::wsapi {

class Channel;
class WSAPIResponse;
class WSAPISubscription;

// The program's only client of the platform's websocket API (see IWSAPIService).
//
// Threads. Operations come from the main thread; each channel's socket reads on a network thread of its
// own, where frames are parsed, acknowledgements and answers are matched and the channels' event signals
// are raised. Everything that ends a request, changes a subscription or reaches a caller's callback is
// handed to the main thread as a task of the bus, in the order it arrived; so is every bus event.
//
// Locks. The channel mutex guards the channel list only and is never held while a socket is opened or
// destroyed (both may wait for a network thread), so the network threads never wait for the main thread.
class WSAPIService final : public IWSAPIService {
public:
    static constexpr const char* kNoChannel = "No channel ID";
    static constexpr const char* kAllChannels = "All channels ID";
    static constexpr const char* kDisabledRequestsKey = "devel/disabled_requests_list";

    // Reads the disabled-request list.
    WSAPIService();
    ~WSAPIService() override;

    const std::vector<ContractId>& contracts() const override;
    const char* name() const override { return "WSAPIServie"; }
    bool start(ServiceRegistry& registry) override;
    // Stops every subscription for good, fails every pending request with -9 and closes every channel.
    void stop() override;
    void* query(ContractId contract) override;

    bool connect(const std::string& channel, const core::http::Uri& address, int framing) override;
    bool disconnect(const std::string& channel) override;
    bool isConnected(const std::string& channel) override;
    bool isConnecting(const std::string& channel) override;
    bool reconnect(const std::string& channel, const core::http::Uri& address) override;
    bool reconnectAll() override;
    std::shared_ptr<IWSAPIResponse> sendRequest(RequestSpec spec, const std::string& channel,
                                                bool recordTraffic) override;
    std::shared_ptr<IWSAPISubscription> subscribe(SubscriptionSpec spec, const std::string& channel) override;
    EventSignal* bindEventListener(const std::string& messageName, const std::string& channel) override;
    void unsubscribeAll() override;
    void resubscribeAll() override;
    std::vector<std::shared_ptr<IWSAPIResponse>> pendingRequests(const std::string& channel) override;
    std::vector<std::shared_ptr<IWSAPISubscription>> subscriptions(const std::string& channel) override;
    int receivedMessageCount() override { return m_receivedCount.load(); }
    std::int64_t lastReceivedTime() override { return m_lastReceived.load(); }
    int addFrameObserver(FrameObserver observer, const std::string& channel) override;
    void removeFrameObserver(int id, const std::string& channel) override;
    bool sendText(const char* text, std::size_t length, const std::string& channel) override;
    bool sendNamedText(const char* text, std::size_t length, const std::string& channel,
                       const std::string& name) override;
    bool sendBinary(const std::uint8_t* bytes, std::size_t count, const std::string& channel) override;
    void enableTrafficLog(const std::string& channel) override;
    void enableTrafficLogFiltered(const std::string& expression, const std::string& channel,
                                  bool matchWholeText) override;
    void disableTrafficLog(const std::string& channel) override;
    void acceptMessage(Message) override {}

    // Sends a subscription record's subscribe or unsubscribe frame; with `skipAck` no acknowledgement is
    // awaited (the record is going away).
    void sendSubscription(WSAPISubscription& subscription, const std::string& channel, bool subscribe,
                          bool skipAck);
    // Logs "Request '{}' disabled" when it is.
    bool isRequestDisabled(const std::string& name) const;
    // Reads "devel/disabled_requests_list" of the local store: names separated by commas.
    void loadDisabledRequests();

    // The host of the channel's last address ("endpoint" of the analytics reports); empty when unknown.
    std::string channelHost(const std::string& channel);
    // Runs `task` on the main thread: as a task of the bus, or at once when there is no bus.
    void runOnMainThread(std::function<void()> task);
    const ListenerRecordPool& listenerPoolForTesting() const { return m_pool; }
    // Hands a text frame to the channel as its socket would, on the calling thread (tests, benchmarks).
    void receiveTextForTesting(const std::string& channel, const char* text, std::size_t length);

private:
    friend class Channel;

    std::shared_ptr<Channel> findOrCreateChannel(const std::string& name);
    std::vector<std::shared_ptr<Channel>> channelList();
    std::shared_ptr<MVMessageQueueImpl> bus();

    // From the channels' network threads.
    void countReceived();
    void onSocketOpen(const std::string& channel);
    void onSocketClosed(const std::shared_ptr<Channel>& channel);
    void postReceived(const std::string& channel, const Message& message);

    void setMutedChannel(std::string channel);
    void pruneRequests();
    void pruneSubscriptions();
    void trackRequest(const std::shared_ptr<WSAPIResponse>& request);

    ServiceRegistry* m_registry = nullptr;
    ListenerRecordPool m_pool;

    std::recursive_mutex m_channelMutex;
    std::vector<std::shared_ptr<Channel>> m_channels;

    // Taken before the request mutex when both are needed.
    std::mutex m_subscriptionsMutex;
    std::vector<std::weak_ptr<WSAPISubscription>> m_subscriptions;
    std::mutex m_requestMutex;
    std::vector<std::weak_ptr<WSAPIResponse>> m_requests;

    std::atomic<std::int64_t> m_lastReceived{0};
    std::atomic<std::int32_t> m_receivedCount{0};

    mutable std::mutex m_disabledMutex;
    std::unordered_set<std::string> m_disabled;

    mutable std::mutex m_settingsMutex;
    std::string m_mutedChannel = kNoChannel;

    std::mutex m_busMutex;
    std::weak_ptr<MVMessageQueueImpl> m_bus;
    // Tasks handed to the main thread do nothing once the service is gone.
    std::shared_ptr<char> m_token = std::make_shared<char>();
};

} // namespace F2::services::wsapi
