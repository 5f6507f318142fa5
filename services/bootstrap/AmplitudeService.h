#pragma once

#include "services/bootstrap/AmplitudeEvent.h"
#include "services/registry/IService.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace F2 {
class MVMessageHandlerBase;
class Timer;
} // namespace F2

namespace F2::services {

class IAmplitudeService : public IService {
public:
    virtual std::string platformKind() const = 0;
    virtual std::string platformName() const = 0;
    virtual std::string osName() const = 0;
};

// Collects the product-analytics events from the bus and posts them in batches: every five seconds, on a
// flush and before a logout. Without a key for the current environment the events wait.
class AmplitudeService final : public IAmplitudeService {
public:
    static constexpr std::int64_t kIntervalMs = 5000;
    // Events waiting while no key matches are capped; the oldest go first.
    static constexpr std::size_t kMaxPending = 1000;

    AmplitudeService();
    ~AmplitudeService() override;

    const std::vector<ContractId>& contracts() const override;
    const char* name() const override { return "AmplitudeService"; }
    bool start(ServiceRegistry& registry) override;
    void stop() override;
    void* query(ContractId contract) override;

    std::string platformKind() const override { return "GL"; }
    std::string platformName() const override;
    std::string osName() const override;

    void addEvent(const AmplitudeEvent& event);
    void sendPending();
    std::size_t pendingCount() const;
    // The event as the API takes it.
    static json::JsonValue buildEventJson(const AmplitudeEvent& event);
    // "INT" when the target host contains the internal test host's name, else "PROD".
    static std::string environment();

private:
    mutable std::mutex m_mutex;
    std::vector<json::JsonValue> m_pending;
    std::unique_ptr<Timer> m_timer;
    std::vector<std::shared_ptr<MVMessageHandlerBase>> m_handlers;
};

} // namespace F2::services
