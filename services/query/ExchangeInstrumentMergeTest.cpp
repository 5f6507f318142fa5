#include "services/query/ExchangeInstrumentMerge.h"

#include <gtest/gtest.h>

namespace F2 {

namespace {

std::shared_ptr<const ExchangeOrderbookData> book(std::int64_t version) {
    auto record = std::make_shared<ExchangeOrderbookData>();
    record->updatedAt = version;
    return record;
}

std::shared_ptr<ExchangeInstrumentData> instrument(const std::string& name,
                                                   std::shared_ptr<const ExchangeOrderbookData> orderbook) {
    return std::make_shared<ExchangeInstrumentData>(ExchangeInstrumentData{name, std::move(orderbook)});
}

TEST(ExchangeInstrumentMergeTest, OnlyAStrictlyNewerOrderbookReplacesTheHeldOne) {
    ExchangeInstrumentData record{"EURUSD", nullptr};
    EXPECT_FALSE(offerOrderbook(record, nullptr));
    const auto seven = book(7);
    EXPECT_TRUE(offerOrderbook(record, seven));
    EXPECT_FALSE(offerOrderbook(record, book(7)));
    EXPECT_EQ(record.orderbook, seven) << "equal versions keep the held book";
    EXPECT_FALSE(offerOrderbook(record, book(-3)));
    EXPECT_TRUE(offerOrderbook(record, book(8)));
    EXPECT_EQ(record.orderbook->updatedAt, 8);
}

TEST(ExchangeInstrumentMergeTest, TheOldRecordsStayAndCarryTheNewerBooks) {
    const auto ownSeven = book(7);
    const auto held = instrument("same-version", ownSeven);
    const auto bare = instrument("bare", nullptr);
    const ExchangeInstrumentTable old{{"same-version", held},
                                      {"bare", bare},
                                      {"newer", instrument("newer", book(1))},
                                      {"old-only", instrument("old-only", book(2))},
                                      {"lost", nullptr}};
    const auto fromList = instrument("list-only", book(1));
    const auto lostNew = instrument("lost", book(4));
    ExchangeInstrumentHashTable fresh{{"same-version", instrument("same-version", book(7))},
                                      {"bare", instrument("bare", book(3))},
                                      {"newer", instrument("newer", book(9))},
                                      {"list-only", fromList},
                                      {"lost", lostNew}};
    mergeInstrumentTables(fresh, old);

    EXPECT_EQ(fresh.size(), 6u);
    EXPECT_EQ(fresh.at("same-version"), held);
    EXPECT_EQ(held->orderbook, ownSeven);
    EXPECT_EQ(fresh.at("bare"), bare);
    EXPECT_EQ(bare->orderbook->updatedAt, 3) << "seen by the holder of the old record";
    EXPECT_EQ(fresh.at("newer"), old.at("newer"));
    EXPECT_EQ(fresh.at("newer")->orderbook->updatedAt, 9);
    EXPECT_EQ(fresh.at("old-only"), old.at("old-only"));
    EXPECT_EQ(fresh.at("list-only"), fromList);
    EXPECT_EQ(fresh.at("lost"), lostNew) << "an empty old slot neither crashes nor drops the new record";
}

} // namespace

} // namespace F2
