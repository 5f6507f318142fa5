#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace F2 {

// One side's best offer of an exchange order book; -1 where the platform gave none.
struct ExchangeOrderbookSide {
    double price = -1;
    double count = -1;
};

// The order book of one exchange instrument. `updatedAt` is its version: a later book has a greater one.
struct ExchangeOrderbookData {
    std::string orderbookId;
    std::int32_t activeId = 0;
    std::string instrumentId;
    std::int64_t updatedAt = 0;
    ExchangeOrderbookSide bestAsk;
    ExchangeOrderbookSide bestBid;
};

// An exchange instrument as the exchange-instruments service keeps it by name. Holders keep the record
// across list updates, so a newer order book is put into it rather than into a new record.
struct ExchangeInstrumentData {
    std::string name;
    std::shared_ptr<const ExchangeOrderbookData> orderbook;
};

} // namespace F2
