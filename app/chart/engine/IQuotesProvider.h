#pragma once

#include "app/chart/engine/Candle.h"

#include <cstdint>

namespace vizevod {

class ICandleReceiver;

// A source of candles. Answers arrive later through the receiver, on the main thread.
class IQuotesProvider {
public:
    virtual ~IQuotesProvider() = default;
    // count candles of the size, the first being the one that contains from; the request id, or 0.
    virtual int32_t requestCandlesFrom(VozClock from, int32_t count, CandleSize size,
                                       ICandleReceiver* receiver) = 0;
    // count candles ending with the one that contains to; the request id, or 0.
    virtual int32_t requestCandlesTo(int32_t count, VozClock to, CandleSize size,
                                     ICandleReceiver* receiver) = 0;
    // Every candle whose id lies in [firstId, lastId].
    virtual void requestCandlesByIds(CandleId firstId, CandleId lastId, CandleSize size,
                                     ICandleReceiver* receiver) = 0;
    virtual bool hasPendingRequests(ICandleReceiver* receiver) = 0;
    virtual void subscribe(ICandleReceiver* receiver, CandleSize size) = 0;
    virtual void unsubscribe(ICandleReceiver* receiver, CandleSize size) = 0;
    // After it returns the provider calls the receiver no more.
    virtual void unsubscribeAll(ICandleReceiver* receiver) = 0;
};

} // namespace vizevod
