#pragma once

#include "app/chart/indicators/IdStore.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace vizevod {

class InstrumentData;

struct AveragingOptions {
    // Whether the values are stored (by step()); a series that reads them only while stepping
    // (advance()) needs none. Summing kinds only: EMA and SSMA go on from their stored value.
    bool keepValues = true;
};

// One moving average over a per-position input (a candle price, or a quantity a series derives),
// where not-a-number marks an item without data. Items without data get no value and are left
// out of windows; windows at the start of the data average the items there are; EMA and SSMA
// restart after a gap (EMA from the price, SSMA from the window average).
//
// Only the values are stored. EMA and SSMA go on from the value before (SSMA also counts the
// items of the window before). SMA and WMA run window sums from one position to the next, shifted
// by a reference price for precision, and sum afresh at every position whose candle id is a
// multiple of the restart interval: their state at any position is rebuilt from the inputs since
// the restart before it, so a value depends only on the candles of its window and that interval,
// and a recalculation from any position gives what a full one gives, bit for bit.
class AveragingKernel {
public:
    // The kinds of the settings, and SMAVariance: an SMA that also sums the squared differences
    // of its items from the reference price, for a variance.
    enum Kind : int32_t { SSMA = 0, SMA = 1, WMA = 2, EMA = 3, SMAVariance = 4 };
    // A kind as a type: the steps are compiled for one kind.
    template <int32_t K> using Tag = std::integral_constant<int32_t, K>;
    static constexpr Tag<SSMA> kSSMA{};
    static constexpr Tag<SMA> kSMA{};
    static constexpr Tag<WMA> kWMA{};
    static constexpr Tag<EMA> kEMA{};
    static constexpr Tag<SMAVariance> kSMAVariance{};
    // The shortest restart interval; every interval is a power of two and a multiple of it.
    static constexpr uint32_t kMinInterval = 256;

    void setup(int32_t kind, int32_t period, AveragingOptions options = {}) {
        m_kind = kind;
        m_period = std::max(period, 1);
        m_interval = std::bit_ceil(std::max(kMinInterval, static_cast<uint32_t>(m_period)));
        m_alpha = 2.0 / (m_period + 1.0);
        m_values.setUsed(options.keepValues || !summing());
        m_cached = false;
    }
    // Registers the value store with the series that owns the kernel.
    void attach(InstrumentData& owner);
    int32_t kind() const { return m_kind; }
    int32_t period() const { return m_period; }
    // How far a changed input reaches forward through the window.
    int32_t reach() const { return m_kind == EMA ? 1 : m_period; }

    double value(uint32_t base, int32_t position) const { return m_values.at(base, position); }
    const IdStore<double>& values() const { return m_values; }
    bool isRestart(uint32_t base, int32_t j) const {
        return j == 0 || ((base + static_cast<uint32_t>(j)) & (m_interval - 1)) == 0;
    }
    // Whether the state after position j is all in what the series stores and compares: a run
    // that met unchanged values there may stop (see InstrumentData::runPositions).
    bool settledAfter(uint32_t base, int32_t j) const { return !summing() || isRestart(base, j + 1); }

    // The state a run carries from one position to the next. value is the value of the position
    // last stepped; the window state of the summing kinds: reference price, sum of the items'
    // differences from it (and of their squares), number of items with data, WMA's weighted sum
    // and sum of weights. EMA and SSMA weigh the value before with keep and the item with scale;
    // SMA and WMA scale their sums by it (1 / count, 1 / weights). Both change only with the count.
    struct Cursor {
        double value = std::numeric_limits<double>::quiet_NaN();
        double ref = 0.0;
        double sum = 0.0;
        double squares = 0.0;
        double weighted = 0.0;
        double weights = 0.0;
        double scale = 0.0;
        double keep = 0.0;
        int32_t count = 0;
    };

    // The state after position from - 1, where a run starting at from goes on; in(k) gives the
    // input at position k (not-a-number without data) for the positions before from.
    template <int32_t K, class In> Cursor cursor(Tag<K> kind, uint32_t base, int32_t from, const In& in) {
        Cursor c;
        if constexpr (K == EMA) {
            c.scale = m_alpha;
            c.keep = 1.0 - m_alpha;
        }
        if (from <= 0) {
            m_cached = false;
            return c;
        }
        if constexpr (K == EMA) {
            c.value = m_values.at(base, from - 1);
            return c;
        }
        const uint32_t id = base + static_cast<uint32_t>(from - 1);
        if (m_cached && m_cachedId == id)
            return m_cache;
        if constexpr (K == SSMA) {
            c.value = m_values.at(base, from - 1);
            for (int32_t k = std::max(0, from - m_period); k < from; ++k)
                c.count += present(in, k) ? 1 : 0;
            rescale(kind, c);
        } else {
            const int32_t last = from - 1;
            const int32_t restart = std::max<int32_t>(0, last - static_cast<int32_t>(id & (m_interval - 1)));
            for (int32_t j = restart; j <= last; ++j)
                advance(kind, base, j, c, in, std::false_type{});
        }
        // Ticks of the newest candle start at the same place again and again.
        m_cache = c;
        m_cachedId = id;
        m_cached = true;
        return c;
    }

    // Computes position j from the state of position j - 1 in c, which then holds the state and
    // value of j. Inner (std::true_type) promises that j is no restart and its window lies
    // wholly after position 0 (see InstrumentData::runPositions); it only leaves checks out.
    // The likely branches are the general ones with both items present, written out.
    template <int32_t K, class In, class Inner>
    [[gnu::always_inline]] inline void advance(Tag<K> kind, uint32_t base, int32_t j, Cursor& c, const In& in,
                                               Inner inner) const {
        const double x = in(j);
        const bool has = !std::isnan(x);
        if constexpr (K == EMA) {
            if (has && !std::isnan(c.value)) [[likely]]
                c.value = c.scale * x + c.keep * c.value;
            else
                c.value = has ? x : kNaN;
            return;
        }
        if constexpr (K == SSMA) {
            const bool hadOld = (inner || j >= m_period) && present(in, j - m_period);
            if (has && hadOld && !std::isnan(c.value)) [[likely]] {
                c.value = c.value * c.keep + x * c.scale;
                return;
            }
            c.count += (has ? 1 : 0) - (hadOld ? 1 : 0);
            rescale(kind, c);
            if (has && !std::isnan(c.value))
                c.value = c.value * c.keep + x * c.scale;
            else
                c.value = has ? windowAverage(j, in) : kNaN;
            return;
        }
        const double old = inner || j >= m_period ? in(j - m_period) : kNaN;
        const bool hadOld = !std::isnan(old);
        if (!inner && isRestart(base, j)) {
            restart(kind, j, c, in);
        } else if (has && hadOld) [[likely]] {
            if constexpr (K == WMA) {
                c.weighted += m_period * (x - c.ref) - c.sum;
                if (c.count != m_period) {
                    c.weights += m_period - c.count;
                    rescale(kind, c);
                }
            }
            c.sum += x - old;
            // (x - ref)^2 - (old - ref)^2
            if constexpr (K == SMAVariance)
                c.squares += (x - old) * ((x - c.ref) + (old - c.ref));
            c.value = value(kind, c);
            return;
        } else {
            if constexpr (K == WMA) {
                c.weighted += m_period * (has ? x - c.ref : 0.0) - c.sum;
                c.weights += (has ? m_period : 0) - c.count;
            }
            const double entering = has ? x : c.ref;
            const double leaving = hadOld ? old : c.ref;
            c.sum += entering - leaving;
            if constexpr (K == SMAVariance)
                c.squares += (entering - leaving) * ((entering - c.ref) + (leaving - c.ref));
            c.count += (has ? 1 : 0) - (hadOld ? 1 : 0);
            rescale(kind, c);
        }
        c.value = has ? value(kind, c) : kNaN;
    }

    // advance() and the store of the value (for a kernel that keeps its values); with compare set,
    // answers whether the stored value changed.
    template <int32_t K, class In, class Compare, class Inner>
    [[gnu::always_inline]] inline bool step(Tag<K> kind, uint32_t base, int32_t j, Cursor& c, const In& in,
                                            Compare compare, Inner inner) {
        advance(kind, base, j, c, in, inner);
        double& slot = m_values.at(base, j);
        const bool changed = compare && !(std::bit_cast<uint64_t>(slot) == std::bit_cast<uint64_t>(c.value) ||
                                          (std::isnan(slot) && std::isnan(c.value)));
        slot = c.value;
        return changed;
    }

    // Calls f with the tag of the kernel's kind.
    template <class F> decltype(auto) withKind(F&& f) const {
        switch (m_kind) {
        case SSMA:
            return f(Tag<SSMA>{});
        case WMA:
            return f(Tag<WMA>{});
        case EMA:
            return f(Tag<EMA>{});
        default:
            return f(Tag<SMA>{});
        }
    }

private:
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

    bool summing() const { return m_kind == SMA || m_kind == WMA || m_kind == SMAVariance; }

    // Whether item k has data; an input that can tell without working the item out says so.
    template <class In> static bool present(const In& in, int32_t k) {
        if constexpr (requires { in.present(k); })
            return in.present(k);
        else
            return !std::isnan(in(k));
    }

    template <int32_t K, class In> void restart(Tag<K> kind, int32_t j, Cursor& c, const In& in) const {
        const int32_t lo = std::max(0, j - m_period + 1);
        c = Cursor{};
        for (int32_t k = j; k >= lo; --k) {
            const double item = in(k);
            if (!std::isnan(item)) {
                c.ref = item;
                break;
            }
        }
        for (int32_t k = lo; k <= j; ++k) {
            const double item = in(k);
            if (std::isnan(item))
                continue;
            const double y = item - c.ref;
            c.sum += y;
            c.squares += y * y;
            c.count += 1;
            const double w = static_cast<double>(m_period - (j - k));
            c.weighted += w * y;
            c.weights += w;
        }
        rescale(kind, c);
    }

    template <int32_t K> static double value(Tag<K>, const Cursor& c) {
        return c.ref + (K == WMA ? c.weighted : c.sum) * c.scale;
    }

    template <int32_t K> static void rescale(Tag<K>, Cursor& c) {
        if constexpr (K == SSMA) {
            c.keep = (c.count - 1.0) / c.count;
            c.scale = 1.0 / c.count;
        } else if constexpr (K == WMA) {
            c.scale = 1.0 / c.weights;
        } else {
            c.scale = 1.0 / c.count;
        }
    }

    template <class In> double windowAverage(int32_t j, const In& in) const {
        double sum = 0.0;
        int32_t count = 0;
        for (int32_t k = std::max(0, j - m_period + 1); k <= j; ++k) {
            const double item = in(k);
            if (!std::isnan(item)) {
                sum += item;
                ++count;
            }
        }
        return sum / count;
    }

    int32_t m_kind = SMA;
    int32_t m_period = 1;
    uint32_t m_interval = 256; // a power of two
    double m_alpha = 1.0;
    IdStore<double> m_values;
    // The state after the position the last resumed run started behind (by candle id).
    Cursor m_cache;
    uint32_t m_cachedId = 0;
    bool m_cached = false;
};

} // namespace vizevod
