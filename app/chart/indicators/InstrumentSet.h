#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vizevod {

class ChartData;
class InstrumentData;
class ScriptedInstrumentSubscriptionManager;

class InstrumentSetObserver {
public:
    virtual ~InstrumentSetObserver() = default;
    virtual void instrumentAdded(int32_t id, const std::string& typeName, bool overPrice) = 0;
    virtual void instrumentRemoved(int32_t id) = 0;
};

// Makes the series that a settings text's "type" names; none for types without a series.
std::unique_ptr<InstrumentData>
createSeries(const std::string& settings, ChartData* chartData,
             const std::weak_ptr<ScriptedInstrumentSubscriptionManager>& manager);

// The series of one candle store, by id.
class InstrumentSet {
public:
    InstrumentSet(ChartData* chartData, std::weak_ptr<ScriptedInstrumentSubscriptionManager> manager);
    ~InstrumentSet();

    // True when the id is present afterwards; false when the type has no series.
    bool add(int32_t id, const std::string& settings, const InstrumentData* source);
    InstrumentData* find(int32_t id) const;
    int32_t maxLookback() const;
    void copyFrom(const InstrumentSet& other);
    void notifyRemoved(int32_t id);
    void addObserver(InstrumentSetObserver* observer) { m_observers.push_back(observer); }

    std::map<int32_t, std::unique_ptr<InstrumentData>>& series() { return m_series; }
    ChartData* chartData() const { return m_chartData; }
    void setMaxLookback(int32_t value) { m_maxLookback = value; }

private:
    std::map<int32_t, std::unique_ptr<InstrumentData>> m_series;
    std::vector<InstrumentSetObserver*> m_observers;
    int32_t m_maxLookback = 0;
    ChartData* m_chartData;
    std::weak_ptr<ScriptedInstrumentSubscriptionManager> m_subscriptionManager;
};

} // namespace vizevod
