#include "app/chart/engine/ChartData.h"

#include "app/chart/engine/ChartDataListener.h"
#include "app/chart/engine/HeikinAshiCalculator.h"
#include "app/chart/engine/ICandleCustomization.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace vizevod {

namespace {

void cpuPause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

Candle placeholder(CandleId id) {
    Candle candle;
    candle.id = id;
    return candle;
}

} // namespace

ChartData::ChartData(ChartDataListener* listener, int64_t tickerId, CandleSize size)
    : ChartData(tickerId, size) {
    if (listener) {
        m_listeners.push_back(listener);
        listener->onAttached(*this);
    }
}

ChartData::ChartData(int64_t tickerId, CandleSize size)
    : m_customization(&ICandleCustomization::getDefault())
    , m_ring(new Candle[kCapacity])
    , m_tickerId(tickerId)
    , m_candleSize(size) {}

ChartData::~ChartData() {
    for (size_t i = 0; i < m_listeners.size(); ++i)
        m_listeners[i]->onDetached(*this);
}

void ChartData::lock() const {
    while (m_lock.exchange(1, std::memory_order_acquire) != 0)
        cpuPause();
}

void ChartData::unlock() const {
    m_lock.store(0, std::memory_order_release);
}

void ChartData::notifyChanged(int32_t from, int32_t count) {
    // By index: a listener may remove itself while it is being told.
    for (size_t i = 0; i < m_listeners.size(); ++i)
        m_listeners[i]->onChanged(*this, from, count);
}

ChartData::Range ChartData::addCandle(const Candle& candle) {
    if (m_batch.active) {
        // The batch owner already holds the lock; waiting for it here would never end.
        return mergeCandle(candle);
    }
    lock();
    Range result = mergeCandle(candle);
    unlock();
    if (result.second != 0)
        notifyChanged(result.first, result.second);
    return result;
}

void ChartData::put(int32_t ringIndex, const Candle& candle) {
    m_ring[static_cast<size_t>(ringIndex)] = candle;
    refreshColumns(ringIndex);
}

void ChartData::setHeikinAshiOpen(int32_t position, double haOpen) {
    const int32_t index = ringIndexOf(position);
    m_ring[static_cast<size_t>(index)].haOpen = haOpen;
    refreshColumns(index);
}

void ChartData::refreshColumns(int32_t ringIndex) {
    if (!m_columns)
        return;
    const Candle& c = m_ring[static_cast<size_t>(ringIndex)];
    double shown[ColumnCount];
    if (!c.valid()) {
        std::fill(shown, shown + ColumnCount, std::numeric_limits<double>::quiet_NaN());
    } else if (heikinAshi()) {
        shown[OpenColumn] = HeikinAshiPrices::open(c);
        shown[CloseColumn] = HeikinAshiPrices::close(c);
        shown[LowColumn] = HeikinAshiPrices::low(c);
        shown[HighColumn] = HeikinAshiPrices::high(c);
    } else {
        shown[OpenColumn] = DefaultPrices::open(c);
        shown[CloseColumn] = DefaultPrices::close(c);
        shown[LowColumn] = DefaultPrices::low(c);
        shown[HighColumn] = DefaultPrices::high(c);
    }
    const size_t index = static_cast<size_t>(ringIndex);
    for (size_t column = 0; column < ColumnCount; ++column) {
        double* values = m_columns.get() + column * 2 * kCapacity;
        values[index] = values[index + kCapacity] = shown[column];
    }
    m_validColumn[index] = m_validColumn[index + kCapacity] = c.valid() ? 1 : 0;
}

void ChartData::refreshAllColumns() {
    for (int32_t position = 0; position < m_count; ++position)
        refreshColumns(ringIndexOf(position));
}

CandleColumns ChartData::columns() {
    if (!m_columns) {
        m_columns =
            std::make_unique_for_overwrite<double[]>(ColumnCount * 2 * static_cast<size_t>(kCapacity));
        m_validColumn = std::make_unique_for_overwrite<uint8_t[]>(2 * static_cast<size_t>(kCapacity));
        refreshAllColumns();
    }
    const double* shown = m_columns.get() + m_head;
    CandleColumns result;
    result.open = shown + OpenColumn * 2 * kCapacity;
    result.close = shown + CloseColumn * 2 * kCapacity;
    result.low = shown + LowColumn * 2 * kCapacity;
    result.high = shown + HighColumn * 2 * kCapacity;
    result.valid = m_validColumn.get() + m_head;
    return result;
}

void ChartData::pushFront(const Candle& candle) {
    m_head = m_head == 0 ? kCapacity - 1 : m_head - 1;
    put(m_head, candle);
    if (m_count < kCapacity)
        ++m_count; // a full ring lost its newest entry to the slot just taken
}

void ChartData::pushBack(const Candle& candle) {
    if (m_count == kCapacity) {
        put(m_head, candle);
        m_head = m_head + 1 == kCapacity ? 0 : m_head + 1;
        return;
    }
    put(ringIndexOf(m_count), candle);
    ++m_count;
}

void ChartData::resetTo(const Candle& candle) {
    m_head = 0;
    m_count = 0;
    pushBack(candle);
}

void ChartData::noteBatch(CandleId firstChanged, CandleId lastChanged) {
    if (!m_batch.active)
        return;
    if (!m_batch.any) {
        m_batch.any = true;
        m_batch.firstId = firstChanged;
        m_batch.lastId = lastChanged;
        return;
    }
    m_batch.firstId = std::min(m_batch.firstId, firstChanged);
    m_batch.lastId = std::max(m_batch.lastId, lastChanged);
}

ChartData::Range ChartData::mergeCandle(const Candle& c) {
    if (c.id == kNoCandleId || !c.valid())
        return {0, 0};
    if (m_count == 0) {
        resetTo(c);
        noteBatch(c.id, c.id);
        return {0, 1};
    }
    const int64_t firstId = this->firstId();
    const int64_t lastId = this->lastId();
    if (firstId - c.id > kCapacity || c.id - lastId > kCapacity) {
        resetTo(c);
        // Everything the batch saw before is gone; the whole content is new.
        m_batch.any = false;
        noteBatch(c.id, c.id);
        return {0, 1};
    }
    if (c.id < firstId) {
        for (int64_t id = firstId - 1; id > c.id; --id)
            pushFront(placeholder(static_cast<CandleId>(id)));
        pushFront(c);
        while (m_count > 0 && !at(m_count - 1).valid())
            --m_count;
        noteBatch(c.id, static_cast<CandleId>(firstId - 1));
        return {0, static_cast<int32_t>(std::min<int64_t>(firstId - c.id, m_count))};
    }
    if (c.id > lastId) {
        const int64_t n = c.id - lastId;
        const int64_t m = m_count;
        for (int64_t id = lastId + 1; id < c.id; ++id)
            pushBack(placeholder(static_cast<CandleId>(id)));
        pushBack(c);
        int64_t start = m;
        if (m + n > kCapacity - 1)
            start = n > kCapacity ? 0 : kCapacity - n;
        int32_t dropped = 0;
        while (m_count > 0 && !at(0).valid()) {
            m_head = m_head + 1 == kCapacity ? 0 : m_head + 1;
            --m_count;
            ++dropped;
        }
        start = std::max<int64_t>(0, start - dropped);
        noteBatch(static_cast<CandleId>(lastId + 1), c.id);
        return {static_cast<int32_t>(start), static_cast<int32_t>(std::min<int64_t>(n, m_count - start))};
    }
    const int32_t position = static_cast<int32_t>(c.id - firstId);
    put(ringIndexOf(position), c);
    noteBatch(c.id, c.id);
    return {position, 1};
}

void ChartData::beginBatch() {
    lock();
    m_batch = Batch{};
    m_batch.active = true;
}

void ChartData::endBatch() {
    const Batch batch = m_batch;
    m_batch = Batch{};
    unlock();
    if (!batch.any || m_count == 0)
        return;
    const int64_t firstId = this->firstId();
    const int64_t from = std::max<int64_t>(0, batch.firstId - firstId);
    const int64_t to = std::min<int64_t>(m_count, static_cast<int64_t>(batch.lastId) - firstId + 1);
    if (to > from)
        notifyChanged(static_cast<int32_t>(from), static_cast<int32_t>(to - from));
}

void ChartData::clear() {
    m_head = 0;
    m_count = 0;
    for (size_t i = 0; i < m_listeners.size(); ++i)
        m_listeners[i]->onCleared(*this);
}

void ChartData::invalidate(CandleId id) {
    lock();
    if (m_count == 0 || id < firstId() || id > lastId()) {
        unlock();
        return;
    }
    const int32_t position = id - firstId();
    entry(position).sizeAndValid &= ~kCandleValidBit;
    refreshColumns(ringIndexOf(position));
    int32_t changedFrom = position;
    int32_t changedCount = 1;
    if (position == 0) {
        while (m_count > 0 && !at(0).valid()) {
            m_head = m_head + 1 == kCapacity ? 0 : m_head + 1;
            --m_count;
        }
        changedFrom = 0;
        changedCount = 0;
    } else if (position == m_count - 1) {
        while (m_count > 0 && !at(m_count - 1).valid())
            --m_count;
        changedFrom = m_count;
        changedCount = 0;
    }
    unlock();
    // Not in the store's original contract: without it every listener would keep what it
    // worked out from the candle that is gone.
    notifyChanged(changedFrom, changedCount);
}

bool ChartData::empty() const {
    lock();
    const bool result = m_count == 0;
    unlock();
    return result;
}

CandleIterator ChartData::iteratorAt(int32_t position, bool found) const {
    if (position < 0 || position >= m_count)
        return CandleIterator(this, -1, false);
    return CandleIterator(this, ringIndexOf(position), found);
}

CandleIterator ChartData::begin() const {
    lock();
    CandleIterator result = iteratorAt(0, false);
    unlock();
    return result;
}

CandleIterator ChartData::first() const {
    lock();
    CandleIterator result = iteratorAt(0, m_count != 0);
    unlock();
    return result;
}

CandleIterator ChartData::last() const {
    lock();
    CandleIterator result = iteratorAt(m_count - 1, m_count != 0);
    unlock();
    return result;
}

CandleIterator ChartData::findById(CandleId id) const {
    lock();
    CandleIterator result = end();
    if (m_count != 0) {
        const int64_t offset = static_cast<int64_t>(id) - firstId();
        if (offset < 0)
            result = iteratorAt(0, false);
        else if (offset < m_count)
            result = iteratorAt(static_cast<int32_t>(offset), at(static_cast<int32_t>(offset)).valid());
    }
    unlock();
    return result;
}

Candle ChartData::customizedCandle(CandleId id) const {
    const CandleIterator it = findById(id);
    if (!it.found())
        return emptyCandle();
    Candle result = it.candle();
    result.min = m_customization->low(it.candle());
    result.max = m_customization->high(it.candle());
    result.open = m_customization->open(it.candle());
    result.close = m_customization->close(it.candle());
    return result;
}

int32_t ChartData::firstEndingAtOrAfter(VozClock t, bool nearestRule) const {
    for (int32_t k = 0; k < m_count; ++k) {
        const Candle& c = at(k);
        if (!c.valid() || c.end() < t)
            continue;
        if (nearestRule && (c.end() == c.from || std::llabs(c.from) < kNanosPerSecond))
            continue;
        return k;
    }
    return -1;
}

CandleIterator ChartData::findByTime(VozClock t) const {
    const int32_t k = firstEndingAtOrAfter(t, false);
    if (k < 0)
        return end();
    const Candle& c = at(k);
    return iteratorAt(k, c.from <= t && t <= c.end());
}

CandleIterator ChartData::findPreviousByTime(VozClock t) const {
    const int32_t k = firstEndingAtOrAfter(t, false);
    if (k < 0)
        return end();
    const Candle& c = at(k);
    if (k > 0 && c.from <= t && t <= c.end()) {
        const Candle& previous = at(k - 1);
        return iteratorAt(k - 1, previous.valid() && t >= previous.end());
    }
    return iteratorAt(k, false);
}

CandleIterator ChartData::findNearest(VozClock t) const {
    const int32_t b = firstEndingAtOrAfter(t, true);
    auto contains = [&](int32_t k) { return at(k).from <= t && t <= at(k).end(); };
    if (b >= 0 && contains(b))
        return iteratorAt(b, true);
    int32_t e = -1;
    for (int32_t k = m_count - 1; k >= 0; --k) {
        const Candle& c = at(k);
        if (c.valid() && c.from <= t && c.end() != c.from && std::llabs(c.from) >= kNanosPerSecond) {
            e = k;
            break;
        }
    }
    int32_t result = b;
    if (e >= 0 && b < 0)
        result = e;
    else if (e >= 0 && b >= 0)
        result = t - at(e).from < at(b).end() - t ? e : b;
    if (result < 0)
        return end();
    return iteratorAt(result, contains(result));
}

bool ChartData::hasCoverage(CandleId fromId, CandleId toId, float percent) const {
    if (m_count == 0)
        return false;
    const int32_t from = findById(fromId).position();
    const int32_t to = findById(toId).position();
    int64_t valid = 0;
    for (int32_t k = from; k < to; ++k)
        valid += at(k).valid() ? 1 : 0;
    const double needed = std::round((static_cast<double>(toId) - fromId) * percent * 0.01);
    return static_cast<double>(valid) >= needed;
}

bool ChartData::heikinAshi() const {
    return m_customization == &ICandleCustomization::getHeikinAshi();
}

bool ChartData::setHeikinAshi(bool on) {
    if (heikinAshi() == on)
        return false;
    HeikinAshiCalculator* calculator = &HeikinAshiCalculator::instance();
    if (on) {
        m_customization = &ICandleCustomization::getHeikinAshi();
        if (m_listeners.empty() || m_listeners.front() != calculator)
            m_listeners.insert(m_listeners.begin(), calculator);
    } else {
        m_customization = &ICandleCustomization::getDefault();
        std::erase(m_listeners, static_cast<ChartDataListener*>(calculator));
    }
    if (m_columns)
        refreshAllColumns();
    if (m_count != 0)
        notifyChanged(0, m_count);
    return true;
}

void ChartData::addListener(ChartDataListener* listener) {
    m_listeners.push_back(listener);
    listener->onAttached(*this);
}

void ChartData::removeListener(ChartDataListener* listener) {
    std::erase(m_listeners, listener);
}

} // namespace vizevod
