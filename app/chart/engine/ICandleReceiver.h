#pragma once

#include "app/chart/engine/Candle.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vizevod {

// Element i is the oldest candle the source can deliver for size index i (0-18); an element
// without the valid bit means the source has no history of that size.
using FirstCandles = std::array<Candle, 19>;

// A consumer of candles; passes itself with every call it makes on a provider. Main thread only;
// a provider may call back from inside subscribe or a request.
class ICandleReceiver {
public:
    virtual ~ICandleReceiver() = default;
    virtual void setFirstCandles(const FirstCandles& candles) = 0;
    // The newest candle of a subscribed size and the server time of the update.
    virtual void onCandle(const Candle& candle, VozClock at, CandleSize size) = 0;
    // History in ascending id order; request id as the provider returned it, or 0.
    virtual void onCandles(int32_t requestId, const std::vector<Candle>& candles, CandleSize size,
                           bool flag) = 0;
    virtual void requestFailed(int32_t requestId, CandleSize size, bool flag) = 0;
};

} // namespace vizevod
