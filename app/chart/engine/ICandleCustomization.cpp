#include "app/chart/engine/ICandleCustomization.h"

namespace vizevod {

namespace {

template <class Prices> class Customization final : public ICandleCustomization {
public:
    double open(const Candle& candle) const override { return Prices::open(candle); }
    double close(const Candle& candle) const override { return Prices::close(candle); }
    double low(const Candle& candle) const override { return Prices::low(candle); }
    double high(const Candle& candle) const override { return Prices::high(candle); }
};

} // namespace

const ICandleCustomization& ICandleCustomization::getDefault() {
    static const Customization<DefaultPrices> instance;
    return instance;
}

const ICandleCustomization& ICandleCustomization::getHeikinAshi() {
    static const Customization<HeikinAshiPrices> instance;
    return instance;
}

} // namespace vizevod
