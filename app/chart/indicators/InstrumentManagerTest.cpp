#include "app/chart/indicators/InstrumentManager.h"

#include "app/chart/engine/ChartData.h"
#include "app/chart/indicators/InstrumentData.h"
#include "app/chart/indicators/InstrumentSet.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace vizevod;

namespace {

Candle candle(CandleId id, double close) {
    Candle c;
    c.id = id;
    c.open = c.close = close;
    c.min = close - 1;
    c.max = close + 1;
    c.sizeAndValid = 60 | kCandleValidBit;
    return c;
}

struct Fixture : ::testing::Test {
    InstrumentManager manager;
    std::shared_ptr<ChartData> data = std::make_shared<ChartData>(&manager, 1, 5);
    void SetUp() override {
        for (CandleId id = 1; id <= 4; ++id)
            data->addCandle(candle(id, id));
    }
};

struct Observer : InstrumentSetObserver {
    std::vector<std::string> events;
    void instrumentAdded(int32_t id, const std::string& type, bool over) override {
        events.push_back("+" + std::to_string(id) + type + (over ? "/over" : ""));
    }
    void instrumentRemoved(int32_t id) override { events.push_back("-" + std::to_string(id)); }
};

} // namespace

TEST_F(Fixture, AddsUpdatesAndRemovesById) {
    Observer observer;
    manager.instrumentSet(data.get())->addObserver(&observer);
    EXPECT_TRUE(manager.addInstrument(data.get(), 1, R"({"type":"SMA","count":3})"));
    InstrumentData* sma = manager.instrument(data.get(), 1);
    EXPECT_TRUE(manager.addInstrument(data.get(), 1, R"({"type":"RSI"})")); // the id is taken: kept
    EXPECT_EQ(manager.instrument(data.get(), 1), sma);
    EXPECT_FALSE(manager.addInstrument(data.get(), 2, R"({"type":"Fibonacci"})"));
    EXPECT_EQ(manager.instrument(data.get(), 2), nullptr);
    EXPECT_EQ(manager.maxLookback(data.get()), 3);

    EXPECT_TRUE(manager.updateInstrument(data.get(), 1, R"({"type":"SMA","count":2})"));
    EXPECT_EQ(manager.maxLookback(data.get()), 3); // only removal counts again
    EXPECT_TRUE(manager.updateInstrument(data.get(), 1, R"({"type":"EMA","count":3})"));
    EXPECT_EQ(manager.instrument(data.get(), 1)->typeName(), "EMA");
    EXPECT_DOUBLE_EQ(manager.instrument(data.get(), 1)->value(0, 2).value, 1.5);
    EXPECT_FALSE(manager.updateInstrument(data.get(), 9, R"({"type":"EMA"})"));

    manager.removeInstrument(data.get(), 1);
    EXPECT_EQ(manager.maxLookback(data.get()), 0);
    EXPECT_EQ(observer.events, (std::vector<std::string>{"+1SMA/over", "-1", "+1EMA/over", "-1"}));
}

TEST_F(Fixture, AnotherStoreGetsTheSameSeries) {
    manager.addInstrument(data.get(), 1, R"({"type":"SMA","count":2})");
    manager.addInstrument(data.get(), 2, R"({"type":"RSI","hidden":1})");
    auto other = std::make_shared<ChartData>(&manager, 1, 6);
    ASSERT_NE(manager.instrument(other.get(), 1), nullptr);
    EXPECT_TRUE(manager.instrument(other.get(), 2)->hidden());
    EXPECT_EQ(manager.instrument(other.get(), 1)->currentSettings(),
              R"({"type":"SMA","count":2,"hidden":0})");
    other->addCandle(candle(10, 4));
    other->addCandle(candle(11, 6));
    EXPECT_DOUBLE_EQ(manager.instrument(other.get(), 1)->value(0, 11).value, 5);
    other.reset();
    EXPECT_EQ(manager.instrumentSet(nullptr), nullptr);
}

TEST_F(Fixture, SeriesBaseSettings) {
    const auto unnamed = createSeries(R"({"count":3})", data.get(), {});
    EXPECT_EQ(unnamed, nullptr);
    auto sma = createSeries(R"({"type":"SMA","count":14})", data.get(), {});
    EXPECT_EQ(sma->currentSettings(), R"({"type":"SMA","count":14,"hidden":0})");
    EXPECT_EQ(sma->id(), -1);
    EXPECT_TRUE(sma->isLineVisible(5));
    EXPECT_FALSE(sma->value(0, 0).valid);
    EXPECT_FALSE(sma->value(0, 5).valid);
    EXPECT_TRUE(sma->value(0, 4).valid);

    // Hidden: nothing is calculated, what was there is still reported.
    sma->setSettings(R"({"type":"SMA","count":1,"hidden":1})");
    EXPECT_EQ(sma->currentSettings(), R"({"type":"SMA","count":1,"hidden":1})");
    data->addCandle(candle(4, 100));
    sma->calculate(3, 1);
    EXPECT_DOUBLE_EQ(sma->value(0, 4).value, 2.5);

    // An input named like a key, of the expected type, wins over the key.
    auto withInputs = createSeries(
        R"({"type":"SMA","count":1,"inputs":[{"type":"integer","name":"count","value":2},{"type":"string","name":"ma_value","value":"max"}]})",
        data.get(), {});
    EXPECT_DOUBLE_EQ(withInputs->value(0, 4).value, (4 + 101) / 2.0);
    EXPECT_EQ(withInputs->inputs().size(), 2u);
}
