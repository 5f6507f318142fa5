#pragma once

// Short money, count, leverage, percentage and quantity texts for screens with little room. Minus
// signs are the en dash unless said otherwise; grouping uses ",". UI thread.

#include "engine/text/UString.h"

#include <cstdint>
#include <functional>
#include <string>

namespace F2 {

// compactFrom is the largest unit (1,000, 1,000,000, ...) that may abbreviate; a value uses a unit
// only when it exceeds it. Below 1,000 (or negative) nothing is abbreviated. Every symbol goes in
// front: "–$1.25M", "AED 1,234.00"; the bare ruble sign goes behind and is dropped with a suffix.
std::string formatCurrencyGrouped(double value, bool trimZeroFraction, bool showSymbol, bool plusSign,
                                  std::int64_t compactFrom, const std::string& currency);
// As formatCurrencyGrouped with translated count words ("1.50 thousand").
std::string formatAmountWithCountWords(double value, bool trimZeroFraction, bool showSymbol, bool plusSign,
                                       std::int64_t compactFrom, const std::string& currency);
// Width in pixels of a text in the element's font at its size.
using TextWidthFunction = std::function<float(const UString& text)>;
// The least abbreviated money text that fits; without a measure the unabbreviated text.
std::string fitAmountToWidth(double maxWidth, const TextWidthFunction& textWidth, double value,
                             bool plusSign);
// Rounded, then K, M, B or MM until below the threshold: 999,999 with 1,000 and 0 decimals is 1000K.
std::string formatCompactRounded(double value, std::int64_t threshold, int decimals);
// One decimal and K, M or B: "12.5K", "1,234.5", "0".
std::string formatCompactNumber(double value, std::int64_t compactFrom);
// Trade volumes and amounts of assets.
std::string formatQuantity(double value, bool isSigned);
std::string formatIntegerGrouped(std::int64_t value);
// "1:500" or "× 500".
std::string formatLeverage(std::int32_t value, bool ratioForm);
// ASCII signs, none on an all-zero number: "+12.50%", "-0.25%", "0.00%"; NaN is "not available".
std::string formatPercentSigned(double value, bool trimZeroFraction, int decimals);
// "+12.5%", "–3%", "0%".
std::string formatAbsoluteNumber(double value, bool trimZeros, int decimals, bool noSign);
// "+12.50%", "–0.75%", "0.00%"; NaN is "not available".
std::string formatNumberOrNotAvailable(double value, bool trimZeroFraction, int decimals, bool noSign);

} // namespace F2
