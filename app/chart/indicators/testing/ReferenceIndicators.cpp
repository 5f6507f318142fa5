#include "app/chart/indicators/testing/ReferenceIndicators.h"

#include "app/chart/engine/ChartData.h"
#include "app/chart/engine/ICandleCustomization.h"
#include "app/chart/indicators/SeriesSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vizevod::testing {

namespace {

using Line = std::vector<double>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kSmallestNormal = 2.2250738585072014e-308;

bool nearlyEqualPlain(double a, double b) {
    return std::fabs(a - b) < std::fabs(a + b) * 2.220446049250313e-16 * 10 ||
           std::fabs(a - b) < kSmallestNormal;
}

enum Kind { SSMA = 0, SMA = 1, WMA = 2, EMA = 3 };

// The averaging formulas: windows over the items with data, no warm-up, EMA and SSMA restarting
// after a gap.
Line average(int kind, int period, const Line& x) {
    const int n = static_cast<int>(x.size());
    const int N = std::max(period, 1);
    Line out(x.size(), kNaN);
    for (int j = 0; j < n; ++j) {
        if (std::isnan(x[j]))
            continue;
        const bool previousValid = j > 0 && !std::isnan(x[j - 1]);
        if (kind == EMA) {
            const double alpha = 2.0 / (N + 1.0);
            out[j] = previousValid ? alpha * x[j] + (1 - alpha) * out[j - 1] : x[j];
            continue;
        }
        double sum = 0;
        double weight = 0;
        for (int i = N - 1; i >= 0; --i) {
            if (i > j || std::isnan(x[j - i]))
                continue;
            const double w = kind == WMA ? N - i : 1;
            sum += w * x[j - i];
            weight += w;
        }
        const double a = sum / weight;
        if (kind == SSMA && previousValid)
            out[j] = ((weight - 1) * out[j - 1] + x[j]) / weight;
        else
            out[j] = a;
    }
    return out;
}

Line prices(const std::vector<ReferenceCandle>& c, const std::string& source) {
    Line out(c.size(), kNaN);
    for (size_t k = 0; k < c.size(); ++k) {
        if (!c[k].has)
            continue;
        out[k] = source == "open"  ? c[k].open
                 : source == "min" ? c[k].low
                 : source == "max" ? c[k].high
                                   : c[k].close;
    }
    return out;
}

Line trueRanges(const std::vector<ReferenceCandle>& c) {
    Line out(c.size(), kNaN);
    for (size_t k = 0; k < c.size(); ++k) {
        if (!c[k].has)
            continue;
        out[k] = c[k].high - c[k].low;
        if (k > 0 && c[k - 1].has) {
            const double pc = c[k - 1].close;
            out[k] = std::max({c[k].high - c[k].low, std::fabs(c[k].high - pc), std::fabs(c[k].low - pc)});
        }
    }
    return out;
}

// Highest max and lowest min of [start, end]; false when the window is empty or has a gap.
bool highLow(const std::vector<ReferenceCandle>& c, long start, long end, double& high, double& low) {
    if (start < 0 || start > end)
        return false;
    high = -1e300;
    low = 1e300;
    for (long k = start; k <= end; ++k) {
        if (!c[k].has)
            return false;
        high = std::max(high, c[k].high);
        low = std::min(low, c[k].low);
    }
    return true;
}

Line offsetNan(Line line, double offset) {
    for (double& v : line)
        v += offset;
    return line;
}

} // namespace

std::vector<ReferenceCandle> referenceCandles(const ChartData& data) {
    const ICandleCustomization& reader = *data.customization();
    std::vector<ReferenceCandle> out(static_cast<size_t>(data.size()));
    for (int32_t k = 0; k < data.size(); ++k) {
        const Candle& candle = data.at(k);
        out[k] = {candle.valid(),     reader.open(candle),  reader.high(candle),
                  reader.low(candle), reader.close(candle), candle.volume};
    }
    return out;
}

std::vector<std::vector<double>> referenceLines(const std::string& settings,
                                                const std::vector<ReferenceCandle>& c) {
    const SeriesSettings s(settings);
    const std::string type = s.getString("type", "");
    const int n = static_cast<int>(c.size());
    const Line closes = prices(c, "close");

    if (type == "SSMA" || type == "SMA" || type == "WMA" || type == "EMA") {
        const int kind = type == "SSMA" ? SSMA : type == "SMA" ? SMA : type == "WMA" ? WMA : EMA;
        return {average(kind, s.getInt("count", 20), prices(c, s.getString("ma_value", "close")))};
    }
    if (type == "Momentum") {
        const int N = std::max(s.getInt("count", 20), 1);
        const Line p = prices(c, s.getString("ma_value", "close"));
        Line out(n, kNaN);
        for (int j = N; j < n; ++j)
            out[j] = p[j] - p[j - N];
        return {out};
    }
    if (type == "ADX") {
        const int P = s.getInt("adx_period", 14);
        const Line atr = average(EMA, P, trueRanges(c));
        Line plus(n), minus(n);
        for (int k = 0; k < n; ++k) {
            double up = 0, down = 0;
            if (k > 0 && c[k].has && c[k - 1].has) {
                up = std::max(c[k].high - c[k - 1].high, 0.0);
                down = std::max(c[k - 1].low - c[k].low, 0.0);
            }
            const bool previousHas = k == 0 ? c[k].has : c[k - 1].has;
            const bool usable = std::isfinite(atr[k]) && previousHas && std::fabs(atr[k]) >= kSmallestNormal;
            plus[k] = usable ? up / atr[k] * 100 : 0;
            minus[k] = usable ? down / atr[k] * 100 : 0;
        }
        const Line plusDI = average(EMA, P, plus);
        const Line minusDI = average(EMA, P, minus);
        Line dx(n);
        for (int k = 0; k < n; ++k) {
            const double sum = plusDI[k] + minusDI[k];
            dx[k] = std::fabs(sum) < kSmallestNormal ? 0 : std::fabs(plusDI[k] - minusDI[k]) / sum * 100;
        }
        return {plusDI, offsetNan(minusDI, 0.5), offsetNan(average(EMA, P, dx), 1.0)};
    }
    if (type == "ATR")
        return {average(SSMA, s.getInt("atr_period", 14), trueRanges(c))};
    if (type == "AwesomeOscillator") {
        Line median(n, kNaN);
        for (int k = 0; k < n; ++k)
            median[k] = c[k].has ? (c[k].low + c[k].high) * 0.5 : kNaN;
        const Line fast = average(SMA, s.getInt("ao_period_fast", 5), median);
        const Line slow = average(SMA, s.getInt("ao_period_slow", 34), median);
        Line out(n);
        for (int k = 0; k < n; ++k)
            out[k] = k == 0 ? fast[0] - slow[0] : ((fast[k - 1] - slow[k - 1]) + (fast[k] - slow[k])) * 0.5;
        return {out};
    }
    if (type == "Alligator") {
        std::vector<Line> lines;
        const char* counts[] = {"count1", "count2", "count3"};
        const char* offsets[] = {"offset1", "offset2", "offset3"};
        const int countDefaults[] = {13, 8, 5};
        const int offsetDefaults[] = {8, 5, 3};
        for (int line = 0; line < 3; ++line) {
            Line v = average(SSMA, s.getInt(counts[line], countDefaults[line]), closes);
            const int offset = s.getInt(offsets[line], offsetDefaults[line]);
            for (int k = 0; k < n && k <= offset; ++k)
                v[k] = kNaN;
            lines.push_back(v);
        }
        return lines;
    }
    if (type == "BB") {
        const int N = s.getInt("count", 20);
        const double coeff = s.getDouble("deviationCoeff", 2.0);
        const Line middle = average(SMA, N, closes);
        Line upper(n, kNaN), lower(n, kNaN);
        for (int i = 0; i < n; ++i) {
            if (!std::isfinite(middle[i]))
                continue;
            double sum = 0, count = 0;
            for (int j = std::max(N, 1) - 1; j >= 0; --j) {
                if (j <= i && c[i - j].has) {
                    sum += (c[i - j].close - middle[i]) * (c[i - j].close - middle[i]);
                    count += 1;
                }
            }
            const double d = (count > 0 ? std::sqrt(sum / count) : 0.0) * coeff;
            upper[i] = middle[i] + d;
            lower[i] = middle[i] - d;
        }
        return {upper, middle, lower};
    }
    if (type == "RSI") {
        const double alpha = 2.0 / (s.getInt("count", 14) + 1.0);
        Line gains(n), losses(n), out(n);
        for (int i = 0; i < n; ++i) {
            double cur = 0, prev = 0;
            if (c[i].has) {
                cur = c[i].close;
                prev = i == 0 || !c[i - 1].has ? cur : c[i - 1].close;
            }
            const double scale = std::max(std::fabs(cur), std::fabs(prev)) * 1e-9;
            double gain = cur > prev ? cur - prev : 0;
            double loss = prev > cur ? prev - cur : 0;
            if (std::fabs(cur - prev) < scale)
                gain = loss = 0;
            if (i > 0) {
                gain = alpha * gain + (1 - alpha) * gains[i - 1];
                loss = alpha * loss + (1 - alpha) * losses[i - 1];
            }
            gains[i] = gain;
            losses[i] = loss;
            out[i] = gain + loss > scale ? 100 * gain / (gain + loss) : 100;
        }
        return {out};
    }
    if (type == "CCI") {
        const int P = s.getInt("cci_period", 14);
        Line tp(n, kNaN);
        for (int k = 0; k < n; ++k)
            tp[k] = c[k].has ? (c[k].high + c[k].low + c[k].close) / 3 : kNaN;
        const Line a = average(SMA, P, tp);
        Line out(n, 0.0);
        for (int i = 0; i < n; ++i) {
            double sum = 0;
            for (int j = std::max(i - P + 1, 0); j <= i; ++j) {
                if (c[j].has && std::isfinite(a[i]))
                    sum += std::fabs(tp[j] - a[i]);
            }
            const double md = sum / P;
            if (!nearlyEqualPlain(md, 0) && c[i].has && std::isfinite(a[i]))
                out[i] = (tp[i] - a[i]) / (md * 0.015);
        }
        return {out};
    }
    if (type == "WilliamsRange") {
        const int P = s.getInt("wir_period", 14);
        Line out(n, kNaN);
        for (int v = 0; v < n; ++v) {
            double high, low;
            if (!c[v].has || !highLow(c, static_cast<long>(v) - P + 1, v, high, low))
                continue;
            if (nearlyEqualPlain(high - low, 0))
                out[v] = v > 0 ? out[v - 1] : 0;
            else
                out[v] = (high - c[v].close) / (high - low) * -100;
        }
        return {out};
    }
    if (type == "Stochastic" || type == "KDJ") {
        const std::string p = type == "KDJ" ? "kdj_" : "sto_";
        const int K = s.getInt((p + "period_dK").c_str(), 13);
        Line raw(n, kNaN);
        for (int o = 0; o < n; ++o) {
            if (!c[o].has)
                continue;
            raw[o] = 0;
            double high, low;
            if (highLow(c, static_cast<long>(o) - K + 1, o, high, low) && !nearlyEqualPlain(high - low, 0))
                raw[o] = (c[o].close - low) / (high - low) * 100;
        }
        const Line k = average(SMA, s.getInt((p + "smooth").c_str(), 3), raw);
        Line slow(n, kNaN);
        for (int i = 0; i < n; ++i)
            slow[i] = c[i].has && std::isfinite(k[i]) ? k[i] : kNaN;
        const Line d = average(SMA, s.getInt((p + "period_dD").c_str(), 3), slow);
        if (type == "Stochastic")
            return {k, d};
        Line j(n);
        for (int i = 0; i < n; ++i)
            j[i] = std::isfinite(k[i]) && std::isfinite(d[i]) ? 3 * k[i] - 2 * d[i] : 0.0;
        return {k, d, j};
    }
    if (type == "MACD") {
        const Line fast = average(EMA, s.getInt("macd_fast_period", 12), closes);
        const Line slow = average(EMA, s.getInt("macd_slow_period", 26), closes);
        Line macd(n);
        for (int r = 0; r < n; ++r)
            macd[r] = std::isnan(fast[r] - slow[r]) ? 0 : fast[r] - slow[r];
        return {macd, average(EMA, s.getInt("macd_sig_period", 9), macd)};
    }
    if (type == "ParabolicSAR") {
        const double step = static_cast<float>(s.getDouble("sar_accel", 0.02));
        const double ceiling = static_cast<float>(s.getDouble("sar_maxaccel", 0.2));
        Line values(n, kNaN);
        double af = step, eh = 2.2250738585072014e-308, el = std::numeric_limits<double>::max(), ph = 0,
               pl = 0;
        for (int k = 0, seen = 0; k < n && seen < 2; ++k) {
            if (!c[k].has)
                continue;
            el = std::min(el, c[k].low);
            eh = std::max(eh, c[k].high);
            pl = c[k].low;
            ph = c[k].high;
            ++seen;
        }
        bool up = !nearlyEqualPlain(el, pl);
        values[0] = up ? el : eh;
        for (int k = 0; k + 1 < n; ++k) {
            if (!c[k].has)
                continue;
            const double hi = c[k].high, lo = c[k].low;
            for (;;) {
                const bool newExtreme = up ? hi > eh : lo < el;
                el = std::min(el, lo);
                eh = std::max(eh, hi);
                if (!std::isfinite(values[k]))
                    values[k] = up ? el : eh;
                const double sar = values[k];
                double next;
                if (up) {
                    if (sar > lo) {
                        el = lo, values[k] = eh, eh = hi, af = step, up = false;
                        continue;
                    }
                    next = std::min(sar + af * (eh - sar), std::min(lo, pl));
                } else {
                    if (sar < hi) {
                        eh = hi, values[k] = el, el = lo, af = step, up = true;
                        continue;
                    }
                    next = std::max(sar - af * (sar - el), std::max(hi, ph));
                }
                values[k + 1] = next;
                if (newExtreme)
                    af = std::min(af + step, ceiling);
                pl = lo, ph = hi;
                break;
            }
        }
        return {values};
    }
    if (type == "Fractal") {
        const int half = std::max(s.getInt("frac_period", 5) / 2, 0);
        Line out(n, -1.0);
        for (int i = half; i < n - half; ++i) {
            bool up = c[i].has, down = c[i].has;
            for (int k = i - half; k <= i + half; ++k) {
                if (k == i)
                    continue;
                up = up && c[k].has && c[i].high > c[k].high;
                down = down && c[k].has && c[i].low < c[k].low;
            }
            out[i] = up && down ? 2 : up ? 1 : down ? 0 : -1;
        }
        return {out};
    }
    if (type == "Volume") {
        Line out(n, kNaN);
        for (int k = 0; k < n; ++k)
            out[k] = c[k].has ? c[k].volume : kNaN;
        return {out};
    }
    if (type == "DPO") {
        const Line a = average(SMA, s.getInt("dpo_period", 14) / 2 + 1, closes);
        Line out(n, kNaN);
        for (int p = 0; p < n; ++p)
            out[p] = closes[p] - a[p];
        return {out};
    }
    if (type == "BelkhayateTiming") {
        const int P = s.getInt("bt_timing_period", 34);
        const Line high = average(SMA, P, prices(c, "max"));
        const Line low = average(SMA, P, prices(c, "min"));
        Line o(n, kNaN), h(n, kNaN), l(n, kNaN), cl(n, kNaN);
        for (int p = 0; p < n; ++p) {
            const double band = high[p] - low[p];
            if (!c[p].has || !std::isfinite(band) || nearlyEqualPlain(band, 0))
                continue;
            const double middle = (high[p] + low[p]) * 0.5;
            o[p] = (c[p].open - middle) / band;
            h[p] = (c[p].high - middle) / band;
            l[p] = (c[p].low - middle) / band;
            cl[p] = (c[p].close - middle) / band;
        }
        return {cl, o, l, h};
    }
    if (type == "Ichimoku") {
        auto midpoints = [&](int P) {
            Line out(n, kNaN);
            for (int t = 0; t < n; ++t) {
                double low = 1e10, high = -1e10;
                bool any = false;
                for (int k = std::max(t - P + 1, 0); k <= t; ++k) {
                    if (!c[k].has)
                        continue;
                    any = true;
                    low = std::min(low, c[k].low);
                    high = std::max(high, c[k].high);
                }
                if (!any)
                    continue;
                if (nearlyEqualPlain(low, high))
                    low *= 0.95, high *= 1.05;
                out[t] = (high + low) / 2;
            }
            return out;
        };
        const Line tenkan = midpoints(s.getInt("ichimoku_tenkanSen_period", 9));
        const Line kijun = midpoints(s.getInt("ichimoku_kijunSen_period", 26));
        Line spanA(n);
        for (int t = 0; t < n; ++t)
            spanA[t] = (tenkan[t] + kijun[t]) / 2;
        return {tenkan, kijun, spanA, midpoints(s.getInt("ichimoku_senkouSpanB_period", 52)), closes};
    }
    return {};
}

} // namespace vizevod::testing
