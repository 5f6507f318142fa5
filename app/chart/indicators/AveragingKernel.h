#pragma once

#include "app/chart/indicators/IdStore.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vizevod {

class InstrumentData;

// One moving average over a per-position input (a candle price, or a quantity a series derives),
// where not-a-number marks an item without data. Items without data get no value and are left
// out of windows; windows at the start of the data average the items there are; EMA and SSMA
// restart after a gap (EMA from the price, SSMA from the window average).
//
// Window sums run from one position to the next, shifted by a reference price for precision, and
// are summed afresh at every position whose candle id is a multiple of the restart interval. A
// value therefore depends only on the candles of its window and the interval before it, which is
// what lets a series stop recomputing once it meets unchanged state (see InstrumentData).
class AveragingKernel {
public:
    enum Kind : int32_t { SSMA = 0, SMA = 1, WMA = 2, EMA = 3 };

    void setup(int32_t kind, int32_t period) {
        m_kind = kind;
        m_period = std::max(period, 1);
        m_interval = std::bit_ceil(static_cast<uint32_t>(std::max(256, m_period)));
        const bool sums = m_kind != EMA;
        m_refs.setUsed(sums);
        m_sums.setUsed(sums);
        m_counts.setUsed(sums);
        m_weighted.setUsed(m_kind == WMA);
        m_weights.setUsed(m_kind == WMA);
    }
    // Registers the stores with the series that owns the kernel.
    void attach(InstrumentData& owner);
    int32_t kind() const { return m_kind; }
    int32_t period() const { return m_period; }
    // How far a changed input reaches forward through the window.
    int32_t reach() const { return m_kind == EMA ? 1 : m_period; }

    double value(uint32_t base, int32_t position) const { return m_values.at(base, position); }
    const IdStore<double>& values() const { return m_values; }
    double valueById(CandleId id) const { return m_values.byId(id); }
    // The window state of the summing kinds at a position: reference price, sum of the items'
    // differences from it, number of items with data.
    double reference(uint32_t base, int32_t position) const { return m_refs.at(base, position); }
    double sum(uint32_t base, int32_t position) const { return m_sums.at(base, position); }
    double count(uint32_t base, int32_t position) const { return m_counts.at(base, position); }
    bool isRestart(uint32_t base, int32_t j) const {
        return j == 0 || ((base + static_cast<uint32_t>(j)) & (m_interval - 1)) == 0;
    }

    // The state a run carries from one position to the next, in registers rather than through
    // the stores.
    struct Cursor {
        double value = std::numeric_limits<double>::quiet_NaN();
        double ref = 0.0;
        double sum = 0.0;
        double count = 0.0;
        double weighted = 0.0;
        double weights = 0.0;
    };
    // The state stored at position from - 1, where a run starting at from goes on.
    Cursor cursor(uint32_t base, int32_t from) const {
        Cursor c;
        if (from <= 0)
            return c;
        c.value = m_values.at(base, from - 1);
        if (m_kind != EMA) {
            c.ref = m_refs.at(base, from - 1);
            c.sum = m_sums.at(base, from - 1);
            c.count = m_counts.at(base, from - 1);
        }
        if (m_kind == WMA) {
            c.weighted = m_weighted.at(base, from - 1);
            c.weights = m_weights.at(base, from - 1);
        }
        return c;
    }

    // Computes position j from the state of position j - 1 in c, which it then holds the state of
    // j; in(k) gives the input at position k (not-a-number without data). With compare set,
    // answers whether the stored state at j changed.
    template <class In>
    [[gnu::always_inline]] inline bool step(uint32_t base, int32_t j, Cursor& c, const In& in, bool compare) {
        const double x = in(j);
        const bool has = !std::isnan(x);
        // A value exists exactly where the item has data.
        const bool previousHas = j > 0 && !std::isnan(c.value);
        if (m_kind == EMA) {
            double v = kNaN;
            if (has) {
                const double alpha = 2.0 / (m_period + 1.0);
                v = previousHas ? alpha * x + (1.0 - alpha) * c.value : x;
            }
            c.value = v;
            return store(m_values.at(base, j), v, compare);
        }

        if (isRestart(base, j)) {
            const int64_t lo = std::max<int64_t>(0, static_cast<int64_t>(j) - m_period + 1);
            c.ref = 0.0;
            for (int64_t k = j; k >= lo; --k) {
                const double item = in(static_cast<int32_t>(k));
                if (!std::isnan(item)) {
                    c.ref = item;
                    break;
                }
            }
            c.sum = c.count = c.weighted = c.weights = 0.0;
            for (int64_t k = lo; k <= j; ++k) {
                const double item = in(static_cast<int32_t>(k));
                if (std::isnan(item))
                    continue;
                const double y = item - c.ref;
                c.sum += y;
                c.count += 1.0;
                if (m_kind == WMA) {
                    const double w = static_cast<double>(m_period - (j - k));
                    c.weighted += w * y;
                    c.weights += w;
                }
            }
        } else {
            const double entering = has ? x - c.ref : 0.0;
            double leaving = 0.0;
            double left = 0.0;
            if (j >= m_period) {
                const double old = in(j - m_period);
                if (!std::isnan(old)) {
                    leaving = old - c.ref;
                    left = 1.0;
                }
            }
            if (m_kind == WMA) {
                c.weighted = c.weighted + m_period * entering - c.sum;
                c.weights = c.weights + (has ? m_period : 0) - c.count;
            }
            c.sum = c.sum + entering - leaving;
            c.count = c.count + (has ? 1.0 : 0.0) - left;
        }

        double v = kNaN;
        if (has) {
            switch (m_kind) {
            case WMA:
                v = c.ref + c.weighted / c.weights;
                break;
            case SSMA:
                v = previousHas ? ((c.count - 1.0) * c.value + x) / c.count : c.ref + c.sum / c.count;
                break;
            default:
                v = c.ref + c.sum / c.count;
                break;
            }
        }
        c.value = v;
        bool changed = store(m_refs.at(base, j), c.ref, compare);
        changed |= store(m_sums.at(base, j), c.sum, compare);
        changed |= store(m_counts.at(base, j), c.count, compare);
        if (m_kind == WMA) {
            changed |= store(m_weighted.at(base, j), c.weighted, compare);
            changed |= store(m_weights.at(base, j), c.weights, compare);
        }
        changed |= store(m_values.at(base, j), v, compare);
        return changed;
    }

private:
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    static bool store(double& slot, double value, bool compare) {
        const bool changed = compare && !(std::bit_cast<uint64_t>(slot) == std::bit_cast<uint64_t>(value) ||
                                          (std::isnan(slot) && std::isnan(value)));
        slot = value;
        return changed;
    }

    int32_t m_kind = SMA;
    int32_t m_period = 1;
    uint32_t m_interval = 256; // a power of two
    IdStore<double> m_values;
    IdStore<double> m_refs;
    IdStore<double> m_sums;
    IdStore<double> m_counts;
    IdStore<double> m_weighted;
    IdStore<double> m_weights;
};

} // namespace vizevod
