#pragma once

#include "engine/text/BigDecimal.h"
#include "services/model/VozOptionType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace F2 {

struct MarginalQtyInfoData;

// What every trading screen asks of an instrument type. Nothing is kept: each call asks the services anew.

// The form of CFD, forex and crypto that applies now: the marginal one (16, 15, 17) while the user has a
// margin balance, else the ordinary one (8, 9, 10). Other types unchanged, and nothing is asked for them.
VozOptionType effectiveOptionType(VozOptionType type);
VozOptionType cfdOptionType();
VozOptionType forexOptionType();
VozOptionType cryptoOptionType();
bool isCfdOptionType(VozOptionType type);
bool isForexOptionType(VozOptionType type);
bool isCryptoOptionType(VozOptionType type);
bool isCfdForexOrCrypto(VozOptionType type);
// The microservice and version of the margin instrument list of 15, 16 and 17; two empty texts otherwise.
std::pair<std::string, std::string> marginalInstrumentsMicroservice(VozOptionType type);
// The user has a margin balance (false without a balances service).
bool hasMarginalBalance();

// The type may be offered to the signed-in user now: its flag is on, a user with a current balance is
// signed in, the margin mode matches the product, and a regulated user's option products follow the
// "-pro" flags unless the user's client category is 2.
bool isInstrumentTypeAvailable(VozOptionType type);

// Feature shortcuts.
bool isMarginTradingEnabled();
bool isHideMarginForexExpirationEnabled();
bool isHideMarginCryptoExpirationEnabled();
bool isTpSlImprovementEnabled();
// "forex-instrument", "cfd-instrument" and "crypto-instrument": flags callers take as off in marginal mode.
bool isNonMarginInstrumentFeature(const std::string& feature);

// Precisions and quantities.
// The asset's "precision"; 6 for an unknown asset.
std::int32_t assetPrecision(std::int32_t activeId);
// 100000 for marginal forex, 1 for the rest.
dvcalc::BigDecimal contractMultiplier(VozOptionType type);
// The quantity rules of the asset's instrument of the type, or null.
std::shared_ptr<const MarginalQtyInfoData> findInstrumentDetails(VozOptionType type, std::int32_t activeId);
// 2 for marginal CFD, 3 for the rest.
std::int32_t defaultQuantityDecimals(VozOptionType type);
dvcalc::BigDecimal defaultMinQuantity(VozOptionType type);
// The decimals of the instrument's quantity step, else the type's default.
std::int32_t quantityDecimals(VozOptionType type, std::int32_t activeId);
const std::vector<std::string>& lotPresets(VozOptionType type);
// " lots" for marginal forex (translated, the leading space on request); empty for every other type.
std::string lotUnitText(VozOptionType type, bool withLeadingSpace, bool plural);
// With "count-in-units" on, the localisation key of the instrument's quantity unit (empty without
// details); otherwise lotUnitText.
std::string quantityUnitName(VozOptionType type, std::int32_t activeId, bool withLeadingSpace, bool plural);

// A take-profit or stop-loss price against the quote: far enough from it on the right side.
struct StopLevelRequest {
    double price = 0;
    double minDistance = 0;
    bool takeProfit = false;
    bool buy = false;
    double first = 0;  // the quote's first reference price
    double second = 0; // and its second
};
bool isStopLevelPriceValid(const StopLevelRequest& request);

// Texts and arithmetic.
// "+" before values not below zero ("+0"); negatives keep their "-".
std::string signedDecimalText(const dvcalc::BigDecimal& value);
// The value's text padded with zeros to the decimals, never cut; "0" for zero.
std::string decimalFixedText(const dvcalc::BigDecimal& value, std::int32_t decimals);
double mulDivOrZero(double a, double b, double c);
double proportionOrZero(double a, double b, double c);
dvcalc::BigDecimal decimalMulDivOrZero(const dvcalc::BigDecimal& a, const dvcalc::BigDecimal& b,
                                       const dvcalc::BigDecimal& c);

} // namespace F2
