#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vizevod {

// Whether the items with data (not not-a-number) in the window of `period` positions ending at a
// position are all equal, followed from one position to the next: the window is even when the
// last item that differs from the item with data after it lies before the window. Window sums
// leave rounding in an even window that a series must not divide by.
class EvenWindow {
public:
    // The state before position from, read from items[from - period, from); only a difference
    // inside a window that reaches from matters.
    EvenWindow(const double* items, int32_t from, int32_t period)
        : m_period(period)
        , m_last(from - period - 1)
        , m_break(from - period - 1) {
        const int32_t lo = std::max(0, from - period);
        int32_t k = from - 1;
        while (k >= lo && std::isnan(items[k]))
            --k;
        if (k < lo)
            return;
        m_last = k;
        m_lastItem = items[k];
        for (int32_t p = k - 1; p >= lo; --p) {
            if (!std::isnan(items[p]) && items[p] != m_lastItem) {
                m_break = p;
                break;
            }
        }
    }

    bool advance(int32_t j, double item) {
        if (!std::isnan(item)) {
            if (item != m_lastItem)
                m_break = m_last;
            m_last = j;
            m_lastItem = item;
        }
        return m_break < j - m_period + 1;
    }

private:
    int32_t m_period;
    int32_t m_last;
    int32_t m_break;
    double m_lastItem = std::numeric_limits<double>::quiet_NaN();
};

} // namespace vizevod
