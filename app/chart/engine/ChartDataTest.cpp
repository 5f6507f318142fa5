#include "app/chart/engine/ChartData.h"

#include "app/chart/engine/ChartDataListener.h"
#include "app/chart/engine/HeikinAshiCalculator.h"
#include "app/chart/engine/ICandleCustomization.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include <vector>

using namespace vizevod;

namespace {

Candle candle(CandleId id, double open = 10, double close = 11, double min = 9, double max = 12) {
    Candle c;
    c.id = id;
    c.open = open;
    c.close = close;
    c.min = min;
    c.max = max;
    c.from = id == kNoCandleId ? 0 : (1700000000LL + id * 60LL) * kNanosPerSecond;
    c.sizeAndValid = 60 | kCandleValidBit;
    return c;
}

struct Recorder : ChartDataListener {
    std::vector<std::tuple<std::string, int32_t, int32_t>> events;
    void onAttached(ChartData&) override { events.emplace_back("attached", 0, 0); }
    void onDetached(ChartData&) override { events.emplace_back("detached", 0, 0); }
    void onChanged(ChartData&, int32_t from, int32_t count) override {
        events.emplace_back("changed", from, count);
    }
    void onCleared(ChartData&) override { events.emplace_back("cleared", 0, 0); }
};

std::shared_ptr<ChartData> storeWith(CandleId first, CandleId last) {
    auto data = std::make_shared<ChartData>(1, 5);
    for (CandleId id = first; id <= last; ++id)
        data->addCandle(candle(id));
    return data;
}

std::vector<CandleId> validIds(const ChartData& data) {
    std::vector<CandleId> ids;
    for (int32_t k = 0; k < data.size(); ++k)
        ids.push_back(data.at(k).valid() ? data.at(k).id : -1);
    return ids;
}

} // namespace

TEST(CandleSizeTest, TableAndNames) {
    EXPECT_EQ(candleSizeByIndex(0), 1);
    EXPECT_EQ(candleSizeByIndex(19), 31536000);
    EXPECT_EQ(candleSizeByIndex(20), 0);
    EXPECT_EQ(candleSizeByIndex(-1), 0);
    EXPECT_EQ(candleSizeFromSeconds(3600), 11);
    EXPECT_EQ(candleSizeFromSeconds(0), kNoCandleSize);
    EXPECT_EQ(candleSizeFromSeconds(-60), kNoCandleSize);
    EXPECT_EQ(candleSizeFromSeconds(31536001), kNoCandleSize);
    EXPECT_EQ(candleSizeFromName("1H"), 11);
    EXPECT_EQ(candleSizeFromName("1M"), 18);
    EXPECT_EQ(candleSizeFromName("1m"), 5);
    EXPECT_EQ(candleSizeFromName("1h"), kNoCandleSize);
    EXPECT_EQ(candleSizeFromName("1Hx"), kNoCandleSize);
}

TEST(ChartDataTest, MergeResultsAndPlaceholders) {
    auto data = storeWith(100, 102);
    EXPECT_EQ(data->addCandle(candle(105)), ChartData::Range(3, 3));
    EXPECT_EQ(validIds(*data), (std::vector<CandleId>{100, 101, 102, -1, -1, 105}));
    EXPECT_EQ(data->at(3).id, 103);
    EXPECT_EQ(data->addCandle(candle(95)), ChartData::Range(0, 5));
    EXPECT_EQ(data->firstId(), 95);
    EXPECT_EQ(data->addCandle(candle(103, 1, 2, 0.5, 3)), ChartData::Range(8, 1));
    EXPECT_EQ(data->at(8).close, 2);

    Candle invalid = candle(200);
    invalid.sizeAndValid = 60;
    EXPECT_EQ(data->addCandle(invalid), ChartData::Range(0, 0));
    EXPECT_EQ(data->addCandle(candle(kNoCandleId)), ChartData::Range(0, 0));
    EXPECT_EQ(data->size(), 11);
}

TEST(ChartDataTest, FarCandleReplacesContentNearOneIsAppended) {
    auto data = storeWith(0, 2);
    EXPECT_EQ(data->addCandle(candle(2 + ChartData::kCapacity + 1)), ChartData::Range(0, 1));
    EXPECT_EQ(data->size(), 1);

    data = storeWith(0, 2);
    EXPECT_EQ(data->addCandle(candle(2 + ChartData::kCapacity)), ChartData::Range(0, 1));
    EXPECT_EQ(data->size(), 1); // every old entry dropped, then the leading placeholders

    data = storeWith(0, 2);
    const CandleId nearId = 2 + ChartData::kCapacity - 2;
    EXPECT_EQ(data->addCandle(candle(nearId)), ChartData::Range(2, ChartData::kCapacity - 2));
    EXPECT_EQ(data->size(), ChartData::kCapacity);
    EXPECT_EQ(data->firstId(), 1);
    EXPECT_EQ(data->lastId(), nearId);
}

TEST(ChartDataTest, FullRingDropsTheFarEnd) {
    auto data = storeWith(1, ChartData::kCapacity);
    EXPECT_EQ(data->addCandle(candle(ChartData::kCapacity + 1)),
              ChartData::Range(ChartData::kCapacity - 1, 1));
    EXPECT_EQ(data->firstId(), 2);
    EXPECT_EQ(data->size(), ChartData::kCapacity);

    // Prepending with a gap drops the newest entries, then the placeholders left at the end.
    data->invalidate(ChartData::kCapacity - 1);
    EXPECT_EQ(data->lastId(), ChartData::kCapacity + 1);
    EXPECT_FALSE(data->at(data->size() - 3).valid());
    data->addCandle(candle(0));
    EXPECT_EQ(data->firstId(), 0);
    EXPECT_TRUE(data->at(data->size() - 1).valid());
    EXPECT_EQ(data->lastId(), ChartData::kCapacity - 2);
}

TEST(ChartDataTest, InvalidateKeepsBothEndsValidAndTellsListeners) {
    Recorder recorder;
    auto data = std::make_shared<ChartData>(&recorder, 1, 5);
    for (CandleId id : {10, 12, 13, 14, 16})
        data->addCandle(candle(id));
    recorder.events.clear();

    data->invalidate(13);
    EXPECT_EQ(validIds(*data), (std::vector<CandleId>{10, -1, 12, -1, 14, -1, 16}));
    data->invalidate(10);
    EXPECT_EQ(validIds(*data), (std::vector<CandleId>{12, -1, 14, -1, 16}));
    data->invalidate(16);
    EXPECT_EQ(validIds(*data), (std::vector<CandleId>{12, -1, 14}));
    data->invalidate(99);
    EXPECT_EQ(recorder.events,
              (decltype(recorder.events){{"changed", 3, 1}, {"changed", 0, 0}, {"changed", 3, 0}}));
}

TEST(ChartDataTest, BatchNotifiesOnceAndAddCandleInsideDoesNotWait) {
    Recorder recorder;
    auto data = std::make_shared<ChartData>(&recorder, 1, 5);
    for (CandleId id = 0; id < 100; ++id)
        data->mergeCandle(candle(id));
    recorder.events.clear();

    data->beginBatch();
    data->mergeCandle(candle(50, 1, 1, 1, 1));
    data->addCandle(candle(100)); // the alias form used by other callers, inside the batch
    EXPECT_TRUE(recorder.events.empty());
    data->endBatch();
    EXPECT_EQ(recorder.events, (decltype(recorder.events){{"changed", 50, 51}}));

    // A prepend inside a batch moves what the batch changed before it.
    recorder.events.clear();
    data->beginUpdate();
    data->addCandle(candle(60, 2, 2, 2, 2));
    data->addCandle(candle(-5));
    data->endUpdate();
    EXPECT_EQ(recorder.events, (decltype(recorder.events){{"changed", 0, 66}}));
}

TEST(ChartDataTest, ListenersLifecycle) {
    Recorder recorder;
    {
        auto data = std::make_shared<ChartData>(&recorder, 7, 5);
        EXPECT_EQ(data->tickerId(), 7);
        data->addCandle(candle(1));
        data->addCandle(candle(1, 1, 1, 1, 1));
        data->clear();
        EXPECT_TRUE(data->empty());
    }
    EXPECT_EQ(recorder.events, (decltype(recorder.events){{"attached", 0, 0},
                                                          {"changed", 0, 1},
                                                          {"changed", 0, 1},
                                                          {"cleared", 0, 0},
                                                          {"detached", 0, 0}}));
}

TEST(ChartDataTest, Lookups) {
    auto data = storeWith(10, 12);
    data->addCandle(candle(14));
    EXPECT_FALSE(data->findById(9).found());
    EXPECT_EQ(data->findById(9).position(), 0);
    EXPECT_FALSE(data->findById(13).found());
    EXPECT_TRUE(data->findById(13).position() == 3);
    EXPECT_TRUE(data->findById(15).isEnd());
    EXPECT_EQ(data->customizedCandle(13).id, kNoCandleId);

    const Candle& c11 = data->at(1);
    EXPECT_EQ(data->findByTime(c11.end()).candle().id, 11); // the end belongs to the candle
    EXPECT_TRUE(data->findByTime(c11.end()).found());
    EXPECT_EQ(data->findPreviousByTime(c11.from + 1).candle().id, 10);
    EXPECT_TRUE(data->findPreviousByTime(c11.from + 1).found());
    EXPECT_EQ(data->findPreviousByTime(c11.from).candle().id, 10); // still inside candle 10
    EXPECT_FALSE(data->findPreviousByTime(c11.from).found());
    EXPECT_TRUE(data->findByTime(data->at(4).end() + 1).isEnd());
    const VozClock start13 = candle(13).from;
    EXPECT_EQ(data->findNearest(start13 + 1).candle().id, 12);
    EXPECT_FALSE(data->findNearest(start13 + 1).found());
    EXPECT_EQ(data->findNearest(candle(14).from - 1).candle().id, 14);

    CandleIterator it = data->last();
    EXPECT_TRUE(it.advance(1).isEnd());
    EXPECT_EQ(it.advance(-1).candle().id, 14);
    EXPECT_EQ(it.advance(-10).candle().id, 10);
    EXPECT_TRUE(data->end().liesAfter(data->last()));
    EXPECT_FALSE(data->first().liesAfter(data->last()));
}

TEST(ChartDataTest, Coverage) {
    auto data = std::make_shared<ChartData>(1, 5);
    for (CandleId id : {0, 2, 4, 6, 8, 10})
        data->addCandle(candle(id));
    EXPECT_TRUE(data->hasCoverage(0, 10, 50.0f));
    data->invalidate(8);
    EXPECT_FALSE(data->hasCoverage(0, 10, 50.0f));
    EXPECT_FALSE(std::make_shared<ChartData>(1, 5)->hasCoverage(0, 10, 0.0f));
}

TEST(HeikinAshiTest, SwitchingPutsTheCalculatorFirstOnce) {
    Recorder recorder;
    auto data = std::make_shared<ChartData>(&recorder, 1, 5);
    EXPECT_TRUE(data->setHeikinAshi(true));
    EXPECT_FALSE(data->setHeikinAshi(true));
    ASSERT_EQ(data->listeners().size(), 2u);
    EXPECT_EQ(data->listeners().front(), &HeikinAshiCalculator::instance());
    EXPECT_TRUE(data->setHeikinAshi(false));
    EXPECT_EQ(data->listeners(), (std::vector<ChartDataListener*>{&recorder}));
    EXPECT_EQ(data->customization(), &ICandleCustomization::getDefault());
}

TEST(HeikinAshiTest, WorkedExamples) {
    auto data = std::make_shared<ChartData>(1, 5);
    data->setHeikinAshi(true);
    data->addCandle(candle(1, 10, 12, 9, 13));
    data->addCandle(candle(2, 12, 11, 10, 12.5));
    const ICandleCustomization& ha = *data->customization();
    EXPECT_TRUE(std::isnan(data->at(0).haOpen));
    EXPECT_DOUBLE_EQ(ha.open(data->at(0)), 10);
    EXPECT_DOUBLE_EQ(data->at(1).haOpen, 10.5);
    EXPECT_DOUBLE_EQ(ha.close(data->at(1)), 11.375);
    EXPECT_DOUBLE_EQ(ha.low(data->at(1)), 10);
    EXPECT_DOUBLE_EQ(ha.high(data->at(1)), 12.5);
    const Candle shown = data->customizedCandle(2);
    EXPECT_DOUBLE_EQ(shown.open, 10.5);
    EXPECT_DOUBLE_EQ(shown.close, 11.375);

    // A gap is skipped: candle 4 follows candle 2. Then filling the hole rewrites every later open.
    data->addCandle(candle(4, 11, 14, 10.5, 15));
    EXPECT_DOUBLE_EQ(data->at(3).haOpen, (11.375 + 10.5) * 0.5);
    data->addCandle(candle(3, 20, 22, 19, 23));
    const double open3 = (11.375 + 10.5) * 0.5;
    EXPECT_DOUBLE_EQ(data->at(2).haOpen, open3);
    EXPECT_DOUBLE_EQ(data->at(3).haOpen, ((20 + 22 + 19 + 23) * 0.25 + open3) * 0.5);

    // History loaded in front gives the former oldest candle an open of its own.
    data->addCandle(candle(0, 8, 10, 7, 11));
    EXPECT_DOUBLE_EQ(data->at(1).haOpen, (9 + 8) * 0.5);
    EXPECT_DOUBLE_EQ(HeikinAshiPrices::low(data->at(0)), 7);
}

namespace {

// Whether the packed prices show every entry as the store's customization reads it, bit for bit,
// not-a-number and flag 0 for a placeholder.
::testing::AssertionResult columnsMatch(ChartData& data) {
    const CandleColumns columns = data.columns();
    const ICandleCustomization& reader = *data.customization();
    for (int32_t k = 0; k < data.size(); ++k) {
        const Candle& c = data.at(k);
        const double expected[] = {reader.open(c), reader.close(c), reader.low(c), reader.high(c)};
        const double shown[] = {columns.open[k], columns.close[k], columns.low[k], columns.high[k]};
        if (columns.valid[k] != (c.valid() ? 1 : 0))
            return ::testing::AssertionFailure() << "valid flag of position " << k;
        for (size_t field = 0; field < 4; ++field) {
            const bool same = c.valid() ? shown[field] == expected[field] : std::isnan(shown[field]);
            if (!same)
                return ::testing::AssertionFailure()
                       << "field " << field << " of position " << k << ": " << shown[field]
                       << ", the candle reads " << expected[field];
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(ChartDataTest, ColumnsFollowEveryChangeOfTheEntries) {
    auto data = std::make_shared<ChartData>(1, 5);
    auto price = [](CandleId id) { return 100 + (id % 17) * 0.25; };
    auto priced = [&](CandleId id) {
        return candle(id, price(id), price(id + 1), price(id) - 1, price(id + 1) + 1);
    };
    for (CandleId id = 10; id < 20; ++id)
        data->addCandle(priced(id));
    EXPECT_TRUE(columnsMatch(*data)) << "built on first use";
    data->addCandle(priced(25));
    data->addCandle(priced(5));
    data->addCandle(candle(12, 1, 2, 0.5, 3));
    data->invalidate(15);
    EXPECT_TRUE(columnsMatch(*data)) << "gaps, history in front, a correction and an invalidated candle";

    // Through the end of the ring and round it: the positions of a wrapped ring read side by side.
    data->beginBatch();
    for (CandleId id = 26; id < 26 + ChartData::kCapacity + 123; ++id)
        data->mergeCandle(priced(id));
    data->endBatch();
    ASSERT_NE(data->head(), 0);
    EXPECT_TRUE(columnsMatch(*data)) << "wrapped ring";

    ASSERT_TRUE(data->setHeikinAshi(true));
    EXPECT_TRUE(columnsMatch(*data)) << "Heikin-Ashi";
    data->addCandle(priced(data->lastId() + 2));
    data->addCandle(candle(data->lastId() - 1, 90, 95, 85, 99));
    EXPECT_TRUE(columnsMatch(*data)) << "Heikin-Ashi append and fill";
    ASSERT_TRUE(data->setHeikinAshi(false));
    EXPECT_TRUE(columnsMatch(*data)) << "plain again";
}
