#pragma once

#include "app/chart/engine/Candle.h"
#include "app/chart/indicators/IdStore.h"
#include "app/chart/indicators/ScriptInput.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace vizevod {

class ChartData;

enum class ParameterKind : int32_t { Text = 3, Bool = 4, Signed = 5, Unsigned = 6, Double = 7 };

struct SeriesValue {
    double value = std::numeric_limits<double>::quiet_NaN();
    bool valid = false;
};

// Nearly equal within ten machine epsilons of the pair's size, or both within the smallest normal.
inline bool nearlyEqual(double a, double b) {
    const double difference = std::fabs(a - b);
    return difference < std::fabs(a + b) * (std::numeric_limits<double>::epsilon() * 10) ||
           difference < std::numeric_limits<double>::min();
}
inline bool nearlyZero(double a) {
    return nearlyEqual(a, 0.0);
}
// Equal bit for bit, or both not-a-number.
inline bool sameValue(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b) || (std::isnan(a) && std::isnan(b));
}
// Stores value; with compare set, answers whether the slot held something else.
template <class Compare> inline bool writeSlot(double& slot, double value, Compare compare) {
    const bool changed = compare && !sameValue(slot, value);
    slot = value;
    return changed;
}

// The base of every series over one candle store: values per candle asked for by candle number,
// settings from a JSON text, and the incremental work that keeps them equal to a calculation
// over all candles after every change of the store.
//
// How the work is kept small: every per-candle store is keyed by candle id (IdStore), so
// history loaded in front or candles dropped at the ring limit never shift what is stored.
// calculate() turns the store's change into ranges of positions whose candles changed (the
// reported range, candles new at either end, a changed oldest or newest candle) and has the
// series recompute from each range on. A series reports how far a change reaches through its
// windows (backwardReach: later positions, forwardReach: earlier ones); beyond that it keeps
// going only while recomputed values still differ from what is stored, or state it does not
// store (window sums) may still differ, so recursive averages stop as soon as they meet their old
// values bit for bit. A full calculation writes the values alone, in one pass over the store's
// price arrays.
class InstrumentData {
public:
    // The candle ids a full calculation walks as one block (see runPositions).
    static constexpr uint32_t kBlock = 256;

    InstrumentData(ChartData* chartData, const std::string& settings);
    virtual ~InstrumentData();
    InstrumentData(const InstrumentData&) = delete;
    InstrumentData& operator=(const InstrumentData&) = delete;

    // Brings the values up to date after the store reported (first, count) as changed.
    virtual void calculate(int32_t first, int32_t count);
    virtual void notify(ChartData*, int32_t, int32_t) {}
    virtual void updateRange(CandleId first, CandleId last);
    virtual void setSettings(const std::string& settings);
    // Forgets every computed value.
    virtual void clear();
    virtual SeriesValue value(int32_t line, CandleId number) const = 0;
    bool isLineVisible(int32_t line) const;
    virtual uint32_t lineColor(int32_t) const { return 0; }
    virtual float lineWidth(int32_t) const { return 0.0f; }
    virtual int32_t lineOffset(int32_t) const { return 0; }
    virtual int32_t lookback() const { return 0; }
    virtual int32_t lineCount() const { return 1; }
    // 0 own pane, 1 over the price series, 2 the volume series.
    virtual int32_t placement() const { return 0; }
    virtual double heightFraction() const { return 1.0; }
    std::string currentSettings() const;
    virtual void levels(std::vector<double>&) const {}
    // Calculates every candle afresh (nothing while the store is empty or the series hidden).
    void recalculateAll();

    ChartData* chartData() const { return m_chartData; }
    const std::string& settingsText() const { return m_settingsText; }
    const std::string& title() const { return m_title; }
    const std::string& typeName() const { return m_typeName; }
    int32_t typeId() const { return m_typeId; }
    bool hidden() const { return m_hidden; }
    int32_t id() const { return m_id; }
    double rangeMin() const { return m_rangeMin; }
    double rangeMax() const { return m_rangeMax; }
    const std::vector<ScriptInput>& inputs() const { return m_inputs; }
    // For the kernels a series owns.
    void addKernelStores(std::initializer_list<IdStoreBase*> stores) {
        m_stores.insert(m_stores.end(), stores.begin(), stores.end());
        m_capacity = 0;
    }

protected:
    // False (after clear) when the store is empty; false when hidden.
    bool prepare();
    void addStore(IdStoreBase& store) {
        m_stores.push_back(&store);
        m_capacity = 0;
    }
    void setLineVisibility(size_t line, bool visible);
    void resizeLineVisibility(size_t count) { m_lineVisibility.resize(count, false); }
    void resetRange();
    void foldRange(double value);

    // The value a store holds for a candle number, valid when finite.
    SeriesValue storedValue(const IdStore<double>& store, CandleId number) const;
    // Folds the valid values of a line at the candle numbers first to last into the range.
    void foldValidValues(int32_t line, CandleId first, CandleId last);
    // The position of a candle number among the stored values, or -1 when there is none.
    int32_t storedPosition(CandleId number) const;
    // Id bits of position 0, the base for IdStore::at.
    uint32_t base() const { return m_base; }
    int32_t candleCount() const { return m_syncCount; }

    // How many later positions a changed candle can reach through windows.
    virtual int32_t backwardReach() const = 0;
    // How many earlier positions a changed candle can reach.
    virtual int32_t forwardReach() const { return 0; }
    // Recomputes from position from on, at least through dirtyEnd - 1 + backwardReach(); when not
    // full it may stop once a position and the reach before it came out unchanged. Returns the
    // position after the last one recomputed.
    virtual int32_t recompute(int32_t from, int32_t dirtyEnd, bool full) = 0;

    // The loop every series runs: step(position, compare, inner) writes the position and, when
    // compare is std::true_type, answers whether anything stored there changed. A run that is not
    // full stops once positions beyond the reach of the last change came out unchanged, at a
    // position after which settledAfter says no state is left that the stored values do not show.
    // A full run goes block by block of kBlock candle ids; inner is std::true_type for the
    // positions inside a block from backwardReach() on: none is a restart of a window sum (see
    // AveragingKernel) and every window there lies wholly after position 0.
    template <class Step, class Settled>
    [[gnu::flatten]] int32_t runPositions(int32_t from, int32_t dirtyEnd, bool full, Step&& step,
                                          Settled&& settledAfter) {
        const int32_t n = m_syncCount;
        if (full) {
            const int32_t innerFrom = backwardReach();
            int32_t j = from;
            while (j < n) {
                step(j, std::false_type{}, std::false_type{});
                ++j;
                const int32_t blockLeft =
                    static_cast<int32_t>((0u - (m_base + static_cast<uint32_t>(j))) & (kBlock - 1));
                const int32_t blockEnd = std::min(n, j + blockLeft);
                if (j >= innerFrom) {
                    for (; j < blockEnd; ++j)
                        step(j, std::false_type{}, std::true_type{});
                } else {
                    for (; j < blockEnd; ++j)
                        step(j, std::false_type{}, std::false_type{});
                }
            }
            return n;
        }
        const int32_t reach = backwardReach();
        int32_t lastChange = dirtyEnd - 1;
        for (int32_t j = from; j < n; ++j) {
            if (j <= lastChange)
                step(j, std::false_type{}, std::false_type{});
            else if (step(j, std::true_type{}, std::false_type{}))
                lastChange = j;
            else if (j - lastChange > reach && settledAfter(j))
                return j + 1;
        }
        return n;
    }
    template <class Step> int32_t runPositions(int32_t from, int32_t dirtyEnd, bool full, Step&& step) {
        return runPositions(from, dirtyEnd, full, step, [](int32_t) { return true; });
    }

    ChartData* m_chartData;
    std::vector<bool> m_lineVisibility;
    double m_rangeMin = 0.0;
    double m_rangeMax = 0.0;

private:
    struct Parameter {
        ParameterKind kind;
        void* field;
        int32_t size;
    };
    void readBaseSettings(const std::string& settings);

    std::string m_settingsText;
    std::string m_title;
    std::string m_typeName;
    int32_t m_typeId = 33;
    bool m_hidden = false;
    int32_t m_id = 0;
    CandleId m_firstCandleNumber = 0;
    CandleSize m_dataStamp = kNoCandleSize;
    std::vector<ScriptInput> m_inputs;
    std::map<std::string, Parameter> m_parameters;

    std::vector<IdStoreBase*> m_stores;
    bool m_synced = false;
    CandleId m_syncFirst = 0;
    int32_t m_syncCount = 0;
    uint32_t m_base = 0;
    uint32_t m_capacity = 0;
};

} // namespace vizevod
