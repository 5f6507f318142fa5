#include "app/chart/indicators/InstrumentManager.h"

#include "app/chart/engine/ChartData.h"
#include "app/chart/indicators/InstrumentData.h"
#include "app/chart/indicators/InstrumentSet.h"

#include <algorithm>

namespace vizevod {

InstrumentManager::InstrumentManager(std::weak_ptr<ScriptedInstrumentSubscriptionManager> subscriptionManager)
    : m_subscriptionManager(std::move(subscriptionManager)) {}

InstrumentManager::~InstrumentManager() {
    std::lock_guard guard(m_lock);
    for (auto& [data, set] : m_sets)
        data->removeListener(this);
    m_sets.clear();
}

void InstrumentManager::onAttached(ChartData& data) {
    std::lock_guard guard(m_lock);
    std::shared_ptr<InstrumentSet> source = m_sets.empty() ? nullptr : m_sets.begin()->second;
    auto [it, inserted] =
        m_sets.emplace(&data, std::make_shared<InstrumentSet>(&data, m_subscriptionManager));
    if (inserted && source)
        it->second->copyFrom(*source);
}

void InstrumentManager::onDetached(ChartData& data) {
    std::lock_guard guard(m_lock);
    removeAll(&data, false);
    m_sets.erase(&data);
}

void InstrumentManager::onChanged(ChartData& data, int32_t from, int32_t count) {
    std::lock_guard guard(m_lock);
    const auto it = m_sets.find(&data);
    if (it == m_sets.end())
        return; // a store reports candles only after it attached
    for (auto& [id, series] : it->second->series())
        series->calculate(from, count);
}

void InstrumentManager::onCleared(ChartData& data) {
    onChanged(data, 0, 0);
}

void InstrumentManager::notifyAll(ChartData* data, int32_t a, int32_t b) {
    if (const auto set = instrumentSet(data)) {
        for (auto& [id, series] : set->series())
            series->notify(data, a, b);
    }
}

bool InstrumentManager::addInstrument(ChartData* data, int32_t id, const std::string& settings) {
    const auto set = instrumentSet(data);
    if (!set)
        return true;
    const bool added = set->add(id, settings, nullptr);
    if (added) {
        if (InstrumentData* series = set->find(id))
            series->calculate(0, data->size());
    }
    return added;
}

bool InstrumentManager::updateInstrument(ChartData* data, int32_t id, const std::string& settings) {
    const auto set = instrumentSet(data);
    InstrumentData* series = set ? set->find(id) : nullptr;
    if (!series)
        return false;
    const int32_t typeId = series->typeId();
    series->setSettings(settings);
    if (series->typeId() == typeId) {
        set->setMaxLookback(std::max(series->lookback(), set->maxLookback()));
    } else {
        removeInstrument(data, id);
        addInstrument(data, id, settings);
    }
    return true;
}

void InstrumentManager::removeInstrument(ChartData* data, int32_t id) {
    const auto set = instrumentSet(data);
    if (!set)
        return;
    auto& series = set->series();
    if (series.count(id)) {
        set->notifyRemoved(id);
        series.erase(id);
    }
    int32_t largest = 0;
    for (auto& [key, remaining] : series)
        largest = std::max(largest, remaining->lookback());
    set->setMaxLookback(largest);
}

void InstrumentManager::removeAll(ChartData* data, bool notify) {
    const auto set = instrumentSet(data);
    if (!set)
        return;
    for (auto& [id, series] : set->series()) {
        if (notify)
            set->notifyRemoved(id);
    }
    set->series().clear();
    set->setMaxLookback(0);
}

std::shared_ptr<InstrumentSet> InstrumentManager::instrumentSet(ChartData* data) const {
    std::lock_guard guard(m_lock);
    const auto it = m_sets.find(data);
    return it == m_sets.end() ? nullptr : it->second;
}

InstrumentData* InstrumentManager::instrument(ChartData* data, int32_t id) const {
    const auto set = instrumentSet(data);
    return set ? set->find(id) : nullptr;
}

int32_t InstrumentManager::maxLookback(ChartData* data) const {
    const auto set = instrumentSet(data);
    return set ? set->maxLookback() : 0;
}

void InstrumentManager::updateRanges(ChartData* data, CandleId first, CandleId last) {
    if (const auto set = instrumentSet(data)) {
        for (auto& [id, series] : set->series())
            series->updateRange(first, last);
    }
}

} // namespace vizevod
