#pragma once

#include "services/model/ExchangeOrderbookData.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace F2 {

using ExchangeInstrumentTable = std::map<std::string, std::shared_ptr<ExchangeInstrumentData>>;
using ExchangeInstrumentHashTable = std::unordered_map<std::string, std::shared_ptr<ExchangeInstrumentData>>;

// The record takes the order book when it holds none or the offered one is strictly newer; true when it
// holds the offered one afterwards. A null offer changes nothing.
bool offerOrderbook(ExchangeInstrumentData& instrument,
                    std::shared_ptr<const ExchangeOrderbookData> orderbook);

// Puts every record of the old table into the new one in place of the new record of its name, carrying
// the newer of the two order books, so that holders of the old records see the new list's books. Names
// only the new list has keep their new records; names only the old table has stay.
ExchangeInstrumentHashTable& mergeInstrumentTables(ExchangeInstrumentHashTable& fresh,
                                                   const ExchangeInstrumentTable& old);

} // namespace F2
