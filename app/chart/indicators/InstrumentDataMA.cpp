#include "app/chart/indicators/InstrumentDataMA.h"

#include "app/chart/engine/ChartData.h"
#include "app/chart/indicators/DoublePair.h"
#include "app/chart/indicators/SeriesSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace vizevod {

int32_t priceSourceOf(const std::string& name) {
    static const std::unordered_map<std::string, int32_t> table = {
        {"close", SourceClose}, {"open", SourceOpen}, {"min", SourceMin}, {"max", SourceMax}};
    const auto it = table.find(name);
    return it == table.end() ? SourceClose : it->second;
}

namespace {

const ScriptInput* findInput(const std::vector<ScriptInput>& inputs, const char* name, int32_t type) {
    for (const ScriptInput& input : inputs) {
        if (input.name() == name && input.type() == type)
            return &input;
    }
    return nullptr;
}

} // namespace

InstrumentDataMA::InstrumentDataMA(ChartData* chartData, const std::string& settings)
    : InstrumentDataMA(chartData, settings, true) {}

InstrumentDataMA::InstrumentDataMA(ChartData* chartData, const std::string& settings, bool withAverage)
    : InstrumentData(chartData, settings)
    , m_withAverage(withAverage) {
    if (m_withAverage)
        m_average.attach(*this);
    InstrumentDataMA::setSettings(settings);
}

void InstrumentDataMA::setSettings(const std::string& settings) {
    InstrumentData::setSettings(settings);
    const SeriesSettings reader(settings);
    const auto& in = inputs();
    const ScriptInput* count = findInput(in, "count", ScriptInput::Integer);
    const ScriptInput* offset = findInput(in, "offset", ScriptInput::Integer);
    const ScriptInput* color = findInput(in, "color", ScriptInput::Color);
    const ScriptInput* width = findInput(in, "ma_width", ScriptInput::Double);
    const ScriptInput* source = findInput(in, "ma_value", ScriptInput::String);
    m_period = std::max(1, count ? count->valueInt32() : reader.getInt("count", 20));
    m_offset = offset ? offset->valueInt32() : reader.getInt("offset", 0);
    m_color = color ? static_cast<uint32_t>(color->valueInt64()) : reader.getColor("color", 0xFFFFFFFF);
    m_width = std::max(1.0f, width ? static_cast<float>(width->valueDouble())
                                   : static_cast<float>(reader.getDouble("ma_width", 1.0)));
    m_priceSource = priceSourceOf(source ? source->text() : reader.getString("ma_value", "close"));
    m_average.setup(typeId(), m_period);
    recalculateAll();
}

int32_t InstrumentDataMA::recompute(int32_t from, int32_t dirtyEnd, bool full) {
    if (!m_withAverage)
        return candleCount();
    const uint32_t b = base();
    const double* prices = CandleView(*m_chartData).prices(m_priceSource);
    auto input = [prices](int32_t k) { return prices[k]; };
    return m_average.withKind([&](auto kind) {
        auto averageCursor = m_average.cursor(kind, b, from, input);
        return runPositions(
            from, dirtyEnd, full,
            [&](int32_t j, auto compare, auto inner) {
                return m_average.step(kind, b, j, averageCursor, input, compare, inner);
            },
            [&](int32_t j) { return m_average.settledAfter(b, j); });
    });
}

SeriesValue InstrumentDataMA::value(int32_t line, CandleId number) const {
    return line == 0 ? storedValue(m_average.values(), number) : SeriesValue{};
}

InstrumentDataMomentum::InstrumentDataMomentum(ChartData* chartData, const std::string& settings)
    : InstrumentDataMA(chartData, settings, false) {
    addStore(m_values);
    recalculateAll();
}

int32_t InstrumentDataMomentum::recompute(int32_t from, int32_t dirtyEnd, bool full) {
    const uint32_t b = base();
    const double* prices = CandleView(*m_chartData).prices(m_priceSource);
    const int32_t period = m_period;
    // A price without data is not-a-number, and so is the difference.
    auto difference = [prices, period](int32_t j) { return prices[j] - prices[j - period]; };
    auto momentum = [&](int32_t j) {
        return j >= period ? difference(j) : std::numeric_limits<double>::quiet_NaN();
    };
    if (full) {
        m_values.forRuns(b, 0, candleCount(), [&](int32_t first, int32_t end, double* slots) {
            int32_t j = first;
            for (; j < end && j < period; ++j)
                slots[j - first] = std::numeric_limits<double>::quiet_NaN();
            // Two at a time: the loop is as long as its loads and stores.
            for (; j + 1 < end; j += 2)
                storePair(slots + (j - first), loadPair(prices + j) - loadPair(prices + j - period));
            for (; j < end; ++j)
                slots[j - first] = difference(j);
        });
        return candleCount();
    }
    return runPositions(from, dirtyEnd, full, [&](int32_t j, auto compare, auto) {
        return writeSlot(m_values.at(b, j), momentum(j), compare);
    });
}

SeriesValue InstrumentDataMomentum::value(int32_t line, CandleId number) const {
    return line == 0 ? storedValue(m_values, number) : SeriesValue{};
}

void InstrumentDataMomentum::updateRange(CandleId first, CandleId last) {
    InstrumentData::updateRange(first, last);
    if (!m_chartData || m_chartData->size() == 0)
        return;
    const int64_t firstId = m_chartData->firstId();
    const int64_t begin = std::max<int64_t>(static_cast<int64_t>(first) - firstId, 0);
    const int64_t end = std::min<int64_t>(candleCount(), static_cast<int64_t>(last) - firstId + 1);
    for (int64_t p = begin; p < end; ++p) {
        const double v = m_values.at(base(), static_cast<int32_t>(p));
        if (std::isfinite(v))
            foldRange(v);
    }
}

} // namespace vizevod
