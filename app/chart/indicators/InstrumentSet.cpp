#include "app/chart/indicators/InstrumentSet.h"

#include "app/chart/indicators/InstrumentDataADX.h"
#include "app/chart/indicators/InstrumentDataAO.h"
#include "app/chart/indicators/InstrumentDataATR.h"
#include "app/chart/indicators/InstrumentDataAlligator.h"
#include "app/chart/indicators/InstrumentDataBB.h"
#include "app/chart/indicators/InstrumentDataBelkhayateTiming.h"
#include "app/chart/indicators/InstrumentDataCCI.h"
#include "app/chart/indicators/InstrumentDataDPO.h"
#include "app/chart/indicators/InstrumentDataFractal.h"
#include "app/chart/indicators/InstrumentDataIchimoku.h"
#include "app/chart/indicators/InstrumentDataMA.h"
#include "app/chart/indicators/InstrumentDataMACD.h"
#include "app/chart/indicators/InstrumentDataParabolic.h"
#include "app/chart/indicators/InstrumentDataRSI.h"
#include "app/chart/indicators/InstrumentDataStochastic.h"
#include "app/chart/indicators/InstrumentDataVolume.h"
#include "app/chart/indicators/InstrumentDataWilliamsRange.h"
#include "app/chart/indicators/SeriesSettings.h"
#include "app/chart/indicators/SeriesTypes.h"

#include <algorithm>

namespace vizevod {

std::unique_ptr<InstrumentData> createSeries(const std::string& settings, ChartData* chartData,
                                             const std::weak_ptr<ScriptedInstrumentSubscriptionManager>&) {
    if (!chartData)
        return nullptr;
    const int32_t type = typeNumberOf(SeriesSettings(settings).getString("type", "unknown"));
    switch (type) {
    case TypeSSMA:
    case TypeSMA:
    case TypeWMA:
    case TypeEMA:
        return std::make_unique<InstrumentDataMA>(chartData, settings);
    case TypeAlligator:
        return std::make_unique<InstrumentDataAlligator>(chartData, settings);
    case TypeBB:
        return std::make_unique<InstrumentDataBB>(chartData, settings);
    case TypeRSI:
        return std::make_unique<InstrumentDataRSI>(chartData, settings);
    case TypeParabolicSAR:
        return std::make_unique<InstrumentDataParabolic>(chartData, settings);
    case TypeMACD:
        return std::make_unique<InstrumentDataMACD>(chartData, settings);
    case TypeStochastic:
        return std::make_unique<InstrumentDataStochastic>(chartData, settings);
    case TypeAwesomeOscillator:
        return std::make_unique<InstrumentDataAO>(chartData, settings);
    case TypeATR:
        return std::make_unique<InstrumentDataATR>(chartData, settings);
    case TypeADX:
        return std::make_unique<InstrumentDataADX>(chartData, settings);
    case TypeCCI:
        return std::make_unique<InstrumentDataCCI>(chartData, settings);
    case TypeFractal:
        return std::make_unique<InstrumentDataFractal>(chartData, settings);
    case TypeIchimoku:
        return std::make_unique<InstrumentDataIchimoku>(chartData, settings);
    case TypeVolume:
        return std::make_unique<InstrumentDataVolume>(chartData, settings);
    case TypeKDJ:
        return std::make_unique<InstrumentDataKDJ>(chartData, settings);
    case TypeBelkhayateTiming:
        return std::make_unique<InstrumentDataBelkhayateTiming>(chartData, settings);
    case TypeWilliamsRange:
        return std::make_unique<InstrumentDataWilliamsRange>(chartData, settings);
    case TypeDPO:
        return std::make_unique<InstrumentDataDPO>(chartData, settings);
    case TypeMomentum:
        return std::make_unique<InstrumentDataMomentum>(chartData, settings);
    default:
        // "Quotes" and "Scripted" come with the price series and the script indicators.
        return nullptr;
    }
}

InstrumentSet::InstrumentSet(ChartData* chartData,
                             std::weak_ptr<ScriptedInstrumentSubscriptionManager> manager)
    : m_chartData(chartData)
    , m_subscriptionManager(std::move(manager)) {}

InstrumentSet::~InstrumentSet() = default;

bool InstrumentSet::add(int32_t id, const std::string& settings, const InstrumentData*) {
    if (m_series.count(id))
        return true;
    std::unique_ptr<InstrumentData> series = createSeries(settings, m_chartData, m_subscriptionManager);
    if (!series)
        return false;
    m_maxLookback = std::max(m_maxLookback, series->lookback());
    for (InstrumentSetObserver* observer : m_observers)
        observer->instrumentAdded(id, series->typeName(), series->placement() == 1);
    m_series.emplace(id, std::move(series));
    return true;
}

InstrumentData* InstrumentSet::find(int32_t id) const {
    const auto it = m_series.find(id);
    return it == m_series.end() ? nullptr : it->second.get();
}

int32_t InstrumentSet::maxLookback() const {
    int32_t largest = m_maxLookback;
    for (const auto& [id, series] : m_series)
        largest = std::max(largest, series->lookback());
    return largest;
}

void InstrumentSet::copyFrom(const InstrumentSet& other) {
    if (&other == this)
        return;
    m_series.clear();
    for (const auto& [id, series] : other.m_series)
        add(id, series->currentSettings(), series.get());
    m_observers = other.m_observers;
}

void InstrumentSet::notifyRemoved(int32_t id) {
    for (InstrumentSetObserver* observer : m_observers)
        observer->instrumentRemoved(id);
}

} // namespace vizevod
