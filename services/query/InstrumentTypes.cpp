#include "services/query/InstrumentTypes.h"

#include "engine/text/MVLocalization.h"
#include "services/cache/MarginalQtyInfoData.h"
#include "services/cache/VozActiveData.h"
#include "services/cache/VozUserData.h"
#include "services/model/IBalancesService.h"
#include "services/model/IFeaturesService.h"
#include "services/query/VozModelQueryX.h"
#include "services/registry/ServiceRegistry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace F2 {

namespace {

using dvcalc::BigDecimal;
using dvcalc::CompareResult;

// x is definitely less than y: by more than the relative tolerance of doubles.
bool definitelyLess(double x, double y) {
    return y - x > std::max(std::fabs(x), std::fabs(y)) * DBL_EPSILON;
}

} // namespace

bool hasMarginalBalance() {
    const auto* balances = services::getService<services::IBalancesService>();
    return balances && balances->hasMarginalBalance();
}

bool isInstrumentTypeAvailable(VozOptionType type) {
    if (!isInstrumentTypeEnabled(static_cast<std::int32_t>(type)))
        return false;
    const auto query = modelQuery();
    const auto user = query ? query->configuration() : nullptr;
    if (!user)
        return false;
    if (isMarginalOptionType(type))
        return hasMarginalBalance();
    if (type == VozOptionType::Cfd || type == VozOptionType::Forex || type == VozOptionType::Crypto)
        return !hasMarginalBalance();
    if (!query->isConfigurationFeatureOn() || user->clientCategoryId == 2)
        return true;
    if (type == VozOptionType::Binary || type == VozOptionType::Turbo)
        return !isFeatureEnabled("binary-instrument-pro");
    if (type == VozOptionType::Digital)
        return !isFeatureEnabled("digital-instrument-pro");
    return true;
}

VozOptionType effectiveOptionType(VozOptionType type) {
    if (!isCfdForexOrCrypto(type))
        return type;
    const bool marginal = hasMarginalBalance();
    if (isCfdOptionType(type))
        return marginal ? VozOptionType::MarginalCfd : VozOptionType::Cfd;
    if (isForexOptionType(type))
        return marginal ? VozOptionType::MarginalForex : VozOptionType::Forex;
    return marginal ? VozOptionType::MarginalCrypto : VozOptionType::Crypto;
}

VozOptionType cfdOptionType() {
    return effectiveOptionType(VozOptionType::Cfd);
}

VozOptionType forexOptionType() {
    return effectiveOptionType(VozOptionType::Forex);
}

VozOptionType cryptoOptionType() {
    return effectiveOptionType(VozOptionType::Crypto);
}

bool isCfdOptionType(VozOptionType type) {
    return type == VozOptionType::Cfd || type == VozOptionType::MarginalCfd;
}

bool isForexOptionType(VozOptionType type) {
    return type == VozOptionType::Forex || type == VozOptionType::MarginalForex;
}

bool isCryptoOptionType(VozOptionType type) {
    return type == VozOptionType::Crypto || type == VozOptionType::MarginalCrypto;
}

bool isCfdForexOrCrypto(VozOptionType type) {
    return isCfdOptionType(type) || isForexOptionType(type) || isCryptoOptionType(type);
}

std::pair<std::string, std::string> marginalInstrumentsMicroservice(VozOptionType type) {
    const std::string name = marginalTypeName(type);
    if (name.empty())
        return {};
    return {name + "-instruments", "1.0"};
}

bool isMarginTradingEnabled() {
    return isFeatureEnabled("margin-forex-instrument") || isFeatureEnabled("margin-cfd-instrument") ||
           isFeatureEnabled("margin-crypto-instrument");
}

bool isHideMarginForexExpirationEnabled() {
    return isFeatureEnabled("hide-margin-forex-expirations");
}

bool isHideMarginCryptoExpirationEnabled() {
    return isFeatureEnabled("hide-margin-crypto-expirations");
}

bool isTpSlImprovementEnabled() {
    return isFeatureEnabled("cfd-forex-ux-ui-improv-tpsl");
}

bool isNonMarginInstrumentFeature(const std::string& feature) {
    return feature == "forex-instrument" || feature == "cfd-instrument" || feature == "crypto-instrument";
}

std::int32_t assetPrecision(std::int32_t activeId) {
    const auto query = modelQuery();
    const auto active = query ? query->findActive(activeId) : nullptr;
    return active ? active->precision : 6;
}

BigDecimal contractMultiplier(VozOptionType type) {
    return BigDecimal(type == VozOptionType::MarginalForex ? 100000 : 1);
}

std::shared_ptr<const MarginalQtyInfoData> findInstrumentDetails(VozOptionType type, std::int32_t activeId) {
    const auto query = modelQuery();
    const auto active = query ? query->findActive(activeId) : nullptr;
    if (!active)
        return nullptr;
    for (const auto& option : active->options) {
        if (option && option->type == type)
            return option->qtyInfo;
    }
    return nullptr;
}

std::int32_t defaultQuantityDecimals(VozOptionType type) {
    return type == VozOptionType::MarginalCfd ? 2 : 3;
}

BigDecimal defaultMinQuantity(VozOptionType type) {
    return BigDecimal(dvcalc::BigInteger::fromInt(1), -defaultQuantityDecimals(type));
}

std::int32_t quantityDecimals(VozOptionType type, std::int32_t activeId) {
    const auto details = findInstrumentDetails(type, activeId);
    return details ? std::abs(details->qtyStep.exponent()) : defaultQuantityDecimals(type);
}

const std::vector<std::string>& lotPresets(VozOptionType type) {
    static const std::vector<std::string> marginalForex{"0.001", "0.01", "0.1", "0.2", "0.3", "0.5", "1"};
    static const std::vector<std::string> others{"0.01", "0.1", "0.2", "0.3", "0.5", "1", "2"};
    return type == VozOptionType::MarginalForex ? marginalForex : others;
}

std::string lotUnitText(VozOptionType type, bool withLeadingSpace, bool plural) {
    if (type != VozOptionType::MarginalForex)
        return {};
    const std::string text =
        MVLocalization::instance().translate(plural ? "desktop.marginal.lots" : "desktop.right_panel.lot");
    return withLeadingSpace ? " " + text : text;
}

std::string quantityUnitName(VozOptionType type, std::int32_t activeId, bool withLeadingSpace, bool plural) {
    if (activeId != 0 && isFeatureEnabled("count-in-units")) {
        const auto details = findInstrumentDetails(type, activeId);
        return details ? details->typeQtyLocalizationKey : std::string();
    }
    return lotUnitText(type, withLeadingSpace, plural);
}

bool isStopLevelPriceValid(const StopLevelRequest& r) {
    if (definitelyLess(r.price, 0))
        return false;
    const double d = r.price - (r.buy ? r.first : r.second);
    // Above the market: a buy's take-profit and a sell's stop-loss.
    if (r.buy == r.takeProfit)
        return definitelyLess(0, d) && definitelyLess(r.minDistance, d) && definitelyLess(r.second, r.price);
    return definitelyLess(d, 0) && definitelyLess(r.minDistance, std::fabs(d)) &&
           definitelyLess(r.price, r.first);
}

std::string signedDecimalText(const BigDecimal& value) {
    const bool negative = value.compare(BigDecimal(0)) == CompareResult::Less;
    return negative ? value.toString() : "+" + value.toString();
}

std::string decimalFixedText(const BigDecimal& value, std::int32_t decimals) {
    if (value.compare(BigDecimal(0)) == CompareResult::Equal)
        return "0";
    std::string text = value.toString();
    const std::int32_t exponent = value.exponent();
    const std::int32_t zeros = exponent < 1 ? decimals + exponent : decimals;
    if (exponent >= 0)
        text += ".";
    if (zeros > 0)
        text.append(static_cast<std::size_t>(zeros), '0');
    return text;
}

double mulDivOrZero(double a, double b, double c) {
    return c == 0 ? 0 : a * b / c;
}

double proportionOrZero(double a, double b, double c) {
    return a > 0 ? c * (b / a) : 0;
}

BigDecimal decimalMulDivOrZero(const BigDecimal& a, const BigDecimal& b, const BigDecimal& c) {
    if (c.compare(BigDecimal(0)) == CompareResult::Equal)
        return BigDecimal(0);
    BigDecimal result = a;
    result.multiply(b).divide(c);
    return result;
}

} // namespace F2
