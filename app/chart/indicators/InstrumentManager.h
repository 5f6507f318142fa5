#pragma once

#include "app/chart/engine/Candle.h"
#include "app/chart/engine/ChartDataListener.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vizevod {

class InstrumentData;
class InstrumentSet;
class ScriptedInstrumentSubscriptionManager;

// A plot's registry of series: one set per candle store it listens to. Turns the stores'
// events into calculations of their series; a store attached later gets the same series.
class InstrumentManager : public ChartDataListener {
public:
    explicit InstrumentManager(std::weak_ptr<ScriptedInstrumentSubscriptionManager> subscriptionManager = {});
    ~InstrumentManager() override;

    void onAttached(ChartData& data) override;
    void onDetached(ChartData& data) override;
    void onChanged(ChartData& data, int32_t from, int32_t count) override;
    void onCleared(ChartData& data) override;
    virtual void notifyAll(ChartData* data, int32_t a, int32_t b);
    // Adds and calculates the series; false when its type has no series. True without a set.
    virtual bool addInstrument(ChartData* data, int32_t id, const std::string& settings);
    virtual bool updateInstrument(ChartData* data, int32_t id, const std::string& settings);
    virtual void removeInstrument(ChartData* data, int32_t id);
    virtual void removeAll(ChartData* data, bool notify);

    std::shared_ptr<InstrumentSet> instrumentSet(ChartData* data) const;
    InstrumentData* instrument(ChartData* data, int32_t id) const;
    int32_t maxLookback(ChartData* data) const;
    void updateRanges(ChartData* data, CandleId first, CandleId last);

private:
    std::unordered_map<ChartData*, std::shared_ptr<InstrumentSet>> m_sets;
    mutable std::recursive_mutex m_lock;
    std::weak_ptr<ScriptedInstrumentSubscriptionManager> m_subscriptionManager;
};

} // namespace vizevod
