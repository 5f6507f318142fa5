#include "app/chart/indicators/InstrumentData.h"

#include "app/chart/engine/ChartData.h"
#include "app/chart/indicators/SeriesSettings.h"
#include "app/chart/indicators/SeriesTypes.h"
#include "engine/json/IndicatorJsonText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace vizevod {

namespace {

constexpr uint32_t kMinCapacity = 64;

struct Range {
    int32_t from;
    int32_t to;
};

} // namespace

InstrumentData::InstrumentData(ChartData* chartData, const std::string& settings)
    : m_chartData(chartData) {
    InstrumentData::setSettings(settings);
}

InstrumentData::~InstrumentData() = default;

void InstrumentData::readBaseSettings(const std::string& settings) {
    m_settingsText = settings;
    const SeriesSettings reader(settings);
    m_typeName = reader.getString("type", "unknown");
    m_title = reader.getString("title", "");
    m_hidden = reader.getInt("hidden", 0) != 0;
    m_id = reader.getInt("id", -1);
    m_parameters.emplace("hidden",
                         Parameter{ParameterKind::Bool, &m_hidden, static_cast<int32_t>(sizeof(m_hidden))});
    m_typeId = typeNumberOf(m_typeName);

    m_inputs.clear();
    const F2::json::JsonValue document = F2::json::jsonFromString(settings);
    const F2::json::JsonValue& inputs = document.get("inputs");
    if (inputs.isArray()) {
        for (const F2::json::JsonValue& element : inputs.asArray())
            m_inputs.emplace_back(element);
    }
}

void InstrumentData::setSettings(const std::string& settings) {
    readBaseSettings(settings);
    m_synced = false;
    m_capacity = 0; // the stores a series uses may change with its settings
}

void InstrumentData::clear() {
    for (IdStoreBase* store : m_stores)
        store->release();
    m_capacity = 0;
    m_synced = false;
    m_syncCount = 0;
}

bool InstrumentData::prepare() {
    if (!m_chartData || m_chartData->size() == 0) {
        clear();
        return false;
    }
    return !m_hidden;
}

void InstrumentData::recalculateAll() {
    if (!m_chartData || m_chartData->size() == 0 || m_hidden)
        return;
    m_synced = false;
    calculate(0, m_chartData->size());
}

void InstrumentData::calculate(int32_t first, int32_t count) {
    if (!prepare())
        return;
    const ChartData& data = *m_chartData;
    const int32_t n = data.size();
    const int64_t newFirst = data.firstId();
    const int64_t newEnd = newFirst + n;
    const int64_t oldFirst = m_syncFirst;
    const int64_t oldEnd = oldFirst + m_syncCount;
    if (m_firstCandleNumber == 0) {
        m_firstCandleNumber = static_cast<CandleId>(newFirst);
        m_dataStamp = data.candleSize();
    }
    bool full = !m_synced || data.candleSize() != m_dataStamp || newEnd <= oldFirst || newFirst >= oldEnd;

    std::array<Range, 5> ranges{};
    size_t rangeCount = 0;
    auto addRange = [&](int64_t from, int64_t to) {
        from = std::max<int64_t>(from, 0);
        to = std::min<int64_t>(to, n);
        if (from < to)
            ranges[rangeCount++] = Range{static_cast<int32_t>(from), static_cast<int32_t>(to)};
    };
    if (!full) {
        if (count > 0) {
            // A changed candle rewrites the Heikin-Ashi open of every later one.
            addRange(first, data.heikinAshi() ? n : static_cast<int64_t>(first) + count);
        }
        if (newFirst < oldFirst)
            addRange(0, oldFirst - newFirst);
        else if (newFirst > oldFirst)
            addRange(0, 1);
        if (newEnd > oldEnd)
            addRange(oldEnd - newFirst, n);
        else if (newEnd < oldEnd)
            addRange(n - 1, n);
    }

    // A full calculation writes every position, so stores that are big enough are reused as they are.
    uint32_t capacity = std::max(kMinCapacity, std::bit_ceil(static_cast<uint32_t>(n)));
    if (capacity > m_capacity) {
        capacity = std::max(capacity, m_capacity);
        const int64_t keepFirst = std::max(oldFirst, newFirst);
        const int64_t keepCount = full ? 0 : std::min(oldEnd, newEnd) - keepFirst;
        for (IdStoreBase* store : m_stores)
            store->relayout(capacity, static_cast<CandleId>(keepFirst), static_cast<int32_t>(keepCount));
        m_capacity = capacity;
    }
    m_synced = true;
    m_syncFirst = static_cast<CandleId>(newFirst);
    m_syncCount = n;
    m_base = static_cast<uint32_t>(m_syncFirst);
    m_firstCandleNumber = m_syncFirst;
    m_dataStamp = data.candleSize();

    if (full) {
        recompute(0, n, true);
        return;
    }
    for (size_t i = 1; i < rangeCount; ++i) {
        for (size_t k = i; k > 0 && ranges[k].from < ranges[k - 1].from; --k)
            std::swap(ranges[k], ranges[k - 1]);
    }
    const int32_t forward = forwardReach();
    const int32_t backward = backwardReach();
    int32_t reached = 0;
    for (size_t i = 0; i < rangeCount; ++i) {
        const int32_t from = std::max(std::max(ranges[i].from - forward, 0), reached);
        const int64_t mustReach = static_cast<int64_t>(ranges[i].to) + backward;
        if (from >= ranges[i].to && from >= mustReach)
            continue;
        reached = std::max(reached, recompute(from, ranges[i].to, false));
    }
}

int32_t InstrumentData::storedPosition(CandleId number) const {
    if (!m_chartData || m_chartData->size() == 0 || m_syncCount == 0)
        return -1;
    const int64_t position = static_cast<int64_t>(number) - m_syncFirst;
    if (position < 0 || position >= m_syncCount)
        return -1;
    const int64_t inStore = static_cast<int64_t>(number) - m_chartData->firstId();
    if (inStore < 0 || inStore >= m_chartData->size())
        return -1;
    return static_cast<int32_t>(position);
}

SeriesValue InstrumentData::storedValue(const IdStore<double>& store, CandleId number) const {
    const int32_t position = storedPosition(number);
    if (position < 0)
        return {};
    const double v = store.at(m_base, position);
    return {v, std::isfinite(v)};
}

void InstrumentData::foldValidValues(int32_t line, CandleId first, CandleId last) {
    for (int64_t k = first; k <= last; ++k) {
        const SeriesValue v = value(line, static_cast<CandleId>(k));
        if (v.valid)
            foldRange(v.value);
    }
}

void InstrumentData::resetRange() {
    m_rangeMin = std::numeric_limits<double>::max();
    m_rangeMax = -std::numeric_limits<double>::max();
}

void InstrumentData::foldRange(double value) {
    if (value < m_rangeMin)
        m_rangeMin = value;
    if (value > m_rangeMax)
        m_rangeMax = value;
}

void InstrumentData::updateRange(CandleId, CandleId) {
    resetRange();
}

bool InstrumentData::isLineVisible(int32_t line) const {
    if (line < 0 || static_cast<size_t>(line) >= m_lineVisibility.size())
        return true;
    return m_lineVisibility[static_cast<size_t>(line)];
}

void InstrumentData::setLineVisibility(size_t line, bool visible) {
    if (line < m_lineVisibility.size())
        m_lineVisibility[line] = visible;
}

std::string InstrumentData::currentSettings() const {
    F2::json::JsonValue document = F2::json::jsonFromString(m_settingsText);
    if (document.isObject()) {
        for (const auto& [name, parameter] : m_parameters) {
            F2::json::JsonValue value;
            switch (parameter.kind) {
            case ParameterKind::Text:
                value = F2::json::JsonValue(*static_cast<const std::string*>(parameter.field));
                break;
            case ParameterKind::Bool:
                value =
                    F2::json::JsonValue(static_cast<unsigned>(*static_cast<const uint8_t*>(parameter.field)));
                break;
            case ParameterKind::Signed: {
                int64_t number = 0;
                if (parameter.size == 8)
                    std::memcpy(&number, parameter.field, 8);
                else
                    number = *static_cast<const int32_t*>(parameter.field);
                value = F2::json::JsonValue(static_cast<long long>(number));
                break;
            }
            case ParameterKind::Unsigned: {
                uint64_t number = 0;
                if (parameter.size == 8)
                    std::memcpy(&number, parameter.field, 8);
                else
                    number = *static_cast<const uint32_t*>(parameter.field);
                value = F2::json::JsonValue(static_cast<unsigned long long>(number));
                break;
            }
            case ParameterKind::Double:
                value = F2::json::JsonValue(*static_cast<const double*>(parameter.field));
                break;
            }
            document.set(name, std::move(value));
        }
    }
    return F2::json::jsonToText(document, false);
}

} // namespace vizevod
