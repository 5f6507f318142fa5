#include "services/query/ExchangeInstrumentMerge.h"

#include <utility>

namespace F2 {

bool offerOrderbook(ExchangeInstrumentData& instrument,
                    std::shared_ptr<const ExchangeOrderbookData> orderbook) {
    if (!orderbook)
        return false;
    if (instrument.orderbook && orderbook->updatedAt <= instrument.orderbook->updatedAt)
        return false;
    instrument.orderbook = std::move(orderbook);
    return true;
}

ExchangeInstrumentHashTable& mergeInstrumentTables(ExchangeInstrumentHashTable& fresh,
                                                   const ExchangeInstrumentTable& old) {
    for (const auto& [name, record] : old) {
        std::shared_ptr<ExchangeInstrumentData>& slot = fresh[name];
        if (slot && record)
            offerOrderbook(*record, slot->orderbook);
        // A null old record would drop the new one; the new record stays then.
        if (record)
            slot = record;
    }
    return fresh;
}

} // namespace F2
